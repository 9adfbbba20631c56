// Two tabs of the game on one browser profile: neither may lower the other's progress or drop the other's answers
// from the learning record. Each case runs on emptied site data, once with localStorage and IndexedDB and once
// with IndexedDB only (localStorage turned off in the page, as a browser's privacy setting does).
//   Progress: tab A opens stage 1 and is held; tab B wins stage 8 (progress 9); A, let go, wins stage 1; A's save
//   and a fresh tab must both read 9.
//   Answers: tab A opens stage 1 and is held; tab B plays stage 1 for a fixed number of frames; A, let go, plays
//   the same frames. The same seed and frames give both the same attempts, so a fresh tab's Facts.json must hold
//   twice the attempts B saved of its own.
// A held tab stands for one left open in the background while another plays: its time stands still (DevTools'
// virtual time, paused), so its game does nothing, while it still gets the other tabs' messages; let go, its time
// runs as fast as the page can take it.
// Run by web-test.sh:
//   node --experimental-websocket scripts/web-tabs-test.mjs http://127.0.0.1:PORT/sumfall.html
// Exits 1 on a failed check, 2 when the browser cannot be driven at all.
import {check, failed, Session, sleep, startBrowser} from './web-cdp.mjs';

const [page] = process.argv.slice(2);
if (!page) {
  console.error('usage: web-tabs-test.mjs PAGE_URL');
  process.exit(2);
}
const origin = new URL(page).origin;

// Tabs in the background would be throttled: every tab here runs at full rate.
const {session: home, port, giveUp, close} = await startBrowser(page, 120000, [
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows']);

// The browser's own session, to open tabs.
const version = await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
const browserWs = new WebSocket(version.webSocketDebuggerUrl);
await new Promise((resolve, reject) => {
  browserWs.addEventListener('open', resolve);
  browserWs.addEventListener('error', () => reject(new Error('no DevTools connection to the browser')));
});
const browser = new Session(browserWs, page);

// The page as a browser with localStorage switched off shows it: every use throws.
const NO_LOCAL_STORAGE = `Object.defineProperty(window, 'localStorage', {configurable: true,
  get: function () { throw new DOMException('localStorage is off', 'SecurityError'); }});`;
// IndexedDB's callbacks wait while a tab's time stands still, and a transaction left open then would hold every
// other tab's: a tab is held only once none of its own is open.
const COUNT_TRANSACTIONS = `(function () {
  var open = 0, transaction = IDBDatabase.prototype.transaction;
  window.testOpenTransactions = function () { return open; };
  IDBDatabase.prototype.transaction = function () {
    var tx = transaction.apply(this, arguments);
    open++;
    var done = function () { open--; };
    tx.addEventListener('complete', done);
    tx.addEventListener('abort', done);
    return tx;
  }; })();`;
// Every file the page saves, in order (the game's saves are called through this object).
const RECORD_SAVES = `(function () {
  var write = SumfallWeb.write;
  window.testSaves = [];
  SumfallWeb.write = function (path, text) {
    var why = write.apply(this, arguments);
    window.testSaves.push({path: path, text: text, ok: !why});
    return why;
  };
  return true; })()`;

// Stage 1 is won near frame 1,500; the frames after it play stage 2, where every solved row saves again, and
// end before stage 2 is won.
const PLAY_STAGE_1 = '?stage=1&autoplay&seed=7&timer&speed=20&noads&frames=2400';
const tabs = [];

// Each tab in a window of its own: a tab behind another is hidden, and a hidden page pauses the game.
async function openPlain(name, url) {
  const {targetId} = await browser.send('Target.createTarget', {url, newWindow: true});
  const ws = new WebSocket(`ws://127.0.0.1:${port}/devtools/page/${targetId}`);
  await new Promise((resolve, reject) => {
    ws.addEventListener('open', resolve);
    ws.addEventListener('error', () => reject(new Error(`no DevTools connection to tab ${name}`)));
  });
  const s = new Session(ws, page);
  s.name = name;
  s.id = targetId;
  await s.send('Runtime.enable');
  return s;
}

async function openTab(name, query, localStorageOff) {
  const s = await openPlain(name, 'about:blank');
  tabs.push(s);
  await s.send('Page.enable');
  // The service worker is left out of the way: the storage is what is tested, and after the site data is emptied
  // under a live worker, a tab's fetches through it now and then never answered.
  s.unanswered = new Map();
  s.on('Network.requestWillBeSent', (p) => s.unanswered.set(p.requestId, p.request.url));
  s.on('Network.loadingFinished', (p) => s.unanswered.delete(p.requestId));
  s.on('Network.loadingFailed', (p) => s.unanswered.delete(p.requestId));
  await s.send('Network.enable');
  await s.send('Network.setBypassServiceWorker', {bypass: true});
  await s.send('Page.addScriptToEvaluateOnNewDocument', {source: COUNT_TRANSACTIONS});
  if (localStorageOff) await s.send('Page.addScriptToEvaluateOnNewDocument', {source: NO_LOCAL_STORAGE});
  await s.send('Page.navigate', {url: page + query});
  // Polled often: tab A is held at once, long before the bot can win anything.
  let st = {};
  for (const end = Date.now() + 20000; Date.now() < end; await sleep(20)) {
    st = await s.status();
    if (st.state === 'running') break;
  }
  if (st.state !== 'running')
    giveUp(`tab ${name} (${query}) did not start: ${JSON.stringify(st)}; its log: ${s.console.join(' | ')}; ` +
           `unanswered: ${[...s.unanswered.values()].join(' ')}`);
  await s.eval(RECORD_SAVES);
  return s;
}

const letGo = (s) => s.send('Emulation.setVirtualTimePolicy', {policy: 'advance', budget: 1e9});
async function hold(s) {
  for (let i = 0; i < 50; i++) {
    await s.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
    if ((await s.eval('testOpenTransactions()')) === 0) return;
    await letGo(s);
    await sleep(20);
  }
  giveUp(`tab ${s.name} always has an IndexedDB transaction open`);
}

async function closeTabs() {
  for (const s of tabs.splice(0)) {
    s.ws.close();
    await browser.send('Target.closeTarget', {targetId: s.id});
  }
}

async function until(s, what, pred, ms) {
  let st = {};
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
    st = await s.status();
    if (pred(st)) return st;
  }
  check(what, false, `tab ${s.name}: ${JSON.stringify(st)}`);
  return null;
}

let look;  // a tab of the site that is no page of the game, to read what the browser holds

// The saved files as the browser holds them: {'Facts.json': {ls: {gen, text}, idb: {gen, text}}, ...}.
function storedFiles() {
  return look.eval(`(async function () {
    var out = {};
    function put(k, where, v) {
      var f = ['Facts.json', 'PlayerProgress.txt'].find(function (n) { return k.endsWith(n); }) || k;
      (out[f] = out[f] || {})[where] = v;
    }
    for (var i = 0; i < localStorage.length; i++) {
      var k = localStorage.key(i);
      if (k.indexOf('sumfall:file:') === 0) put(k, 'ls', JSON.parse(localStorage.getItem(k)));
    }
    var db = await new Promise(function (ok, no) {
      var r = indexedDB.open('sumfall');
      r.onsuccess = function () { ok(r.result); };
      r.onerror = function () { no(r.error); };
    });
    await new Promise(function (ok) {
      if (!db.objectStoreNames.contains('files')) return ok();
      var tx = db.transaction('files'), st = tx.objectStore('files'), keys = st.getAllKeys(), vals = st.getAll();
      tx.oncomplete = function () {
        keys.result.forEach(function (k, i) { put(String(k), 'idb', vals.result[i]); });
        ok();
      };
    });
    db.close();
    return out; })()`, true);
}

// Every attempt of the record's facts list.
function attempts(text) {
  return text ? JSON.parse(text).facts.reduce((n, f) => n + f.attempts, 0) : 0;
}

// Waits until IndexedDB, where a fresh tab starts from, holds the given text of a file.
async function storedInDb(file, text, who) {
  let f = {};
  for (const end = Date.now() + 5000; Date.now() < end; await sleep(50)) {
    f = (await storedFiles())[file] || {};
    if (text !== null && f.idb && f.idb.text === text) return true;
  }
  return check(`${who}'s last save of ${file} reaches IndexedDB`, false, JSON.stringify(f).substring(0, 300));
}
async function lastSave(s, file) {
  const saves = (await s.eval('window.testSaves')).filter((x) => x.path.endsWith(file) && x.ok);
  return saves.length ? saves[saves.length - 1].text : null;
}

async function emptySiteData() {
  await closeTabs();
  await home.send('Storage.clearDataForOrigin', {origin, storageTypes: 'all'});
}

async function progressCase(mode, localStorageOff) {
  await emptySiteData();
  const a = await openTab('A', PLAY_STAGE_1, localStorageOff);
  await hold(a);
  const a0 = await a.status();
  check(`${mode}: tab A starts on empty site data and is held before it wins (frame ${a0.frames})`,
        a0['progress-at-start'] === '' && Number(a0.progress || 1) === 1 &&
          a0.storage === (localStorageOff ? 'IndexedDB' : 'IndexedDB + localStorage'), JSON.stringify(a0));
  // Stage 8 is won near frame 1,900 and stage 9 near 3,700: B stops between.
  const b = await openTab('B', '?stage=8&autoplay&seed=7&timer&speed=30&noads&frames=2700', localStorageOff);
  if (!(await until(b, `${mode}: tab B wins stage 8`, (x) => x.state === 'stopped' && x.progress === '9', 30000)))
    return;
  if (!(await storedInDb('PlayerProgress.txt', '9', 'tab B'))) return;
  await letGo(a);
  if (!(await until(a, `${mode}: tab A plays its frames`, (x) => x.state === 'stopped', 30000))) return;
  const aSaves = (await a.eval('window.testSaves')).filter((x) => x.path.endsWith('PlayerProgress.txt'));
  check(`${mode}: tab A, let go, wins stage 1 and saves the progress of tab B (saved: ${aSaves.map((x) => x.text)})`,
        aSaves.length > 0 && aSaves.every((x) => x.text === '9' && x.ok));
  await until(a, `${mode}: tab A reads the progress as 9`, (x) => x.progress === '9', 1000);
  if (!(await storedInDb('PlayerProgress.txt', await lastSave(a, 'PlayerProgress.txt'), 'tab A'))) return;
  const c = await openTab('C', '?timer&noads', localStorageOff);
  const c0 = await c.status();
  check(`${mode}: a fresh tab reads progress 9 (${c0['progress-at-start']})`, c0['progress-at-start'] === '9');
}

async function answersCase(mode, localStorageOff) {
  await emptySiteData();
  const a = await openTab('A', PLAY_STAGE_1, localStorageOff);
  await hold(a);
  // A may have solved its first row before it was held: those answers are in the file B starts from.
  const early = attempts(await lastSave(a, 'Facts.json'));
  const b = await openTab('B', PLAY_STAGE_1, localStorageOff);
  if (!(await until(b, `${mode}: tab B plays its frames`, (x) => x.state === 'stopped', 30000))) return;
  const bText = await lastSave(b, 'Facts.json');
  if (!(await storedInDb('Facts.json', bText, 'tab B'))) return;
  const own = attempts(bText) - early;
  check(`${mode}: tab B saved answers of its own (${own} attempts, ${early} of tab A's before them)`, own > 20);
  await letGo(a);
  if (!(await until(a, `${mode}: tab A plays its frames`, (x) => x.state === 'stopped', 30000))) return;
  if (!(await storedInDb('Facts.json', await lastSave(a, 'Facts.json'), 'tab A'))) return;
  const c = await openTab('C', '?timer&noads', localStorageOff);
  const files = (await storedFiles())['Facts.json'] || {};
  const inDb = attempts(files.idb && files.idb.text);
  const inLs = localStorageOff ? inDb : attempts(files.ls && files.ls.text);
  const read = Number((await c.status())['facts-attempts']);
  check(`${mode}: a fresh tab's Facts.json holds the answers of both tabs (${own} + ${own}: IndexedDB ${inDb}, ` +
        `localStorage ${localStorageOff ? 'off' : inLs}, read by the game ${read})`,
        inDb === 2 * own && inLs === 2 * own && read === 2 * own);
}

try {
  look = await openPlain('look', origin + '/icon.svg');
  for (const [mode, off] of [['localStorage + IndexedDB', false], ['IndexedDB only', true]]) {
    console.log(`-- two tabs, ${mode}`);
    await progressCase(mode, off);
    await answersCase(mode, off);
  }
  await closeTabs();
} catch (e) {
  giveUp(String(e && e.stack ? e.stack : e));
}
await close();
process.exit(failed() ? 1 : 0);
