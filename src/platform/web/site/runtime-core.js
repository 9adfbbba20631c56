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
  // The page's last warnings and errors, for the engine tests (a WebDriver port cannot read the console).
  W.warnings = [];
  var MAX_WARNINGS = 50;
  W.log = function (level, message) {
    if (level >= 1) {
      if (W.warnings.length >= MAX_WARNINGS) W.warnings.shift();
      W.warnings.push(String(message));
    }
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
  // box=WxH (tests): the page draws in a box of that many CSS pixels at the top left instead of the whole window,
  // so every engine draws the same canvas whatever size its window can take. The page takes the option; the game
  // gets the others.
  W.box = null;
  var gameQuery = (function () {
    var fields = (location.search || '').replace(/^\?/, '').split('&').filter(function (p) { return p; });
    var rest = fields.filter(function (p) {
      var name = p.split('=')[0];
      if (name !== 'box') return true;
      var value = p.substring(4);
      try {
        value = decodeURIComponent(value);
      } catch (e) {
        // Shown as written.
      }
      var m = /^([0-9]{3,4})x([0-9]{3,4})$/.exec(value);
      if (m && Number(m[1]) >= 100 && Number(m[2]) >= 100) W.box = [Number(m[1]), Number(m[2])];
      else W.log(2, "Address option ignored: box must be WIDTHxHEIGHT in CSS pixels (100 to 9999 each), not '" +
                    value + "'");
      return false;
    });
    return rest.length ? '?' + rest.join('&') : '';
  })();
  W.query = function () {
    return gameQuery;
  };

  return W;
})();
