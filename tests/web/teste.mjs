// The browser flavour's tests: the game's page loads without a page error; the language menu,
// the English menu, the opening slide, an attempt, the death slide and the credits appear in
// turn for the same keys as in the native game, each compared with the native build's screen;
// sound reaches the page's output; quitting ends the program, says so and leaves the page
// silent; each example runs a few seconds without an error.
// Usage: node tests/web/teste.mjs <source tree>   (build-web/ and build/zentrivo built)
import fs from 'node:fs';
import path from 'node:path';
import { serve, abreNavegador, abrePagina, espera } from './comum.mjs';
import { telaDoNavegador, jogoNativo, telaParada, diferenca, tentativa, distanciaHistograma, contaDiferentes, salvaPpm } from './telas.mjs';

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
  const telas = new Proxy({}, {
    set(alvo, nome, rgb) {
      alvo[nome] = rgb;
      salvaPpm(path.join(pastaTelas, `${lado}-${String(nome).replace(/[ ,]+/g, '_')}.ppm`), rgb);
      return true;
    },
  });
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

async function navegador(servidor, nav) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.evaluateOnNewDocument(escutaSaida);
  await pagina.goto(`${servidor.url}/zentrivo/`);
  const nomes = { e: 'KeyE', p: 'KeyP', c: 'KeyC', space: 'Space', x: 'KeyX' };
  const resultado = {};
  resultado.telas = await percorre('browser', {
    pronto: () => espera(() => registro.linhas.some((l) => l.includes('batida.wav')), 120000,
      'the page loading'),
    tecla: (k) => pagina.keyboard.press(nomes[k], { delay: 100 }),
    tela: () => telaDoNavegador(pagina),
  });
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

// Screens match when at most this fraction of their pixels differ by more than 16 in a channel.
// The two JPEG decoders (libjpeg natively, stb_image in the page) round a few per cent of the
// pixels differently, by at most 3; the nearest wrong pair (the death slide and the credits)
// differs in a tenth of them. The matrix printed below shows both margins on every run.
const LIMIAR = 16;
const LIMITE = 0.001;

const servidor = await serve(web);
const nav = await abreNavegador();
try {
  const [ref, b] = await Promise.all([nativo(), navegador(servidor, nav)]);
  const erros = b.registro.erros;
  verifica(erros.length === 0, `game page: no page error ${erros.join(' | ')}`);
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
} finally {
  await nav.close();
  await servidor.fecha();
}
console.log(falhas ? `${falhas} browser check(s) failed` : 'browser checks passed');
process.exit(falhas ? 1 : 0);
