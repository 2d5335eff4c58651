// Benchmark of the browser flavour in headless Chromium, in one run: frames per second (median)
// and the 99th percentile of the frame interval during attempts (at least 20 s of them, attempt
// after attempt); from navigation to the progress bar's first paint and to the language menu,
// and to the end of the whole load (the rest of the data arrives while the menu shows), cold
// cache, on the loopback (median of 3) and on a throttled link (20 Mbit/s, 40 ms round trip),
// with the longest main-thread task while loading and the time the page's workers spent
// decoding pictures; the page's download size gzipped, and the peak size of the wasm heap.
// Beside the attempt's frame intervals, in the same run and browser, two floors: an empty page that only loops on animation frames (measured for
// 10 s before and after the game), and the game page's own animation frames during the attempts
// (what the browser delivered to that page while it played): a busy machine shows in them too.
// Usage: node tests/web/bench.mjs [folder of the game's page, default build-web/zentrivo]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, abreNavegador, abrePagina, espera } from './comum.mjs';

const pasta = path.resolve(process.argv[2] || 'build-web/zentrivo');
const SEGUNDOS = Number(process.env.BENCH_SEGUNDOS || 20);
const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

// Each frame end with the number of blits it made: an attempt draws backgrounds, map, enemies,
// the robot and its gauges; menus and slides one or two pictures.
function gravaQuadros() {
  window.t2d2Gravados = [];
  let blits = 0;
  const instala = () => {
    if (typeof SDL === 'undefined' || !window.Module) return setTimeout(instala, 5);
    const original = SDL.blitSurface;
    SDL.blitSurface = function(...a) { ++blits; return original.apply(this, a); };
    // Under the OpenGL emulation draws are the immediate mode's batches.
    if (typeof GLImmediate !== 'undefined') {
      const lote = GLImmediate.flush;
      GLImmediate.flush = function(...a) { ++blits; return lote.apply(this, a); };
    }
    Module.t2d2Quadro = (t) => { window.t2d2Gravados.push([t, blits]); blits = 0; };
  };
  instala();
}

// An empty page's animation-frame intervals over ms.
async function paginaVazia(nav, ms) {
  const { pagina } = await abrePagina(nav);
  await pagina.goto('about:blank');
  const v = await pagina.evaluate((ms) => new Promise((pronto) => {
    const t = [];
    const passo = () => { t.push(performance.now()); if (t[t.length - 1] - t[0] < ms) requestAnimationFrame(passo); else pronto(t); };
    requestAnimationFrame(passo);
  }), ms);
  await pagina.close();
  return v.slice(1).map((x, i) => x - v[i]);
}

// The page's own animation frames, recorded while window.t2d2MedeRaf is true.
function gravaRaf() {
  window.t2d2Raf = [];
  const passo = () => { if (window.t2d2MedeRaf) window.t2d2Raf.push(performance.now()); requestAnimationFrame(passo); };
  requestAnimationFrame(passo);
}

// When the page's loading ends: the first time its progress is hidden after the program has
// presented a frame.
function gravaFimDaCarga() {
  const olha = () => {
    const carga = document.getElementById('carga');
    if (carga && carga.className === 'pronta' && window.Module && Module.t2d2NQuadros > 0) window.t2d2Pronta = performance.now();
    else requestAnimationFrame(olha);
  };
  requestAnimationFrame(olha);
}

// Every main-thread task over 50 ms, from the page's start.
function gravaTarefas() {
  window.t2d2Longas = [];
  new PerformanceObserver((l) => { for (const e of l.getEntries()) window.t2d2Longas.push([e.startTime, e.duration]); })
    .observe({ type: 'longtask', buffered: true });
}

// One cold load of the page in a fresh browser context: the times from navigation to the first
// paint (the progress bar is in the page's first paint) and to the language menu, and the
// longest task before the menu. With lento, over a throttled link. Returns the page still open.
async function carrega(nav, url, lento) {
  const contexto = await nav.createBrowserContext();
  const { pagina, registro } = await abrePagina(contexto);
  const cdp = await pagina.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (lento)
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
      downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
  await pagina.evaluateOnNewDocument(gravaQuadros);
  await pagina.evaluateOnNewDocument(gravaRaf);
  await pagina.evaluateOnNewDocument(gravaTarefas);
  await pagina.evaluateOnNewDocument(gravaFimDaCarga);
  await pagina.goto(url);
  // The loading picture takes two frames; the third is the language menu's. The rest of the
  // data arrives and is decoded while it shows: the load ends when the progress bar goes.
  await espera(() => pagina.evaluate(() => window.t2d2Gravados.length >= 3), 180000, 'the language menu');
  await espera(() => pagina.evaluate(() => window.t2d2Pronta !== undefined), 180000, 'the whole load');
  const r = await pagina.evaluate(() => {
    const menu = window.t2d2Gravados[2][0], tudo = window.t2d2Pronta;
    const pintura = performance.getEntriesByType('paint').find((e) => e.name === 'first-paint');
    const barra = document.getElementById('barra');
    const longas = window.t2d2Longas.filter(([t]) => t < tudo);
    return {
      menu, tudo, barra: barra && pintura ? pintura.startTime : NaN,
      longa: Math.max(0, ...longas.map(([, d]) => d)), nLongas: longas.length,
      decodificacao: (Module.t2d2Decodificacoes || []).reduce((a, [, ms]) => a + ms, 0),
      imagens: (Module.t2d2Decodificacoes || []).length,
    };
  });
  return { ...r, pagina, registro, contexto };
}

const percentil = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

const servidor = await serve(path.dirname(pasta));
const nav = await abreNavegador();
try {
  const vazioAntes = await paginaVazia(nav, 10000);
  const url = `${servidor.url}/${path.basename(pasta)}/`;
  const lento = await carrega(nav, url, true);
  await lento.contexto.close();
  const cargas = [];
  for (let i = 0; i < 3; ++i) {
    if (cargas.length) await cargas[cargas.length - 1].contexto.close();
    cargas.push(await carrega(nav, url, false));
  }
  const { pagina, registro } = cargas[2];
  await pagina.bringToFront();
  const mediana3 = (k) => [...cargas.map((c) => c[k])].sort((a, b) => a - b)[1];
  const s2 = (ms) => (ms / 1000).toFixed(2);
  console.log(`navigation to progress bar ${s2(mediana3('barra'))} s (loopback, median of 3), ${s2(lento.barra)} s (throttled)`);
  console.log(`navigation to menu        ${s2(mediana3('menu'))} s (loopback, median of 3: ${cargas.map((c) => s2(c.menu)).join(', ')})   goal <= 2.0`);
  console.log(`navigation to menu        ${s2(lento.menu)} s (throttled to 20 Mbit/s, 40 ms round trip)`);
  console.log(`navigation to all loaded  ${s2(mediana3('tudo'))} s (loopback, median of 3), ${s2(lento.tudo)} s (throttled): the rest arrives while the menu shows`);
  console.log(`longest task while loading ${Math.max(...cargas.map((c) => c.longa)).toFixed(0)} ms loopback (tasks over 50 ms: ${cargas.map((c) => c.nLongas).join(', ')}), ${lento.longa.toFixed(0)} ms throttled   goal <= 200`);
  console.log(`pictures decoded by workers ${cargas[2].imagens}, ${s2(cargas[2].decodificacao)} s of worker time (loopback)`);
  const tecla = (k) => pagina.keyboard.press(k, { delay: 100 });
  await tecla('KeyE');
  await dorme(3000);

  let tentativa = 0;  // ms of attempt frames measured so far
  const intervalos = [];
  let visto = 0;
  for (let rodada = 0; tentativa < SEGUNDOS * 1000 && rodada < 12; ++rodada) {
    await tecla('KeyP');
    await dorme(2500);
    await tecla('Space');
    await pagina.evaluate(() => { window.t2d2MedeRaf = true; });
    // Until the attempt has ended: attempt frames seen, then a second of slide frames.
    let comecou = false;
    for (const fim = Date.now() + 60000; Date.now() < fim;) {
      await dorme(500);
      const q = await pagina.evaluate((de) => window.t2d2Gravados.slice(de), visto);
      for (let i = 1; i < q.length; ++i)
        if (q[i][1] >= 5 && q[i - 1][1] >= 5) {
          const d = q[i][0] - q[i - 1][0];
          intervalos.push(d);
          tentativa += d;
          comecou = true;
        }
      visto += Math.max(0, q.length - 1);
      const cauda = q.slice(-60);
      if (comecou && cauda.length >= 60 && cauda.every((x) => x[1] < 5)) break;
    }
    await pagina.evaluate(() => { window.t2d2MedeRaf = false; window.t2d2Raf.push(null); });
    if (!comecou) throw new Error('no attempt began');
    await tecla('Space');
    await dorme(2500);
  }
  if (registro.erros.length) throw new Error(`page errors: ${registro.erros.join(' | ')}`);

  // Intervals of the page's animation frames within each attempt (null separates attempts).
  const raf = await pagina.evaluate(() => window.t2d2Raf);
  const daPagina = [];
  for (let i = 1; i < raf.length; ++i) if (raf[i] !== null && raf[i - 1] !== null) daPagina.push(raf[i] - raf[i - 1]);
  const vazioDepois = await paginaVazia(nav, 10000);
  const mediana = percentil(intervalos, 0.5);
  const p99 = percentil(intervalos, 0.99);
  const heap = await pagina.evaluate(() => HEAP8.length);
  let gzip = 0, bruto = 0;
  for (const f of fs.readdirSync(pasta)) {
    const dados = fs.readFileSync(path.join(pasta, f));
    bruto += dados.length;
    gzip += zlib.gzipSync(dados, { level: 9 }).length;
  }
  const mb = (n) => (n / 1048576).toFixed(1);
  console.log(`attempt frames measured   ${intervalos.length} over ${(tentativa / 1000).toFixed(1)} s`);
  console.log(`fps (median)              ${(1000 / mediana).toFixed(1)}   goal >= 58`);
  console.log(`frame interval p99        ${p99.toFixed(1)} ms   goal <= 33`);
  const linha = (nome, v) => console.log(`${nome.padEnd(26)}fps (median) ${(1000 / percentil(v, 0.5)).toFixed(1)}, p99 ${percentil(v, 0.99).toFixed(1)} ms, over ${v.length} frames`);
  linha('floor: empty page before', vazioAntes);
  linha('floor: the page\'s own rAF', daPagina);
  linha('floor: empty page after', vazioDepois);
  console.log(`attempt p99 / floors       ${(p99 / percentil(vazioAntes, 0.99)).toFixed(2)} (empty page before), ${(p99 / percentil(daPagina, 0.99)).toFixed(2)} (own rAF), ${(p99 / percentil(vazioDepois, 0.99)).toFixed(2)} (empty page after)`);
  const carga = fs.readFileSync('/proc/loadavg', 'latin1').split(' ').slice(0, 3).join(' ');
  console.log(`load average at the end   ${carga} (1, 5, 15 min) on ${(await import('node:os')).cpus().length} cores`);
  console.log(`download (gzip)           ${mb(gzip)} MB (${mb(bruto)} MB uncompressed)`);
  console.log(`wasm heap (peak)          ${mb(heap)} MB   goal <= 512`);
} finally {
  await nav.close();
  await servidor.fecha();
}
