// The browser half of the web backend: canvas drawing, input, sound, storage, sharing and the status the
// test script reads. The C++ half (src/platform/web/*.cpp) calls in through EM_JS; everything here lives in
// SumfallWeb so the generated code and ours never trade names.
var SumfallWeb = (function () {
  'use strict';
  var W = {};
  var FONT_FAMILY = 'SumfallDejaVu';
  var FONT_URL = 'assets/fonts/DejaVuSans-Bold.woff2';
  var SPRITE_DIR = 'assets/sprites/';
  // What the main menu, the usual first screen, draws: fetched while the wasm downloads. The phone profile test
  // fails when the menu draws a picture missing here (it would cost a round trip after start-up).
  var FIRST_SCREEN_SPRITES = ['background', 'title', 'pill', 'button_round', 'icon_play', 'icon_guide', 'icon_lang',
                              'icon_credits', 'icon_share', 'icon_privacy', 'icon_exit', 'icon_web', 'icon_social',
                              'icon_message', 'icon_video'];
  var DB_NAME = 'sumfall';
  var FILES = 'files';
  var ANALYTICS = 'analytics';
  var LOCAL_PREFIX = 'sumfall:file:';
  // Canvases kept for sprites drawn at one size (and tint); beyond this the oldest go.
  var MAX_RASTERS = 768;
  var MAX_RASTER_PIXELS = 16 * 1024 * 1024;  // about 64 MB of canvases, what a phone can spare
  var MAX_VOICES = 16;
  // The backing store follows the screen's pixels, but not beyond this density (memory on big tablets).
  var MAX_PIXEL_RATIO = 3;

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

  // Start-up's steps as User Timing marks (DevTools and Lighthouse show them).
  function mark(name) {
    if (window.performance && performance.mark) performance.mark(name);
  }
  W.attach = function () {
    mark('sumfall-main');
    var c = document.getElementById('canvas');
    W.canvas = c;
    W.ctx = c.getContext('2d', {alpha: false});
    W.measure = document.createElement('canvas').getContext('2d');
    W.resize();
    window.addEventListener('resize', W.resize);
    window.addEventListener('orientationchange', W.resize);
    if (window.ResizeObserver) new ResizeObserver(W.resize).observe(c);

    function onTouch(e) {
      // No scrolling, zooming or compatibility mouse events: the game takes the touch whole.
      e.preventDefault();
      lastTouch = performance.now();
      W.unlockAudio();
      for (var i = 0; i < e.changedTouches.length; i++) {
        var t = e.changedTouches[i];
        var p = toCanvas(t.clientX, t.clientY);
        if (e.type === 'touchstart') {
        tapped(e.timeStamp);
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
      tapped(e.timeStamp);
      var p = toCanvas(e.clientX, e.clientY);
      push(EV.PointerDown, 0, p[0], p[1]);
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

  // ------------------------------------------------------------ drawing
  function css(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  }
  W.css = css;

  // The canvas's state as last set, so a frame's hundreds of draws set a transform, colour, alpha or font only
  // when it changes (each set is parsed and checked by the browser). W.plain turns this off: the browser test
  // compares a long seeded game drawn both ways, pixel for pixel.
  W.plain = false;
  var identity = false, fillR = -1, fillG = -1, fillB = -1, fillA = -1, alpha = -1, fontNow = '';
  function forget() {
    identity = false;
    fillR = fillG = fillB = fillA = alpha = -1;
    fontNow = '';
  }
  function identityTransform() {
    if (identity && !W.plain) return;
    W.ctx.setTransform(1, 0, 0, 1, 0, 0);
    identity = true;
  }
  function fillColor(r, g, b, a) {
    if (r === fillR && g === fillG && b === fillB && a === fillA && !W.plain) return;
    W.ctx.fillStyle = css(r, g, b, a);
    fillR = r;
    fillG = g;
    fillB = b;
    fillA = a;
  }
  function setAlpha(a) {
    if (a === alpha && !W.plain) return;
    W.ctx.globalAlpha = a;
    alpha = a;
  }
  function setFont(c, f) {
    if (f === fontNow && !W.plain) return;
    c.font = f;
    fontNow = f;
  }
  // Widths of a text at a font, as the browser measures them; cleared when it grows past a screenful of texts.
  var widths = new Map();
  var MAX_WIDTHS = 4096;
  var measureFont = '';
  function textWidth(f, text) {
    var key = f + '|' + text;
    var w = W.plain ? undefined : widths.get(key);
    if (w !== undefined) return w;
    var m = W.measure;
    if (measureFont !== f || W.plain) {
      m.font = f;
      measureFont = f;
    }
    w = m.measureText(text).width;
    if (widths.size >= MAX_WIDTHS) widths.clear();
    widths.set(key, w);
    return w;
  }

  // Paints of the canvas, and sprites a paint had to leave out because their file had not arrived yet.
  W.paints = 0;
  W.missing = 0;
  W.stale = false;  // a sprite left out has arrived since: the last frame is painted again
  W.firstFrameMs = 0;
  W.begin = function (br, bg, bb, cr, cg, cb, vx, vy, vw, vh) {
    if (!W.paints) mark('sumfall-first-paint');
    W.paints++;
    W.missing = 0;
    var x = W.ctx;
    forget();
    identityTransform();
    setAlpha(1);
    x.globalCompositeOperation = 'source-over';
    x.textBaseline = 'alphabetic';
    x.textAlign = 'left';
    fillColor(br, bg, bb, 1);
    var cw = W.canvas.width, ch = W.canvas.height;
    if (vw > 0 && vh > 0) {
      // Only the bars beside the game's view, and the view's partly covered edge pixels: the view's opaque fill
      // below covers the rest (a whole-canvas fill under it would cost a screenful of pixels a frame for nothing).
      var l = Math.max(0, Math.ceil(vx)), t = Math.max(0, Math.ceil(vy));
      var r = Math.min(cw, Math.floor(vx + vw)), b = Math.min(ch, Math.floor(vy + vh));
      if (t > 0) x.fillRect(0, 0, cw, t);
      if (b < ch) x.fillRect(0, b, cw, ch - b);
      if (l > 0) x.fillRect(0, t, l, b - t);
      if (r < cw) x.fillRect(r, t, cw - r, b - t);
    } else {
      x.fillRect(0, 0, cw, ch);
    }
    x.save();
    if (vw > 0 && vh > 0) {
      fillColor(cr, cg, cb, 1);
      x.fillRect(vx, vy, vw, vh);
      // Nothing of the game spills into the bars.
      x.beginPath();
      x.rect(Math.floor(vx), Math.floor(vy), Math.ceil(vw), Math.ceil(vh));
      x.clip();
    }
  };
  // From a press to the end of the first paint that shows the shot it fired (when no shot was on screen before).
  var tapMs = 0;
  var shotDrawn = false, shotWasDrawn = false;
  W.tapToFrameMs = [];
  function tapped(ms) {
    tapMs = shotWasDrawn ? 0 : ms;
  }
  W.end = function () {
    W.ctx.restore();
    forget();
    if (tapMs && shotDrawn) {
      W.tapToFrameMs.push(performance.now() - tapMs);
      tapMs = 0;
    }
    shotWasDrawn = shotDrawn;
    shotDrawn = false;
    if (!W.firstFrameMs && !W.missing) {
      // The first frame with every picture and the font in it: what the player waits for.
      W.firstFrameMs = performance.now();
      afterFirstFrame();
    }
  };
  // Frame times as the game measures them (its work and the paint), from a moment the test chooses.
  W.frameStats = {count: 0, sum: 0, max: 0};
  W.frameDone = function (ms) {
    var f = W.frameStats;
    f.count++;
    f.sum += ms;
    if (ms > f.max) f.max = ms;
  };
  W.takeStale = function () {
    var s = W.stale;
    W.stale = false;
    return s;
  };

  // Turns the context about the rect's centre; returns the centre-relative origin already applied.
  function place(x, y, w, h, rot) {
    var c = W.ctx;
    if (rot) {
      c.setTransform(1, 0, 0, 1, x + w / 2, y + h / 2);
      c.rotate(rot * Math.PI / 180);
      c.translate(-(x + w / 2), -(y + h / 2));
      identity = false;
    } else {
      identityTransform();
    }
  }

  W.fill = function (x, y, w, h, rot, r, g, b, a) {
    place(x, y, w, h, rot);
    setAlpha(1);
    fillColor(r, g, b, a);
    W.ctx.fillRect(x, y, w, h);
  };

  W.circle = function (cx, cy, radius, r, g, b, a) {
    var c = W.ctx;
    identityTransform();
    setAlpha(1);
    fillColor(r, g, b, a);
    c.beginPath();
    c.arc(cx, cy, radius, 0, Math.PI * 2);
    c.fill();
  };

  // Sprites: one Image per SVG, rasterised by the browser into a canvas per drawn size (and tint).
  var images = new Map();   // name -> {img, ok, failed}
  var rasters = new Map();  // key -> canvas, in use order
  function image(name) {
    var e = images.get(name);
    if (e) return e;
    e = {img: new Image(), ok: false, failed: false};
    e.img.decoding = 'async';
    e.img.onload = function () {
      e.ok = e.img.naturalWidth > 0 && e.img.naturalHeight > 0;
      e.failed = !e.ok;
      if (e.wanted) W.stale = true;
    };
    e.img.onerror = function () {
      e.failed = true;
      if (e.wanted) W.stale = true;
    };
    e.img.src = SPRITE_DIR + encodeURIComponent(name) + '.svg';
    images.set(name, e);
    return e;
  }
  W.preloadSprites = function (names) {
    return Promise.all(names.map(function (n) {
      var e = image(n);
      return new Promise(function (done) {
        if (e.ok || e.failed) return done();
        e.img.addEventListener('load', function () { done(); });
        e.img.addEventListener('error', function () { done(); });
      });
    }));
  };

  W.lateSprites = [];  // drawn by the first screen before their file arrived
  var rasterPixels = 0;
  function remember(key, canvas) {
    rasters.set(key, canvas);
    rasterPixels += canvas.width * canvas.height;
    while (rasters.size > 1 && (rasters.size > MAX_RASTERS || rasterPixels > MAX_RASTER_PIXELS)) {
      var oldest = rasters.keys().next().value;
      var c = rasters.get(oldest);
      rasterPixels -= c.width * c.height;
      rasters.delete(oldest);
    }
    return canvas;
  }
  function recall(key) {
    var c = rasters.get(key);
    if (c) {
      rasters.delete(key);
      rasters.set(key, c);
    }
    return c;
  }

  function raster(name, e, pw, ph, r, g, b) {
    var white = r >= 1 && g >= 1 && b >= 1;
    var tint = white ? '' : '#' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
    var key = name + '@' + pw + 'x' + ph + tint;
    var c = recall(key);
    if (c) return c;
    var base = white ? null : raster(name, e, pw, ph, 1, 1, 1);
    c = document.createElement('canvas');
    c.width = pw;
    c.height = ph;
    var x = c.getContext('2d');
    if (white) {
      x.drawImage(e.img, 0, 0, pw, ph);
    } else {
      // The sprite's colours times the tint, inside the sprite's own alpha: what a colour-modulated texture shows.
      x.drawImage(base, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = css(r, g, b, 1);
      x.fillRect(0, 0, pw, ph);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(base, 0, 0);
    }
    return remember(key, c);
  }

  // Returns 1 drawn, 0 not loaded yet, -1 missing.
  W.sprite = function (nameId, x, y, w, h, rot, r, g, b, a) {
    var name = W.names[nameId];
    var e = image(name);
    if (e.failed) return -1;
    if (!e.ok) {
      e.wanted = true;
      W.missing++;
      if (!W.firstFrameMs && W.lateSprites.indexOf(name) < 0) W.lateSprites.push(name);
      return 0;
    }
    var pw = Math.max(1, Math.min(4096, Math.ceil(w)));
    var ph = Math.max(1, Math.min(4096, Math.ceil(h)));
    var c = raster(name, e, pw, ph, r, g, b);
    if (name === 'bullet' || name === 'bullet_universal') shotDrawn = true;
    place(x, y, w, h, rot);
    setAlpha(a);
    W.ctx.drawImage(c, x, y, w, h);
    return 1;
  };

  // ------------------------------------------------------------ text
  W.fontReady = false;
  var family = FONT_FAMILY;
  var ascentRatio = 0.928, descentRatio = 0.236;  // DejaVu Sans Bold's own, until measured
  function font(px) {
    return 'bold ' + px + 'px ' + family;
  }
  W.fontPx = function (px) {
    return Math.max(1, Math.min(1024, Math.round(px)));
  };
  W.lineWidth = function (textId, px) {
    return textWidth(font(W.fontPx(px)), W.names[textId]);
  };
  W.lineHeight = function (px) {
    var p = W.fontPx(px);
    return Math.round(p * ascentRatio) + Math.round(p * descentRatio);
  };
  function measureRatios() {
    var m = W.measure;
    m.font = font(100);
    measureFont = '';
    widths.clear();
    var t = m.measureText('Hg');
    if (t.fontBoundingBoxAscent > 0 && t.fontBoundingBoxDescent > 0) {
      ascentRatio = t.fontBoundingBoxAscent / 100;
      descentRatio = t.fontBoundingBoxDescent / 100;
    }
  }

  function drawTextAt(text, px, left, top, r, g, b, a) {
    var c = W.ctx;
    setFont(c, font(px));
    if (W.plain) {
      c.textBaseline = 'alphabetic';
      c.textAlign = 'left';
    }
    setAlpha(1);
    fillColor(r, g, b, a);
    c.fillText(text, left, top + Math.round(px * ascentRatio));
  }

  // One line from rect.x, its line box centred in the rect vertically.
  W.text = function (textId, x, y, w, h, rot, px, r, g, b, a) {
    var p = W.fontPx(px);
    var lh = W.lineHeight(p);
    place(x, y, w, h, rot);
    drawTextAt(W.names[textId], p, x, y + (h - lh) / 2, r, g, b, a);
  };

  // A symbol sprite: the text in the game's font, as large as fits the rect, centred in it.
  W.glyph = function (textId, x, y, w, h, rot, r, g, b, a) {
    var text = W.names[textId];
    var p = W.fontPx(h * 0.82);
    var tw = textWidth(font(p), text);
    var th = W.lineHeight(p);
    if (!(tw > 0) || !(th > 0)) return;
    var k = Math.min(w / tw, h / th);
    place(x, y, w, h, rot);
    var c = W.ctx;
    c.translate(x + (w - tw * k) / 2, y + (h - th * k) / 2);
    c.scale(k, k);
    identity = false;
    drawTextAt(text, p, 0, 0, r, g, b, a);
  };

  // ------------------------------------------------------------ sound
  W.audio = null;
  var clips = {};  // name -> {buffer, lead}
  var voices = 0;
  var mix = null;
  var leading = 0;
  W.soundsPlayed = 0;
  // The mix, as on the desktop: every cue goes into a look-ahead limiter (the desktop's Limiter, line for line,
  // in an audio worklet) that keeps the sum under 1.2 dB below full scale, so overlapping cues get quieter
  // together instead of clipping. The cues a player must not miss go straight in; the others pass a bus that
  // steps back 6 dB while one of those plays. Where a browser has no audio worklets, a compressor set as hard
  // as it goes stands in: it catches most of the overlaps, not every peak.
  var CEILING = 0.871, LOOKAHEAD_SECONDS = 0.003, RELEASE_SECONDS = 0.08, DUCK = 0.5, DUCK_SECONDS = 0.015;
  var LIMITER_SOURCE = [
    'class Limiter extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    var p = options.processorOptions;',
    '    this.ceiling = p.ceiling;',
    '    this.window = Math.max(1, Math.round(p.lookahead * sampleRate));',
    '    this.release = 1 - Math.exp(-1 / Math.max(1, p.release * sampleRate));',
    '    this.delayed = new Float32Array(this.window);',
    '    this.needed = new Float32Array(this.window).fill(1);',
    '    this.eased = new Float32Array(this.window).fill(1);',
    '    this.easedSum = this.window;',
    '    this.pos = 0;',
    '    this.lowest = 1;',
    '    this.lowestAge = 0;',
    '    this.released = 1;',
    '  }',
    '  process(inputs, outputs) {',
    '    var input = inputs[0] && inputs[0][0], output = outputs[0][0];',
    '    var n = this.window;',
    '    for (var i = 0; i < output.length; i++) {',
    '      var x = input ? input[i] : 0, level = Math.abs(x);',
    '      var need = level > this.ceiling ? this.ceiling / level : 1;',
    '      this.delayed[this.pos] = x;',
    '      this.needed[this.pos] = need;',
    '      if (need <= this.lowest) {',
    '        this.lowest = need;',
    '        this.lowestAge = 0;',
    '      } else if (++this.lowestAge >= n) {',
    '        this.lowest = 1;',
    '        for (var age = 0; age < n; age++) {',
    '          var g = this.needed[(this.pos - age + n) % n];',
    '          if (g < this.lowest) {',
    '            this.lowest = g;',
    '            this.lowestAge = age;',
    '          }',
    '        }',
    '      }',
    '      this.released = Math.min(this.lowest, this.released + (1 - this.released) * this.release);',
    '      this.easedSum += this.released - this.eased[this.pos];',
    '      this.eased[this.pos] = this.released;',
    '      this.pos = (this.pos + 1) % n;',
    '      if (this.pos === 0) {',
    '        this.easedSum = 0;',
    '        for (var k = 0; k < n; k++) this.easedSum += this.eased[k];',
    '      }',
    '      output[i] = this.delayed[this.pos] * (this.easedSum / n);',
    '    }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('sumfall-limiter', Limiter);",
  ].join('\n');
  var limiterUrl = null;
  // Resolves to {lead, rest}: the nodes cues connect to, for a live or an offline context.
  W.buildMix = function (ctx) {
    var rest = ctx.createGain();
    var sum = ctx.createGain();
    rest.connect(sum);
    var mixOf = function (last) {
      sum.connect(last);
      return {lead: sum, rest: rest};
    };
    var fallback = function (why) {
      W.log(1, 'Sound: a compressor stands in for the limiter (' + why + ')');
      var c = ctx.createDynamicsCompressor();
      c.threshold.value = -6;
      c.knee.value = 0;
      c.ratio.value = 20;
      c.attack.value = 0;
      c.release.value = RELEASE_SECONDS;
      // The node raises everything by 0.6 of what it takes off full scale; this takes that back.
      var out = ctx.createGain();
      out.gain.value = Math.pow(10, (0.6 * -6 * (1 - 1 / 20)) / 20);
      c.connect(out);
      out.connect(ctx.destination);
      return mixOf(c);
    };
    if (!ctx.audioWorklet || typeof AudioWorkletNode === 'undefined')
      return Promise.resolve(fallback('no audio worklets here'));
    if (!limiterUrl) limiterUrl = URL.createObjectURL(new Blob([LIMITER_SOURCE], {type: 'application/javascript'}));
    return ctx.audioWorklet.addModule(limiterUrl).then(function () {
      var limiter = new AudioWorkletNode(ctx, 'sumfall-limiter', {
        numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1], channelCount: 1,
        channelCountMode: 'explicit', channelInterpretation: 'speakers',
        processorOptions: {ceiling: CEILING, lookahead: LOOKAHEAD_SECONDS, release: RELEASE_SECONDS}});
      limiter.connect(ctx.destination);
      return mixOf(limiter);
    }, function (e) {
      return fallback(String(e));
    });
  };
  // The clips as made, for a check that renders them offline through W.buildMix.
  W.clipList = function () {
    return Object.keys(clips).map(function (name) {
      return {name: name, buffer: clips[name].buffer, lead: clips[name].lead};
    });
  };
  W.audioRate = function () {
    if (!W.audio) {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return 0;
      try {
        W.audio = new Ctx();
        // Ready long before the first touch unlocks the context; cues before it are silent anyway.
        W.buildMix(W.audio).then(function (m) {
          mix = m;
        });
      } catch (e) {
        W.log(1, 'Sound is off: no audio context (' + e + ')');
        W.audio = null;
        return 0;
      }
    }
    return W.audio.sampleRate;
  };
  W.addClip = function (nameId, ptr, count, lead) {
    if (!W.audio) return;
    var buf = W.audio.createBuffer(1, Math.max(1, count), W.audio.sampleRate);
    var out = buf.getChannelData(0);
    var base = ptr >> 1;
    for (var i = 0; i < count; i++) out[i] = HEAP16[base + i] / 32768;
    clips[W.names[nameId]] = {buffer: buf, lead: !!lead};
  };
  // Browsers start sound only from a gesture, and which events count differs (iOS takes touchend and click, not
  // touchstart; a key may not count). Every touch, click and key asks again until the context runs: a refused
  // resume() may never settle in WebKit and Firefox, so nothing waits for an earlier one.
  var silentPlayed = null;  // the context the silent sample went to
  W.unlockAudio = function () {
    var a = W.audio;
    if (!a || a.state === 'running') return;
    var asked;
    try {
      asked = a.resume();
    } catch (e) {
      return;
    }
    if (asked && asked.then) {
      asked.then(function () {
        if (a.state !== 'running' || silentPlayed === a) return;
        silentPlayed = a;
        // A silent sample makes iOS Safari keep the output open.
        var s = a.createBufferSource();
        s.buffer = a.createBuffer(1, 1, a.sampleRate);
        s.connect(a.destination);
        s.start(0);
      }, function () {});
    }
  };
  // In the background the sound is suspended (the game pauses); back in front it resumes, or, where the browser
  // wants a gesture for that, the next touch resumes it.
  var suspendedInBackground = false;
  W.audioHidden = function (hidden) {
    var a = W.audio;
    if (!a) return;
    if (hidden) {
      if (a.state === 'running' && a.suspend) {
        suspendedInBackground = true;
        a.suspend().catch(function () {});
      }
    } else if (suspendedInBackground || a.state !== 'running') {
      suspendedInBackground = false;
      W.unlockAudio();
    }
  };
  // Returns 1 played, 0 silent (locked, muted or busy), -1 unknown clip.
  W.play = function (nameId, volume) {
    var clip = clips[W.names[nameId]];
    if (!clip) return -1;
    var a = W.audio;
    if (!a || !mix || a.state !== 'running' || volume <= 0 || voices >= MAX_VOICES) return 0;
    var src = a.createBufferSource();
    src.buffer = clip.buffer;
    var gain = a.createGain();
    gain.gain.value = Math.min(1, volume);
    src.connect(gain);
    gain.connect(clip.lead ? mix.lead : mix.rest);
    if (clip.lead && leading++ === 0) mix.rest.gain.setTargetAtTime(DUCK, a.currentTime, DUCK_SECONDS);
    voices++;
    W.soundsPlayed++;
    src.onended = function () {
      voices--;
      gain.disconnect();
      if (clip.lead && --leading === 0) mix.rest.gain.setTargetAtTime(1, a.currentTime, DUCK_SECONDS);
    };
    src.start();
    return 1;
  };

  // ------------------------------------------------------------ storage
  // Files live in memory; every save goes synchronously to localStorage (so it is kept the moment it returns,
  // even if the tab closes next) and to IndexedDB (the data directory proper, which also holds the analytics).
  var files = new Map();      // path -> {gen, text}
  var confirmed = new Map();  // path -> text read back from IndexedDB after its transaction completed
  var db = null;
  W.storageMode = 'memory';

  function localStore() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;  // turned off by the player or the browser
    }
  }
  function readLocal(path) {
    var ls = localStore();
    if (!ls) return null;
    try {
      var v = ls.getItem(LOCAL_PREFIX + path);
      if (v === null) return null;
      var rec = JSON.parse(v);
      return typeof rec.text === 'string' && typeof rec.gen === 'number' ? rec : null;
    } catch (e) {
      W.log(1, 'storage: the browser copy of ' + path + ' is unreadable and is ignored (' + e + ')');
      return null;
    }
  }

  function openDb() {
    return new Promise(function (resolve) {
      if (!window.indexedDB) return resolve(null);
      var req;
      try {
        req = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        W.log(1, 'storage: IndexedDB cannot be opened (' + e + ')');
        return resolve(null);
      }
      req.onupgradeneeded = function () {
        var d = req.result;
        if (!d.objectStoreNames.contains(FILES)) d.createObjectStore(FILES);
        if (!d.objectStoreNames.contains(ANALYTICS)) d.createObjectStore(ANALYTICS, {autoIncrement: true});
      };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () {
        W.log(1, 'storage: IndexedDB did not open (' + (req.error && req.error.message) + ')');
        resolve(null);
      };
      req.onblocked = function () {
        W.log(1, 'storage: IndexedDB is held by an older tab of the game; close it to keep progress there');
      };
    });
  }

  function readAllFiles(d) {
    return new Promise(function (resolve) {
      var out = new Map();
      var tx = d.transaction(FILES, 'readonly');
      var req = tx.objectStore(FILES).openCursor();
      req.onsuccess = function () {
        var cur = req.result;
        if (!cur) return;
        var v = cur.value;
        if (v && typeof v.text === 'string' && typeof v.gen === 'number') out.set(String(cur.key), v);
        cur.continue();
      };
      tx.oncomplete = function () { resolve(out); };
      tx.onerror = tx.onabort = function () {
        W.log(1, 'storage: the saved files could not be read from IndexedDB (' + (tx.error && tx.error.message) + ')');
        resolve(out);
      };
    });
  }

  function putDb(path, rec) {
    if (!db) return;
    var tx;
    try {
      tx = db.transaction(FILES, 'readwrite');
      tx.objectStore(FILES).put(rec, path);
    } catch (e) {
      W.log(1, 'storage: ' + path + ' was not written to IndexedDB (' + e + ')');
      return;
    }
    tx.oncomplete = function () {
      // Read back in a transaction of its own: what a reload will find.
      var check = db.transaction(FILES, 'readonly').objectStore(FILES).get(path);
      check.onsuccess = function () {
        var v = check.result;
        if (v && v.gen === rec.gen) confirmed.set(path, v.text);
      };
    };
    tx.onerror = tx.onabort = function () {
      W.log(1, 'storage: ' + path + ' was not written to IndexedDB (' + (tx.error && tx.error.message) + ')');
    };
  }

  W.bootStorage = function () {
    var ls = localStore();
    return openDb().then(function (d) {
      db = d;
      W.storageMode = d ? (ls ? 'IndexedDB + localStorage' : 'IndexedDB') : (ls ? 'localStorage' : 'memory');
      return d ? countAnalytics(d).then(function () { return readAllFiles(d); }) : new Map();
    }).then(function (fromDb) {
      fromDb.forEach(function (rec, path) { files.set(path, rec); });
      // A save whose IndexedDB transaction never finished (the tab closed) is still in localStorage: newer wins.
      if (ls) {
        for (var i = 0; i < ls.length; i++) {
          var k = ls.key(i);
          if (!k || k.indexOf(LOCAL_PREFIX) !== 0) continue;
          var path = k.substring(LOCAL_PREFIX.length);
          var rec = readLocal(path);
          var have = files.get(path);
          if (rec && (!have || rec.gen > have.gen)) {
            files.set(path, rec);
            putDb(path, rec);
          }
        }
      }
      files.forEach(function (rec, path) {
        if (fromDb.has(path) && fromDb.get(path).gen === rec.gen) confirmed.set(path, rec.text);
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    });
  };

  W.read = function (path) {
    var f = files.get(path);
    return f ? f.text : null;
  };
  // Returns '' when the save is kept, else why not. A refused save changes nothing, so the game's copy of the
  // progress stays the newer one and its next save tries again.
  W.write = function (path, text) {
    var have = files.get(path);
    var local = readLocal(path);
    var gen = Math.max(have ? have.gen : 0, local ? local.gen : 0) + 1;
    var rec = {gen: gen, text: text};
    var ls = localStore();
    if (ls) {
      try {
        ls.setItem(LOCAL_PREFIX + path, JSON.stringify(rec));
      } catch (e) {
        return 'the browser refused to store it (' + (e && e.name ? e.name : e) + ')';
      }
    }
    files.set(path, rec);
    confirmed.delete(path);
    if (db) putDb(path, rec);
    if (ls) return '';
    return db ? 'kept for this visit; the browser has not confirmed it is stored yet (localStorage is off)'
              : 'kept for this visit only: this browser keeps no data for this page';
  };
  // Returns '' when the file is gone from every copy, else why not.
  W.remove = function (path) {
    files.delete(path);
    confirmed.delete(path);
    var ls = localStore();
    if (ls) {
      try {
        ls.removeItem(LOCAL_PREFIX + path);
      } catch (e) {
        return 'the browser refused to remove it (' + (e && e.name ? e.name : e) + ')';
      }
    }
    if (db) {
      try {
        db.transaction(FILES, 'readwrite').objectStore(FILES).delete(path);
      } catch (e) {
        return 'IndexedDB refused to remove it (' + e + ')';
      }
    }
    return '';
  };
  W.confirmed = function (path) {
    var t = confirmed.get(path);
    return t === undefined ? null : t;
  };

  var analyticsWarned = false;
  // Event lines kept in IndexedDB, counted at start and on every completed add.
  W.analyticsKept = 0;
  function countAnalytics(d) {
    return new Promise(function (resolve) {
      var req = d.transaction(ANALYTICS, 'readonly').objectStore(ANALYTICS).count();
      req.onsuccess = function () {
        W.analyticsKept = req.result;
        resolve();
      };
      req.onerror = function () { resolve(); };
    });
  }
  W.appendAnalytics = function (line) {
    if (!db) {
      if (!analyticsWarned) W.log(1, 'analytics: not kept, this browser gives the page no IndexedDB');
      analyticsWarned = true;
      return;
    }
    try {
      var tx = db.transaction(ANALYTICS, 'readwrite');
      tx.objectStore(ANALYTICS).add(line);
      tx.oncomplete = function () { W.analyticsKept++; };
      tx.onerror = function () {
        W.log(1, 'analytics: an event was dropped (' + (tx.error && tx.error.message) + ')');
      };
    } catch (e) {
      W.log(1, 'analytics: an event was dropped (' + e + ')');
    }
  };
  // Every kept event line, oldest first (for the player, or a console: SumfallWeb.analytics().then(...)).
  W.analytics = function () {
    return new Promise(function (resolve) {
      if (!db) return resolve([]);
      var req = db.transaction(ANALYTICS, 'readonly').objectStore(ANALYTICS).getAll();
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { resolve([]); };
    });
  };

  // ------------------------------------------------------------ share and links
  var shareResults = [];
  function shareDone(request, outcome, target) {
    shareResults.push({request: request, outcome: outcome, target: target});
  }
  // The oldest answer of the share sheet not yet handed to C++, or null.
  W.takeShare = function () {
    return shareResults.length ? shareResults.shift() : null;
  };
  function copy(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) return navigator.clipboard.writeText(text);
    return new Promise(function (resolve, reject) {
      var ta = document.createElement('textarea');
      ta.value = text;
      ta.setAttribute('readonly', '');
      ta.style.position = 'fixed';
      ta.style.opacity = '0';
      document.body.appendChild(ta);
      ta.select();
      var ok = false;
      try {
        ok = document.execCommand('copy');
      } catch (e) {
        ok = false;
      }
      document.body.removeChild(ta);
      if (ok) resolve();
      else reject(new Error('the browser refused to copy'));
    });
  }
  W.share = function (request, subject, text) {
    var content = subject && text ? subject + '\n' + text : subject || text;
    function toClipboard() {
      copy(content).then(function () {
        W.log(0, 'Copied to the clipboard: ' + subject);
        shareDone(request, 1, 'clipboard');
      }, function (e) {
        W.log(1, 'Could not copy to the clipboard: ' + (e && e.message ? e.message : e));
        shareDone(request, 2, 'clipboard');
      });
    }
    if (navigator.share) {
      navigator.share({title: subject, text: content}).then(function () {
        shareDone(request, 1, 'share sheet');
      }, function (e) {
        if (e && e.name === 'AbortError') shareDone(request, 2, 'share sheet');
        else toClipboard();  // not allowed here (no recent tap, or the data): the clipboard still works
      });
    } else {
      toClipboard();
    }
  };
  W.openUrl = function (url) {
    window.open(url, '_blank', 'noopener');
  };

  // ------------------------------------------------------------ a phone's expectations
  function whenParsed(f) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', f);
    else f();
  }
  // The screen stays awake while a stage is played, and is let sleep again on pause or when the stage ends. The
  // browser drops the lock itself when the page is hidden; the game pauses then, and the next play asks again.
  W.playing = false;
  W.onMenu = false;
  var wakeLock = null;
  var wakeLockWarned = false;
  W.wakeLockAsked = 0;
  function holdWake() {
    if (!W.playing || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    W.wakeLockAsked++;
    var asking = navigator.wakeLock.request('screen');
    wakeLock = asking;
    asking.then(function (lock) {
      if (wakeLock !== asking || !W.playing) {
        lock.release().catch(function () {});
        if (wakeLock === asking) wakeLock = null;
        return;
      }
      wakeLock = lock;
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
      });
    }, function (e) {
      if (wakeLock === asking) wakeLock = null;
      if (!wakeLockWarned) W.log(1, 'The screen may dim during play: the browser refused to keep it awake (' + e + ')');
      wakeLockWarned = true;
    });
  }
  function releaseWake() {
    var l = wakeLock;
    wakeLock = null;
    if (l && l.release) l.release().catch(function () {});
  }
  W.wakeLockState = function () {
    return wakeLock ? (wakeLock.release ? 'held' : 'asked') : 'none';
  };

  // Installation: the browser's offer (beforeinstallprompt) is kept and shown as a button on the main menu.
  var installOffer = null;
  function showInstall() {
    var b = document.getElementById('install');
    if (b) b.hidden = !(installOffer && W.onMenu);
  }
  window.addEventListener('beforeinstallprompt', function (e) {
    e.preventDefault();
    installOffer = e;
    showInstall();
  });
  window.addEventListener('appinstalled', function () {
    installOffer = null;
    showInstall();
  });
  // The script loads async: the page may be parsed already.
  whenParsed(function () {
    var b = document.getElementById('install');
    if (!b) return;
    b.addEventListener('click', function () {
      var offer = installOffer;
      if (!offer) return;
      installOffer = null;
      showInstall();
      Promise.resolve(offer.prompt()).then(function () { return offer.userChoice; }).then(function (choice) {
        W.log(0, 'Installation: ' + (choice && choice.outcome ? choice.outcome : 'answered'));
      }, function (e) {
        W.log(1, 'The browser did not show its install offer (' + e + ')');
      });
    });
  });

  // A short buzz (a wrong digit), where the browser can.
  W.vibrations = 0;
  W.canVibrate = function () {
    return typeof navigator.vibrate === 'function';
  };
  W.vibrate = function (ms) {
    if (!W.canVibrate()) return;
    W.vibrations++;
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // Refused (no gesture yet, or a frame that may not): a buzz is not worth a message.
    }
  };

  W.setPlayState = function (playing, onMenu, installText) {
    W.playing = playing;
    W.onMenu = onMenu;
    var b = document.getElementById('install');
    if (b && installText) b.textContent = installText;
    if (playing) holdWake();
    else releaseWake();
    showInstall();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') holdWake();
  });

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

  // ------------------------------------------------------------ start-up
  function loadFont() {
    if (!window.FontFace || !document.fonts) {
      family = 'sans-serif';
      W.log(1, 'This browser cannot load web fonts; texts use its own sans-serif');
      return Promise.resolve();
    }
    var face = new FontFace(FONT_FAMILY, 'url(' + FONT_URL + ')', {weight: 'bold'});
    return face.load().then(function (f) {
      document.fonts.add(f);
      W.fontReady = true;
    }, function (e) {
      family = 'sans-serif';
      W.log(2, 'The font ' + FONT_URL + ' did not load (' + e + '); texts use the browser\'s sans-serif');
    });
  }
  function loadSpriteList() {
    return fetch('site-files.json').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).then(function (list) {
      var names = list.filter(function (p) { return p.indexOf(SPRITE_DIR) === 0 && /\.svg$/.test(p); })
          .map(function (p) { return p.substring(SPRITE_DIR.length, p.length - 4); });
      return W.preloadSprites(names);
    }).catch(function (e) {
      W.log(1, 'The list of sprites did not load (' + e + '); they load as they are first drawn');
    });
  }

  // After the first full frame: the service worker (which fetches every file for offline play) and the pictures
  // of the other screens, so nothing but what the first screen shows competes with it on a slow line.
  var afterFirstFrameDone = false;
  function afterFirstFrame() {
    if (afterFirstFrameDone) return;
    afterFirstFrameDone = true;
    setTimeout(function () {
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch(function (e) {
          W.log(1, 'Offline play is not available: ' + e);
        });
      }
      loadSpriteList();
    }, 0);
  }
  // Should the first screen never come out whole (a picture that cannot load), offline play still comes.
  window.addEventListener('load', function () {
    setTimeout(afterFirstFrame, 5000);
  });

  var booting = null;
  W.boot = function () {
    if (booting) return booting;
    booting = Promise.all([W.bootStorage(), loadFont()]).then(function () {
      if (!W.measure) W.measure = document.createElement('canvas').getContext('2d');
      measureRatios();
    }).catch(function (e) {
      W.log(2, 'Start-up: ' + e);
    });
    return booting;
  };

  W.FIRST_SCREEN_SPRITES = FIRST_SCREEN_SPRITES;
  W.query = function () {
    return location.search || '';
  };

  return W;
})();

// Saved files, the font and the first screen's pictures are fetched now, while the wasm downloads and compiles,
// not after it.
SumfallWeb.boot();
SumfallWeb.preloadSprites(SumfallWeb.FIRST_SCREEN_SPRITES);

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
