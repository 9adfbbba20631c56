// Headless Chromium driven through its DevTools protocol, for the browser tests (web-input-test.mjs,
// web-phone-profile.mjs): a fresh browser profile, one session on its page, the game's status and checks.
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export const W = 390, H = 844;
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0;
export function failed() {
  return failures;
}
export function check(what, ok, detail = '') {
  if (ok) console.log(`ok: ${what}`);
  else {
    failures++;
    console.error(`web-test: FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

// One DevTools session on the page target.
export class Session {
  constructor(ws, page) {
    this.ws = ws;
    this.page = page;
    this.next = 1;
    this.waiting = new Map();
    this.console = [];
    this.listeners = new Map();
    ws.addEventListener('message', (m) => {
      const msg = JSON.parse(m.data);
      if (msg.method === 'Runtime.consoleAPICalled')
        this.console.push(msg.params.args.map((a) => String(a.value)).join(' '));
      if (msg.method) for (const f of this.listeners.get(msg.method) || []) f(msg.params);
      const w = msg.id && this.waiting.get(msg.id);
      if (!w) return;
      this.waiting.delete(msg.id);
      if (msg.error) w.reject(new Error(`${w.method}: ${msg.error.message}`));
      else w.resolve(msg.result);
    });
  }
  on(method, f) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(f);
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
  async load(query, ms = 15000) {
    await this.send('Page.navigate', {url: this.page + query});
    return this.waitFor(`the page ${query} starts`, (s) => s.state === 'running', ms);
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
  async screenshot(dir, name) {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(join(dir, name), Buffer.from(r.data, 'base64'));
  }
  // A phone: 390x844 CSS pixels at three device pixels each, touch screen.
  async phone() {
    await this.send('Emulation.setDeviceMetricsOverride', {width: W, height: H, deviceScaleFactor: 3, mobile: true});
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  }
}

// Starts headless Chromium on a new profile with one page open; gives the session, the DevTools port and a
// function that ends it all. timeoutMs bounds the whole run: past it the test gives up (exit 2).
export async function startBrowser(page, timeoutMs, extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'sumfall-cdp-'));
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`, `--window-size=${W},${H}`,
                '--remote-debugging-port=0', '--autoplay-policy=user-gesture-required', ...extraArgs,
                'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const browser = spawn('chromium', args, {stdio: ['ignore', 'ignore', 'pipe']});
  let browserLog = '';
  browser.stderr.on('data', (d) => { browserLog += d; });
  const giveUp = (why) => {
    console.error(`web-test: FAILED: ${why}`);
    console.error(browserLog.split('\n').slice(-15).join('\n'));
    browser.kill();
    process.exit(2);
  };
  const timer = setTimeout(() => giveUp(`the browser test took over ${timeoutMs / 1000} s`), timeoutMs);
  let port = 0;
  for (let i = 0; i < 100 && !port; i++) {
    try {
      port = Number(readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]);
    } catch {
      await sleep(100);
    }
  }
  if (!port) giveUp('Chromium did not open its DevTools port');
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((t) => t.type === 'page');
  if (!target) giveUp('Chromium shows no page');
  const ws = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    ws.addEventListener('open', resolve);
    ws.addEventListener('error', () => reject(new Error('no DevTools connection')));
  });
  const session = new Session(ws, page);
  await session.send('Page.enable');
  await session.send('Runtime.enable');
  const close = async () => {
    clearTimeout(timer);
    ws.close();
    const exited = new Promise((r) => browser.once('exit', r));
    browser.kill();
    await Promise.race([exited, sleep(5000)]);
    try {
      rmSync(profile, {recursive: true, force: true});
    } catch {
      // A browser process still writing there; the temporary folder is left to the system.
    }
  };
  return {session, port, giveUp, close};
}
