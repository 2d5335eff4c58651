// Zentrivo's page, offline and installable: links the web app manifest (a phone can then add
// the game to its home screen) and registers the service worker that keeps the page and its data
// for play without a network (sw.js; both written by the build, platform/web/oferta.cmake).
// Service workers need a secure origin (https, or the loopback); elsewhere the page plays online.
(function() {
  if (typeof document === 'undefined') return;
  var manifesto = document.createElement('link');
  manifesto.rel = 'manifest';
  manifesto.href = 'manifest.webmanifest';
  document.head.appendChild(manifesto);
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // Once the data has arrived and the pictures are ready: the worker's own download of the data
  // would otherwise compete with the page's.
  var registrado = false;
  function registra() {
    if (registrado) return;
    registrado = true;
    navigator.serviceWorker.register('sw.js').catch(function(e) {
      console.warn('No offline play: the service worker could not be registered (' + e + ')');
    });
  }
  var progresso = Module.t2d2Progresso, completos = {};
  Module.t2d2Progresso = function(tipo, feitas, total) {
    if (progresso) progresso(tipo, feitas, total);
    completos[tipo] = feitas === total;
    if (Object.keys(completos).every(function(t) { return completos[t]; })) setTimeout(registra, 1000);
  };
})();
