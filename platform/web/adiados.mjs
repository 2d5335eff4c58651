// The browser flavour's data that arrives after the start: packs files into one package and
// writes the list the page loads it by (adiados_web.js reads it), a script that sets
// Module.t2d2Adiados for the program's --pre-js. The package's name in the list is the data
// file's own name, so both are served from the page's folder. The page takes each file as soon
// as its last byte has arrived, so the smaller files come first: most are at hand early, and
// the large ones are decoded one by one while the next downloads.
// Usage: node adiados.mjs <package.data> <list.js> <file>@<path in the program> ...
import fs from 'node:fs';
import path from 'node:path';

const [dados, lista, ...arquivos] = process.argv.slice(2);
if (!dados || !lista || !arquivos.length) {
  console.error('usage: node adiados.mjs <package.data> <list.js> <file>@<path in the program> ...');
  process.exit(2);
}
const lidos = arquivos.map((a) => {
  const arroba = a.lastIndexOf('@');
  if (arroba <= 0 || a[arroba + 1] !== '/') {
    console.error(`adiados.mjs: '${a}' is not <file>@</absolute path>`);
    process.exit(2);
  }
  return { destino: a.slice(arroba + 1), conteudo: fs.readFileSync(a.slice(0, arroba)) };
});
lidos.sort((x, y) => x.conteudo.length - y.conteudo.length || (x.destino < y.destino ? -1 : 1));
const partes = [], entradas = [];
let fim = 0;
for (const { destino, conteudo } of lidos) {
  partes.push(conteudo);
  entradas.push([destino, fim, fim + conteudo.length]);
  fim += conteudo.length;
}
fs.writeFileSync(dados, Buffer.concat(partes));
const pacote = { pacote: path.basename(dados), tamanho: fim, arquivos: entradas };
fs.writeFileSync(lista, '// Written by the build (platform/web/adiados.mjs); do not edit.\n' +
  `(Module.t2d2Adiados = Module.t2d2Adiados || []).push(${JSON.stringify(pacote)});\n`);
