// The browser's platform layer, picture loading: PNG and JPEG files of the preloaded data are
// decoded by the browser's own decoders in workers (off the page's main thread, several at a
// time) as soon as the data has arrived, while the program starts; the program's picture loads
// (t2d2web_IMG_Load) wait for their picture and take its RGBA pixels. Pictures the program names
// ahead are decoded first. Without workers, OffscreenCanvas or createImageBitmap, or for a
// picture the browser cannot decode, the loads fall back to the program's own decoder.
// Limits: the 2-D canvas that reads the pixels back keeps premultiplied alpha, so the colour of
// a translucent pixel may differ from the file's by the rounding of that step (the software
// back-end's canvases do the same to every picture they draw). Configuration: none; the page
// shows the progress (Module.t2d2Progresso) if it sets one.
(function() {
  // The worker's whole program: bytes in, RGBA pixels out, colour profiles and gamma ignored
  // as the native decoders ignore them.
  function trabalhador() {
    // Through a 2-D canvas: every format the browser reads, alpha premultiplied on the way.
    function porCanvas(m) {
      return createImageBitmap(new Blob([m.bytes], { type: m.tipo }),
                               { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
        .then(function(bmp) {
          var c = new OffscreenCanvas(bmp.width, bmp.height);
          var ctx = c.getContext('2d', { willReadFrequently: true });
          ctx.globalCompositeOperation = 'copy';
          ctx.drawImage(bmp, 0, 0);
          bmp.close();
          var d = ctx.getImageData(0, 0, c.width, c.height);
          return { w: d.width, h: d.height, rgba: d.data.buffer };
        });
    }
    // A PNG through the image decoder: its pixels exactly (no premultiplied step), when they
    // come as 8-bit RGBA or BGRA (Chromium's choice); a BGRA picture's bytes are swapped here.
    function porDecodificador(m) {
      var dec = new ImageDecoder({ data: m.bytes, type: m.tipo, premultiplyAlpha: 'none',
                                   colorSpaceConversion: 'none' });
      return dec.decode().then(function(r) {
        var q = r.image, formato = q.format;
        if (['RGBA', 'RGBX', 'BGRA', 'BGRX'].indexOf(formato) < 0) {
          q.close();
          dec.close();
          return porCanvas(m);
        }
        var w = q.displayWidth, h = q.displayHeight, rgba = new Uint8Array(w * h * 4);
        return q.copyTo(rgba, { rect: { x: 0, y: 0, width: w, height: h } }).then(function() {
          q.close();
          dec.close();
          var p = new Uint32Array(rgba.buffer), n = p.length, i, v;
          var opaco = formato[3] === 'X' ? 0xFF000000 : 0;
          if (formato[0] === 'B') {
            for (i = 0; i < n; ++i) {
              v = p[i];
              p[i] = ((v & 0xFF00FF00) | ((v & 0xFF) << 16) | ((v >>> 16) & 0xFF) | opaco) >>> 0;
            }
          } else if (opaco) {
            for (i = 0; i < n; ++i) p[i] = (p[i] | opaco) >>> 0;
          }
          return { w: w, h: h, rgba: rgba.buffer };
        });
      }).catch(function() { dec.close(); return porCanvas(m); });
    }
    onmessage = function(e) {
      var m = e.data;
      var t0 = performance.now();
      (m.tipo === 'image/png' && typeof ImageDecoder !== 'undefined' ? porDecodificador(m) : porCanvas(m))
        .then(function(r) {
          r.id = m.id;
          r.ms = performance.now() - t0;
          postMessage(r, [r.rgba]);
        })
        .catch(function(erro) { postMessage({ id: m.id, erro: String(erro) }); });
    };
  }

  var podeUsar = typeof Worker !== 'undefined' && typeof OffscreenCanvas !== 'undefined' &&
                 typeof createImageBitmap !== 'undefined' && typeof Blob !== 'undefined' &&
                 typeof URL !== 'undefined' && URL.createObjectURL;
  var trabalhadores = [];   // { w: Worker, livre: bool }
  var fila = [];            // pictures waiting for a worker, in the order they are wanted
  var imagens = {};         // full path -> { bytes, tipo, estado, resultado, esperando: [] }
  var total = 0, prontas = 0;
  // Each picture decoded in a worker, with the milliseconds it took there (for the benchmark).
  Module.t2d2Decodificacoes = [];

  function avisa() {
    if (Module.t2d2Progresso) Module.t2d2Progresso('imagens', prontas, total);
  }

  function termina(img, resultado) {
    img.estado = 'pronta';
    img.resultado = resultado;
    img.bytes = null;
    ++prontas;
    avisa();
    var quem = img.esperando;
    img.esperando = [];
    quem.forEach(function(f) { f(); });
    despacha();
  }

  function despacha() {
    trabalhadores.forEach(function(t) {
      if (!t.livre || !fila.length) return;
      var img = fila.shift();
      if (frente > 0) --frente;
      t.livre = false;
      t.atual = img;
      img.estado = 'decodificando';
      t.w.postMessage({ id: img.nome, bytes: img.bytes, tipo: img.tipo });
    });
  }

  function criaTrabalhadores() {
    if (trabalhadores.length) return true;
    try {
      var url = URL.createObjectURL(new Blob(['(' + trabalhador.toString() + ')();'],
                                             { type: 'text/javascript' }));
      var n = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));
      for (var i = 0; i < n; ++i) {
        (function(t) {
          t.w.onmessage = function(e) {
            var img = t.atual;
            t.livre = true;
            t.atual = null;
            if (e.data.erro) console.warn('The page could not decode ' + img.nome + ' (' + e.data.erro + '); the program decodes it.');
            else Module.t2d2Decodificacoes.push([img.nome, e.data.ms]);
            e.data.nome = img.nome;
            termina(img, e.data.erro ? null : e.data);
          };
          t.w.onerror = function(e) {
            e.preventDefault();
            var img = t.atual;
            t.livre = true;
            t.atual = null;
            if (img) termina(img, null);
          };
          trabalhadores.push(t);
        })({ w: new Worker(url), livre: true, atual: null });
      }
      return true;
    } catch (e) {
      podeUsar = false;
      return false;
    }
  }

  // The preloaded data's pictures: each is handed to the file system at once (the program is
  // not held) and queued for a worker.
  if (podeUsar) {
    if (!Module['preloadPlugins']) Module['preloadPlugins'] = [];
    Module['preloadPlugins'].push({
      canHandle: function(nome) { return podeUsar && /\.(png|jpe?g)$/i.test(nome); },
      handle: function(bytes, nome, pronto, falhou) {
        if (criaTrabalhadores()) {
          var img = { nome: nome, bytes: bytes.slice(), estado: 'fila', resultado: null, esperando: [],
                      tipo: /\.png$/i.test(nome) ? 'image/png' : 'image/jpeg' };
          imagens[nome] = img;
          ++total;
          if (nome in nomeadas) poeNaFrente(img, nomeadas[nome]);
          else fila.push(img);
          avisa();
          despacha();
        }
        pronto(bytes);
      },
    });
  }

  // The absolute, normalised path of a file the program names (its folder is the root).
  function caminho(nome) {
    var partes = [];
    (nome[0] === '/' ? nome : '/' + nome).split('/').forEach(function(p) {
      if (p === '..') partes.pop();
      else if (p && p !== '.') partes.push(p);
    });
    return '/' + partes.join('/');
  }
  Module.t2d2Caminho = caminho;

  // A picture named ahead goes to the front of the queue, among those named before it in the
  // order they were named; one named before it arrives (data downloaded after the start) goes
  // there when it arrives.
  var frente = 0, vez = 0, nomeadas = {};
  function poeNaFrente(img, ordem) {
    img.ordem = ordem;
    var j = 0;
    while (j < frente && !(fila[j].ordem > ordem)) ++j;
    fila.splice(j, 0, img);
    ++frente;
  }
  Module.t2d2Antecipa = function(nome) {
    var c = caminho(nome), img = imagens[c];
    if (!img) {
      if (!(c in nomeadas)) nomeadas[c] = vez++;
      return;
    }
    if (img.estado !== 'fila') return;
    var i = fila.indexOf(img);
    if (i < frente) return;
    fila.splice(i, 1);
    poeNaFrente(img, vez++);
  };

  // Whether the page holds the file's picture and has not decoded it yet.
  Module.t2d2Decodificando = function(nome) {
    var img = imagens[caminho(nome)];
    return !!img && img.estado !== 'pronta';
  };

  // A task of its own for what follows a load: a load whose picture is ready would otherwise
  // go on in the same task, and the program's loads would make one long task.
  var canal = typeof MessageChannel !== 'undefined' ? new MessageChannel() : null, aFazer = [];
  if (canal) canal.port1.onmessage = function() { aFazer.shift()(); };
  function emOutraTarefa(f) {
    if (!canal) return setTimeout(f, 0);
    aFazer.push(f);
    canal.port2.postMessage(0);
  }

  // Resolves in a task of its own: the program's load goes on there after copying a picture.
  Module.t2d2Cede = function() { return new Promise(function(r) { emOutraTarefa(r); }); };

  // Resolves to the decoded picture { w, h, rgba } of a preloaded file, once (a second load of
  // the same file decodes it in the program), or to null.
  Module.t2d2Decodificada = function(nome) {
    var img = imagens[caminho(nome)];
    if (!img) return Promise.resolve(null);
    var entrega = function() {
      var r = img.resultado;
      img.resultado = null;
      return r;
    };
    if (img.estado === 'pronta') return new Promise(function(r) { emOutraTarefa(function() { r(entrega()); }); });
    if (img.estado === 'fila') {
      var i = fila.indexOf(img);
      fila.splice(i, 1);
      fila.unshift(img);
      if (i < frente) --frente;
      despacha();
    }
    return new Promise(function(r) { img.esperando.push(function() { r(entrega()); }); });
  };

  // Whether every queued picture has been decoded (the page's progress ends there).
  Module.t2d2ImagensProntas = function() { return prontas === total; };
})();
