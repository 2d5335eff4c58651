// Zentrivo's page, touch: a phone or tablet plays without a keyboard. The page tells the game's
// screens apart by the large picture drawn last (the menus' and slides' pictures, the attempt's
// map), and turns touches on the canvas into the keys the game reads; the keyboard keeps working
// beside it. Language menu: a tap on Português, English or Quit is P, E or Esc. Main menu: a tap
// on Play, Manual, Credits or Exit is Enter, T, C or Esc. A slide: a tap anywhere is Space. An
// attempt: a finger on the left half holds Q (the left hand's keys: down), on the right half I
// (the right hand's: up). Two fingers held are a held Space, on any screen. Nothing of this
// exists natively. Item areas are in the game's 1024 x 768 screen pixels.
(function() {
  var ITENS = {
    idiomas: [[260, 765, 365, 430, 80], [260, 765, 450, 510, 69], [260, 765, 530, 590, 27]],
    menu: [[150, 710, 335, 400, 13], [150, 710, 418, 482, 84], [150, 710, 498, 562, 67],
           [150, 710, 578, 642, 27]],
  };
  var ESPACO = 32, BAIXO = 81, CIMA = 73;
  var tela = '';       // the screen on show: 'idiomas', 'menu', 'tentativa' or 'slide'
  var dedos = {};      // touch id -> the key it holds
  var espacoSegurado = false;

  function qualTela(fonte) {
    var nome = String(fonte).replace(/^.*\//, '');
    if (/^menu_idiomas\./.test(nome)) return 'idiomas';
    if (/^menu[ep]\./.test(nome)) return 'menu';
    if (/^(Mapa_|Fundo_)/.test(nome)) return 'tentativa';
    return 'slide';
  }

  function tecla(tipo, codigo) {
    if (typeof SDL === 'undefined' || !SDL.receiveEvent) return;
    SDL.receiveEvent({ type: tipo, keyCode: codigo, which: codigo, charCode: 0, location: 0,
                       preventDefault: function() {} });
  }

  // The touch's place on the game's screen.
  function ponto(canvas, t) {
    var r = canvas.getBoundingClientRect();
    return [(t.clientX - r.left) * canvas.width / r.width, (t.clientY - r.top) * canvas.height / r.height];
  }

  function teclaDoToque(canvas, t) {
    var p = ponto(canvas, t);
    if (tela === 'tentativa') return p[0] < canvas.width / 2 ? BAIXO : CIMA;
    var itens = ITENS[tela];
    if (!itens) return ESPACO;
    for (var i = 0; i < itens.length; ++i) {
      var a = itens[i];
      if (p[0] >= a[0] && p[0] < a[1] && p[1] >= a[2] && p[1] < a[3]) return a[4];
    }
    return 0;
  }

  function solta(id) {
    if (dedos[id]) tecla('keyup', dedos[id]);
    delete dedos[id];
  }

  function toque(e) {
    var canvas = e.currentTarget;
    e.preventDefault();
    if (e.type === 'touchstart') {
      if (e.touches.length >= 2) {
        // Two fingers: whatever one finger began is let go, and Space is held.
        Object.keys(dedos).forEach(solta);
        if (!espacoSegurado) tecla('keydown', ESPACO);
        espacoSegurado = true;
        return;
      }
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i], k = teclaDoToque(canvas, t);
        if (k) {
          dedos[t.identifier] = k;
          tecla('keydown', k);
        }
      }
    } else {
      for (var j = 0; j < e.changedTouches.length; ++j) solta(e.changedTouches[j].identifier);
      if (espacoSegurado && e.touches.length < 2) {
        tecla('keyup', ESPACO);
        espacoSegurado = false;
      }
    }
  }

  function liga(canvas) {
    ['touchstart', 'touchend', 'touchcancel'].forEach(function(tipo) {
      canvas.addEventListener(tipo, toque, { passive: false });
    });
  }

  if (!Module['preRun']) Module['preRun'] = [];
  Module['preRun'].push(function() {
    liga(Module['canvas']);
    document.addEventListener('t2d2canvas', function(e) { liga(e.detail); });
    var desenha = SDL.blitSurface;
    SDL.blitSurface = function(src, sr, dst, dr, escala) {
      var d = SDL.surfaces[src];
      if (d && d.width >= 1024 && dst === SDL.screen) tela = qualTela(d.source);
      return desenha.call(SDL, src, sr, dst, dr, escala);
    };
    Module.t2d2Tela = function() { return tela; };
  });
})();
