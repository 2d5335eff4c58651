// Pixels of the same recorded attempt drawn natively and in the browser.
// Usage: node tests/web/pixels.mjs <recording> [source folder]
//   <recording>: what build/bench/bench_game writes with ZENTRIVO_GRAVA_TENTATIVA=<file> (one
//   attempt frame in 100, as the clears and draws it made).
// Needs build/bench/reproduz_tentativa (native) and build-web/reproduz/ (target
// reproduz_tentativa of build-web). The recording is drawn by the native program with OpenGL (as
// the native game draws) and with the software back-end, and by the page with the software
// back-end (as the browser's game draws) and with the OpenGL emulation. Prints, per pair, the
// pixels that differ at all and by more than 3 levels, with the largest difference, and where
// they lie: under a JPEG set's frame as the topmost draw (the two JPEG decoders, libjpeg natively
// and stb_image in the page, round differently) or under a PNG set's frame (blending of
// translucent pixels: the page's 2-D canvas keeps premultiplied alpha).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, abreNavegador, abrePagina, espera } from './comum.mjs';

const L = 1024, A = 768;
const gravacao = path.resolve(process.argv[2] || '');
const raiz = path.resolve(process.argv[3] || path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..'));
if (!process.argv[2] || !fs.existsSync(gravacao)) {
  console.error('usage: node tests/web/pixels.mjs <recording> [source folder]');
  process.exit(2);
}

// The recording's frames: per frame number, its draws as rectangles with their set's file.
function leGravacao() {
  const quadros = new Map();
  const conjuntos = new Map();
  let atual = null;
  for (const linha of fs.readFileSync(gravacao, 'latin1').split('\n')) {
    const p = linha.trim().split(/\s+/);
    if (p[0] === 'Q') { atual = []; quadros.set(+p[1], atual); }
    else if (p[0] === 'S') conjuntos.set(+p[1], { w: +p[2], h: +p[3], nome: p[4] });
    else if (p[0] === 'D') { const c = conjuntos.get(+p[1]); atual.push({ i: +p[2], x: +p[3], y: +p[4], w: c.w, h: c.h, nome: c.nome }); }
    else if (p[0] === 'E') {
      const c = conjuntos.get(+p[1]), xs = p.slice(3, 7).map(Number), ys = p.slice(7, 11).map(Number);
      const x = Math.min(...xs), y = Math.min(...ys);
      atual.push({ i: +p[2], x, y, w: Math.max(...xs) - x, h: Math.max(...ys) - y, nome: c.nome });
    }
  }
  return quadros;
}

// The alpha of an 8-bit RGBA PNG (what the asset generator writes), opaque magenta counted as
// transparent as the library loads it; null for any other kind of PNG.
const alfas = new Map();
function alfaPng(arquivo) {
  if (alfas.has(arquivo)) return alfas.get(arquivo);
  const b = fs.readFileSync(arquivo);
  let w = 0, h = 0, tipo = 0, bits = 0, entrelacado = 0;
  const idat = [];
  for (let o = 8; o < b.length;) {
    const n = b.readUInt32BE(o), t = b.toString('latin1', o + 4, o + 8);
    if (t === 'IHDR') { w = b.readUInt32BE(o + 8); h = b.readUInt32BE(o + 12); bits = b[o + 16]; tipo = b[o + 17]; entrelacado = b[o + 20]; }
    else if (t === 'IDAT') idat.push(b.subarray(o + 8, o + 8 + n));
    o += 12 + n;
  }
  let r = null;
  if (tipo === 6 && bits === 8 && !entrelacado) {
    const z = zlib.inflateSync(Buffer.concat(idat)), linha = w * 4, px = Buffer.alloc(linha * h);
    for (let y = 0; y < h; ++y) {
      const f = z[y * (linha + 1)], src = z.subarray(y * (linha + 1) + 1, (y + 1) * (linha + 1));
      for (let x = 0; x < linha; ++x) {
        const a = x >= 4 ? px[y * linha + x - 4] : 0, c = y ? px[(y - 1) * linha + x] : 0;
        const d = x >= 4 && y ? px[(y - 1) * linha + x - 4] : 0;
        let v = src[x];
        if (f === 1) v += a; else if (f === 2) v += c; else if (f === 3) v += (a + c) >> 1;
        else if (f === 4) { const p = a + c - d, pa = Math.abs(p - a), pc = Math.abs(p - c), pd = Math.abs(p - d); v += pa <= pc && pa <= pd ? a : pc <= pd ? c : d; }
        px[y * linha + x] = v & 255;
      }
    }
    const alfa = new Uint8Array(w * h);
    for (let i = 0; i < w * h; ++i)
      alfa[i] = px[4 * i] === 255 && px[4 * i + 1] === 0 && px[4 * i + 2] === 255 && px[4 * i + 3] === 255 ? 0 : px[4 * i + 3];
    r = { w, h, alfa };
  }
  alfas.set(arquivo, r);
  return r;
}

// For each pixel, what shows there: 0 no draw, 1 a JPEG frame, 2 a PNG's opaque pixel, 3 a PNG's
// translucent pixel (over whatever is below), from the topmost draw that is not transparent there.
const CLASSES = ['no draw', 'JPEG', 'opaque PNG', 'translucent PNG'];
function classes(desenhos) {
  const c = new Uint8Array(L * A);
  for (const d of desenhos) {
    const jpeg = d.nome.endsWith('.jpg');
    const png = jpeg ? null : alfaPng(path.join(raiz, 'build', d.nome));
    const colunas = png ? Math.floor(png.w / d.w) : 1;
    const sx = png ? (d.i % colunas) * d.w : 0, sy = png ? Math.floor(d.i / colunas) * d.h : 0;
    for (let y = Math.max(0, d.y); y < Math.min(A, d.y + d.h); ++y)
      for (let x = Math.max(0, d.x); x < Math.min(L, d.x + d.w); ++x) {
        if (jpeg || !png) { c[y * L + x] = jpeg ? 1 : 3; continue; }
        const a = png.alfa[(sy + y - d.y) * png.w + sx + x - d.x];
        if (a) c[y * L + x] = a === 255 ? 2 : 3;
      }
  }
  return c;
}

function compara(a, b, classe) {
  const r = { n: 0, acima3: 0, maior: 0, por: [0, 0, 0, 0], porAcima3: [0, 0, 0, 0], maiorPor: [0, 0, 0, 0] };
  for (let i = 0, p = 0; i < a.length; i += 3, ++p) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (!d) continue;
    const k = classe[p];
    ++r.n; ++r.por[k];
    r.maior = Math.max(r.maior, d);
    r.maiorPor[k] = Math.max(r.maiorPor[k], d);
    if (d > 3) { ++r.acima3; ++r.porAcima3[k]; }
  }
  return r;
}

function nativo(modo) {
  const saida = fs.mkdtempSync(path.join(os.tmpdir(), `reproduz-${modo}-`));
  const programa = path.join(raiz, 'build', 'bench', 'reproduz_tentativa');
  const args = [programa, gravacao, modo, saida];
  const r = modo === 'gl'
    ? spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1024x768x24', ...args], { cwd: path.join(raiz, 'build'), env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, encoding: 'latin1' })
    : spawnSync(args[0], args.slice(1), { cwd: path.join(raiz, 'build'), env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' }, encoding: 'latin1' });
  if (r.status !== 0) throw new Error(`native ${modo} replay failed: ${r.stdout}${r.stderr}`);
  console.log(`native: ${r.stdout.trim().split('\n').pop()}`);
  const telas = new Map();
  for (const f of fs.readdirSync(saida)) telas.set(+f.match(/\d+/)[0], fs.readFileSync(path.join(saida, f)));
  fs.rmSync(saida, { recursive: true, force: true });
  return telas;
}

async function navegador(servidor, nav, gl) {
  const { pagina, registro } = await abrePagina(nav);
  await pagina.goto(`${servidor.url}/reproduz/index.html${gl ? '?gl' : ''}`);
  await espera(() => pagina.evaluate(() => Module.t2d2Reproduzidos !== undefined), 180000, 'the page replaying the attempt');
  const n = await pagina.evaluate(() => Module.t2d2Reproduzidos);
  const [mediana, maior] = await pagina.evaluate(() => [Module.t2d2TempoMediana, Module.t2d2TempoMaior]);
  console.log(`page (${gl ? 'OpenGL emulation' : 'software'}): drawing and read-back per frame after the first: median ${mediana.toFixed(1)} ms, largest ${maior.toFixed(1)} ms`);
  if (n < 0 || registro.erros.length) throw new Error(`page replay (${gl ? 'OpenGL' : 'software'}) failed: ${registro.erros.join(' | ')}`);
  const telas = new Map();
  for (let i = 0; i < n; ++i) {
    const { quadro, b64 } = await pagina.evaluate((i) => {
      const t = Module.t2d2Telas[i];
      let s = '';
      for (let k = 0; k < t.rgb.length; k += 0x8000) s += String.fromCharCode.apply(null, t.rgb.subarray(k, k + 0x8000));
      return { quadro: t.quadro, b64: btoa(s) };
    }, i);
    telas.set(quadro, Buffer.from(b64, 'base64'));
  }
  await pagina.close();
  return telas;
}

const quadros = leGravacao();
const web = path.join(raiz, 'build-web');
fs.copyFileSync(gravacao, path.join(web, 'reproduz', 'tentativa.txt'));
const ref = { gl: nativo('gl'), sw: nativo('sw') };
const servidor = await serve(web);
const nav = await abreNavegador();
let pagina;
try {
  pagina = { sw: await navegador(servidor, nav, false), gl: await navegador(servidor, nav, true) };
} finally {
  await nav.close();
  await servidor.fecha();
}

// PIXELS_PPM=<folder> keeps the first frame of each drawing there, to look at.
if (process.env.PIXELS_PPM) {
  const k = [...quadros.keys()][0];
  for (const [nome, t] of [['nativo_gl', ref.gl], ['nativo_sw', ref.sw], ['pagina_sw', pagina.sw], ['pagina_gl', pagina.gl]])
    fs.writeFileSync(path.join(process.env.PIXELS_PPM, `${nome}.ppm`), Buffer.concat([Buffer.from(`P6\n${L} ${A}\n255\n`), t.get(k)]));
}
const pares = [
  ['native OpenGL (the native game) vs page software (the page\'s game)', ref.gl, pagina.sw],
  ['native software vs page software (same back-end)', ref.sw, pagina.sw],
  ['native OpenGL vs page OpenGL emulation', ref.gl, pagina.gl],
  ['native OpenGL vs native software (back-ends, same decoders)', ref.gl, ref.sw],
];
console.log(`${quadros.size} attempt frames of ${L} x ${A} from ${gravacao}`);
const classePorQuadro = new Map([...quadros].map(([k, d]) => [k, classes(d)]));
const contagem = [0, 0, 0, 0];
for (const c of classePorQuadro.values()) for (const v of c) ++contagem[v];
console.log(`what shows on the screen: ${CLASSES.map((n, k) => `${n} ${contagem[k]}`).join(', ')} pixels`);
for (const [titulo, a, b] of pares) {
  const t = { n: 0, acima3: 0, maior: 0, por: [0, 0, 0, 0], porAcima3: [0, 0, 0, 0], maiorPor: [0, 0, 0, 0] };
  for (const k of quadros.keys()) {
    if (!a.has(k) || !b.has(k)) throw new Error(`frame ${k} missing`);
    const r = compara(a.get(k), b.get(k), classePorQuadro.get(k));
    t.n += r.n; t.acima3 += r.acima3; t.maior = Math.max(t.maior, r.maior);
    for (let c = 0; c < 4; ++c) { t.por[c] += r.por[c]; t.porAcima3[c] += r.porAcima3[c]; t.maiorPor[c] = Math.max(t.maiorPor[c], r.maiorPor[c]); }
  }
  const total = quadros.size * L * A;
  console.log(`${titulo}:\n  ${t.n} of ${total} pixels differ (${(100 * t.n / total).toFixed(2)} %), largest channel difference ${t.maior}; ${t.acima3} by more than 3`);
  console.log('  where: ' + CLASSES.map((n, c) => `${n} ${t.por[c]} (largest ${t.maiorPor[c]}, ${t.porAcima3[c]} by more than 3)`).join('; '));
}
