// Sound: WebAudio clips through a look-ahead limiter, unlocked by a gesture and paused in the background.
(function (W) {
  'use strict';
  var MAX_VOICES = 16;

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
  // The clips are made at a rate of their own, before there is a context (the context plays a buffer at any
  // rate). A context is made after the first gesture, not with the page: making one holds the page's thread
  // for 90 ms or more while the browser opens its sound output, the longest task of the page's start on a slow
  // phone, and a context made before a gesture only waits, suspended, for one anyway. It is made once the frame
  // that answers the gesture is drawn (a tap's shot must not wait for it); a browser that counts only the
  // gesture itself as leave to play keeps it suspended until the next gesture resumes it.
  var CLIP_RATE = 48000;
  var Context = window.AudioContext || window.webkitAudioContext;  // none: the game is silent
  W.audioRate = function () {
    return Context ? CLIP_RATE : 0;
  };
  function makeContext() {
    if (!Context || W.audio) return;
    try {
      W.audio = new Context();
    } catch (e) {
      W.log(1, 'Sound is off: no audio context (' + e + ')');
      return;
    }
    // Until the limiter is in (a worklet, loaded in a moment), cues go straight out.
    W.buildMix(W.audio).then(function (m) {
      mix = m;
    });
  }
  var contextAsked = false;
  function askForContext() {
    if (contextAsked || !Context) return;
    contextAsked = true;
    // A frame callback asked for now runs after the game's in the coming frame; the timeout after its drawing.
    requestAnimationFrame(function () {
      setTimeout(function () {
        makeContext();
        W.unlockAudio();
      }, 0);
    });
  }
  function newBuffer(n) {
    return W.audio ? W.audio.createBuffer(1, n, CLIP_RATE)
                   : new AudioBuffer({numberOfChannels: 1, length: n, sampleRate: CLIP_RATE});
  }
  function bufferOf(clip) {
    if (!clip.buffer) {
      clip.buffer = newBuffer(clip.samples.length);
      clip.buffer.getChannelData(0).set(clip.samples);
      clip.samples = null;
    }
    return clip.buffer;
  }
  // Each clip goes straight into a buffer, while the game makes its clips (a frame each, before any play): made
  // at its first play instead, on a slow phone it held up the frame that answered a tap by 2 ms. Kept as
  // samples where the browser makes buffers only from a context (before the first gesture).
  W.addClip = function (nameId, ptr, count, lead) {
    var n = Math.max(1, count), clip = {samples: null, buffer: null, lead: !!lead}, out;
    try {
      clip.buffer = newBuffer(n);
      out = clip.buffer.getChannelData(0);
    } catch (e) {
      clip.buffer = null;
      out = clip.samples = new Float32Array(n);
    }
    var base = ptr >> 1;
    for (var i = 0; i < count; i++) out[i] = HEAP16[base + i] / 32768;
    clips[W.names[nameId]] = clip;
  };
  // The clips as made, for a check that renders them offline through W.buildMix.
  W.clipList = function () {
    return Object.keys(clips).map(function (name) {
      return {name: name, buffer: bufferOf(clips[name]), lead: clips[name].lead};
    });
  };
  // Browsers start sound only from a gesture, and which events count differs (iOS takes touchend and click, not
  // touchstart; a key may not count). Every touch, click and key asks again until the context runs: a refused
  // resume() may never settle in WebKit and Firefox, so nothing waits for an earlier one.
  var silentPlayed = null;  // the context the silent sample went to
  W.unlockAudio = function () {
    var a = W.audio;
    if (!a) return askForContext();
    if (a.state === 'running') return;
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
    if (!a || a.state !== 'running' || volume <= 0 || voices >= MAX_VOICES) return 0;
    var src = a.createBufferSource();
    src.buffer = bufferOf(clip);
    var gain = a.createGain();
    gain.gain.value = Math.min(1, volume);
    src.connect(gain);
    var m = mix;
    gain.connect(m ? (clip.lead ? m.lead : m.rest) : a.destination);
    var ducks = clip.lead && m;
    if (ducks && leading++ === 0) m.rest.gain.setTargetAtTime(DUCK, a.currentTime, DUCK_SECONDS);
    voices++;
    W.soundsPlayed++;
    src.onended = function () {
      voices--;
      gain.disconnect();
      if (ducks && --leading === 0) m.rest.gain.setTargetAtTime(1, a.currentTime, DUCK_SECONDS);
    };
    src.start();
    return 1;
  };
})(SumfallWeb);
