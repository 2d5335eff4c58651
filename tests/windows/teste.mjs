// The Windows flavour under Wine, against the native build: the game started from another
// folder, out of a folder whose path has spaces and non-ASCII letters, played by real keys from
// the language menu through an attempt, the death slide and the credits to the exit, each screen
// compared with the native game's; the sound its disk driver wrote; the log lines in stdout.txt
// beside the program; the zip's programs and the DLLs they import; a missing and a damaged
// asset giving the same lines and outcome as natively. Prints the start-up times of both.
// Usage: node tests/windows/teste.mjs <source tree>   (build-win/ and build/zentrivo built; run
// by scripts/test-windows.sh, which sets WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and LC_ALL)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { jogoNativo, telaParada, diferenca, tentativa, distanciaHistograma, contaDiferentes, telasGuardadas } from '../web/telas.mjs';

const raiz = path.resolve(process.argv[2] || '.');
const win = path.join(raiz, 'build-win');
const pastaTelas = path.join(win, 'telas');
fs.rmSync(pastaTelas, { recursive: true, force: true });
fs.mkdirSync(pastaTelas, { recursive: true });
const dorme = (ms) => new Promise((r) => setTimeout(r, ms));

let falhas = 0;
function verifica(ok, texto) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${texto}`);
  if (!ok) ++falhas;
}

// Screens match when at most LIMITE of their pixels differ by more than LIMIAR in a channel.
// Both builds draw through Mesa's llvmpipe and decode with libjpeg-turbo and libpng; SDL 1.2 on
// Windows and the native SDL 1.2 differ in nothing the game draws. The nearest wrong pair (the
// death slide and the credits) differs in a tenth of the pixels; the matrix printed below shows
// both margins on every run.
const LIMIAR = 16;
const LIMITE = 0.001;
const ESTATICAS = ['language menu', 'English menu', 'opening slide', 'death slide', 'credits'];

// A private Xvfb screen of 1024 x 768; resolves to { display, fecha }.
async function xvfb() {
  const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
    '-auth', '/dev/null'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((pronto, falha) => {
    let s = '';
    x.stdout.on('data', (d) => { s += d; if (s.includes('\n')) pronto(':' + s.trim()); });
    x.on('exit', () => falha(new Error('Xvfb did not start')));
  });
  return { display, fecha: () => x.kill('SIGTERM') };
}

// zentrivo.exe of pasta under Wine, started from another folder (cwd), with the disk audio
// driver writing som.raw into whatever folder the program runs in. acorda: Wine is woken on the
// same display first. On Windows the system is up before a game starts; under Wine its server
// and desktop start with the first program and linger a few seconds after the last, so a start
// that is timed begins once they run (their own start took about half a second).
async function jogoWindows(pasta, cwd, acorda = false) {
  const x = await xvfb();
  const env = { ...process.env, DISPLAY: x.display, SDL_AUDIODRIVER: 'disk', SDL_DISKAUDIOFILE: 'som.raw' };
  if (acorda) execFileSync('wine', ['cmd', '/c', 'exit'], { cwd, env, stdio: 'ignore' });
  const jogo = spawn('wine', [path.join(pasta, 'zentrivo.exe')], { cwd, env, stdio: 'ignore' });
  const fim = new Promise((pronto) => jogo.on('exit', (codigo, sinal) => pronto(sinal ? sinal : codigo)));
  let janela = null;
  return {
    fim,
    async tecla(nome) {
      // Wine's window of the game; keys reach it once it has the focus.
      if (!janela) janela = execFileSync('xdotool', ['search', '--name', 'Zentrivo'], { env }).toString().trim().split('\n')[0];
      execFileSync('xdotool', ['windowfocus', '--sync', janela], { env });
      execFileSync('xdotool', ['keydown', nome], { env });
      await dorme(300);
      execFileSync('xdotool', ['keyup', nome], { env });
    },
    tela() {
      return execFileSync('import', ['-silent', '-window', 'root', '-depth', '8', 'rgb:-'], { env, maxBuffer: 16 << 20 });
    },
    async fecha() {
      jogo.kill('SIGKILL');
      x.fecha();
      await dorme(100);
    },
  };
}

// Waits until the screen shows the native language menu (loosely: the precise comparison comes
// later); resolves to the milliseconds since inicio.
async function esperaIdiomas(jogo, referencia, inicio, limite = 90000) {
  for (const fim = Date.now() + limite; Date.now() < fim; await dorme(50)) {
    if (diferenca(jogo.tela(), referencia).fora < 0.05) return Date.now() - inicio;
  }
  throw new Error('the language menu did not appear');
}

// The flow of keys, from the language menu to the main menu after the credits.
async function percorre(lado, jogo) {
  const telas = telasGuardadas(pastaTelas, lado);
  let ultima = null;
  const parada = async (limite, ms = 600) => (ultima = await telaParada(() => jogo.tela(), limite, ms, ultima));
  telas['language menu'] = await parada(30000);
  await jogo.tecla('e');
  telas['English menu'] = await parada(30000);
  await jogo.tecla('p');
  telas['opening slide'] = await parada(30000);
  await jogo.tecla('space');
  for (const fim = Date.now() + 30000; ;) {
    if (Date.now() > fim) throw new Error('no attempt began');
    const a = jogo.tela();
    await dorme(400);
    const b = jogo.tela();
    if (tentativa(a) && tentativa(b) && diferenca(a, b).fora > 0.01) {
      telas['attempt'] = a;
      telas['attempt, later'] = ultima = b;
      break;
    }
  }
  // Without a key the attempt ends (a wall, a particle or the time) in the death slide.
  telas['death slide'] = await parada(180000, 900);
  await jogo.tecla('space');
  telas['menu again'] = await parada(30000);
  await jogo.tecla('c');
  telas['credits'] = await parada(30000);
  await jogo.tecla('space');
  await parada(30000);
  return telas;
}

// The first language menu of a native run, the reference every later wait looks for.
async function idiomasNativo() {
  const jogo = await jogoNativo(raiz);
  try {
    const inicio = Date.now();
    let anterior = null;
    for (const fim = Date.now() + 60000; Date.now() < fim; await dorme(50)) {
      if (jogo.saida().includes('batida.wav')) {
        anterior = await telaParada(() => jogo.tela(), 30000, 600);
        return { tela: anterior, ms: Date.now() - inicio };
      }
    }
    throw new Error('the native game did not load');
  } finally {
    await jogo.fecha();
  }
}

// Windows writes text files with CR LF line ends: a line is the same without its CR.
const linhas = (texto) => texto.split('\n').map((l) => l.replace(/\r$/, '')).filter((l) => l !== '');
const leLatin1 = (arquivo) => (fs.existsSync(arquivo) ? fs.readFileSync(arquivo).toString('latin1') : '');

// ---- The whole flow, both sides ----------------------------------------------------------------
const { tela: idiomas } = await idiomasNativo();

const nativo = await jogoNativo(raiz);
let ref, saidaNativa, estadoNativo, msNativo;
try {
  const inicio = Date.now();
  msNativo = await esperaIdiomas(nativo, idiomas, inicio);
  ref = await percorre('native', nativo);
  await nativo.tecla('x');
  estadoNativo = await Promise.race([nativo.fim, dorme(20000).then(() => 'hung')]);
  saidaNativa = nativo.saida();
} finally {
  await nativo.fecha();
}

// The game's folder, copied where the path has spaces and non-ASCII letters; started from the
// build folder, so that only its own start can find rsrc/.
const casa = path.join(win, 'teste', 'Jogos de ação', 'Zentrivo ñ 2');
fs.rmSync(path.join(win, 'teste'), { recursive: true, force: true });
fs.mkdirSync(casa, { recursive: true });
fs.cpSync(path.join(win, 'zentrivo-win'), casa, { recursive: true });
const w = await jogoWindows(casa, win, true);
let telas, estadoWin, msWin;
try {
  const inicio = Date.now();
  msWin = await esperaIdiomas(w, idiomas, inicio);
  telas = await percorre('windows', w);
  await w.tecla('x');
  estadoWin = await Promise.race([w.fim, dorme(30000).then(() => 'hung')]);
} finally {
  await w.fecha();
}

console.log(`fraction of pixels off by more than ${LIMIAR} (rows: Windows under Wine, columns: native)`);
console.log(''.padEnd(16) + ESTATICAS.map((n) => n.padStart(15)).join(''));
for (const i of ESTATICAS) {
  let linha = i.padEnd(16);
  for (const j of ESTATICAS) {
    const d = diferenca(telas[i], ref[j], LIMIAR);
    linha += d.fora.toFixed(5).padStart(15);
    if (i === j) verifica(d.fora <= LIMITE, `${i}: matches the native screen (${d.fora.toFixed(5)})`);
    else if (d.fora <= LIMITE) verifica(false, `${i}: also matches the native ${j}`);
  }
  console.log(linha);
}
for (const i of ESTATICAS) {
  const c = contaDiferentes(telas[i], ref[i]);
  console.log(`pixels that differ from the native ${i}: ${c.n} (largest channel difference ${c.maior})`);
}
const mov = diferenca(telas['attempt'], telas['attempt, later']);
verifica(mov.fora > 0.01, `attempt: the screen moves (${mov.fora.toFixed(3)} of the pixels changed in 0.4 s)`);
const distancias = Object.fromEntries(['attempt', ...ESTATICAS].map((j) => [j, distanciaHistograma(telas['attempt'], ref[j])]));
const maisPerto = Object.entries(distancias).sort((x, y) => x[1] - y[1])[0][0];
verifica(maisPerto === 'attempt', `attempt: of the native screens, nearest the attempt (colour histogram distances ${JSON.stringify(distancias, (k, v) => typeof v === 'number' ? +v.toFixed(3) : v)})`);
verifica(estadoWin === 0 && estadoNativo === 0, `quitting from the main menu: exit status ${estadoWin} (native ${estadoNativo})`);
console.log(`start-up to the language menu: Windows under Wine ${msWin} ms, native ${msNativo} ms (${(msWin / msNativo).toFixed(2)}x; polled every ~0.1 s)`);

// The log lines, where SDL 1.2 puts them on Windows: stdout.txt beside the program.
const saidaWin = leLatin1(path.join(casa, 'stdout.txt'));
const lw = linhas(saidaWin), ln = linhas(saidaNativa);
const soWin = lw.filter((l) => !ln.includes(l)), soNativo = ln.filter((l) => !lw.includes(l));
verifica(lw.includes('Iniciou a Torvex2D 2 com sucesso'), `stdout.txt beside the program holds the game's lines (${lw.length} lines)`);
verifica(soWin.length === 0 && soNativo.length === 0,
  `stdout.txt holds the native game's lines${soWin.length ? `; only on Windows: ${JSON.stringify(soWin.slice(0, 5))}` : ''}${soNativo.length ? `; only natively: ${JSON.stringify(soNativo.slice(0, 5))}` : ''}`);
// stderr.txt holds only SDL's own warning that the disk driver writes the sound to a file.
const erros = linhas(leLatin1(path.join(casa, 'stderr.txt')))
  .filter((l) => !l.includes('SDL disk writer audio driver') && !l.includes('Writing to file [som.raw]'));
verifica(erros.length === 0, `stderr.txt holds nothing but the disk driver's warning${erros.length ? `: ${JSON.stringify(erros.slice(0, 5))}` : ''}`);

// The sound the disk driver wrote, 16-bit stereo: loud enough to be the music and the effects.
const som = path.join(casa, 'som.raw');
if (fs.existsSync(som)) {
  const b = fs.readFileSync(som);
  let pico = 0, soma = 0;
  const n = Math.floor(b.length / 2);
  for (let i = 0; i < n; ++i) {
    const v = b.readInt16LE(i * 2);
    pico = Math.max(pico, Math.abs(v));
    soma += v * v;
  }
  const rms = Math.sqrt(soma / Math.max(1, n));
  verifica(b.length > 44100 * 4 && pico > 2000 && rms > 50,
    `sound: ${(b.length / 44100 / 4).toFixed(1)} s written by the disk driver, peak ${pico}, RMS ${rms.toFixed(0)}`);
} else {
  verifica(false, 'sound: the disk driver wrote som.raw in the program\'s folder');
}

// ---- The zip: its programs and the DLLs they import ------------------------------------------
const dllsDoSistema = new Set(['kernel32.dll', 'user32.dll', 'gdi32.dll', 'opengl32.dll', 'winmm.dll',
  'msvcrt.dll', 'advapi32.dll', 'shell32.dll', 'ole32.dll', 'dxguid.dll', 'ddraw.dll', 'dsound.dll',
  'imm32.dll', 'version.dll', 'dinput.dll', 'ws2_32.dll']);
const zipado = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrivo-zip-'));
try {
  execFileSync('cmake', ['-E', 'tar', 'xf', path.join(win, 'zentrivo-win.zip')], { cwd: zipado });
  const pasta = path.join(zipado, 'zentrivo-win');
  const arquivos = fs.readdirSync(pasta);
  for (const f of ['zentrivo.exe', 'SDL.dll', 'LICENSES.txt', 'README.txt', 'rsrc'])
    verifica(arquivos.includes(f), `zip: holds ${f}`);
  const nativos = fs.readdirSync(path.join(raiz, 'build', 'rsrc')).sort();
  verifica(JSON.stringify(fs.readdirSync(path.join(pasta, 'rsrc')).sort()) === JSON.stringify(nativos),
    `zip: rsrc/ holds the ${nativos.length} generated assets`);
  const presentes = new Set(arquivos.map((a) => a.toLowerCase()));
  for (const bin of arquivos.filter((a) => /\.(exe|dll)$/i.test(a))) {
    const dump = execFileSync('x86_64-w64-mingw32-objdump', ['-p', path.join(pasta, bin)], { maxBuffer: 256 << 20 }).toString();
    const dlls = [...dump.matchAll(/DLL Name: (\S+)/g)].map((m) => m[1]);
    const faltam = dlls.filter((d) => !presentes.has(d.toLowerCase()) && !dllsDoSistema.has(d.toLowerCase()));
    verifica(faltam.length === 0, `zip: ${bin} imports ${dlls.join(', ')}: ${faltam.length ? 'missing ' + faltam.join(', ') : 'each beside it or part of Windows'}`);
  }
  const licencas = fs.readFileSync(path.join(pasta, 'LICENSES.txt'), 'latin1');
  for (const parte of ['zlib licence', 'GNU LESSER GENERAL PUBLIC LICENSE', 'SDL_image', 'SDL_mixer', 'libpng', 'libjpeg-turbo', 'libogg', 'libvorbis'])
    verifica(licencas.includes(parte), `zip: LICENSES.txt covers ${parte}`);
} finally {
  fs.rmSync(zipado, { recursive: true, force: true });
}

// ---- A missing and a damaged asset: the same lines and outcome as natively --------------------
// core.png is removed and seta_cima.png overwritten with bytes no decoder takes; each side goes
// to the English menu and quits.
function estraga(rsrc) {
  fs.rmSync(path.join(rsrc, 'core.png'));
  fs.writeFileSync(path.join(rsrc, 'seta_cima.png'), Buffer.from('\x89PNG\r\n\x1a\nnot a picture at all'));
}
async function breve(jogo, inicio) {
  await esperaIdiomas(jogo, idiomas, inicio, 60000);
  await jogo.tecla('e');
  await telaParada(() => jogo.tela(), 30000, 600, idiomas);
  await jogo.tecla('x');
  return Promise.race([jogo.fim, dorme(30000).then(() => 'hung')]);
}
const quebrado = fs.mkdtempSync(path.join(os.tmpdir(), 'zentrivo-quebrado-'));
try {
  fs.cpSync(path.join(raiz, 'build', 'rsrc'), path.join(quebrado, 'nativo', 'rsrc'), { recursive: true });
  estraga(path.join(quebrado, 'nativo', 'rsrc'));
  const n = await jogoNativo(raiz, path.join(quebrado, 'nativo'));
  let en, sn;
  try {
    en = await breve(n, Date.now());
    sn = n.saida();
  } finally {
    await n.fecha();
  }
  const pw = path.join(casa, '..', 'Zentrivo quebrado');
  fs.cpSync(path.join(win, 'zentrivo-win'), pw, { recursive: true });
  estraga(path.join(pw, 'rsrc'));
  const q = await jogoWindows(pw, quebrado);
  let eq;
  try {
    eq = await breve(q, Date.now());
  } finally {
    await q.fecha();
  }
  const sw = leLatin1(path.join(pw, 'stdout.txt'));
  verifica(eq === en, `missing and damaged assets: the same outcome (Windows ${eq}, native ${en})`);
  const a = linhas(sw), b = linhas(sn);
  const diferentes = a.length !== b.length || a.some((l, i) => l !== b[i]);
  verifica(!diferentes && a.some((l) => l.includes('core.png')) && a.some((l) => l.includes('seta_cima.png')),
    `missing and damaged assets: the same ${a.length} lines in the same order, naming both files` +
    (diferentes ? `; Windows: ${JSON.stringify(a.filter((l) => !b.includes(l)))}, native: ${JSON.stringify(b.filter((l) => !a.includes(l)))}` : ''));
} finally {
  fs.rmSync(quebrado, { recursive: true, force: true });
}

console.log(falhas ? `${falhas} Windows game check(s) failed` : 'Windows game checks passed');
process.exit(falhas ? 1 : 0);
