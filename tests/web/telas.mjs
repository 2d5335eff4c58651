// Screens of the game as pixels, from the browser flavour's canvas and from the native build
// under Xvfb, and their comparison.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const LARGURA = 1024, ALTURA = 768;

// The canvas as RGB bytes (the software surface is a 2-D canvas).
export async function telaDoNavegador(pagina) {
  const b64 = await pagina.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(d.length / 4 * 3);
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
      rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// Fraction of pixels whose largest channel difference exceeds limiar, and the mean absolute
// difference per channel.
export function diferenca(a, b, limiar = 48) {
  let fora = 0, soma = 0;
  for (let i = 0; i < a.length; i += 3) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    soma += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
    if (d > limiar) ++fora;
  }
  const n = a.length / 3;
  return { fora: fora / n, media: soma / a.length };
}

// Whether a screen is (nearly) black: between two pictures, while the next one is prepared.
export function escura(rgb) {
  let soma = 0;
  for (let i = 0; i < rgb.length; i += 97) soma += rgb[i];
  return soma / Math.ceil(rgb.length / 97) < 10;
}

// Whether a screen shows an attempt: the time gauge, a bright green-blue bar along the left
// edge, which no menu or slide has.
export function tentativa(rgb) {
  let n = 0;
  for (let y = 100; y < 700; ++y) {
    const i = (y * LARGURA + 16) * 3;
    if (rgb[i + 1] > 180 && rgb[i + 1] > rgb[i] + 60) ++n;
  }
  return n > 100;
}

// Distance between the colour histograms of two screens (16 levels a channel), 0 to 2: near
// for two moments of the same scene, which pixel by pixel differ wherever it moved.
export function distanciaHistograma(a, b) {
  const h = (rgb) => {
    const c = new Float64Array(4096);
    for (let i = 0; i < rgb.length; i += 3) ++c[((rgb[i] >> 4) << 8) | ((rgb[i + 1] >> 4) << 4) | (rgb[i + 2] >> 4)];
    return c;
  };
  const ha = h(a), hb = h(b), n = a.length / 3;
  let d = 0;
  for (let i = 0; i < 4096; ++i) d += Math.abs(ha[i] - hb[i]) / n;
  return d;
}

// Pixels that differ at all, and by how much at most.
export function contaDiferentes(a, b) {
  let n = 0, maior = 0;
  for (let i = 0; i < a.length; i += 3) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (d) { ++n; if (d > maior) maior = d; }
  }
  return { n, maior };
}

export function salvaPpm(arquivo, rgb) {
  fs.writeFileSync(arquivo, Buffer.concat([Buffer.from(`P6\n${LARGURA} ${ALTURA}\n255\n`), rgb]));
}

const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

// The native game (build/zentrivo, run from build/ or from pasta) on a private Xvfb screen of
// 1024 x 768. fim resolves to its exit status.
// A table of screens by name that writes each screen as it is kept to
// <pasta>/<lado>-<name>.ppm, for a look at where a run went astray.
export function telasGuardadas(pasta, lado) {
  return new Proxy({}, {
    set(alvo, nome, rgb) {
      alvo[nome] = rgb;
      salvaPpm(path.join(pasta, `${lado}-${String(nome).replace(/[ ,]+/g, '_')}.ppm`), rgb);
      return true;
    },
  });
}

export async function jogoNativo(raiz, pasta = path.join(raiz, 'build')) {
  const programa = path.join(raiz, 'build', 'zentrivo');
  if (!fs.existsSync(programa)) throw new Error(`no native build at ${programa}`);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrivo-nativo-'));
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
    '-auth', '/dev/null'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const tela = await new Promise((pronto, falha) => {
    let s = '';
    xvfb.stdout.on('data', (d) => { s += d; if (s.includes('\n')) pronto(':' + s.trim()); });
    xvfb.on('exit', () => falha(new Error('Xvfb did not start')));
  });
  const env = { ...process.env, DISPLAY: tela, SDL_AUDIODRIVER: 'dummy', HOME: tmp };
  // Line-buffered, so that the log tells where the game is.
  const jogo = spawn('stdbuf', ['-oL', programa], { cwd: pasta, env, stdio: ['ignore', 'pipe', 'ignore'] });
  let saida = '';
  jogo.stdout.on('data', (d) => { saida += d.toString('latin1'); });
  const fim = new Promise((pronto) => jogo.on('exit', (codigo, sinal) => pronto(sinal ? sinal : codigo)));
  return {
    saida: () => saida,
    fim,
    async tecla(nome) {
      execFileSync('xdotool', ['keydown', nome], { env });
      await dorme(120);
      execFileSync('xdotool', ['keyup', nome], { env });
    },
    tela() {
      return execFileSync('import', ['-silent', '-window', 'root', '-depth', '8', 'rgb:-'],
        { env, maxBuffer: 16 << 20 });
    },
    async fecha() {
      jogo.kill('SIGKILL');
      xvfb.kill('SIGTERM');
      await dorme(100);
      fs.rmSync(tmp, { recursive: true, force: true });
    },
  };
}

// Polls obtem() until two readings ms apart match (the screen holds still) and, when antes is
// given, differ from it (a screen also holds still while the next one loads), and is not black
// (the end of a fade); up to limite ms.
export async function telaParada(obtem, limite, ms = 600, antes = null) {
  const fim = Date.now() + limite;
  let anterior = await obtem();
  while (Date.now() < fim) {
    await dorme(ms);
    const agora = await obtem();
    if (contaDiferentes(anterior, agora).n === 0 && !escura(agora) &&
        (!antes || diferenca(antes, agora).fora > 0.01))
      return agora;
    anterior = agora;
  }
  throw new Error(`the screen did not settle on a new picture within ${limite} ms`);
}
