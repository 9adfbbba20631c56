// Plays the served web build through Chromium's DevTools protocol, in real time: a finger tap, a mouse click and
// keys reach the game once each, a hidden page pauses the game, sound unlocks on the first touch, the page's
// sound mix stays under -1 dBFS when cues pile up, the Facts screen's Export downloads Facts.csv, and the frame
// time of a stage played by the bot is measured.
// Run by web-test.sh:
//   node --experimental-websocket scripts/web-input-test.mjs http://127.0.0.1:PORT/sumfall.html SCREENSHOT_DIR
// Exits 1 on a failed check, 2 when the browser cannot be driven at all.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {check, failed, H, sleep, startBrowser, W} from './web-cdp.mjs';

const [page, shots] = process.argv.slice(2);
if (!page || !shots) {
  console.error('usage: web-input-test.mjs PAGE_URL SCREENSHOT_DIR');
  process.exit(2);
}

const {session: s, port, giveUp, close} = await startBrowser(page, 360000);
try {
  await s.phone();

  // Where the menu and stage screens put their buttons at 390x844 (as in the screenshots).
  const PLAY = [W / 2, 300], BACK = [W / 2, 752], STAGE_1 = [62, 227], RECOMMEND = [290, 512];
  // SITE: where the first of the four links stands in a build that has their addresses.
  const SITE = [76, 682], EXIT = [290, 584], OPTION_1 = [39, 780];

  // Chromium makes a real install offer of its own once the service worker is up; only the test's own offer
  // (marked) may reach the page, so no real install dialog opens in the middle of the test.
  await s.send('Page.addScriptToEvaluateOnNewDocument', {source: `window.addEventListener('beforeinstallprompt',
    function (e) { if (!e.sumfallTest) e.stopImmediatePropagation(); }, true);`});
  let st = await s.load('?seed=7&noads');
  await s.waitFor('the menu is up', (x) => x.screen === 'Scenes/MenuScene');
  // The browser's install offer, as Chromium makes it for an installable page (headless never does).
  const installShown = () => s.eval(`!document.getElementById('install').hidden`);
  check('no Install button while the browser offers nothing', !(await installShown()));
  await s.eval(`(function () {
    var e = new Event('beforeinstallprompt', {cancelable: true});
    e.sumfallTest = true;
    e.prompt = function () { window.installPrompted = true; return Promise.resolve(); };
    e.userChoice = Promise.resolve({outcome: 'dismissed'});
    window.dispatchEvent(e); return true; })()`);
  check('the main menu shows Install when the browser offers installation', await installShown());
  const installAt = await s.eval(`(function () {
    var r = document.getElementById('install').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, document.getElementById('install').textContent]; })()`);
  check('the Install button speaks the player\'s language', installAt[2] === 'Install', installAt[2]);
  await s.tap(installAt[0], installAt[1]);
  let prompted = false;
  for (let i = 0; i < 30 && !prompted; i++) {
    await sleep(100);
    prompted = await s.eval('window.installPrompted === true');
  }
  check('a tap on Install opens the browser\'s offer', prompted);
  check('which is then gone from the menu', !(await installShown()));
  const canvas = await s.eval(`[SumfallWeb.canvas.width, SumfallWeb.canvas.height]`);
  check('the canvas has the phone\'s device pixels', canvas[0] === W * 3 && canvas[1] === H * 3, String(canvas));
  await sleep(500);
  await s.screenshot(shots, 'input-menu.png');
  const downs0 = Number(st['pointer-downs']);
  await s.tap(...PLAY);
  st = await s.waitFor('a finger tap on Play opens the stages', (x) => x.screen === 'Scenes/StagesScene');
  check('the tap reached the game once (no mouse copy)',
        Number(st['pointer-downs']) === downs0 + 1 && Number(st['pointer-ups']) === downs0 + 1,
        `downs ${st['pointer-downs']}, ups ${st['pointer-ups']}`);
  check('the first touch unlocked the sound', st.sound === 'running', `audio context ${st.sound}`);

  // The page's own mix, rendered offline at the context's rate: every clip at once, then for two seconds a shot,
  // its explosion, the chime, a ricochet and a button's note every 0.1 s, with the lead cues among them.
  const mixed = await s.eval(`(async () => {
    const W = SumfallWeb, rate = W.audio.sampleRate, clips = W.clipList();
    const ctx = new OfflineAudioContext(1, rate * 3, rate);
    const mix = await W.buildMix(ctx);
    const at = (name, t) => {
      const c = clips.find((x) => x.name === name);
      const src = ctx.createBufferSource();
      src.buffer = c.buffer;
      src.connect(c.lead ? mix.lead : mix.rest);
      src.start(t);
    };
    clips.forEach((c) => at(c.name, 0.05));
    for (let k = 0; k < 20; k++)
      ['fire', 'explosion', 'reveal', 'ricochet', 'option2'].forEach((n) => at(n, 0.7 + 0.1 * k));
    at('wrong', 1.2);
    at('skull', 1.6);
    at('reward', 2.1);
    const out = (await ctx.startRendering()).getChannelData(0);
    let peak = 0, squares = 0;
    for (const v of out) { peak = Math.max(peak, Math.abs(v)); squares += v * v; }
    return {clips: clips.length, peak: 20 * Math.log10(peak), rms: 10 * Math.log10(squares / out.length)};
  })()`, true);
  console.log(`the page's mix of piled-up cues: ${mixed.clips} clips, peak ${mixed.peak.toFixed(2)} dBFS, ` +
              `RMS ${mixed.rms.toFixed(2)} dBFS`);
  check('the page\'s mix stays under -1 dBFS with no clipping when cues pile up, and is heard',
        mixed.clips > 0 && mixed.peak <= -1 && mixed.rms > -30, JSON.stringify(mixed));

  // Recommend: no share sheet in a desktop browser, so the text goes to the clipboard.
  await sleep(900);
  await s.tap(...BACK);
  await s.waitFor('Back to the menu', (x) => x.screen === 'Scenes/MenuScene');
  await s.send('Browser.grantPermissions', {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
                                            origin: new URL(page).origin});
  await sleep(300);
  await s.tap(...RECOMMEND);
  await sleep(800);
  const copied = await s.eval(`navigator.clipboard.readText().catch((e) => 'unreadable: ' + e)`, true);
  // The subject, then the text that names the game; this build has no store address to add.
  check('Recommend copies the recommendation to the clipboard',
        copied === 'Recommend\nTry Sumfall, a game where you solve falling sums!', `clipboard: ${JSON.stringify(copied)}`);
  // The links have no address in this build, so their buttons are left out: a tap where the first would be
  // opens nothing.
  const tabs = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).length;
  await s.tap(...SITE);
  await sleep(800);
  check('no link button without an address', !s.console.some((m) => /No address is set/.test(m)),
        s.console.slice(-5).join(' | '));
  check('and no tab opens', (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).length === tabs);
  await s.tap(...PLAY);
  await s.waitFor('Play once more', (x) => x.screen === 'Scenes/StagesScene');
  await sleep(900);

  await s.click(...BACK);
  st = await s.waitFor('a mouse click on Back returns to the menu', (x) => x.screen === 'Scenes/MenuScene');
  check('the click reached the game once', Number(st['pointer-downs']) === downs0 + 6,
        `downs ${st['pointer-downs']}`);

  await s.tap(...PLAY);
  await s.waitFor('Play again', (x) => x.screen === 'Scenes/StagesScene');
  await sleep(700);
  await s.screenshot(shots, 'input-stages.png');
  await s.tap(...STAGE_1);
  await s.waitFor('a tap on stage 1 starts it', (x) => x.screen === 'Scenes/GameScene' && x.paused === 'false');
  // Headless Chromium refuses the lock itself; that the game asks is what can be seen here.
  await s.waitFor('the game asks to keep the screen awake while the stage is played',
                  (x) => Number(x['wake-lock-asked']) >= 1);
  await sleep(1500);
  await s.screenshot(shots, 'input-game.png');
  const sounds = Number((await s.status()).sounds);
  await s.tap(...OPTION_1);
  await s.waitFor('a tap on an option fires with its sound', (x) => Number(x.sounds) > sounds);

  await s.key('Escape', 'Escape', 27);
  await s.waitFor('Esc pauses the game', (x) => x.paused === 'true');
  await s.waitFor('and lets the screen sleep', (x) => x['wake-lock'] === 'none');
  // Chromium has navigator.vibrate, so the pause menu offers the switch for the buzz of a wrong digit.
  const VIBRATION = [W / 2, 459];
  await sleep(800);
  await s.tap(...VIBRATION);
  await s.waitFor('the pause menu turns the vibration off', (x) => x.vibration === 'false' && x.paused === 'true');
  await s.tap(...VIBRATION);
  await s.waitFor('and on again', (x) => x.vibration === 'true' && x.paused === 'true');
  await s.screenshot(shots, 'input-paused.png');
  await s.key('Escape', 'Escape', 27);
  await s.waitFor('Esc again continues', (x) => x.paused === 'false');

  // The page going to the background (another app, the lock screen) must pause the game.
  await s.eval(`Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
                document.dispatchEvent(new Event('visibilitychange')); true`);
  await s.waitFor('a hidden page pauses the game', (x) => x.paused === 'true');

  // Exit: a page cannot close its tab, so the game stops and offers to start again.
  await s.load('?seed=7&noads');
  await s.waitFor('the menu is up again', (x) => x.screen === 'Scenes/MenuScene');
  await sleep(500);
  await s.tap(...EXIT);
  await s.waitFor('Exit ends the game', (x) => x.state === 'ended');
  check('and the page says how to play again', await s.eval(`!document.getElementById('ended').hidden`));

  // Export on the Facts screen hands the record to the browser as a download of Facts.csv.
  await s.load('?screen=Scenes/FactsScene&seed=7&noads');
  await s.waitFor('the Facts screen is up', (x) => x.screen === 'Scenes/FactsScene');
  await s.eval(`(function () {
    HTMLAnchorElement.prototype.click = function () {
      window.exportedName = this.download;
      var href = this.href;
      fetch(href).then(function (r) { return r.text(); }).then(function (t) { window.exportedCsv = t; });
    };
    return true; })()`);
  await sleep(500);
  const EXPORT = [209, 740];
  await s.tap(...EXPORT);
  let exported = null;
  for (let i = 0; i < 30 && !exported; i++) {
    await sleep(100);
    exported = await s.eval(`window.exportedCsv ? [window.exportedName, window.exportedCsv] : null`);
  }
  check('Export on the Facts screen downloads the record as Facts.csv',
        exported && exported[0] === 'Facts.csv' &&
            exported[1].startsWith('a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong,first_tries,first_try_right,last_seen,due\n0,0,0,0,0,new,0,0,0,0,,\n'),
        JSON.stringify(exported && [exported[0], exported[1].slice(0, 80)]));
  await s.screenshot(shots, 'input-facts.png');

  // Frame time in real time (no virtual time here): the bot plays stage 1 for eight seconds.
  await s.load('?stage=1&autoplay&seed=7&noads');
  await sleep(8000);
  st = await s.status();
  check('the bot played without errors', st.errors === '0' && st['guarded-exceptions'] === '0',
        JSON.stringify(st));
  console.log(`frame time in headless Chromium: ${st['frame-ms']} ms a frame on average, ${st['frame-ms-max']} ms ` +
              `at most (drawing ${st['draw-ms']} ms), ${st.frames} frames`);
  writeFileSync(join(shots, 'frame-time.txt'),
                `frame-ms=${st['frame-ms']}\nframe-ms-max=${st['frame-ms-max']}\ndraw-ms=${st['draw-ms']}\n` +
                `frames=${st.frames}\n`);

  // A refused unlock that never settles (WebKit and Firefox leave a refused resume() pending, e.g. after a
  // touchstart, which iOS does not count as a gesture) must not keep later gestures from unlocking the sound.
  await s.load('?seed=7&noads');
  await sleep(500);
  check('no sound is made before a gesture', (await s.status()).sound === 'none');
  await s.tap(W / 2, 200);  // the title: no button there
  await s.waitFor('the first touch makes the sound', (x) => x.sound === 'suspended' || x.sound === 'running');
  // A touch made it, so Chromium may start it at once: it is suspended here by hand.
  await s.eval(`SumfallWeb.audio.suspend().then(function () {
    var a = SumfallWeb.audio, real = a.resume.bind(a);
    window.resumeAsked = 0;
    a.resume = function () { return ++window.resumeAsked === 1 ? new Promise(function () {}) : real(); };
    return a.state; })`, true);
  await s.tap(W / 2, 200);  // the title: no button there
  await sleep(300);
  await s.tap(W / 2, 200);
  st = await s.waitFor('a later touch unlocks the sound though the first attempt never settled',
                       (x) => x.sound === 'running');
  check('each touch asked again', (await s.eval('window.resumeAsked')) >= 2);

  // A seeded run to its last frame: its picture (a hash of it, or its pixels when `pixels`) and how it was painted.
  const picture = async (query, what, pixels = false) => {
    await s.send('Page.navigate', {url: `${page}${query}`});
    const st = await s.waitFor(`${what} runs to its last frame`, (x) => x.state === 'stopped', 30000);
    const p = await s.eval(`(function () {
      var c = SumfallWeb.canvas, d = SumfallWeb.picture(), s = '', h = 0;
      if (${pixels}) {
        for (var i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
      } else {
        for (var k = 0; k < d.length; k++) h = (h * 31 + d[k]) | 0;
      }
      return {w: c.width, h: c.height, rgba: btoa(s), hash: h, paints: SumfallWeb.paints,
              parts: SumfallWeb.clippedPaints, reused: SumfallWeb.canvasesReused,
              prepared: SumfallWeb.preparings}; })()`);
    return {...p, rgba: Buffer.from(p.rgba, 'base64'), renderer: st.renderer, errors: st.errors};
  };
  const STAGE = '?stage=8&autoplay&seed=11&noads&speed=8&frames=2400';

  // Canvas 2D skips settings that did not change, repaints only the tiles a frame changed, makes new rasters
  // and pictures on canvases no longer drawn and makes a swell's rasters before the press; a seeded stage played
  // for 40 s of game time (the wall, shots, explosions, texts) must come out the same, pixel for pixel, as painted
  // whole, setting everything every time, on new canvases only, each raster when first drawn.
  const usual = await picture(STAGE, 'the seeded stage');
  const plain = await picture(`${STAGE}&plaincanvas`, 'the seeded stage drawn plainly');
  check(`most paints of the stage repainted a part (${usual.parts} of ${usual.paints})`,
        usual.renderer === '2d' && usual.parts > usual.paints / 2 && plain.parts === 0);
  check(`canvases were made over for new rasters (${usual.reused}), and none when drawn plainly`,
        usual.reused > 0 && plain.reused === 0, `${usual.reused} and ${plain.reused}`);
  check(`the options' swells were prepared ahead of their presses (${usual.prepared} times), and not when drawn ` +
        'plainly', usual.prepared > 0 && plain.prepared === 0, `${usual.prepared} and ${plain.prepared}`);
  check('repainting changed parts with the settings kept draws the same picture as painting all, setting all',
        usual.hash === plain.hash && usual.w === plain.w, `${usual.w}x${usual.h}:${usual.hash} vs ` +
        `${plain.w}x${plain.h}:${plain.hash}`);

  // WebGL (?webgl) paints the same draw list through an atlas of rasterised sprites and texts, with its own edges:
  // it must match Canvas 2D drawn plainly but for anti-aliasing and filtering. Every 16x16 block is compared, so
  // one missing, moved or mistinted picture (a digit, a heart) fails where a few edge pixels do not. At one device
  // pixel per CSS pixel, to keep the pictures small.
  await s.send('Emulation.setDeviceMetricsOverride', {width: W, height: H, deviceScaleFactor: 1, mobile: true});
  const BLOCK = 16, MAX_BLOCK_DIFF = 24, MAX_MEAN_DIFF = 2, MAX_FAR_SHARE = 0.01;
  const compare = (a, b) => {
    let sum = 0, far = 0, worst = 0, worstAt = '';
    const bw = Math.ceil(a.w / BLOCK), blocks = new Float64Array(bw * Math.ceil(a.h / BLOCK));
    const count = new Float64Array(blocks.length);
    for (let i = 0, n = a.w * a.h; i < n; i++) {
      const o = i * 4;
      const d = Math.max(Math.abs(a.rgba[o] - b.rgba[o]), Math.abs(a.rgba[o + 1] - b.rgba[o + 1]),
                         Math.abs(a.rgba[o + 2] - b.rgba[o + 2]));
      sum += d;
      if (d > 64) far++;
      const k = Math.floor(Math.floor(i / a.w) / BLOCK) * bw + Math.floor((i % a.w) / BLOCK);
      blocks[k] += d;
      count[k]++;
    }
    for (let k = 0; k < blocks.length; k++) {
      const m = blocks[k] / count[k];
      if (m > worst) {
        worst = m;
        worstAt = `${(k % bw) * BLOCK},${Math.floor(k / bw) * BLOCK}`;
      }
    }
    return {mean: sum / (a.w * a.h), far: far / (a.w * a.h), worst, worstAt};
  };
  const cases = [
    ['the seeded stage', STAGE],
    ['the Russian main menu', '?seed=7&noads&lang=ru&speed=4&frames=240'],
  ];
  for (const [what, query] of cases) {
    const gl = await picture(`${query}&webgl`, `${what} on WebGL`, true);
    const ref = await picture(`${query}&plaincanvas`, `${what} drawn plainly`, true);
    check(`${what} is painted with WebGL`, gl.renderer === 'webgl' && gl.errors === '0', gl.renderer);
    const c = gl.w === ref.w && gl.h === ref.h ? compare(gl, ref) : null;
    console.log(`WebGL vs Canvas 2D, ${what}: ` + (c ? `mean difference ${c.mean.toFixed(2)} levels, ` +
                `${(100 * c.far).toFixed(3)}% of pixels off by more than 64, worst 16x16 block ${c.worst.toFixed(1)} ` +
                `at ${c.worstAt}` : `sizes ${gl.w}x${gl.h} and ${ref.w}x${ref.h}`));
    check(`WebGL paints ${what} as Canvas 2D does`, c && c.mean <= MAX_MEAN_DIFF && c.far <= MAX_FAR_SHARE &&
          c.worst <= MAX_BLOCK_DIFF, JSON.stringify(c));
  }
} catch (e) {
  giveUp(String(e && e.stack ? e.stack : e));
}
await close();
process.exit(failed() ? 1 : 0);
