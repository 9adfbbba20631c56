// The page half's shared object, SumfallWeb: errors and the log, names shared with C++, marks, the status.
//
// The C++ half (src/platform/web/*.cpp) calls in through EM_JS; everything lives in SumfallWeb so the generated
// code and ours never trade names. The other runtime-*.js files each add one part to it and reach each other
// only through it; CMakeLists.txt passes them to emcc in order, this one first.
var SumfallWeb = (function () {
  'use strict';
  var W = {};

  W.errors = 0;
  window.addEventListener('error', function () { W.errors++; });
  window.addEventListener('unhandledrejection', function () { W.errors++; });
  W.log = function (level, message) {
    if (level >= 2) {
      W.errors++;
      console.error(message);
    } else if (level === 1) console.warn(message);
    else console.log(message);
  };

  // ------------------------------------------------------------ names shared with C++
  // Strings that recur every frame (sprite names, labels) cross once and are then passed by number.
  W.names = [];
  W.setName = function (id, text) {
    W.names[id] = text;
  };
  W.clearNames = function () {
    W.names = [];
  };

  // Start-up's steps as User Timing marks (DevTools and Lighthouse show them).
  W.mark = function (name) {
    if (window.performance && performance.mark) performance.mark(name);
  };

  // ------------------------------------------------------------ status for players and tests
  W.setStatus = function (json) {
    var el = document.getElementById('status');
    if (!el) return;
    var s = JSON.parse(json);
    s.errors = W.errors;
    s['pointer-downs'] = W.pointerDowns;
    s['pointer-ups'] = W.pointerUps;
    s.sound = W.audio ? W.audio.state : 'none';
    s.analytics = W.analyticsKept;
    s.sounds = W.soundsPlayed;
    s.storage = W.storageMode;
    s.offline = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    s.paints = W.paints;
    s.renderer = W.gl ? 'webgl' : '2d';
    s['wake-lock'] = W.wakeLockState();
    s['wake-lock-asked'] = W.wakeLockAsked;
    s.vibrations = W.vibrations;
    s['first-frame-ms'] = Math.round(W.firstFrameMs);
    for (var k in s) el.setAttribute('data-' + k, String(s[k]));
  };
  W.ended = function () {
    var el = document.getElementById('ended');
    if (el) el.hidden = false;
  };
  W.query = function () {
    return location.search || '';
  };

  return W;
})();
