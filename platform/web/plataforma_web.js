// The browser's platform layer, JavaScript side: what the SDL_mixer emulation leaves out, built on
// its own channel and music records (SDL.channels, SDL.music, SDL.audios) and Web Audio.
//  - Pan: SDL_mixer scales the left and right output by level / 255; the emulation uses a 3-D
//    panner (another loudness law) and loses a pan set while a fresh sound is still decoding.
//    Each play gets splitter -> two gains -> merger, with the levels kept on the play itself.
//  - Loop counts: the emulation loops forever on any count; a finite count replays on end.
//  - Fades: a gain ramp, then the halt; the emulation throws (channels) or stops at once (music).
//  - Per-sound volume, multiplied into each play of that sound.
//  - Quitting: closing the mixer leaves the page's sound running; the layer stops every play
//    and suspends the audio context.
mergeInto(LibraryManager.library, {
  t2d2web_InstalaAudio__deps: ['$SDL'],
  t2d2web_InstalaAudio: function() {
    if (SDL.t2d2Instalado) {
      if (SDL.audioContext && SDL.audioContext.state === 'suspended') SDL.audioContext.resume();
      return;
    }
    SDL.t2d2Instalado = true;
    SDL.playWebAudio = function(audio) {
      if (!audio || audio.webAudioNode || !SDL.webAudioAvailable()) return;
      var recurso = audio.resource.webAudio;
      audio.paused = false;
      if (!recurso.decodedBuffer) {
        if (recurso.onDecodeComplete === undefined) return;
        recurso.onDecodeComplete.push(function() { if (!audio.paused) SDL.playWebAudio(audio); });
        return;
      }
      var ctx = SDL.audioContext;
      var fonte = ctx.createBufferSource();
      fonte.buffer = recurso.decodedBuffer;
      fonte.loop = audio.loop;
      fonte.onended = function() { audio.onended(); };
      var divide = ctx.createChannelSplitter(2);
      var junta = ctx.createChannelMerger(2);
      var esquerda = ctx.createGain(), direita = ctx.createGain();
      var nivel = audio.t2d2Pan || [255, 255];
      esquerda.gain.value = nivel[0] / 255;
      direita.gain.value = nivel[1] / 255;
      fonte.connect(divide);
      divide.connect(esquerda, 0);
      divide.connect(direita, fonte.buffer.numberOfChannels > 1 ? 1 : 0);
      esquerda.connect(junta, 0, 0);
      direita.connect(junta, 0, 1);
      var fade = ctx.createGain();
      var volume = ctx.createGain();
      volume.gain.value = audio.volume * (audio.resource.t2d2Volume === undefined ? 1 : audio.resource.t2d2Volume);
      junta.connect(fade);
      fade.connect(volume);
      volume.connect(ctx.destination);
      audio.webAudioNode = fonte;
      audio.webAudioGainNode = volume;
      audio.t2d2Niveis = [esquerda, direita];
      audio.t2d2Fade = fade;
      if (audio.t2d2FimFade !== undefined) {
        var agora = ctx.currentTime, resto = audio.t2d2FimFade - agora;
        fade.gain.setValueAtTime(resto > 0 ? resto / audio.t2d2DuracaoFade : 0, agora);
        if (resto > 0) fade.gain.linearRampToValueAtTime(0, audio.t2d2FimFade);
      }
      fonte.start(0, audio.currentPosition);
      audio.startTime = ctx.currentTime - audio.currentPosition;
    };
  },

  // Plays of a finite count: the play ends vezes times before it is finished.
  $t2d2web_Repete: function(audio, vezes) {
    if (!audio) return;
    audio.loop = vezes < 0;
    if (audio.webAudioNode) audio.webAudioNode.loop = audio.loop;
    if (vezes <= 0) return;
    audio.t2d2Restantes = vezes;
    var fim = audio.onended;
    audio.onended = function() {
      if (audio.t2d2Restantes > 0 && !audio.paused) {
        audio.t2d2Restantes--;
        audio.webAudioNode = undefined;
        audio.currentPosition = 0;
        SDL.playWebAudio(audio);
      } else {
        fim.call(audio);
      }
    };
  },

  // A channel play; vezes as SDL_mixer's loops (-1 for ever, n for n more times).
  t2d2web_TocaCanal__deps: ['$SDL', 'Mix_PlayChannel', '$t2d2web_Repete'],
  t2d2web_TocaCanal: function(canal, amostra, vezes) {
    var c = _Mix_PlayChannel(canal, amostra, 0);
    if (c >= 0) t2d2web_Repete(SDL.channels[c].audio, vezes);
    return c;
  },

  t2d2web_PanCanal__deps: ['$SDL'],
  t2d2web_PanCanal: function(canal, esquerda, direita) {
    var info = SDL.channels[canal];
    if (!info) return 0;
    var audio = info.audio;
    if (!audio) return 1;
    audio.t2d2Pan = [esquerda, direita];
    if (audio.t2d2Niveis) {
      audio.t2d2Niveis[0].gain.value = esquerda / 255;
      audio.t2d2Niveis[1].gain.value = direita / 255;
    }
    return 1;
  },

  $t2d2web_Esvai: function(audio, ms, para) {
    if (!audio || !SDL.audioContext) return 0;
    var ctx = SDL.audioContext;
    audio.t2d2DuracaoFade = ms / 1000;
    audio.t2d2FimFade = ctx.currentTime + ms / 1000;
    if (audio.t2d2Fade) {
      audio.t2d2Fade.gain.setValueAtTime(audio.t2d2Fade.gain.value, ctx.currentTime);
      audio.t2d2Fade.gain.linearRampToValueAtTime(0, audio.t2d2FimFade);
    }
    setTimeout(para, ms);
    return 1;
  },

  t2d2web_EsvaiCanal__deps: ['$SDL', 'Mix_HaltChannel', '$t2d2web_Esvai'],
  t2d2web_EsvaiCanal: function(canal, ms) {
    var info = SDL.channels[canal];
    if (!info || !info.audio || info.audio.paused) return 0;
    var audio = info.audio;
    return t2d2web_Esvai(audio, ms, function() {
      if (info.audio === audio) _Mix_HaltChannel(canal);
    });
  },

  t2d2web_TocaMusica__deps: ['$SDL', 'Mix_PlayMusic', '$t2d2web_Repete'],
  t2d2web_TocaMusica: function(musica, vezes) {
    var r = _Mix_PlayMusic(musica, 0);
    // SDL_mixer 1.2 takes 0 and 1 alike as one play.
    t2d2web_Repete(SDL.music.audio, vezes > 1 ? vezes - 1 : vezes < 0 ? -1 : 0);
    return r;
  },

  t2d2web_EsvaiMusica__deps: ['$SDL', 'Mix_HaltMusic', '$t2d2web_Esvai'],
  t2d2web_EsvaiMusica: function(ms) {
    var audio = SDL.music.audio;
    if (!audio || audio.paused) return 0;
    return t2d2web_Esvai(audio, ms, function() {
      if (SDL.music.audio === audio) _Mix_HaltMusic();
    });
  },

  t2d2web_VolumeAmostra__deps: ['$SDL'],
  t2d2web_VolumeAmostra: function(amostra, volume) {
    var info = SDL.audios[amostra];
    if (!info) return 0;
    var antes = Math.round((info.t2d2Volume === undefined ? 1 : info.t2d2Volume) * 128);
    if (volume >= 0) info.t2d2Volume = Math.min(volume, 128) / 128;
    return antes;
  },

  t2d2web_Canais__deps: ['$SDL'],
  t2d2web_Canais: function() {
    return SDL.numChannels || 0;
  },

  t2d2web_Silencia__deps: ['$SDL', 'Mix_HaltMusic', 'Mix_HaltChannel'],
  t2d2web_Silencia: function() {
    if (SDL.music && SDL.music.audio) _Mix_HaltMusic();
    if (SDL.channels) _Mix_HaltChannel(-1);
    if (SDL.audioContext && SDL.audioContext.state === 'running') SDL.audioContext.suspend();
  },
});

// Surfaces in OpenGL mode: the emulation keeps a picture's pixels in memory and drops its canvas,
// then locking reads that missing canvas and unlocking aborts. The layer asks which mode is on
// and puts pixels it wrote in memory onto a surface's canvas where one exists.
mergeInto(LibraryManager.library, {
  t2d2web_ModoGL__deps: ['$SDL'],
  t2d2web_ModoGL: function() {
    return SDL.GL ? 1 : 0;
  },
  t2d2web_PoeNoCanvas__deps: ['$SDL'],
  t2d2web_PoeNoCanvas: function(surf, rgba) {
    var d = SDL.surfaces[surf];
    if (!d || !d.ctx || !d.ctx.putImageData) return;
    var img = d.ctx.createImageData(d.width, d.height);
    img.data.set(HEAPU8.subarray(rgba, rgba + d.width * d.height * 4));
    d.ctx.putImageData(img, 0, 0);
  },
});

// Surfaces whose memory holds their pixels, with a canvas that may lag behind it: the pictures
// the page decoded and their conversions. The emulation keeps both copies equal at every lock
// and unlock, reading back and writing a whole canvas each time (for a 2048 x 2048 picture, tens
// of milliseconds every time); for these surfaces locking reads nothing, unlocking leaves the
// canvas to be written once, when something draws from it or onto it, or while the program
// waits for a frame. A blit onto such a surface makes its canvas the newer copy again.
mergeInto(LibraryManager.library, {
  $t2d2web_Atualiza__deps: ['$SDL'],
  $t2d2web_Atualiza: function(surf) {
    var d = SDL.surfaces[surf];
    if (!d || !d.t2d2Atrasado) return;
    d.t2d2Atrasado = false;
    if (!d.ctx || !d.ctx.putImageData || !d.buffer) return;
    var n = d.width * d.height * 4;
    d.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer.slice(d.buffer, d.buffer + n)),
                                     d.width, d.height), 0, 0);
  },

  $t2d2web_MarcaMemoria__deps: ['$SDL', '$t2d2web_Atualiza'],
  $t2d2web_MarcaMemoria: function(surf) {
    var d = SDL.surfaces[surf];
    d.t2d2Memoria = true;
    d.t2d2Atrasado = true;
    if (!SDL.t2d2Atrasados) {
      SDL.t2d2Atrasados = [];
      var copia = SDL.blitSurface;
      SDL.blitSurface = function(src, sr, dst, dr, escala) {
        t2d2web_Atualiza(src);
        t2d2web_Atualiza(dst);
        var dd = SDL.surfaces[dst];
        if (dd) dd.t2d2Memoria = false;
        return copia.call(SDL, src, sr, dst, dr, escala);
      };
    }
    SDL.t2d2Atrasados.push(surf);
  },

  // Writes one lagging canvas (the oldest); called while the program waits for a frame.
  t2d2web_AtualizaUm__deps: ['$SDL', '$t2d2web_Atualiza'],
  t2d2web_AtualizaUm: function() {
    var lista = SDL.t2d2Atrasados;
    while (lista && lista.length) {
      var surf = lista.shift(), d = SDL.surfaces[surf];
      if (d && d.t2d2Atrasado && !d.locked) {
        t2d2web_Atualiza(surf);
        return;
      }
    }
  },

  // 1 when the surface's lock was handled here (nothing to read back), 0 for the emulation's.
  t2d2web_TravaMemoria__deps: ['$SDL'],
  t2d2web_TravaMemoria: function(surf) {
    var d = SDL.surfaces[surf];
    if (!d || !d.t2d2Memoria || !d.buffer) return 0;
    d.locked++;
    d.t2d2Fresca = false;
    return 1;
  },

  t2d2web_DestravaMemoria__deps: ['$SDL', '$t2d2web_MarcaMemoria'],
  t2d2web_DestravaMemoria: function(surf) {
    var d = SDL.surfaces[surf];
    if (!d || !d.t2d2Memoria) return 0;
    if (d.locked > 0 && --d.locked === 0 && !d.t2d2Atrasado) t2d2web_MarcaMemoria(surf);
    return 1;
  },

  // The conversion of a surface whose memory holds its pixels, or 0. A picture the page decoded
  // and nobody has locked yet is already in the emulation's own format: the conversion is that
  // surface itself with one more reference (SDL_FreeSurface releases one), which spares a copy
  // of its pixels into fresh memory; the usual load converts and releases the original at once.
  t2d2web_CopiaMemoria__deps: ['$SDL', '$t2d2web_MarcaMemoria', 'memcpy'],
  t2d2web_CopiaMemoria: function(surf) {
    var d = SDL.surfaces[surf];
    if (!d || !d.t2d2Memoria || !d.buffer) return 0;
    if (d.t2d2Fresca && !d.locked) {
      d.t2d2Fresca = false;
      var ref = surf + {{{ C_STRUCTS.SDL_Surface.refcount }}};
      {{{ makeSetValue('ref', '0', makeGetValue('ref', '0', 'i32') + ' + 1', 'i32') }}};
      return surf;
    }
    var n = SDL.makeSurface(d.width, d.height, d.flags, false, 'copy:' + d.source);
    var nd = SDL.surfaces[n];
    if (!nd.buffer) {
      SDL.freeSurface(n);
      return 0;
    }
    _memcpy(nd.buffer, d.buffer, d.width * d.height * 4);
    if (SDL.GL) nd.canvas = nd.ctx = null;
    t2d2web_MarcaMemoria(n);
    return n;
  },

  // Before the emulation reads a surface's canvas.
  t2d2web_AtualizaCanvas__deps: ['$t2d2web_Atualiza'],
  t2d2web_AtualizaCanvas: function(surf) {
    t2d2web_Atualiza(surf);
  },

  // A picture the page decoded (carga_web.js), as a surface of the emulation's own loader's
  // format (RGBA bytes), its pixels in memory.
  t2d2web_SuperficiePronta__deps: ['$SDL', '$t2d2web_MarcaMemoria'],
  t2d2web_SuperficiePronta: function() {
    var p = Module.t2d2Pronta;
    Module.t2d2Pronta = null;
    if (!p) return 0;
    var surf = SDL.makeSurface(p.w, p.h, 0, false, 'load:' + p.nome);
    var d = SDL.surfaces[surf];
    if (!d.buffer) {
      SDL.freeSurface(surf);
      return 0;
    }
    HEAPU8.set(new Uint8Array(p.rgba), d.buffer);
    if (SDL.GL) d.canvas = d.ctx = null;
    t2d2web_MarcaMemoria(surf);
    d.t2d2Fresca = true;
    return surf;
  },
});

// The page canvas for a back-end's start. A canvas that gave out a 2-D context never gives a
// WebGL one and the other way round, and the emulation hands a 2-D start the WebGL context it
// keeps (or the other way round): after a start of the other kind the canvas is replaced by a
// fresh copy of itself (same id, attributes and place; the page hears of it through the
// 't2d2canvas' event on the document), and the emulation's mode follows the start.
mergeInto(LibraryManager.library, {
  t2d2web_PreparaCanvas__deps: ['$SDL', '$GL'],
  t2d2web_PreparaCanvas: function(opengl) {
    var tipo = opengl ? 'webgl' : '2d';
    if (Module.t2d2Contexto && Module.t2d2Contexto !== tipo) {
      var velho = Module['canvas'], novo = velho.cloneNode(false);
      var focado = document.activeElement === velho;
      if (velho.parentNode) velho.parentNode.replaceChild(novo, velho);
      Module['canvas'] = novo;
      if (SDL.screen) SDL.freeSurface(SDL.screen);
      GL.makeContextCurrent(0);
      // The emulation's 2-D start insists that no WebGL context is current.
      GLctx = undefined;
      Module.ctx = null;
      if (focado) novo.focus();
      document.dispatchEvent(new CustomEvent('t2d2canvas', { detail: novo }));
    }
    Module.t2d2Contexto = tipo;
    SDL.GL = !!opengl;
  },
});

// Gamepads. The browser lists its pad slots, empty ones as null, and the emulation counts them
// all as joysticks; it has no hats. Here the joysticks are the pads actually present, in slot
// order, and a pad of the standard layout has one hat, its D-pad (buttons 12 to 15: up, down,
// left, right), read as SDL 1.2 reads a hat (up 1, right 2, down 4, left 8); its moves reach the
// program as hat events. The D-pad's buttons are reported as buttons too.
mergeInto(LibraryManager.library, {
  t2d2web_InstalaJoysticks__deps: ['$SDL'],
  t2d2web_InstalaJoysticks: function() {
    // The emulation reads the pads while polling only when SDL itself started them.
    SDL.initFlags |= 0x200;
    if (SDL.t2d2Pads) return;
    SDL.t2d2Pads = true;
    SDL.t2d2Hats = {};
    var todos = SDL.getGamepads;
    SDL.getGamepads = function() {
      return Array.prototype.filter.call(todos.call(SDL) || [], function(p) { return !!p; });
    };
  },

  $t2d2web_Hat: function(pad) {
    if (!pad || pad.mapping !== 'standard' || pad.buttons.length < 16) return -1;
    var b = function(i) { var x = pad.buttons[i]; return typeof x === 'object' ? x.pressed : x > 0; };
    return (b(12) ? 1 : 0) | (b(15) ? 2 : 0) | (b(13) ? 4 : 0) | (b(14) ? 8 : 0);
  },

  t2d2web_JoystickNumHats__deps: ['$SDL', '$t2d2web_Hat'],
  t2d2web_JoystickNumHats: function(joystick) {
    return t2d2web_Hat(SDL.getGamepad(joystick - 1)) >= 0 ? 1 : 0;
  },

  t2d2web_JoystickGetHat__deps: ['$SDL', '$t2d2web_Hat'],
  t2d2web_JoystickGetHat: function(joystick, hat) {
    return hat === 0 ? Math.max(0, t2d2web_Hat(SDL.getGamepad(joystick - 1))) : 0;
  },

  // 1 with the device index and the new value when the hat of an open pad moved since last seen.
  t2d2web_MudancaHat__deps: ['$SDL', '$t2d2web_Hat'],
  t2d2web_MudancaHat: function(qual, valor) {
    if (!SDL.t2d2Hats) return 0;
    for (var j in SDL.lastJoystickState) {
      var v = t2d2web_Hat(SDL.getGamepad(j - 1));
      if (v < 0 || v === (SDL.t2d2Hats[j] || 0)) continue;
      SDL.t2d2Hats[j] = v;
      HEAP32[qual >> 2] = j - 1;
      HEAP32[valor >> 2] = v;
      return 1;
    }
    return 0;
  },
});
