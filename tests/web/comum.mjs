// What the browser tests and the benchmark share: a static server over build-web and a headless
// Chromium driven through puppeteer-core.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const tipos = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.zip': 'application/zip',
  '.webmanifest': 'application/manifest+json',
};

// Serves pasta on a free port of 127.0.0.1; resolves to { url, fecha }.
export function serve(pasta) {
  const servidor = http.createServer((req, res) => {
    const caminho = path.join(pasta, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!caminho.startsWith(pasta)) { res.writeHead(403); res.end(); return; }
    let alvo = caminho;
    if (fs.existsSync(alvo) && fs.statSync(alvo).isDirectory()) alvo = path.join(alvo, 'index.html');
    fs.readFile(alvo, (erro, dados) => {
      if (erro) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': tipos[path.extname(alvo)] || 'application/octet-stream' });
      res.end(dados);
    });
  });
  return new Promise((pronto) => servidor.listen(0, '127.0.0.1', () => pronto({
    url: `http://127.0.0.1:${servidor.address().port}`,
    fecha: () => new Promise((r) => servidor.close(r)),
  })));
}

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

export function abreNavegador() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
      '--disable-gpu', '--disable-background-networking', '--no-first-run',
      '--disable-component-update', '--disable-sync', '--window-size=1100,900'],
    defaultViewport: { width: 1100, height: 900 },
  });
}

// A page that keeps its console lines and page errors.
export async function abrePagina(navegador) {
  const pagina = await navegador.newPage();
  const registro = { linhas: [], erros: [] };
  pagina.on('console', (m) => registro.linhas.push(m.text()));
  pagina.on('pageerror', (e) => registro.erros.push(String(e) + (process.env.PILHA ? '\n' + e.stack : '')));
  return { pagina, registro };
}

// Waits until condicao(registro) holds, polling; throws with motivo after ms.
export async function espera(condicao, ms, motivo) {
  const fim = Date.now() + ms;
  while (Date.now() < fim) {
    if (await condicao()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out after ${ms} ms: ${motivo}`);
}
