// Benchmark of the browser flavour in headless Chromium, in one run: frames per second (median)
// and the 99th percentile of the frame interval during attempts (at least 20 s of them, attempt
// after attempt), the time from navigation to the language menu, the page's download size
// gzipped, and the peak size of the wasm heap.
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

const percentil = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

const servidor = await serve(path.dirname(pasta));
const nav = await abreNavegador();
try {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.evaluateOnNewDocument(gravaQuadros);
  await pagina.goto(`${servidor.url}/${path.basename(pasta)}/`);
  // The loading picture takes two frames; the third is the language menu's.
  await espera(() => pagina.evaluate(() => window.t2d2Gravados.length >= 3), 180000, 'the language menu');
  const ateMenu = await pagina.evaluate(() => window.t2d2Gravados[2][0]);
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
    if (!comecou) throw new Error('no attempt began');
    await tecla('Space');
    await dorme(2500);
  }
  if (registro.erros.length) throw new Error(`page errors: ${registro.erros.join(' | ')}`);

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
  console.log(`navigation to menu        ${(ateMenu / 1000).toFixed(2)} s`);
  console.log(`download (gzip)           ${mb(gzip)} MB (${mb(bruto)} MB uncompressed)`);
  console.log(`wasm heap (peak)          ${mb(heap)} MB   goal <= 512`);
} finally {
  await nav.close();
  await servidor.fecha();
}
