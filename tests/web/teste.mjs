// The browser flavour's tests: the game's page loads without a page error; the language menu,
// the English menu, the opening slide, an attempt, the death slide and the credits appear in
// turn for the same keys as in the native game, each compared with the native build's screen;
// sound reaches the page's output; quitting ends the program, says so and leaves the page
// silent; each example runs a few seconds without an error; the two back-ends start in turn in
// one page in every order; on a phone's screen the canvas fits and the game plays by touch; after
// one visit the game reaches its menu with the network gone; the data downloaded after the start
// is waited for when late and reported when missing; a gamepad drives the joystick example;
// the example level with CSV, zlib and zstd layers reads and draws in the page as natively.
// Usage: node tests/web/teste.mjs <source tree>   (build-web/ and build/zentrivo built)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { serve, abreNavegador, abrePagina, espera } from './comum.mjs';
import { telaDoNavegador, jogoNativo, telaParada, diferenca, tentativa, distanciaHistograma, contaDiferentes, telasGuardadas } from './telas.mjs';

const raiz = path.resolve(process.argv[2] || '.');
const web = path.join(raiz, 'build-web');
const pastaTelas = path.join(web, 'telas');
fs.mkdirSync(pastaTelas, { recursive: true });
const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

let falhas = 0;
function verifica(ok, texto) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${texto}`);
  if (!ok) ++falhas;
}

// The screens, in the order the keys bring them; the attempt moves, the others hold still.
const ESTATICAS = ['language menu', 'English menu', 'opening slide', 'death slide', 'credits'];

// Runs the game's flow on one side: espera() for the first screen, tecla(name) for keys,
// tela() for pixels. Returns the screens by name.
async function percorre(lado, { tecla, tela, pronto }) {
  // Each screen is kept as it comes, for a look at where a run went astray.
  const telas = telasGuardadas(pastaTelas, lado);
  let ultima = null;
  const parada = async (limite, ms = 600) => (ultima = await telaParada(tela, limite, ms, ultima));
  await pronto();
  telas['language menu'] = await parada(30000);
  await tecla('e');
  telas['English menu'] = await parada(30000);
  await tecla('p');
  telas['opening slide'] = await parada(30000);
  await tecla('space');
  // The attempt: the first screens with its time gauge (its first frames may take a while).
  for (const fim = Date.now() + 30000; ;) {
    if (Date.now() > fim) throw new Error('no attempt began');
    const a = await tela();
    await dorme(400);
    const b = await tela();
    if (tentativa(a) && tentativa(b) && diferenca(a, b).fora > 0.01) {
      telas['attempt'] = a;
      telas['attempt, later'] = ultima = b;
      break;
    }
  }
  // Without a key the attempt ends (a wall, an enemy or the time) in the death slide.
  telas['death slide'] = await parada(60000, 900);
  await tecla('space');
  telas['menu again'] = await parada(30000);
  await tecla('c');
  telas['credits'] = await parada(30000);
  await tecla('space');
  await parada(30000);
  return telas;
}

async function nativo() {
  const jogo = await jogoNativo(raiz);
  try {
    const nomes = { e: 'e', p: 'p', c: 'c', space: 'space', x: 'x' };
    const telas = await percorre('native', {
      pronto: () => espera(() => jogo.saida().includes('batida.wav'), 60000, 'the native game loading'),
      tecla: (k) => jogo.tecla(nomes[k]),
      tela: async () => jogo.tela(),
    });
    return telas;
  } finally {
    await jogo.fecha();
  }
}

// Every connection to a page's audio output also feeds an analyser, read by the test.
function escutaSaida() {
  const conecta = AudioNode.prototype.connect;
  window.t2d2Analisadores = [];
  AudioNode.prototype.connect = function(destino, ...resto) {
    if (destino instanceof AudioDestinationNode) {
      let a = destino.context.t2d2Analisador;
      if (!a) {
        a = destino.context.t2d2Analisador = destino.context.createAnalyser();
        a.fftSize = 2048;
        window.t2d2Analisadores.push(a);
      }
      conecta.call(this, a);
    }
    return conecta.call(this, destino, ...resto);
  };
  window.t2d2Nivel = function() {
    let maior = 0;
    for (const a of window.t2d2Analisadores) {
      const d = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(d);
      for (const v of d) maior = Math.max(maior, Math.abs(v));
    }
    return maior;
  };
}

async function nivelMaximo(pagina, ms) {
  let maior = 0;
  for (const fim = Date.now() + ms; Date.now() < fim; await dorme(50))
    maior = Math.max(maior, await pagina.evaluate(() => window.t2d2Nivel()));
  return maior;
}

// While the page loads: each painted frame's progress bar width, and the main thread's long
// tasks, until the load has ended (the progress gone once the program draws; the rest of the
// data arrives while the language menu shows).
function gravaCarga() {
  window.t2d2Carga = { larguras: [], longas: [], fim: false };
  new PerformanceObserver((l) => {
    for (const e of l.getEntries()) if (!window.t2d2Carga.fim) window.t2d2Carga.longas.push(e.duration);
  }).observe({ type: 'longtask', buffered: true });
  const passo = () => {
    const b = document.querySelector('#barra > div');
    if (b) window.t2d2Carga.larguras.push(b.style.width);
    const carga = document.getElementById('carga');
    if (window.Module && Module.t2d2NQuadros >= 3 && carga && carga.className === 'pronta') window.t2d2Carga.fim = true;
    else requestAnimationFrame(passo);
  };
  requestAnimationFrame(passo);
}

async function navegador(servidor, nav) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.evaluateOnNewDocument(escutaSaida);
  await pagina.evaluateOnNewDocument(gravaCarga);
  await pagina.goto(`${servidor.url}/zentrivo/`);
  const nomes = { e: 'KeyE', p: 'KeyP', c: 'KeyC', space: 'Space', x: 'KeyX' };
  const resultado = {};
  resultado.telas = await percorre('browser', {
    pronto: () => espera(() => registro.linhas.some((l) => l.includes('batida.wav')), 120000,
      'the page loading'),
    tecla: (k) => pagina.keyboard.press(nomes[k], { delay: 100 }),
    tela: () => telaDoNavegador(pagina),
  });
  resultado.carga = await pagina.evaluate(() => ({ ...window.t2d2Carga,
    decodificadas: Module.t2d2Decodificacoes.length }));
  resultado.som = await nivelMaximo(pagina, 1500);
  // The main menu is on screen: X quits.
  await pagina.keyboard.press('KeyX', { delay: 100 });
  await espera(() => pagina.evaluate(() => window.t2d2Terminou !== undefined), 20000, 'the program ending');
  resultado.estado = await pagina.$eval('#estado', (e) => e.textContent);
  resultado.contexto = await pagina.evaluate(() => (typeof SDL !== 'undefined' && SDL.audioContext ? SDL.audioContext.state : 'none'));
  resultado.registro = registro;
  await pagina.close();
  return resultado;
}

// The colour shown at the middle of an element, from a screenshot of the page (a WebGL canvas
// cannot be read back once presented), decoded in the page.
async function corNoMeio(pagina, seletor) {
  const caixa = await (await pagina.$(seletor)).boundingBox();
  const png = await pagina.screenshot({ encoding: 'base64', clip: caixa });
  return pagina.evaluate(async (png) => {
    const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const ctx = c.getContext('2d');
    ctx.drawImage(bmp, 0, 0);
    return [...ctx.getImageData(bmp.width >> 1, bmp.height >> 1, 1, 1).data.slice(0, 3)];
  }, png);
}

// The back-ends started in turn in one page, every pair of kinds in both orders (tests/web/ordens.cpp).
async function ordens(servidor, nav) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.goto(`${servidor.url}/testes/ordens.html`);
  try {
    await espera(() => registro.linhas.some((l) => l.includes('start 6')) || registro.erros.length, 30000, 'the sixth start');
  } catch (e) { /* reported below */ }
  const feitas = registro.linhas.filter((l) => / drew$/.test(l));
  verifica(registro.erros.length === 0, `back-ends in turn: no page error ${registro.erros.join(' | ')}`);
  verifica(feitas.length === 6, `back-ends in turn: software, OpenGL, OpenGL, software, software, OpenGL each started and drew (${feitas.join('; ')})`);
  await dorme(300);
  const cor = await corNoMeio(pagina, '#canvas');
  verifica(Math.abs(cor[0] - 200) + cor[1] + Math.abs(cor[2] - 200) <= 6, `back-ends in turn: the last start's colour is on screen (${cor})`);
  await pagina.close();
}

// Keys the page's touch handling hands to the emulation, as +code (down) and -code (up).
function gravaTeclasDoToque() {
  window.t2d2Teclas = [];
  const instala = () => {
    if (typeof SDL === 'undefined' || !SDL.receiveEvent) return setTimeout(instala, 5);
    const recebe = SDL.receiveEvent;
    SDL.receiveEvent = function(e) {
      if (e.type === 'keydown' || e.type === 'keyup') window.t2d2Teclas.push((e.type === 'keydown' ? '+' : '-') + e.keyCode);
      return recebe.apply(this, arguments);
    };
  };
  instala();
}

// The game on a phone: the canvas fits the screen either way round, and the whole flow is played
// by touch (the menus' items tapped, slides passed with a tap, an attempt steered by the halves
// of the screen and two held fingers), each screen compared with the native one.
async function toques(servidor, nav, ref) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.evaluateOnNewDocument(gravaTeclasDoToque);
  for (const [w, h] of [[390, 844], [1024, 1366], [1366, 1024], [844, 390]]) {
    await pagina.setViewport({ width: w, height: h, isMobile: true, hasTouch: true });
    if (w === 390) await pagina.goto(`${servidor.url}/zentrivo/`);
    await dorme(200);
    const c = await (await pagina.$('#canvas')).boundingBox();
    const cabe = c.x >= -0.5 && c.y >= -0.5 && c.x + c.width <= w + 0.5 && c.y + c.height <= h + 0.5;
    const proporcao = Math.abs(c.width / c.height - 4 / 3) < 0.01;
    const cheia = Math.abs(c.width - w) < 1 || Math.abs(c.height - h) < 1;
    verifica(cabe && proporcao && cheia, `touch: on a ${w} x ${h} touch screen the canvas fits at 4:3 and fills one side (${c.width.toFixed(0)} x ${c.height.toFixed(0)} at ${c.x.toFixed(0)}, ${c.y.toFixed(0)})`);
  }
  const cdp = await pagina.target().createCDPSession();
  // Fingers at game-screen points, held ms, lifted together.
  const toca = async (pontos, ms = 150) => {
    const c = await (await pagina.$('#canvas')).boundingBox();
    const touchPoints = pontos.map(([x, y], i) => ({ x: c.x + x * c.width / 1024, y: c.y + y * c.height / 768, id: i + 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await dorme(ms);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const tela = () => telaDoNavegador(pagina);
  let ultima = null;
  const parada = async (limite = 30000, ms = 600) => (ultima = await telaParada(tela, limite, ms, ultima));
  const igual = (rgb, nome, texto) => {
    const d = diferenca(rgb, ref[nome], LIMIAR);
    verifica(d.fora <= LIMITE, `touch: ${texto} (${d.fora.toFixed(5)} of the pixels off the native ${nome})`);
  };
  try {
    await espera(() => registro.linhas.some((l) => l.includes('batida.wav')), 120000, 'the page loading');
    igual(await parada(), 'language menu', 'the language menu shows');
    await toca([[512, 480]]);
    igual(await parada(), 'English menu', 'a tap on English opens the English menu');
    await toca([[400, 450]]);
    const manual = await parada();
    verifica(diferenca(manual, ref['English menu'], LIMIAR).fora > 0.1, 'touch: a tap on Manual leaves the menu');
    await toca([[512, 384]]);
    await parada();
    await toca([[900, 700]]);
    igual(await parada(), 'English menu', 'two taps pass the manual\'s slides back to the menu');
    await toca([[400, 368]]);
    igual(await parada(), 'opening slide', 'a tap on Play opens the opening slide');
    await pagina.evaluate(() => { window.t2d2Teclas = []; });
    await toca([[100, 100]]);
    let comecou = false;
    for (const fim = Date.now() + 30000; !comecou && Date.now() < fim; await dorme(300)) comecou = tentativa(await tela());
    verifica(comecou, 'touch: a tap anywhere on the slide begins the attempt');
    await toca([[200, 400]], 400);
    await toca([[800, 400]], 400);
    await toca([[300, 300], [700, 500]], 600);
    const teclas = (await pagina.evaluate(() => window.t2d2Teclas)).join(' ');
    // The second finger may land a moment after the first, whose key is then let go.
    verifica(/^\+32 -32 \+81 -81 \+73 -73 (\+(81|73) -\2 )?\+32 -32$/.test(teclas),
      `touch: the slide's tap is Space, the left half holds Q (down), the right half I (up), two fingers hold Space (${teclas})`);
    ultima = null;
    await parada(60000, 900);
    await toca([[512, 384]]);
    igual(await parada(), 'English menu', 'a tap passes the death slide back to the menu');
    await toca([[400, 530]]);
    igual(await parada(), 'credits', 'a tap on Credits shows the credits');
    await toca([[512, 384]]);
    igual(await parada(), 'English menu', 'a tap passes the credits');
    await toca([[400, 608]]);
    await espera(() => pagina.evaluate(() => window.t2d2Terminou !== undefined), 20000, 'the program ending');
    verifica(true, 'touch: a tap on Exit ends the game');
  } catch (e) {
    verifica(false, `touch: ${e.message}`);
  }
  verifica(registro.erros.length === 0, `touch: no page error ${registro.erros.join(' | ')}`);
  await pagina.close();
}

// After one visit the game plays with the network gone (its service worker's cache serves the
// page and its data), and the page carries a web app manifest whose icons load.
async function semRede(servidor, nav, ref) {
  const contexto = await nav.createBrowserContext();
  const { pagina, registro } = await abrePagina(contexto);
  try {
    await pagina.goto(`${servidor.url}/zentrivo/`);
    await espera(() => pagina.evaluate(() => !!navigator.serviceWorker.controller), 120000, 'the service worker taking the page');
    const icones = await pagina.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      return Promise.all(m.icons.map(async (i) => {
        const b = await createImageBitmap(await (await fetch(i.src)).blob());
        return `${i.sizes}:${b.width}x${b.height}`;
      }));
    });
    verifica(icones.includes('192x192:192x192') && icones.includes('512x512:512x512'), `offline: the manifest's icons load (${icones.join(', ')})`);
    const cdp = await pagina.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    registro.linhas.length = 0;
    await pagina.reload();
    await espera(() => pagina.evaluate(() => window.Module && Module.t2d2NQuadros >= 3), 120000, 'the language menu with the network gone');
    const d = diferenca(await telaDoNavegador(pagina), ref['language menu'], LIMIAR);
    verifica(d.fora <= LIMITE, `offline: a reload without a network reaches the language menu (${d.fora.toFixed(5)} of the pixels off the native one)`);
    await espera(() => pagina.evaluate(() => document.getElementById('carga').className === 'pronta'), 60000, 'the rest of the data with the network gone');
    verifica(!registro.linhas.some((l) => l.includes('could not download')), 'offline: the data downloaded after the start comes from the cache too');
  } catch (e) {
    verifica(false, `offline: ${e.message}`);
  }
  verifica(registro.erros.length === 0, `offline: no page error ${registro.erros.join(' | ')}`);
  await contexto.close();
}

// The data downloaded after the start: the language menu needs none of it, a language chosen
// before it has arrived waits for it and then goes on as usual; data that cannot be downloaded
// is said over the canvas, and the page keeps running without a page error; quitting before it
// has arrived leaves the page saying that the game has ended.
async function dadosAdiados(servidor, nav, ref) {
  for (const caso of ['held back', 'missing', 'held back, then quit']) {
    const contexto = await nav.createBrowserContext();
    const { pagina, registro } = await abrePagina(contexto);
    const retidos = [];
    await pagina.setRequestInterception(true);
    pagina.on('request', (r) => {
      if (!r.url().endsWith('/restante.data')) r.continue();
      else if (caso === 'missing') r.respond({ status: 404, body: '' });
      else retidos.push(r);
    });
    const tela = () => telaDoNavegador(pagina);
    try {
      await pagina.goto(`${servidor.url}/zentrivo/`);
      await espera(() => pagina.evaluate(() => window.Module && Module.t2d2NQuadros >= 3), 60000, 'the language menu');
      const menu = await telaParada(tela, 30000);
      const d = diferenca(menu, ref['language menu'], LIMIAR);
      if (caso === 'held back, then quit') {
        await pagina.keyboard.press('Escape', { delay: 100 });
        await espera(() => pagina.evaluate(() => window.t2d2Terminou !== undefined), 20000, 'the program ending');
        for (const r of retidos) r.continue();
        await dorme(2000);
        const estado = await pagina.$eval('#estado', (e) => e.textContent);
        verifica(estado === 'The game has ended.', `later data ${caso}: the page still says "${estado}" once the data could arrive`);
      } else if (caso === 'held back') {
        verifica(retidos.length === 1 && d.fora <= LIMITE, `later data ${caso}: the language menu shows without it (${d.fora.toFixed(5)} of the pixels off the native one)`);
        await pagina.keyboard.press('KeyE', { delay: 100 });
        await dorme(1500);
        const esperando = diferenca(await tela(), ref['language menu'], LIMIAR).fora;
        const estado = await pagina.$eval('#estado', (e) => e.textContent);
        verifica(esperando <= LIMITE && /^Downloading/.test(estado), `later data ${caso}: English chosen, the menu waits for the data ("${estado}")`);
        for (const r of retidos) r.continue();
        const ingles = diferenca(await telaParada(tela, 60000, 600, menu), ref['English menu'], LIMIAR).fora;
        verifica(ingles <= LIMITE, `later data ${caso}: once it arrives, the English menu shows (${ingles.toFixed(5)} of the pixels off the native one)`);
      } else {
        await espera(() => pagina.evaluate(() => /could not download restante\.data/.test(document.getElementById('estado').textContent)), 30000, 'the message');
        const estado = await pagina.$eval('#estado', (e) => e.textContent);
        verifica(d.fora <= LIMITE, `later data ${caso}: the language menu shows, and the page says "${estado}"`);
        await pagina.keyboard.press('KeyE', { delay: 100 });
        const n = await pagina.evaluate(() => Module.t2d2NQuadros);
        await dorme(1500);
        const depois = await pagina.evaluate(() => Module.t2d2NQuadros);
        verifica(depois > n, `later data ${caso}: the program goes on without its pictures (${depois - n} frames in 1.5 s)`);
      }
    } catch (e) {
      verifica(false, `later data ${caso}: ${e.message}`);
    }
    verifica(registro.erros.length === 0, `later data ${caso}: no page error ${registro.erros.join(' | ')}`);
    await contexto.close();
  }
}

// A virtual standard pad in the second of four slots, the others empty, set before the program
// starts; window.t2d2Pad(button, pressed) presses and releases its buttons.
function padVirtual() {
  const botoes = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Virtual pad (STANDARD GAMEPAD)', index: 1, connected: true, mapping: 'standard',
    timestamp: 1, axes: [0, 0, 0, 0], buttons: botoes };
  navigator.getGamepads = () => [null, pad, null, null];
  window.t2d2Pad = (b, pressionado) => {
    botoes[b] = { pressed: pressionado, touched: pressionado, value: pressionado ? 1 : 0 };
    pad.timestamp++;
  };
}

// The joystick example with the virtual pad: one joystick listed, with its buttons and its D-pad
// as hat 0, and the D-pad moves the ball as the arrow keys do.
async function pad(servidor, nav) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.evaluateOnNewDocument(padVirtual);
  await pagina.goto(`${servidor.url}/exemplos/primitivas_joystick.html`);
  try {
    await espera(() => registro.linhas.some((l) => l.startsWith('Ligando joystick')), 30000, 'the pad opening');
    verifica(registro.linhas.includes('Foram econtrados 1 joysticks.'), 'gamepad: the empty slots are not counted (one joystick listed)');
    const ligando = registro.linhas.find((l) => l.startsWith('Ligando joystick'));
    verifica(/numBotoes: 17, numDirecionais: 1,/.test(ligando), `gamepad: the pad opens with its buttons and one hat (${ligando})`);
    await espera(() => pagina.evaluate(() => Module.t2d2NQuadros >= 5), 30000, 'the example drawing');
    await pagina.evaluate(() => { window.t2d2Pad(15, true); window.t2d2Pad(12, true); });
    await dorme(1000);
    await pagina.evaluate(() => { window.t2d2Pad(15, false); window.t2d2Pad(12, false); });
    await dorme(300);
    await pagina.keyboard.press('Escape', { delay: 100 });
    await espera(() => registro.linhas.some((l) => l.includes('frames, ball at')), 20000, 'the first part ending');
    const [, x, y] = /ball at \((-?\d+), (-?\d+)\)/.exec(registro.linhas.find((l) => l.includes('frames, ball at')));
    verifica(+x > 320 && +y < 240, `gamepad: the D-pad held right and up moved the ball right and up (from (320, 240) to (${x}, ${y}))`);
  } catch (e) {
    verifica(false, `gamepad: ${e.message}`);
  }
  verifica(registro.erros.length === 0, `gamepad: no page error ${registro.erros.join(' | ')}`);
  await pagina.close();
}

async function exemplos(servidor, nav) {
  for (const nome of ['primitivas_joystick', 'demo', 'mapa_plataforma', 'ator_plataforma']) {
    const { pagina, registro } = await abrePagina(nav);
    await pagina.goto(`${servidor.url}/exemplos/${nome}.html`);
    await dorme(3000);
    const quadros = await pagina.evaluate(() => Module.t2d2NQuadros || 0);
    const fim = await pagina.evaluate(() => window.t2d2Terminou);
    verifica(registro.erros.length === 0, `example ${nome}: no page error ${registro.erros.join(' | ')}`);
    // The map examples draw through the OpenGL emulation, slow on a loaded machine: running is what counts.
    verifica(quadros >= 10, `example ${nome}: runs (${quadros} frames in 3 s)`);
    // An example that cannot open its level or pictures ends at once.
    verifica(fim === undefined, `example ${nome}: still running after 3 s (ended with ${fim})`);
    await pagina.close();
  }
}

// Tiled maps in the page: the map examples' level with CSV, zlib and zstd layers loaded and drawn
// by the software back-end in the page, each with the native program's cells (hashed) and its
// pixels (averages of 32 x 32 blocks; the canvas rounds translucent blending its own way).
async function mapasTiled(servidor, nav) {
  const linhas = (texto) => texto.split('\n').filter((l) => /^plataforma.*drawn/.test(l)).map((l) => {
    const [, nome, celulas, medias] = l.match(/^(\S+): (.*), drawn ([0-9a-f]*)$/) || [];
    return { nome, celulas, medias: Buffer.from(medias || '', 'hex') };
  });
  const nativo = execFileSync(path.join(raiz, 'build', 'tests', 'mapas_tiled'),
    [path.join(raiz, 'build', 'tests', 'mapas_web')],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, encoding: 'latin1' });
  const { pagina, registro } = await abrePagina(nav);
  await pagina.goto(`${servidor.url}/testes/mapas_tiled.html`);
  try {
    await espera(() => registro.linhas.some((l) => l.startsWith('maps done')) || registro.erros.length, 30000, 'the maps');
  } catch (e) { /* reported below */ }
  const daPagina = linhas(registro.linhas.join('\n'));
  const esperadas = linhas(nativo);
  verifica(registro.erros.length === 0, `Tiled maps: no page error ${registro.erros.join(' | ')}`);
  const iguais = (a, b) => a.celulas === b.celulas && Buffer.compare(a.medias, b.medias) === 0;
  verifica(esperadas.length === 3 && esperadas[0].medias.some((v, i) => v !== esperadas[0].medias[i % 3]) &&
           iguais(esperadas[0], esperadas[1]) && iguais(esperadas[0], esperadas[2]),
    `Tiled maps: natively the CSV, zlib and zstd copies load and draw alike (${esperadas.map((e) => e.nome + ': ' + e.celulas).join('; ')})`);
  for (const [i, enc] of ['CSV', 'zlib', 'zstd'].entries()) {
    const p = daPagina[i], n = esperadas[i];
    let maior = Infinity;
    if (p && n && p.medias.length === n.medias.length && p.medias.length > 0)
      maior = Math.max(...p.medias.map((v, j) => Math.abs(v - n.medias[j])));
    verifica(p && n && p.nome === n.nome && p.celulas === n.celulas && maior <= 4,
      `Tiled maps: the ${enc} level reads in the page with the native cells (${p && p.celulas}) and draws as natively (largest difference of a block's average ${maior})`);
  }
  await pagina.close();
}

// Screens match when at most this fraction of their pixels differ by more than 16 in a channel.
// The page decodes its pictures with the browser's decoders (libjpeg-turbo and a PNG decoder, as
// natively) and the screens come out equal; the program's own decoder (stb_image, the fallback)
// rounds a few per cent of the JPEG pixels differently, by at most 3. The nearest wrong pair (the
// death slide and the credits) differs in a tenth of them. The matrix printed below shows both
// margins on every run.
const LIMIAR = 16;
const LIMITE = 0.001;

const servidor = await serve(web);
const nav = await abreNavegador();
try {
  const [ref, b] = await Promise.all([nativo(), navegador(servidor, nav)]);
  const erros = b.registro.erros;
  verifica(erros.length === 0, `game page: no page error ${erros.join(' | ')}`);
  // The page's pictures (both languages') are decoded by its workers, none by the program.
  const nImagens = fs.readdirSync(path.join(raiz, 'build', 'rsrc')).filter((f) => /\.(png|jpe?g)$/i.test(f)).length;
  verifica(b.carga.decodificadas === nImagens, `loading: the page's workers decoded ${b.carga.decodificadas} of the ${nImagens} pictures`);
  // The page paints while it loads, its progress bar moving (timings are the benchmark's).
  const larguras = new Set(b.carga.larguras.filter((w) => w && w !== '0%'));
  verifica(larguras.size >= 5, `loading: the progress bar was painted at ${larguras.size} different widths while loading`);
  console.log(`loading: ${b.carga.longas.length} main-thread tasks over 50 ms, the longest ${Math.max(0, ...b.carga.longas).toFixed(0)} ms`);
  console.log(`fraction of pixels off by more than ${LIMIAR} (rows: browser, columns: native)`);
  console.log(''.padEnd(16) + ESTATICAS.map((n) => n.padStart(15)).join(''));
  for (const i of ESTATICAS) {
    let linha = i.padEnd(16);
    for (const j of ESTATICAS) {
      const d = diferenca(b.telas[i], ref[j], LIMIAR);
      linha += d.fora.toFixed(5).padStart(15);
      if (i === j) verifica(d.fora <= LIMITE, `${i}: matches the native screen (${d.fora.toFixed(5)})`);
      else if (d.fora <= LIMITE) verifica(false, `${i}: also matches the native ${j}`);
    }
    console.log(linha);
  }
  // The attempt scrolls: it changes, and of the native screens it is nearest the native attempt.
  const mov = diferenca(b.telas['attempt'], b.telas['attempt, later']);
  verifica(mov.fora > 0.01, `attempt: the screen moves (${mov.fora.toFixed(3)} of the pixels changed in 0.4 s)`);
  const distancias = Object.fromEntries(['attempt', ...ESTATICAS].map((j) => [j, distanciaHistograma(b.telas['attempt'], ref[j])]));
  const maisPerto = Object.entries(distancias).sort((x, y) => x[1] - y[1])[0][0];
  verifica(maisPerto === 'attempt', `attempt: of the native screens, nearest the attempt (colour histogram distances ${JSON.stringify(distancias, (k, v) => typeof v === 'number' ? +v.toFixed(3) : v)})`);
  for (const i of ESTATICAS) {
    const c = contaDiferentes(b.telas[i], ref[i]);
    console.log(`pixels that differ from the native ${i}: ${c.n} (largest channel difference ${c.maior})`);
  }
  verifica(b.som > 0.01, `sound reaches the page's output (peak ${b.som.toFixed(3)})`);
  verifica(b.estado === 'The game has ended.', `quitting: the page says "${b.estado}"`);
  // A suspended context renders nothing (its analyser keeps showing the last data it had).
  verifica(b.contexto === 'suspended' || b.contexto === 'closed', `quitting: silent (audio ${b.contexto})`);
  verifica(b.registro.linhas.includes('Encerrando a SDL.'), 'quitting: the shutdown lines reach the console');
  await exemplos(servidor, nav);
  await ordens(servidor, nav);
  await mapasTiled(servidor, nav);
  await toques(servidor, nav, ref);
  await semRede(servidor, nav, ref);
  await dadosAdiados(servidor, nav, ref);
  await pad(servidor, nav);
} finally {
  await nav.close();
  await servidor.fecha();
}
console.log(falhas ? `${falhas} browser check(s) failed` : 'browser checks passed');
process.exit(falhas ? 1 : 0);
