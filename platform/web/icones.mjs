// Zentrivo's page: its icons, drawn at build time (no picture is kept in the sources): a red
// blood cell behind the game's little robot on the bloodstream's dark red, as 192 and 512 pixel
// PNGs in the folder given. Usage: node icones.mjs <folder>
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const crcTabela = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTabela[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function bloco(tipo, dados) {
  const t = Buffer.concat([Buffer.from(tipo, 'latin1'), dados]);
  const n = Buffer.alloc(4), c = Buffer.alloc(4);
  n.writeUInt32BE(dados.length);
  c.writeUInt32BE(crc(t));
  return Buffer.concat([n, t, c]);
}
function png(lado, rgba) {
  const cab = Buffer.alloc(13);
  cab.writeUInt32BE(lado, 0);
  cab.writeUInt32BE(lado, 4);
  cab[8] = 8;
  cab[9] = 6;
  const linhas = Buffer.alloc(lado * (lado * 4 + 1));
  for (let y = 0; y < lado; ++y) rgba.copy(linhas, y * (lado * 4 + 1) + 1, y * lado * 4, (y + 1) * lado * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), bloco('IHDR', cab),
    bloco('IDAT', zlib.deflateSync(linhas, { level: 9 })), bloco('IEND', Buffer.alloc(0))]);
}

// Coverage of a disc at (x, y) for an edge one pixel wide.
const disco = (x, y, cx, cy, r, escala) => Math.max(0, Math.min(1, (r - Math.hypot(x - cx, y - cy)) * escala + 0.5));
function desenha(lado) {
  const rgba = Buffer.alloc(lado * lado * 4);
  const e = lado / 512;
  for (let y = 0; y < lado; ++y)
    for (let x = 0; x < lado; ++x) {
      const u = (x + 0.5) / e, v = (y + 0.5) / e;
      let c = [90 - 40 * Math.hypot(u - 256, v - 256) / 362, 10, 10];
      const mistura = (cor, a) => { c = c.map((k, i) => k + (cor[i] - k) * a); };
      // The cell: a disc, paler at the rim.
      const d = Math.hypot(u - 300, v - 300);
      mistura(d > 120 ? [200, 30, 40] : [150, 15, 25], disco(u, v, 300, 300, 180, e));
      // The robot: a steel ball with its blue eye.
      mistura([150, 160, 175], disco(u, v, 210, 220, 120, e));
      mistura([70, 80, 95], disco(u, v, 255, 220, 50, e));
      mistura([60, 200, 255], disco(u, v, 262, 220, 30, e));
      mistura([235, 250, 255], disco(u, v, 270, 210, 9, e));
      const p = (y * lado + x) * 4;
      rgba[p] = Math.round(c[0]);
      rgba[p + 1] = Math.round(c[1]);
      rgba[p + 2] = Math.round(c[2]);
      rgba[p + 3] = 255;
    }
  return rgba;
}

const pasta = process.argv[2];
if (!pasta) {
  console.error('usage: node icones.mjs <folder>');
  process.exit(2);
}
for (const lado of [192, 512]) fs.writeFileSync(path.join(pasta, `icone-${lado}.png`), png(lado, desenha(lado)));
