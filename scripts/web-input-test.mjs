// Plays the served web build through Chromium's DevTools protocol, in real time: a finger tap, a mouse click and
// keys reach the game once each, a hidden page pauses the game, sound unlocks on the first touch, the page's
// sound mix stays under -1 dBFS when cues pile up, and the frame time of a stage played by the bot is measured.
// Run by web-test.sh:
//   node --experimental-websocket scripts/web-input-test.mjs http://127.0.0.1:PORT/sumfall.html SCREENSHOT_DIR
// Exits 1 on a failed check, 2 when the browser cannot be driven at all.
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [page, shots] = process.argv.slice(2);
if (!page || !shots) {
  console.error('usage: web-input-test.mjs PAGE_URL SCREENSHOT_DIR');
  process.exit(2);
}

const W = 390, H = 844;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const profile = mkdtempSync(join(tmpdir(), 'sumfall-cdp-'));
const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`, `--window-size=${W},${H}`,
              '--remote-debugging-port=0', '--autoplay-policy=user-gesture-required', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
const browser = spawn('chromium', args, {stdio: ['ignore', 'ignore', 'pipe']});
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

let failures = 0;
function check(what, ok, detail = '') {
  if (ok) console.log(`ok: ${what}`);
  else {
    failures++;
    console.error(`web-test: FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
}
function giveUp(why) {
  console.error(`web-test: FAILED: ${why}`);
  console.error(browserLog.split('\n').slice(-15).join('\n'));
  browser.kill();
  process.exit(2);
}

async function devtoolsPort() {
  for (let i = 0; i < 100; i++) {
    try {
      return Number(readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]);
    } catch {
      await sleep(100);
    }
  }
  giveUp('Chromium did not open its DevTools port');
}

// One DevTools session on the page target.
class Session {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.console = [];
    ws.addEventListener('message', (m) => {
      const msg = JSON.parse(m.data);
      if (msg.method === 'Runtime.consoleAPICalled')
        this.console.push(msg.params.args.map((a) => String(a.value)).join(' '));
      const w = msg.id && this.waiting.get(msg.id);
      if (!w) return;
      this.waiting.delete(msg.id);
      if (msg.error) w.reject(new Error(`${w.method}: ${msg.error.message}`));
      else w.resolve(msg.result);
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject, method}));
  }
  async eval(expression, awaitPromise = false) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise,
                                                   userGesture: awaitPromise});
    return r.result.value;
  }
  status() {
    return this.eval(`(function () {
      var out = {}, e = document.getElementById('status');
      for (var a of e ? e.attributes : []) if (a.name.indexOf('data-') === 0) out[a.name.substring(5)] = a.value;
      return out; })()`);
  }
  async waitFor(what, pred, ms = 5000) {
    const end = Date.now() + ms;
    let s = {};
    while (Date.now() < end) {
      s = await this.status();
      if (pred(s)) {
        check(what, true);
        return s;
      }
      await sleep(100);
    }
    check(what, false, `status: ${JSON.stringify(s)}`);
    return s;
  }
  async load(query) {
    await this.send('Page.navigate', {url: page + query});
    return this.waitFor(`the page ${query} starts`, (s) => s.state === 'running', 15000);
  }
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
    await sleep(60);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }
  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    await this.send('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
    await sleep(60);
    await this.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
  }
  async key(code, key, keyCode) {
    await this.send('Input.dispatchKeyEvent', {type: 'keyDown', code, key, windowsVirtualKeyCode: keyCode});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', code, key, windowsVirtualKeyCode: keyCode});
  }
  async screenshot(name) {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(join(shots, name), Buffer.from(r.data, 'base64'));
  }
}

let port = 0;
const timeout = setTimeout(() => giveUp('the input test took over two minutes'), 120000);
try {
  port = await devtoolsPort();
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((t) => t.type === 'page');
  if (!target) giveUp('Chromium shows no page');
  const ws = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    ws.addEventListener('open', resolve);
    ws.addEventListener('error', () => reject(new Error('no DevTools connection')));
  });
  const s = new Session(ws);
  await s.send('Page.enable');
  await s.send('Runtime.enable');
  // A phone: 390x844 CSS pixels at three device pixels each, touch screen.
  await s.send('Emulation.setDeviceMetricsOverride', {width: W, height: H, deviceScaleFactor: 3, mobile: true});
  await s.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});

  // Where the menu and stage screens put their buttons at 390x844 (as in the screenshots).
  const PLAY = [W / 2, 300], BACK = [W / 2, 752], STAGE_1 = [62, 227], RECOMMEND = [290, 465];
  const SITE = [75, 644], EXIT = [290, 537], OPTION_1 = [39, 780];

  let st = await s.load('?seed=7&noads');
  await s.waitFor('the menu is up', (x) => x.screen === 'Scenes/MenuScene');
  const canvas = await s.eval(`[SumfallWeb.canvas.width, SumfallWeb.canvas.height]`);
  check('the canvas has the phone\'s device pixels', canvas[0] === W * 3 && canvas[1] === H * 3, String(canvas));
  await sleep(500);
  await s.screenshot('input-menu.png');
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
  // The subject is the English "recommend" text; this build has no store address to add.
  check('Recommend copies the recommendation to the clipboard', copied === 'Recommend',
        `clipboard: ${JSON.stringify(copied)}`);
  // The links have no address in this build: each is logged, nothing opens.
  const tabs = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).length;
  await s.tap(...SITE);
  await sleep(800);
  check('a link without an address is logged', s.console.some((m) => /No address is set/.test(m)),
        s.console.slice(-5).join(' | '));
  check('and opens no tab', (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).length === tabs);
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
  await s.screenshot('input-stages.png');
  await s.tap(...STAGE_1);
  await s.waitFor('a tap on stage 1 starts it', (x) => x.screen === 'Scenes/GameScene' && x.paused === 'false');
  await sleep(1500);
  await s.screenshot('input-game.png');
  const sounds = Number((await s.status()).sounds);
  await s.tap(...OPTION_1);
  await s.waitFor('a tap on an option fires with its sound', (x) => Number(x.sounds) > sounds);

  await s.key('Escape', 'Escape', 27);
  await s.waitFor('Esc pauses the game', (x) => x.paused === 'true');
  await s.screenshot('input-paused.png');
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
  ws.close();
} catch (e) {
  giveUp(String(e && e.stack ? e.stack : e));
}
clearTimeout(timeout);
const exited = new Promise((r) => browser.once('exit', r));
browser.kill();
await Promise.race([exited, sleep(5000)]);
try {
  rmSync(profile, {recursive: true, force: true});
} catch {
  // A browser process still writing there; the temporary folder is left to the system.
}
process.exit(failures ? 1 : 0);
