// Painting with WebGL (asked with ?webgl; served as webgl.js and loaded at start-up only then) where the browser
// has it: every fill, circle, sprite and text of a frame becomes a quad in
// one vertex buffer, drawn with few draw calls from one atlas texture. Canvas 2D rasterises on the page's own
// thread where the browser has no GPU for it; WebGL hands the pixels to the GPU. Sprites and texts are still
// rasterised by the browser (SVG into a canvas, fillText), once per size, into the atlas; tints and fades are the
// shader's. Fills and circles get their edges' coverage in the shader, as Canvas 2D anti-aliases them. Not the
// default: without a GPU (Chromium's software WebGL) each frame is read back for the compositor, which costs the
// page's thread more than Canvas 2D repainting only what changed (runtime-canvas.js); on a phone's GPU it is to
// be measured. Without WebGL the page paints with Canvas 2D.
(function (W) {
  'use strict';
  var ATLAS = 2048;          // a square texture every WebGL phone has
  var OWN_TEXTURE = 512;     // a picture wider or taller than this gets a texture of its own (the background)
  var MAX_OWN = 24;          // own textures kept; beyond this the oldest go
  var QUADS = 4096;          // a batch's quads: 4 vertices each, 16-bit indices
  var FLOATS = 12;           // x, y, u, v, r, g, b, a (premultiplied), shape: local x, y, half width, half height
  var WHITE = 4;             // a white square in the atlas's corner, sampled by fills and circles
  var PAD = 1;               // transparent pixels round each picture, so its neighbours do not bleed in

  var VERTEX = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor; attribute vec4 aShape;' +
      'uniform vec2 uSize; varying vec2 vUv; varying vec4 vColor; varying vec4 vShape;' +
      'void main() { vec2 p = aPos / uSize * 2.0 - 1.0; gl_Position = vec4(p.x, -p.y, 0.0, 1.0);' +
      ' vUv = aUv; vColor = aColor; vShape = aShape; }';
  // Coverage of the pixel's square by the shape: a box (its local centre offset, half sizes) or, with a negative
  // half height, a disc (its radius in the third field).
  var FRAGMENT = '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
      'uniform sampler2D uTex; varying vec2 vUv; varying vec4 vColor; varying vec4 vShape;' +
      'void main() { float cov;' +
      ' if (vShape.w < 0.0) cov = clamp(vShape.z + 0.5 - length(vShape.xy), 0.0, 1.0);' +
      ' else { vec2 o = max(min(vShape.xy + 0.5, vShape.zw) - max(vShape.xy - 0.5, -vShape.zw), 0.0);' +
      '  cov = min(o.x, 1.0) * min(o.y, 1.0); }' +
      ' gl_FragColor = texture2D(uTex, vUv) * vColor * cov; }';

  W.startGl = function (canvas, keepPicture) {
    if (!window.WebGLRenderingContext) return null;
    var opts = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
                preserveDrawingBuffer: !!keepPicture};
    var gl = null;
    try {
      gl = canvas.getContext('webgl', opts) || canvas.getContext('experimental-webgl', opts);
    } catch (e) {
      gl = null;
    }
    if (!gl) return null;
    var R = renderer(gl);
    if (!R.init()) return null;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      R.lost = true;
      W.log(1, 'The WebGL context was lost; nothing is painted until the browser gives it back');
    });
    canvas.addEventListener('webglcontextrestored', function () {
      R.lost = !R.init();
      W.stale = true;
    });
    return R;
  };

  function renderer(gl) {
    var R = {lost: false, uploads: 0, resets: 0};
    var program, buffer, indices, atlas, uSize, uTex;
    var data = new Float32Array(QUADS * 4 * FLOATS);
    var quads = 0, texture = null;
    var gen = 0;                // the atlas's contents: entries of an older generation are gone
    var entries = new Map();    // key -> {gen, tex, u0, v0, u1, v1}
    var own = new Map();        // key -> entry with a texture of its own, in use order
    var shelfX = 0, shelfY = 0, shelfH = 0;
    var scratch = document.createElement('canvas');
    var scratchCtx = scratch.getContext('2d');
    var cw = 1, ch = 1;

    function shader(type, src) {
      var s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) {
        W.log(1, 'WebGL shader: ' + gl.getShaderInfoLog(s) + '; painting with Canvas 2D');
        return null;
      }
      return s;
    }
    function newTexture(w, h) {
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      texture = t;
      return t;
    }
    function clearAtlas() {
      gen++;
      gl.bindTexture(gl.TEXTURE_2D, atlas);
      texture = atlas;
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, ATLAS, ATLAS, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      var white = new Uint8Array(WHITE * WHITE * 4);
      white.fill(255);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, WHITE, WHITE, gl.RGBA, gl.UNSIGNED_BYTE, white);
      shelfX = WHITE + PAD;
      shelfY = 0;
      shelfH = WHITE;
    }

    R.init = function () {
      var vs = shader(gl.VERTEX_SHADER, VERTEX), fs = shader(gl.FRAGMENT_SHADER, FRAGMENT);
      if (!vs || !fs) return false;
      program = gl.createProgram();
      gl.attachShader(program, vs);
      gl.attachShader(program, fs);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        W.log(1, 'WebGL program: ' + gl.getProgramInfoLog(program) + '; painting with Canvas 2D');
        return false;
      }
      gl.useProgram(program);
      uSize = gl.getUniformLocation(program, 'uSize');
      uTex = gl.getUniformLocation(program, 'uTex');
      gl.uniform1i(uTex, 0);
      buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      gl.bufferData(gl.ARRAY_BUFFER, data.byteLength, gl.DYNAMIC_DRAW);
      var names = ['aPos', 'aUv', 'aColor', 'aShape'], sizes = [2, 2, 4, 4], offset = 0;
      for (var i = 0; i < names.length; i++) {
        var loc = gl.getAttribLocation(program, names[i]);
        gl.enableVertexAttribArray(loc);
        gl.vertexAttribPointer(loc, sizes[i], gl.FLOAT, false, FLOATS * 4, offset * 4);
        offset += sizes[i];
      }
      var idx = new Uint16Array(QUADS * 6);
      for (var q = 0; q < QUADS; q++) {
        idx.set([q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3], q * 6);
      }
      indices = gl.createBuffer();
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.activeTexture(gl.TEXTURE0);
      entries.clear();
      own.clear();
      atlas = newTexture(ATLAS, ATLAS);
      clearAtlas();
      return !gl.isContextLost();
    };

    function flush() {
      if (!quads) return;
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, data.subarray(0, quads * 4 * FLOATS));
      gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
      quads = 0;
    }
    function useTexture(t) {
      if (t === texture) return;
      flush();
      gl.bindTexture(gl.TEXTURE_2D, t);
      texture = t;
    }

    // A quad: the local box x0..x1, y0..y1 placed by the affine m (a, b, c, d, e, f as in Canvas 2D's
    // setTransform), the texture's u0..u1, v0..v1 over it, a premultiplied colour and the shape's local coordinates
    // at the box's corners (sx0..sx1, sy0..sy1, half sizes hw, hh).
    function quad(m, x0, y0, x1, y1, e, r, g, b, a, sx0, sy0, sx1, sy1, hw, hh) {
      if (quads === QUADS) flush();
      var o = quads * 4 * FLOATS;
      var pr = r * a, pg = g * a, pb = b * a;
      for (var k = 0; k < 4; k++) {
        var right = k === 1 || k === 2, bottom = k >= 2;
        var lx = right ? x1 : x0, ly = bottom ? y1 : y0;
        data[o] = m[0] * lx + m[2] * ly + m[4];
        data[o + 1] = m[1] * lx + m[3] * ly + m[5];
        data[o + 2] = right ? e.u1 : e.u0;
        data[o + 3] = bottom ? e.v1 : e.v0;
        data[o + 4] = pr;
        data[o + 5] = pg;
        data[o + 6] = pb;
        data[o + 7] = a;
        data[o + 8] = right ? sx1 : sx0;
        data[o + 9] = bottom ? sy1 : sy0;
        data[o + 10] = hw;
        data[o + 11] = hh;
        o += FLOATS;
      }
      quads++;
    }

    var whiteEntry = {u0: WHITE / 2 / ATLAS, v0: WHITE / 2 / ATLAS, u1: WHITE / 2 / ATLAS, v1: WHITE / 2 / ATLAS};
    var IDENTITY = [1, 0, 0, 1, 0, 0];
    var FULL = 1e6;  // a shape that covers every pixel: the texture alone shapes the picture

    // Canvas 2D's turn about the rect's centre, as runtime-canvas.js's place().
    function turned(x, y, w, h, rot) {
      if (!rot) return IDENTITY;
      var cx = x + w / 2, cy = y + h / 2, t = rot * Math.PI / 180, c = Math.cos(t), s = Math.sin(t);
      return [c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy];
    }

    // A picture the draw function paints into a canvas of pw x ph, in the atlas (or its own texture) once.
    function entry(key, pw, ph, paint) {
      var e = entries.get(key);
      if (e && (e.own || e.gen === gen)) {
        if (e.own) {
          own.delete(key);
          own.set(key, e);
        }
        return e;
      }
      R.uploads++;
      scratch.width = pw;
      scratch.height = ph;
      scratchCtx.clearRect(0, 0, pw, ph);
      paint(scratchCtx);
      if (pw > OWN_TEXTURE || ph > OWN_TEXTURE) {
        flush();
        newTexture(pw, ph);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, scratch);
        e = {own: true, tex: texture, u0: 0, v0: 0, u1: 1, v1: 1};
        own.set(key, e);
        while (own.size > MAX_OWN) {
          var oldest = own.keys().next().value;
          gl.deleteTexture(own.get(oldest).tex);
          own.delete(oldest);
          entries.delete(oldest);
        }
      } else {
        if (shelfX + pw + PAD > ATLAS) {
          shelfY += shelfH + PAD;
          shelfX = 0;
          shelfH = 0;
        }
        if (shelfY + ph > ATLAS) {
          // Full: start it again. What this frame drew from it so far goes out first.
          flush();
          R.resets++;
          clearAtlas();
          entries.clear();
          own.forEach(function (v, k) { entries.set(k, v); });
        }
        useTexture(atlas);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, shelfX, shelfY, gl.RGBA, gl.UNSIGNED_BYTE, scratch);
        e = {gen: gen, tex: atlas, u0: shelfX / ATLAS, v0: shelfY / ATLAS, u1: (shelfX + pw) / ATLAS,
             v1: (shelfY + ph) / ATLAS};
        shelfX += pw + PAD;
        shelfH = Math.max(shelfH, ph);
      }
      entries.set(key, e);
      return e;
    }

    R.begin = function (br, bg, bb, cr, cg, cb, vx, vy, vw, vh, width, height) {
      cw = width;
      ch = height;
      gl.viewport(0, 0, cw, ch);
      gl.uniform2f(uSize, cw, ch);
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(br, bg, bb, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (vw > 0 && vh > 0) {
        R.fill(vx, vy, vw, vh, 0, cr, cg, cb, 1);
        flush();
        // Nothing of the game spills into the bars.
        var l = Math.floor(vx), t = Math.floor(vy);
        gl.enable(gl.SCISSOR_TEST);
        gl.scissor(l, ch - (t + Math.ceil(vh)), Math.ceil(vw), Math.ceil(vh));
      }
    };
    R.end = function () {
      flush();
      gl.disable(gl.SCISSOR_TEST);
    };

    R.fill = function (x, y, w, h, rot, r, g, b, a) {
      useTexture(atlas);
      var hw = w / 2, hh = h / 2;
      // One pixel more each side, for the edges' partly covered pixels.
      quad(turned(x, y, w, h, rot), x - 1, y - 1, x + w + 1, y + h + 1, whiteEntry, r, g, b, a, -hw - 1, -hh - 1,
           hw + 1, hh + 1, hw, hh);
    };
    R.circle = function (cx, cy, radius, r, g, b, a) {
      useTexture(atlas);
      var e = radius + 1;
      quad(IDENTITY, cx - e, cy - e, cx + e, cy + e, whiteEntry, r, g, b, a, -e, -e, e, e, radius, -1);
    };
    // img: a loaded Image, drawn at pw x ph pixels into the rect.
    R.sprite = function (key, img, pw, ph, x, y, w, h, rot, r, g, b, a) {
      var e = entry(key, pw, ph, function (c) { c.drawImage(img, 0, 0, pw, ph); });
      useTexture(e.tex);
      quad(turned(x, y, w, h, rot), x, y, x + w, y + h, e, r, g, b, a, 0, 0, 0, 0, FULL, FULL);
    };

    // A line of text at px with its line box's top left at (left, top), placed by m (before the box's offset):
    // the text rasterised in white once, tinted here.
    R.text = function (text, fontCss, px, ascent, width, left, top, m, r, g, b, a) {
      var pad = Math.ceil(px * 0.25) + 2;
      var lh = W.lineHeight(px);
      var pw = Math.max(1, Math.ceil(width) + 2 * pad), ph = lh + 2 * pad;
      var e = entry('t' + fontCss + '|' + text, pw, ph, function (c) {
        c.font = fontCss;
        c.textBaseline = 'alphabetic';
        c.textAlign = 'left';
        c.fillStyle = '#fff';
        c.fillText(text, pad, pad + ascent);
      });
      useTexture(e.tex);
      if (m === IDENTITY || !m) {
        // Canvas 2D puts an untransformed line on whole pixels: so does this.
        left = Math.round(left);
        top = Math.round(top + ascent) - ascent;
        m = IDENTITY;
      }
      quad(m, left - pad, top - pad, left - pad + pw, top - pad + ph, e, r, g, b, a, 0, 0, 0, 0, FULL, FULL);
    };
    R.turned = turned;
    R.identity = IDENTITY;

    // The picture as RGBA rows from the top (tests compare it with Canvas 2D's).
    R.picture = function () {
      var d = new Uint8Array(cw * ch * 4);
      gl.readPixels(0, 0, cw, ch, gl.RGBA, gl.UNSIGNED_BYTE, d);
      var out = new Uint8Array(d.length), row = cw * 4;
      for (var y = 0; y < ch; y++) out.set(d.subarray((ch - 1 - y) * row, (ch - y) * row), y * row);
      return out;
    };
    return R;
  }
})(SumfallWeb);
