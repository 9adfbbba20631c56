// Drawing on the canvas: fills, sprites (loaded as SVG, kept rasterised per size) and text in the game's font.
(function (W) {
  'use strict';
  var FONT_FAMILY = 'SumfallDejaVu';
  var FONT_URL = 'assets/fonts/DejaVuSans-Bold.woff2';
  var SPRITE_DIR = 'assets/sprites/';
  // Canvases kept for sprites drawn at one size (and tint); beyond this the oldest go.
  var MAX_RASTERS = 768;
  var MAX_RASTER_PIXELS = 16 * 1024 * 1024;  // about 64 MB of canvases, what a phone can spare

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

  // Until the first full frame, untinted sprites and texts are drawn straight from their files and the font, not
  // rasterised first: the first screen comes up without making a raster for each of its pictures. Their rasters
  // are made after it, a few in each short task (made all in the next frame, on a slow phone that frame blocked
  // the page for 150 ms), and then everything is painted again from rasters, as every later paint draws them
  // (kept and plain paints match).
  var toRasterise = [];  // what the first frame drew directly, as calls that make its raster
  var RASTERISE_SLICE_MS = 8;
  function beforeFirstFrame() {
    return !W.firstFrameMs && !W.gl;
  }
  function rasteriseDirect() {
    var start = performance.now();
    while (toRasterise.length && performance.now() - start < RASTERISE_SLICE_MS) toRasterise.shift()();
    if (toRasterise.length) setTimeout(rasteriseDirect, 0);
    else W.stale = true;
  }

  // Paints of the canvas, and sprites a paint had to leave out because their file had not arrived yet.
  W.paints = 0;
  W.missing = 0;
  W.stale = false;  // a sprite left out has arrived since: the last frame is painted again
  W.firstFrameMs = 0;
  // inAreas: this paint comes as areas (W.area), each clipped and painted as a whole paint would paint it.
  var frame = null, areaOpen = false;
  W.begin = function (br, bg, bb, cr, cg, cb, vx, vy, vw, vh, inAreas) {
    if (!W.paints) W.mark('sumfall-first-paint');
    W.paints++;
    W.missing = 0;
    if (W.gl) {
      if (!W.gl.lost) W.gl.begin(br, bg, bb, cr, cg, cb, vx, vy, vw, vh, W.canvas.width, W.canvas.height);
      return;
    }
    if (inAreas && !W.plain) {
      W.clippedPaints++;
      frame = [br, bg, bb, cr, cg, cb, vx, vy, vw, vh];
      // Set once under every area's save, so each area finds them there after its restore: the view's colour
      // too, which an area inside the view fills with.
      forget();
      defaults();
      fillColor(cr, cg, cb, 1);
      return;
    }
    frame = null;
    var x = W.ctx;
    forget();
    defaults();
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
    view(cr, cg, cb, vx, vy, vw, vh);
  };
  // Nothing else sets the composition or the text's alignment, but a canvas that is resized or restored after a
  // loss starts over: they are set again when its size has changed (and in every plain paint).
  var defaultsW = 0, defaultsH = 0;
  W.canvasReset = function () {
    defaultsW = defaultsH = 0;
  };
  function defaults() {
    var x = W.ctx;
    identityTransform();
    setAlpha(1);
    var c = W.canvas;
    if (c.width === defaultsW && c.height === defaultsH && !W.plain) return;
    defaultsW = c.width;
    defaultsH = c.height;
    x.globalCompositeOperation = 'source-over';
    x.textBaseline = 'alphabetic';
    x.textAlign = 'left';
  }
  function view(cr, cg, cb, vx, vy, vw, vh) {
    var x = W.ctx;
    if (vw > 0 && vh > 0) {
      fillColor(cr, cg, cb, 1);
      x.fillRect(vx, vy, vw, vh);
      // Nothing of the game spills into the bars.
      x.beginPath();
      x.rect(Math.floor(vx), Math.floor(vy), Math.ceil(vw), Math.ceil(vh));
      x.clip();
    }
  }
  // One area of a paint in areas (whole pixels): within it, the bars' colour under everything and the view over
  // it, as a whole paint leaves them, then the commands that reach it.
  W.area = function (ax, ay, aw, ah) {
    if (!frame) return;
    var x = W.ctx, f = frame;
    if (areaOpen) x.restore();
    areaOpen = true;
    // Back to what begin set: no turn, full alpha, the view's colour; the font is whatever was set outside.
    forget();
    identity = true;
    alpha = 1;
    fillR = f[3];
    fillG = f[4];
    fillB = f[5];
    fillA = 1;
    x.save();
    x.beginPath();
    x.rect(ax, ay, aw, ah);
    x.clip();
    // An area inside the view's whole pixels (all of them on a phone held upright) is the view's colour alone:
    // the bars' colour under it and the clip to the view change none of its pixels.
    var vx = f[6], vy = f[7], vw = f[8], vh = f[9];
    if (vw > 0 && vh > 0 && ax >= Math.ceil(vx) && ay >= Math.ceil(vy) && ax + aw <= Math.floor(vx + vw) &&
        ay + ah <= Math.floor(vy + vh)) {
      x.fillRect(ax, ay, aw, ah);
      return;
    }
    fillColor(f[0], f[1], f[2], 1);
    x.fillRect(ax, ay, aw, ah);
    view(f[3], f[4], f[5], vx, vy, vw, vh);
  };
  // Only Canvas 2D keeps its picture from one paint to the next, so only it is painted in areas, what changed
  // (?plaincanvas paints everything, for the test that compares).
  W.keepsPicture = function () {
    return !W.gl && !W.plain;
  };
  W.clippedPaints = 0;
  // From a press to the end of the first paint that shows the shot it fired (when no shot was on screen before).
  var tapMs = 0;
  var shotDrawn = false, shotWasDrawn = false;
  W.tapToFrameMs = [];
  W.tapped = function (ms) {
    tapMs = shotWasDrawn ? 0 : ms;
  };
  W.end = function () {
    if (W.gl) {
      if (!W.gl.lost) W.gl.end();
    } else {
      if (!frame || areaOpen) W.ctx.restore();
      forget();
    }
    frame = null;
    areaOpen = false;
    if (tapMs && shotDrawn) {
      W.tapToFrameMs.push(performance.now() - tapMs);
      tapMs = 0;
    }
    shotWasDrawn = shotDrawn;
    shotDrawn = false;
    if (!W.firstFrameMs && !W.missing) {
      // The first frame with every picture and the font in it: what the player waits for.
      W.firstFrameMs = performance.now();
      if (toRasterise.length) setTimeout(rasteriseDirect, 0);
      W.afterFirstFrame();
    }
    return W.missing;
  };
  // Looks the game will soon draw (a button as a press swells it) go through the calls that paint them, onto a
  // canvas of one pixel: what they make on the way (rasters, measures) is kept, what they draw is not seen. Only
  // for Canvas 2D, between paints, once the first frame is up; never with W.plain (the test that compares paints
  // a seeded game both ways, so prepared and made on the spot must match).
  var prepareMain = null, prepareShot = false, prepareMissing = 0;
  W.preparings = 0;
  W.prepareBegin = function () {
    if (W.gl || W.plain || !W.firstFrameMs || frame || prepareMain) return 0;
    W.preparings++;
    prepareMain = W.ctx;
    prepareShot = shotDrawn;
    prepareMissing = W.missing;
    W.ctx = warm();
    forget();
    return 1;
  };
  W.prepareEnd = function () {
    if (!prepareMain) return;
    // The small canvas also lays out each new picture as it arrives (image()): drawn at its origin again.
    W.ctx.setTransform(1, 0, 0, 1, 0, 0);
    W.ctx.globalAlpha = 1;
    W.ctx = prepareMain;
    prepareMain = null;
    shotDrawn = prepareShot;
    W.missing = prepareMissing;
    forget();
  };
  // The game's work kept out of the frames (the looks to prepare, making the sound) runs at the page's idle
  // moments, a slice at a time, while it says some is left.
  var idleAsked = false, IDLE_SLICE_MS = 6;
  W.wantIdle = function () {
    if (idleAsked) return;
    idleAsked = true;
    var run = function (deadline) {
      idleAsked = false;
      var ms = deadline && deadline.timeRemaining ? Math.max(2, Math.min(IDLE_SLICE_MS, deadline.timeRemaining()))
                                                 : IDLE_SLICE_MS;
      if (typeof Module !== 'undefined' && Module['_sumfall_idle'] && Module['_sumfall_idle'](ms)) W.wantIdle();
    };
    if (window.requestIdleCallback) requestIdleCallback(run, {timeout: 1000});
    else setTimeout(run, 50);
  };

  // Frame times as the game measures them (its work and the paint), from a moment the test chooses.
  // paint: of the frame's time, what painting took (the rest is the game's work).
  W.frameStats = {count: 0, sum: 0, max: 0, paint: 0};
  W.frameDone = function (ms, paintMs) {
    var f = W.frameStats;
    f.count++;
    f.sum += ms;
    f.paint += paintMs || 0;
    if (ms > f.max) f.max = ms;
  };
  // The canvas's pixels, RGBA rows from the top, however it is painted (tests compare the two ways).
  W.picture = function () {
    if (W.gl) return W.gl.picture();
    var c = W.canvas;
    return W.ctx.getImageData(0, 0, c.width, c.height).data;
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
    if (W.gl) {
      if (!W.gl.lost) W.gl.fill(x, y, w, h, rot, r, g, b, a);
      return;
    }
    place(x, y, w, h, rot);
    setAlpha(1);
    fillColor(r, g, b, a);
    W.ctx.fillRect(x, y, w, h);
  };

  W.circle = function (cx, cy, radius, r, g, b, a) {
    if (W.gl) {
      if (!W.gl.lost) W.gl.circle(cx, cy, radius, r, g, b, a);
      return;
    }
    var c = W.ctx;
    identityTransform();
    setAlpha(1);
    fillColor(r, g, b, a);
    c.beginPath();
    c.arc(cx, cy, radius, 0, Math.PI * 2);
    c.fill();
  };

  // Sprites: one Image per SVG, rasterised by the browser into a canvas per drawn size (and tint).
  var images = new Map();  // name -> {img, ok, failed, sizes}
  var glyphs = new Map();  // symbol text -> {sizes}: the symbols' rasters (W.glyph), kept as the sprites' are
  // src: where the picture comes from, its file when not given.
  function image(name, src) {
    var e = images.get(name);
    if (e) return e;
    e = {img: new Image(), ok: false, failed: false};
    e.img.decoding = 'async';
    e.img.onload = function () {
      e.ok = e.img.naturalWidth > 0 && e.img.naturalHeight > 0;
      e.failed = !e.ok;
      // Drawn once, tiny, now: a browser lays an SVG out on its first draw, and the first screen's pictures
      // arrive while the wasm still downloads, when the page has nothing else to do.
      if (e.ok) warm().drawImage(e.img, 0, 0, 1, 1);
      if (e.wanted) W.stale = true;
    };
    e.img.onerror = function () {
      e.failed = true;
      if (e.wanted) W.stale = true;
    };
    e.img.src = src || SPRITE_DIR + encodeURIComponent(name) + '.svg';
    images.set(name, e);
    return e;
  }
  function loaded(e) {
    return new Promise(function (done) {
      if (e.ok || e.failed) return done();
      e.img.addEventListener('load', function () { done(); });
      e.img.addEventListener('error', function () { done(); });
    });
  }
  var warmCanvas = null;
  function warm() {
    if (!warmCanvas) {
      var c = document.createElement('canvas');
      c.width = c.height = 1;
      warmCanvas = c.getContext('2d');
    }
    return warmCanvas;
  }
  // The other screens' pictures, one at a time with a pause between, what play shows first, and slowly while a
  // stage is played: a browser reads each SVG as a document of its own (15 ms on a slow phone); a hundred asked
  // for at once queued up on the page's thread and held a tap's answer back by up to a second, and read quickly
  // during play they made its frames slower.
  var PLAY_FIRST = ['bullet', 'bullet_universal', 'explosion', 'spark', 'ricochet', 'button_pressed', 'shield',
                    'frost_top', 'frost_left', 'frost_right', 'face_hurt', 'face_laugh', 'heart_empty'];
  var PACED_PAUSE_MS = 30, PLAYING_PAUSE_MS = 200;
  function preloadPaced(names) {
    var order = PLAY_FIRST.filter(function (n) { return names.indexOf(n) >= 0; })
        .concat(names.filter(function (n) { return PLAY_FIRST.indexOf(n) < 0; }));
    var next = 0;
    return new Promise(function (done) {
      (function more() {
        if (next >= order.length) return done();
        loaded(image(order[next++])).then(function () {
          setTimeout(more, W.playing ? PLAYING_PAUSE_MS : PACED_PAUSE_MS);
        });
      })();
    });
  }
  // The first screen's pictures, all in one file (first-screen.json, preloaded by the page); resolves when each
  // has loaded. Without that file each picture is fetched from its own as it is drawn.
  W.loadFirstScreen = function () {
    return fetch('first-screen.json').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).then(function (bundle) {
      return Promise.all(Object.keys(bundle).map(function (name) {
        var blob = new Blob([bundle[name]], {type: 'image/svg+xml'});
        return loaded(image(name, URL.createObjectURL(blob)));
      }));
    }).catch(function (e) {
      W.log(1, 'The first screen\'s pictures did not load together (' + e + '); each comes from its own file');
    });
  };

  W.lateSprites = [];  // drawn by the first screen before their file arrived
  // Rasters kept per sprite, by size and then by tint (numbers, not strings: hundreds are looked up a frame).
  // Each remembers the paint it was last used in; beyond the limits the longest unused go (one used in the paint
  // being made may go too: the canvas it returned is still drawn, and made again when next asked).
  var rasterCount = 0, rasterPixels = 0;
  function bySize(e, pw, ph) {
    var sizes = e.sizes || (e.sizes = new Map());
    var k = pw * 8192 + ph, s = sizes.get(k);
    if (!s) sizes.set(k, s = new Map());
    return s;
  }
  function evict() {
    var all = [];
    var gather = function (e) {
      if (!e.sizes) return;
      e.sizes.forEach(function (tints, size) {
        tints.forEach(function (rec, tint) { all.push({rec: rec, sizes: e.sizes, size: size, tints: tints, tint: tint}); });
      });
    };
    images.forEach(gather);
    glyphs.forEach(gather);
    all.sort(function (p, q) { return p.rec.used - q.rec.used; });
    // Down to three quarters, so a full cache is not sorted again for every raster made after it.
    var count = MAX_RASTERS * 3 / 4, pixels = MAX_RASTER_PIXELS * 3 / 4;
    for (var i = 0; i < all.length - 1 && (rasterCount > count || rasterPixels > pixels); i++) {
      forgetRaster(all[i].rec.canvas);
      all[i].tints.delete(all[i].tint);
      // A size the sprite is no longer drawn at leaves no empty entry behind.
      if (!all[i].tints.size) all[i].sizes.delete(all[i].size);
    }
  }
  // A colour as a raster's tint key: 0xRRGGBB.
  function rgbKey(r, g, b) {
    return (Math.round(r * 255) << 16) | (Math.round(g * 255) << 8) | Math.round(b * 255);
  }
  function forgetRaster(canvas) {
    rasterPixels -= canvas.width * canvas.height;
    rasterCount--;
  }
  function remember(tints, tint, canvas) {
    tints.set(tint, {canvas: canvas, used: W.paints});
    rasterCount++;
    rasterPixels += canvas.width * canvas.height;
    if (rasterCount > MAX_RASTERS || rasterPixels > MAX_RASTER_PIXELS) evict();
    return canvas;
  }
  function recall(tints, tint) {
    var rec = tints.get(tint);
    if (!rec) return undefined;
    rec.used = W.paints;
    return rec.canvas;
  }

  // A sprite whose size keeps changing (the life bar shrinking a pixel at a time, the shield's bubble growing
  // in) is drawn scaled from a raster at an octave of its own size, the one at or above the size drawn: a slow
  // phone takes 3-6 ms to rasterise the life bar's gradients, and such a sprite would ask for a new size every
  // frame. Only the octave's dimensions depend on the size, so whichever frame makes it, it looks the same.
  function octave(pw, ph, nw, nh) {
    var scale = Math.pow(2, Math.ceil(Math.log2(Math.max(pw / nw, ph / nh)) - 1e-9));
    return [Math.max(1, Math.min(4096, Math.ceil(nw * scale - 1e-6))),
            Math.max(1, Math.min(4096, Math.ceil(nh * scale - 1e-6)))];
  }

  // tint: -1 for none (white), else 0xRRGGBB.
  function raster(e, pw, ph, tint, r, g, b) {
    var tints = bySize(e, pw, ph);
    var c = recall(tints, tint);
    if (c) return c;
    var base = tint < 0 ? null : raster(e, pw, ph, -1, 1, 1, 1);
    c = canvasOf(pw, ph);
    var x = c.getContext('2d');
    if (tint < 0) {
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
    return remember(tints, tint, c);
  }

  // Returns 1 drawn, 0 not loaded yet, -1 missing.
  // resizing: the sprite's size changed lately (drawn from its octave).
  W.sprite = function (nameId, x, y, w, h, rot, r, g, b, a, resizing) {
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
    if (resizing && !W.gl) {
      var o = octave(pw, ph, e.img.naturalWidth, e.img.naturalHeight);
      pw = o[0];
      ph = o[1];
    }
    if (name === 'bullet' || name === 'bullet_universal') shotDrawn = true;
    if (W.gl) {
      if (!W.gl.lost) W.gl.sprite(name + '@' + pw + 'x' + ph, e.img, pw, ph, x, y, w, h, rot, r, g, b, a);
      return 1;
    }
    var white = r >= 1 && g >= 1 && b >= 1;
    if (white && !resizing && beforeFirstFrame()) {
      toRasterise.push(function () { raster(e, pw, ph, -1, 1, 1, 1); });
      place(x, y, w, h, rot);
      setAlpha(a);
      W.ctx.drawImage(e.img, x, y, w, h);
      return 1;
    }
    var c = raster(e, pw, ph, white ? -1 : rgbKey(r, g, b), r, g, b);
    place(x, y, w, h, rot);
    setAlpha(a);
    W.ctx.drawImage(c, x, y, w, h);
    return 1;
  };

  // ------------------------------------------------------------ text
  W.fontReady = false;
  var family = FONT_FAMILY;
  var ascentRatio = 0.928, descentRatio = 0.236;  // DejaVu Sans Bold's own, until measured
  var fonts = [];  // by size: the canvas font string, made once
  function font(px) {
    return fonts[px] || (fonts[px] = 'bold ' + px + 'px ' + family);
  }
  // Widths of the symbol texts by size, without building a key string for each of the wall's symbols.
  var glyphWidths = new Map();
  function glyphWidth(text, p) {
    var m = glyphWidths.get(text);
    if (!m) {
      if (glyphWidths.size >= MAX_WIDTHS) glyphWidths.clear();
      glyphWidths.set(text, m = new Map());
    }
    var w = W.plain ? undefined : m.get(p);
    if (w === undefined) {
      w = textWidth(font(p), text);
      m.set(p, w);
    }
    return w;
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
  // The game's own font keeps its own ratios: engines round the box they report to whole pixels and differ in
  // how (Firefox gave 0.94 at 100 px, 0.925 at 1000 px), which moved a line's height by a pixel and shrank the
  // title a step in Firefox alone. Only a stand-in font is measured, at a size where a pixel hardly counts.
  W.measureRatios = function () {
    measureFont = '';
    widths.clear();
    glyphWidths.clear();
    dropGlyphRasters();
    fonts = [];
    if (W.fontReady) return;
    var m = W.measure;
    m.font = font(1000);
    var t = m.measureText('Hg');
    if (t.fontBoundingBoxAscent > 0 && t.fontBoundingBoxDescent > 0) {
      ascentRatio = t.fontBoundingBoxAscent / 1000;
      descentRatio = t.fontBoundingBoxDescent / 1000;
    }
  };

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

  // Texts drawn unturned from a whole pixel and at a size that stands still (a score rising, the stage's name)
  // are kept rasterised per text, size, colour (its alpha apart: a score fading out is copied at its alpha) and
  // fraction of a pixel of their line's top, and copied: a
  // fillText sets the font (parsed each time) and lays the line out again. The raster reaches as far past the
  // line as DirtyRegion::CanvasReach lets a text's paint go. How a text is drawn depends on its command alone, so
  // kept and plain paints match.
  // Kept canvases (text rasters, run pictures) live in maps of {canvas, used: the paint last drawn in}, in the
  // order they were last drawn, so the first is the one longest unused. A new raster or picture is made on the
  // canvas of one not drawn for a while: a new canvas cost a slow phone over a millisecond, made over about 0.4.
  function drawnNow(map, key, e) {
    if (e.used === W.paints) return;
    map.delete(key);
    map.set(key, e);
    e.used = W.paints;
  }
  // The canvas of the entry longest unused if it has not been drawn for idlePaints, taken out of the map; never
  // with W.plain (the test that compares paints a seeded game both ways, so made over and made anew must match).
  function takeIdle(map, idlePaints) {
    if (W.plain) return null;
    var first = map.entries().next();
    if (first.done || first.value[1].used > W.paints - idlePaints) return null;
    map.delete(first.value[0]);
    return first.value[1].canvas;
  }
  // A canvas of w x h: c made over (cleared, its settings as new) where given, else a new one.
  W.canvasesReused = 0;
  function canvasOf(w, h, c) {
    if (!c) {
      c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    }
    W.canvasesReused++;
    if (c.width === w && c.height === h) {
      var x = c.getContext('2d');
      x.setTransform(1, 0, 0, 1, 0, 0);
      x.globalAlpha = 1;
      x.globalCompositeOperation = 'source-over';
      x.clearRect(0, 0, w, h);
    } else {
      // A new size clears the canvas and its settings.
      c.width = w;
      c.height = h;
    }
    return c;
  }
  // A text not drawn for a while (a score that has risen since) gives its canvas to the next new one.
  var textRasters = new Map();
  var MAX_TEXT_RASTERS = 256, TEXT_RASTER_IDLE_PAINTS = 30;
  function textRaster(text, p, frac, r, g, b) {
    if (beforeFirstFrame()) {
      toRasterise.push(function () { textRaster(text, p, frac, r, g, b); });
      return null;
    }
    var key = p + '|' + frac + '|' + rgbKey(r, g, b) + '|' + text;
    var e = textRasters.get(key);
    if (e) {
      drawnNow(textRasters, key, e);
      return e;
    }
    var f = font(p), pad = Math.ceil(2 + p * 0.3);
    var tw = textWidth(f, text);
    if (!(tw > 0)) return null;
    var cw = Math.min(4096, Math.ceil(tw) + 2 * pad), ch = Math.min(4096, W.lineHeight(p) + 2 * pad + 1);
    var c = canvasOf(cw, ch, takeIdle(textRasters, TEXT_RASTER_IDLE_PAINTS));
    var x = c.getContext('2d');
    x.font = f;
    x.fillStyle = css(r, g, b, 1);
    x.fillText(text, pad, pad + frac + Math.round(p * ascentRatio));
    if (textRasters.size >= MAX_TEXT_RASTERS) textRasters.clear();
    textRasters.set(key, e = {canvas: c, pad: pad, used: W.paints});
    return e;
  }

  // One line from rect.x, its line box centred in the rect vertically.
  // resizing: its size changed lately (drawn directly, not from a raster).
  W.text = function (textId, x, y, w, h, rot, px, r, g, b, a, resizing) {
    var p = W.fontPx(px);
    var lh = W.lineHeight(p);
    if (W.gl) {
      var f = font(p), text = W.names[textId];
      if (!W.gl.lost)
        W.gl.text(text, f, p, Math.round(p * ascentRatio), textWidth(f, text), x, y + (h - lh) / 2,
                  W.gl.turned(x, y, w, h, rot), r, g, b, a);
      return;
    }
    var top = y + (h - lh) / 2;
    if (!rot && !resizing && x === Math.floor(x)) {
      var ty = Math.floor(top);
      var e = textRaster(W.names[textId], p, top - ty, r, g, b);
      if (e) {
        identityTransform();
        setAlpha(a);
        W.ctx.drawImage(e.canvas, x - e.pad, ty - e.pad);
        return;
      }
    }
    place(x, y, w, h, rot);
    drawTextAt(W.names[textId], p, x, top, r, g, b, a);
  };

  // The symbols are a few dozen texts at a size and a colour each, drawn by the dozen every frame (the wall's
  // digits and signs): each is kept rasterised, as a sprite is per size and tint, and copied in one call rather
  // than drawn with a turn, a font and a colour set each time. The raster reaches as far past the rect as the
  // symbol's paint may (DirtyRegion::CanvasReach). Only unturned symbols on whole pixels, where PixelSnap puts
  // them: how a symbol is drawn depends on its command alone, so kept and plain paints match.
  function glyphEntry(text) {
    var e = glyphs.get(text);
    if (!e) glyphs.set(text, e = {});
    return e;
  }
  function glyphRaster(text, w, h, pad, p, tw, th, k, r, g, b) {
    var tint = rgbKey(r, g, b);
    var tints = bySize(glyphEntry(text), w + 2 * pad, h + 2 * pad);
    var c = recall(tints, tint);
    if (c) return c;
    c = canvasOf(w + 2 * pad, h + 2 * pad);
    var x = c.getContext('2d');
    x.setTransform(k, 0, 0, k, pad + (w - tw * k) / 2, pad + (h - th * k) / 2);
    x.font = font(p);
    x.fillStyle = css(r, g, b, 1);
    x.fillText(text, 0, Math.round(p * ascentRatio));
    return remember(tints, tint, c);
  }
  // Pictures of runs of commands (the wall row's cells, its symbols: DrawRuns), each drawn once and then copied
  // whole while the run looks the same; the game numbers them and says when one is no longer wanted. By id, in
  // the order they were last drawn.
  var runs = new Map();  // id -> {canvas, used: the paint it was last drawn in}
  var runMain = null, runCanvas = null, runMissing = 0;
  // A new picture is made on the canvas of one no longer wanted (of its size first), or of one not drawn for a
  // while (a row's look before a cell of it changed; asked for again, it is made again): a wall row's picture is
  // made again each time one of its cells changes.
  var spareRuns = [], MAX_SPARE_RUNS = 16, RUN_IDLE_PAINTS = 60;
  function spareRun(w, h) {
    if (W.plain) return null;
    for (var i = 0; i < spareRuns.length; i++)
      if (spareRuns[i].width === w && spareRuns[i].height === h) return spareRuns.splice(i, 1)[0];
    return spareRuns.pop() || takeIdle(runs, RUN_IDLE_PAINTS);
  }
  W.runsKept = function () {
    return !W.gl;
  };
  W.runDraw = function (id, x, y) {
    var e = runs.get(id);
    if (!e) return 0;
    drawnNow(runs, id, e);
    identityTransform();
    setAlpha(1);
    W.ctx.drawImage(e.canvas, x, y);
    return 1;
  };
  // The draws until runEnd go into a new picture of w x h pixels, the game giving their places in it.
  W.runBegin = function (w, h) {
    var c = canvasOf(w, h, spareRun(w, h));
    runMain = W.ctx;
    runCanvas = c;
    runMissing = W.missing;
    W.ctx = c.getContext('2d');
    forget();
  };
  // Back to the canvas, where the picture is drawn; kept (1) unless a sprite in it had not arrived yet or it was
  // made before the first full frame.
  W.runEnd = function (id, x, y) {
    var c = runCanvas;
    if (!c) return 0;
    W.ctx = runMain;
    runMain = runCanvas = null;
    forget();
    // Before the first full frame its sprites were drawn straight from their files (beforeFirstFrame): made
    // again after it, as every later picture is.
    var kept = W.missing === runMissing && !!W.firstFrameMs;
    runs.delete(id);
    if (kept) runs.set(id, {canvas: c, used: W.paints});
    identityTransform();
    setAlpha(1);
    W.ctx.drawImage(c, x, y);
    return kept ? 1 : 0;
  };
  W.runForget = function (id) {
    var e = runs.get(id);
    runs.delete(id);
    if (e && spareRuns.length < MAX_SPARE_RUNS) spareRuns.push(e.canvas);
  };

  // After the font changes, symbols are rasterised again in it.
  function dropGlyphRasters() {
    runs.clear();
    spareRuns = [];
    textRasters.clear();
    glyphs.forEach(function (e) {
      if (!e.sizes) return;
      e.sizes.forEach(function (tints) {
        tints.forEach(function (rec) { forgetRaster(rec.canvas); });
      });
      e.sizes = null;
    });
  }

  // A symbol sprite: the text in the game's font, as large as fits the rect, centred in it.
  W.glyph = function (textId, x, y, w, h, rot, r, g, b, a) {
    var text = W.names[textId];
    var p = W.fontPx(h * 0.82);
    var tw = glyphWidth(text, p);
    var th = W.lineHeight(p);
    if (!(tw > 0) || !(th > 0)) return;
    var k = Math.min(w / tw, h / th);
    if (W.gl) {
      if (W.gl.lost) return;
      // The turn about the rect's centre, then the line's offset in it and its scale, as Canvas 2D's below.
      var t = W.gl.turned(x, y, w, h, rot), ox = x + (w - tw * k) / 2, oy = y + (h - th * k) / 2;
      var m = [t[0] * k, t[1] * k, t[2] * k, t[3] * k, t[0] * ox + t[2] * oy + t[4], t[1] * ox + t[3] * oy + t[5]];
      W.gl.text(text, font(p), p, Math.round(p * ascentRatio), tw, 0, 0, m, r, g, b, a);
      return;
    }
    if (!rot && x === Math.floor(x) && y === Math.floor(y) && w === Math.floor(w) && h === Math.floor(h)) {
      var pad = Math.ceil(2 + h * 0.15);
      var raster = glyphRaster(text, w, h, pad, p, tw, th, k, r, g, b);
      identityTransform();
      setAlpha(a);
      W.ctx.drawImage(raster, x - pad, y - pad);
      return;
    }
    place(x, y, w, h, rot);
    var c = W.ctx;
    c.translate(x + (w - tw * k) / 2, y + (h - th * k) / 2);
    c.scale(k, k);
    identity = false;
    drawTextAt(text, p, 0, 0, r, g, b, a);
  };

  W.loadFont = function () {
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
  };
  W.loadSpriteList = function () {
    return fetch('site-files.json').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).then(function (list) {
      var names = list.filter(function (p) { return p.indexOf(SPRITE_DIR) === 0 && /\.svg$/.test(p); })
          .map(function (p) { return p.substring(SPRITE_DIR.length, p.length - 4); });
      return preloadPaced(names);
    }).catch(function (e) {
      W.log(1, 'The list of sprites did not load (' + e + '); they load as they are first drawn');
    });
  };
})(SumfallWeb);
