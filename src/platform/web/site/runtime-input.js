// Input: the canvas's size, and touches, the mouse and keys turned into the game's events.
(function (W) {
  'use strict';
  // The backing store follows the screen's pixels, but not beyond this density (memory on big tablets).
  var MAX_PIXEL_RATIO = 3;

  // ------------------------------------------------------------ the page
  W.canvas = null;
  W.ctx = null;
  W.events = [];  // flat: type, pointer, x, y, key, width, height
  var EV = {PointerDown: 0, PointerMove: 1, PointerUp: 2, KeyDown: 3, KeyUp: 4, FocusLost: 5, FocusGained: 6,
            Resized: 7, Quit: 8};
  // Must match platform::Key.
  var KEYS = {ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, KeyA: 5, KeyD: 6, Digit1: 7, Numpad1: 7,
              Digit2: 8, Numpad2: 8, Digit3: 9, Numpad3: 9, Digit4: 10, Numpad4: 10, Digit5: 11, Numpad5: 11,
              Escape: 12, KeyP: 13, F3: 14, Space: 15, Enter: 16, NumpadEnter: 16};
  var STEPPING = {1: true, 2: true, 5: true, 6: true};

  // How many presses and releases reached the game (the test checks that a tap arrives once).
  W.pointerDowns = 0;
  W.pointerUps = 0;
  function push(type, pointer, x, y, key, width, height) {
    if (type === EV.PointerDown) W.pointerDowns++;
    if (type === EV.PointerUp) W.pointerUps++;
    W.events.push(type, pointer, x, y, key || 0, width || 0, height || 0);
  }

  W.resize = function () {
    var c = W.canvas;
    if (!c) return;
    var r = c.getBoundingClientRect();
    var ratio = Math.min(MAX_PIXEL_RATIO, window.devicePixelRatio || 1);
    var w = Math.max(1, Math.round(r.width * ratio));
    var h = Math.max(1, Math.round(r.height * ratio));
    if (c.width === w && c.height === h) return;
    c.width = w;
    c.height = h;
    W.canvasReset();
    push(EV.Resized, 0, 0, 0, 0, w, h);
  };

  function toCanvas(clientX, clientY) {
    var r = W.canvas.getBoundingClientRect();
    return [(clientX - r.left) * W.canvas.width / Math.max(1, r.width),
            (clientY - r.top) * W.canvas.height / Math.max(1, r.height)];
  }

  // Touch identifiers become the lowest free pointer id from 1; the mouse is pointer 0.
  var touches = new Map();
  function touchPointer(identifier, allocate) {
    if (touches.has(identifier)) return touches.get(identifier);
    if (!allocate) return -1;
    var used = new Set(touches.values());
    var id = 1;
    while (used.has(id)) id++;
    touches.set(identifier, id);
    return id;
  }
  var mouseDown = false;
  var lastTouch = -1e9;
  // Where a browser cannot say whether a mouse event came from a touch: a mouse copy of a tap comes this soon.
  var COMPAT_MOUSE_MS = 800;

  function releaseAll() {
    touches.clear();
    mouseDown = false;
  }

  W.attach = function () {
    W.mark('sumfall-main');
    var c = document.getElementById('canvas');
    var stage = document.getElementById('stage');
    if (W.box && stage)
      stage.style.cssText = 'right: auto; bottom: auto; width: ' + W.box[0] + 'px; height: ' + W.box[1] + 'px';
    W.canvas = c;
    // Canvas 2D, or with ?webgl WebGL where the browser has it (runtime-gl.js). A run that stops at a set frame
    // keeps its last picture readable for the tests.
    W.gl = W.wantGl && !W.plain && W.startGl ? W.startGl(c, /[?&]frames=/.test(location.search)) : null;
    W.ctx = W.gl ? null : c.getContext('2d', {alpha: false});
    // A canvas the browser took away and gave back is blank: the next paint paints everything.
    c.addEventListener('contextrestored', function () {
      W.canvasReset();
      W.stale = true;
    });
    W.measure = document.createElement('canvas').getContext('2d');
    W.resize();
    window.addEventListener('resize', W.resize);
    window.addEventListener('orientationchange', W.resize);
    if (window.ResizeObserver) new ResizeObserver(W.resize).observe(c);

    // A press is answered in its own task (the game runs a frame for it), not at the next animation frame: the
    // screen shows the answer at its next refresh, up to a refresh sooner.
    function answerNow() {
      if (typeof Module !== 'undefined' && Module['_sumfall_input_frame']) Module['_sumfall_input_frame']();
    }

    function onTouch(e) {
      // No scrolling, zooming or compatibility mouse events: the game takes the touch whole.
      e.preventDefault();
      lastTouch = performance.now();
      // The sound is unlocked on the release (touchend, below), which browsers count as a gesture; a start of
      // a context on a touchstart, refused by iOS anyway, would come before the frame that shows a tap's shot.
      if (e.type !== 'touchstart') W.unlockAudio();
      for (var i = 0; i < e.changedTouches.length; i++) {
        var t = e.changedTouches[i];
        var p = toCanvas(t.clientX, t.clientY);
        if (e.type === 'touchstart') {
          W.tapped(e.timeStamp);
          push(EV.PointerDown, touchPointer(t.identifier, true), p[0], p[1]);
        } else if (e.type === 'touchmove') {
          var id = touchPointer(t.identifier, false);
          if (id >= 0) push(EV.PointerMove, id, p[0], p[1]);
        } else {
          var up = touchPointer(t.identifier, false);
          if (up < 0) continue;
          touches.delete(t.identifier);
          // A cancelled touch (a system gesture took it) lets go far outside, so no button fires.
          if (e.type === 'touchcancel') push(EV.PointerUp, up, -1e6, -1e6);
          else push(EV.PointerUp, up, p[0], p[1]);
        }
      }
      if (e.type === 'touchstart') answerNow();
    }
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (n) {
      c.addEventListener(n, onTouch, {passive: false});
    });

    // A mouse event the browser made up from a touch (should preventDefault not have stopped it).
    function fromTouch(e) {
      if (e.sourceCapabilities) return e.sourceCapabilities.firesTouchEvents;
      return performance.now() - lastTouch < COMPAT_MOUSE_MS;
    }
    c.addEventListener('mousedown', function (e) {
      if (e.button !== 0 || fromTouch(e)) return;
      e.preventDefault();
      W.unlockAudio();
      mouseDown = true;
      W.tapped(e.timeStamp);
      var p = toCanvas(e.clientX, e.clientY);
      push(EV.PointerDown, 0, p[0], p[1]);
      answerNow();
    });
    window.addEventListener('mousemove', function (e) {
      if (!mouseDown || fromTouch(e)) return;
      var p = toCanvas(e.clientX, e.clientY);
      push(EV.PointerMove, 0, p[0], p[1]);
    });
    window.addEventListener('mouseup', function (e) {
      if (e.button !== 0 || !mouseDown) return;
      mouseDown = false;
      var p = toCanvas(e.clientX, e.clientY);
      push(EV.PointerUp, 0, p[0], p[1]);
    });
    c.addEventListener('contextmenu', function (e) {
      e.preventDefault();
    });

    window.addEventListener('keydown', function (e) {
      var key = KEYS[e.code] || 0;
      W.unlockAudio();
      if (key) e.preventDefault();  // arrows and space would scroll the page
      // A held arrow keeps stepping the launcher; a held Esc or digit must not pause or fire again and again.
      if (e.repeat && !STEPPING[key]) return;
      push(EV.KeyDown, 0, 0, 0, key);
      if (!e.repeat) answerNow();
    });
    window.addEventListener('keyup', function (e) {
      push(EV.KeyUp, 0, 0, 0, KEYS[e.code] || 0);
    });

    // A hidden page pauses the game (it pauses itself on focus loss); releases made meanwhile never arrive.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') {
        releaseAll();
        push(EV.FocusLost, 0, 0, 0);
        W.audioHidden(true);
      } else {
        push(EV.FocusGained, 0, 0, 0);
        W.audioHidden(false);
      }
    });
    // Gestures the canvas does not see (a release outside it, a click on the page) still unlock the sound.
    ['touchend', 'click', 'pointerup'].forEach(function (n) {
      window.addEventListener(n, W.unlockAudio, true);
    });
    window.addEventListener('pagehide', function () {
      releaseAll();
      push(EV.FocusLost, 0, 0, 0);
    });
    // Back from the browser's page cache.
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) {
        push(EV.FocusGained, 0, 0, 0);
        W.audioHidden(false);
      }
    });
  };

  // Copies up to max queued events into HEAPF64 at ptr (7 numbers each); returns how many.
  W.takeEvents = function (ptr, max) {
    var n = Math.min(max, W.events.length / 7);
    var base = ptr >> 3;
    for (var i = 0; i < n * 7; i++) HEAPF64[base + i] = W.events[i];
    W.events.splice(0, n * 7);
    return n;
  };
})(SumfallWeb);
