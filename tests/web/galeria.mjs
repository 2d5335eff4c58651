// The pictures of the examples' index page: each example's canvas after two seconds.
// Usage: node tests/web/galeria.mjs [build-web folder]
import path from 'node:path';
import { serve, abreNavegador, abrePagina } from './comum.mjs';

const EXEMPLOS = ['primitivas_joystick', 'demo', 'mapa_plataforma', 'ator_plataforma'];

const web = path.resolve(process.argv[2] || 'build-web');
const servidor = await serve(web);
const nav = await abreNavegador();
try {
  for (const nome of EXEMPLOS) {
    const { pagina, registro } = await abrePagina(nav);
    await pagina.goto(`${servidor.url}/exemplos/${nome}.html`);
    await new Promise((r) => setTimeout(r, 2000));
    await (await pagina.$('canvas')).screenshot({ path: path.join(web, 'exemplos', `${nome}.png`) });
    if (registro.erros.length) console.log(`${nome}: ${registro.erros.join(' | ')}`);
    await pagina.close();
  }
} finally {
  await nav.close();
  await servidor.fecha();
}
