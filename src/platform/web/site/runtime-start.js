// Start-up: what the first screen needs is fetched while the wasm loads, main waits for it, the rest follows.
(function (W) {
  'use strict';
  // After the first full frame: the service worker (which fetches every file for offline play) and the pictures
  // of the other screens, so nothing but what the first screen shows competes with it on a slow line.
  var afterFirstFrameDone = false;
  W.afterFirstFrame = function () {
    if (afterFirstFrameDone) return;
    afterFirstFrameDone = true;
    setTimeout(function () {
      W.registerServiceWorker();
      W.loadSpriteList();
    }, 0);
  };
  // Should the first screen never come out whole (a picture that cannot load), offline play still comes.
  window.addEventListener('load', function () {
    setTimeout(W.afterFirstFrame, 5000);
  });

  // The WebGL painter (webgl.js, from runtime-gl.js) comes only to a page that asks for it; without it the page
  // paints with Canvas 2D.
  function asksForWebGl() {
    return /[?&]webgl(&|$)/.test(location.search);
  }
  function loadWebGl() {
    if (!asksForWebGl()) return Promise.resolve();
    return new Promise(function (done) {
      var s = document.createElement('script');
      s.src = 'webgl.js';
      s.onload = done;
      s.onerror = function () {
        W.log(1, 'webgl.js did not load; the page paints with Canvas 2D');
        done();
      };
      document.head.appendChild(s);
    });
  }

  // The canvas sized and given its 2D context while the wasm downloads: a context's first use makes its pixels,
  // 15 ms of the first frame's task on a slow phone. Not for WebGL (a canvas keeps the first kind of context it is
  // given) nor in a test's box (laid out with the game).
  function prepareCanvas() {
    if (asksForWebGl() || W.box || W.canvas) return;
    W.canvas = document.getElementById('canvas');
    W.resize();
    var x = W.canvas.getContext('2d', {alpha: false});
    if (x) x.fillRect(0, 0, 1, 1);
  }

  var booting = null;
  W.boot = function () {
    if (booting) return booting;
    // The first screen's pictures too: a wasm that comes first would paint the menu without them and again when
    // they come.
    var ready = [W.bootStorage(), W.loadFont(), loadWebGl(), W.loadFirstScreen()];
    booting = Promise.all(ready).then(function () {
      if (!W.measure) W.measure = document.createElement('canvas').getContext('2d');
      W.measureRatios();
      prepareCanvas();
    }).catch(function (e) {
      W.log(2, 'Start-up: ' + e);
    });
    return booting;
  };
})(SumfallWeb);

// Saved files, the font and the first screen's pictures are fetched now, while the wasm downloads and compiles,
// not after it.
SumfallWeb.boot();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (window.performance && performance.mark) performance.mark('sumfall-wasm-ready');
  addRunDependency('sumfall-boot');
  SumfallWeb.boot().then(function () {
    // In a task of its own: the game's start-up does not add to the task that made the wasm ready, so neither
    // blocks a phone's page for long.
    setTimeout(function () {
      removeRunDependency('sumfall-boot');
    }, 0);
  });
});
