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

const {session: s, port, giveUp, close} = await startBrowser(page, 240000);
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
            exported[1].startsWith('a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong\n0,0,0,0,0,new,0,0\n'),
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
  await s.waitFor('the sound is made', (x) => x.sound === 'suspended' || x.sound === 'running');
  // This tab has had gestures, so Chromium may start the sound at once: it is suspended here by hand.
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

  // Drawing skips canvas settings that did not change; a seeded stage played for 40 s of game time (the wall,
  // shots, explosions, texts) must come out the same, pixel for pixel, as drawn setting everything every time.
  const pictures = [];
  for (const plain of ['', '&plaincanvas']) {
    await s.send('Page.navigate', {url: `${page}?stage=8&autoplay&seed=11&noads&speed=8&frames=2400${plain}`});
    await s.waitFor(`the seeded stage${plain ? ' drawn plainly' : ''} runs to its last frame`,
                    (x) => x.state === 'stopped', 30000);
    pictures.push(await s.eval(`(function () {
      var c = SumfallWeb.canvas, d = SumfallWeb.ctx.getImageData(0, 0, c.width, c.height).data, h = 0;
      for (var i = 0; i < d.length; i++) h = (h * 31 + d[i]) | 0;
      return c.width + 'x' + c.height + ':' + h; })()`));
  }
  check('skipping unchanged canvas settings draws the same picture as setting them all', pictures[0] === pictures[1],
        pictures.join(' vs '));
} catch (e) {
  giveUp(String(e && e.stack ? e.stack : e));
}
await close();
process.exit(failed() ? 1 : 0);
