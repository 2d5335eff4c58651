// The browser's platform layer, data after the start: the packages a page lists in
// Module.t2d2Adiados (written by the build, adiados.mjs) are downloaded once the program's own
// data and code have arrived, so they do not share the link with its start. Each of their files
// enters the file system as soon as its last byte has arrived, through the preload plugins (so
// its picture is decoded by carga_web.js while the rest downloads); until then a load of it waits
// for it (the layer's file and picture opens ask t2d2Pendente, then await t2d2Chegada). A
// package that cannot be downloaded whole leaves the files not yet in missing, with one message,
// and their loads fail as for any missing file.
// Progress: Module.t2d2Progresso('dados', bytes, total) if the page sets it; a failure calls
// Module.t2d2FaltaDados(message) if set.
(function() {
  var pendentes = {};   // path -> the functions waiting for that file
  var lidos = 0, total = 0;

  function avisa() {
    if (Module.t2d2Progresso) Module.t2d2Progresso('dados', lidos, total);
  }

  // A program that has ended (the layer marks its return from main) needs nothing more.
  function acabou() {
    return ABORT || !!Module.t2d2Terminou;
  }

  function libera(caminho) {
    var quem = pendentes[caminho];
    if (!quem) return;
    delete pendentes[caminho];
    quem.forEach(function(f) { f(); });
  }

  function entra(a, dados) {
    var caminho = a[0], barra = caminho.lastIndexOf('/'), pasta = caminho.slice(0, barra) || '/';
    FS.mkdirTree(pasta);
    FS.createPreloadedFile(pasta, caminho.slice(barra + 1), dados.subarray(a[1], a[2]), true, false,
                           function() { libera(caminho); }, function() { libera(caminho); }, false, true);
  }

  // The whole package, counted as it arrives; it must be exactly the size the list gives.
  function baixa(p) {
    var entrados = 0, controle = typeof AbortController !== 'undefined' ? new AbortController() : null;
    return fetch(p.pacote, controle ? { signal: controle.signal } : {}).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      var dados = new Uint8Array(p.tamanho), n = 0;
      function junta(parte) {
        if (n + parte.length > p.tamanho) throw new Error('more than the ' + p.tamanho + ' bytes expected');
        dados.set(parte, n);
        n += parte.length;
        lidos += parte.length;
        while (entrados < p.arquivos.length && p.arquivos[entrados][2] <= n)
          entra(p.arquivos[entrados++], dados);
        // Told once its files are in, their pictures counted.
        avisa();
      }
      function confere() {
        if (n !== p.tamanho) throw new Error(n + ' of ' + p.tamanho + ' bytes');
        if (entrados < p.arquivos.length) {  // empty files of an empty package
          while (entrados < p.arquivos.length) entra(p.arquivos[entrados++], dados);
          avisa();
        }
      }
      if (!r.body || !r.body.getReader)
        return r.arrayBuffer().then(function(b) { junta(new Uint8Array(b)); return confere(); });
      var leitor = r.body.getReader();
      function le() {
        return leitor.read().then(function(x) {
          if (acabou()) return controle ? controle.abort() : leitor.cancel();
          if (x.done) return confere();
          junta(x.value);
          return le();
        });
      }
      return le();
    }).catch(function(e) {
      if (acabou()) return;
      var texto = 'The page could not download ' + p.pacote + ' (' + e.message + '): ' +
                  (p.arquivos.length - entrados) + ' of the game\'s files are missing.';
      console.error(texto);
      if (Module.t2d2FaltaDados) Module.t2d2FaltaDados(texto);
      p.arquivos.slice(entrados).forEach(function(a) { libera(a[0]); });
    });
  }

  // Whether the file (a path as the program gives it) belongs to a package not yet in.
  Module.t2d2Pendente = function(nome) {
    return Object.prototype.hasOwnProperty.call(pendentes, Module.t2d2Caminho(nome));
  };

  // Resolves once the file has entered the file system or its package has failed.
  Module.t2d2Chegada = function(nome) {
    var c = Module.t2d2Caminho(nome);
    if (!Object.prototype.hasOwnProperty.call(pendentes, c)) return Promise.resolve();
    return new Promise(function(r) { pendentes[c].push(r); });
  };

  // The lists are complete once every --pre-js has run; the downloads begin just before the
  // program's main, when everything else it waits for has arrived.
  if (!Module['preRun']) Module['preRun'] = [];
  Module['preRun'].push(function() {
    var pacotes = Module.t2d2Adiados || [];
    pacotes.forEach(function(p) {
      total += p.tamanho;
      p.arquivos.forEach(function(a) { pendentes[a[0]] = []; });
    });
    if (!pacotes.length) return;
    avisa();
    addOnPreMain(function() { pacotes.forEach(baixa); });
  });
})();
