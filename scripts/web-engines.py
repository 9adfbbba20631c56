#!/usr/bin/env python3
"""The browser version in every engine a phone uses: Chromium (Android), Gecko (Firefox ESR) and WebKit
(WebKitGTK, the engine family of every iPhone browser), each on a fresh profile, through Debian's WebDriver ports
(chromedriver, WebKitWebDriver) and Firefox's own Marionette (scripts/webdriver.py).

In each engine, at a phone's 390 x 844 CSS pixels and three device pixels to one: the bot wins stage 1 and the
progress is stored, no permission prompt covers the game, a reload reads the progress back under the service
worker, a touch, a mouse click and keys reach the game once each, a touch after a refused unlock starts the sound,
the wake lock is asked in play and let go on pause, and the page starts with the server gone. Each screen (the
menu in three languages, guide, stages, pause, a seeded game) is then compared with Chromium's: the same lines of
text at the same sizes, and the canvas block by block, so a sprite that keeps its proportions in one engine (a
square panel) or text that spills shows up. Pictures go to OUT_DIR (ENGINE-SCREEN.png).

usage: web-engines.py SITE_DIR OUT_DIR [chromium] [firefox] [webkit]   (default: all three)
WebKitGTK needs an X display (DISPLAY); web-engines-test.sh starts Xvfb for it.
"""
import base64
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webdriver  # noqa: E402

# The page's box on every engine, in CSS pixels (a phone's portrait viewport) at a phone's three device pixels to
# one: the same canvas everywhere, so the pictures can be compared. The windows are made larger than this.
BOX_W, BOX_H, DENSITY = 390, 844, 3
WINDOW_W, WINDOW_H = 600, 1000
# Where the menu and stage screens put their buttons in that box.
PLAY, GUIDE, STAGE_1 = (195, 300), (100, 440), (62, 227)
# Pictures are compared as means of BLOCK x BLOCK CSS pixels; a block differs when a channel's mean is more than
# BLOCK_LIMIT apart, a picture when more than SHARE_LIMIT of its blocks do. Font rasterising and antialiasing
# differ a little between engines (WebKit's lines of text sit a pixel apart: up to 0.6% of blocks); sprites
# drawn at their own proportions in Firefox made 6-21% of each panel's blocks differ.
BLOCK, BLOCK_LIMIT, SHARE_LIMIT = 12, 24, 0.02

STATUS = """var out = {}, e = document.getElementById('status');
for (var a of e ? e.attributes : []) if (a.name.indexOf('data-') === 0) out[a.name.substring(5)] = a.value;
return out;"""
# The canvas once nothing changes any more: no paint for a while, every picture and the font in the last one.
SETTLED = """var W = window.SumfallWeb;
if (!W || !W.canvas || !W.fontReady || W.missing || !W.paints) return -1;
return W.paints;"""
# The canvas as BLOCK x BLOCK means (r, g, b each), and as a PNG for people.
PICTURE = """var c = SumfallWeb.canvas, n = arguments[0] * Math.round(window.devicePixelRatio || 1);
var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
var bw = Math.floor(c.width / n), bh = Math.floor(c.height / n), out = [];
for (var by = 0; by < bh; by++)
  for (var bx = 0; bx < bw; bx++) {
    var s = [0, 0, 0];
    for (var y = by * n; y < by * n + n; y++)
      for (var x = bx * n; x < bx * n + n; x++) {
        var i = (y * c.width + x) * 4;
        s[0] += d[i]; s[1] += d[i + 1]; s[2] += d[i + 2];
      }
    out.push(Math.round(s[0] / (n * n)), Math.round(s[1] / (n * n)), Math.round(s[2] / (n * n)));
  }
return {w: c.width, h: c.height, bw: bw, bh: bh, blocks: out, png: c.toDataURL('image/png')};"""

failures = 0


def check(engine, what, ok, detail=""):
    global failures
    if ok:
        print(f"ok: {engine}: {what}")
    else:
        failures += 1
        print(f"web-engines: FAILED: {engine}: {what}{' (' + detail + ')' if detail else ''}", file=sys.stderr)
    return ok


class Server:
    """scripts/web-server.py on a port of its own, stopped for the offline start."""

    def __init__(self, site, log_path):
        self.site, self.log_path, self.port, self.proc = site, log_path, webdriver.free_port(), None

    def start(self):
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "web-server.py"),
                                      str(self.port), self.site], stdout=self.log, stderr=subprocess.STDOUT,
                                     env=dict(os.environ, SUMFALL_SERVE_QUIET="1"))

        def up():
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/sumfall.html", timeout=1).close()
                return True
            except OSError:
                if self.proc.poll() is not None:
                    raise webdriver.DriverError("the page's server exited") from None
                return False

        webdriver.wait_until("the page's server", up, 10)

    def stop(self):
        if self.proc:
            webdriver.end_process(self.proc, grace=0)
            self.proc = None
            self.log.close()

    def page(self, query):
        return f"http://127.0.0.1:{self.port}/sumfall.html{query}"


def start_engine(name, out, profile):
    """The engine on a fresh window; profile is a folder the browser keeps its data in across restarts, where the
    engine can be given one (WebKitWebDriver's sessions keep nothing)."""
    log = os.path.join(out, f"{name}.log")
    if name == "chromium":
        args = ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", f"--window-size={WINDOW_W},{WINDOW_H}",
                f"--force-device-scale-factor={DENSITY}", f"--user-data-dir={profile}"]
        if os.getuid() == 0:
            args.insert(0, "--no-sandbox")
        b = webdriver.HttpWebDriver(name, ["chromedriver"],
                                    {"goog:chromeOptions": {"binary": shutil.which("chromium"), "args": args}}, log)
        # The reference has the engines' pause menu: Chromium can vibrate and would add the vibration switch.
        b._http("POST", f"/session/{b.session}/goog/cdp/execute",
                {"cmd": "Page.addScriptToEvaluateOnNewDocument",
                 "params": {"source": "delete Navigator.prototype.vibrate;"}})
    elif name == "firefox":
        prefs = {
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True,
            # This machine has no sound device, where Firefox's audio context would never start: a stand-in
            # device, as SDL's dummy driver is for the desktop tests.
            "media.cubeb.force_mock_context": True,
            "layout.css.devPixelsPerPx": f"{DENSITY}.0",
            # Touch events, as Firefox for Android has them (a touch action arrives as a finger, not the mouse).
            "dom.w3c_touch_events.enabled": 1,
            "dom.w3c_touch_events.legacy_apis.enabled": True,
        }
        # System access: the test looks at Firefox's own prompts (see prompts()).
        b = webdriver.Marionette(shutil.which("firefox-esr") or "firefox",
                                 ["--headless", "-remote-allow-system-access"], prefs, WINDOW_W, WINDOW_H, log,
                                 profile=profile)
    elif name == "webkit":
        binary = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))), None)
        if not binary:
            raise webdriver.DriverError("WebKitGTK's MiniBrowser is not installed (libwebkit2gtk-4.1-0)")
        b = webdriver.HttpWebDriver(name, ["WebKitWebDriver"],
                                    {"webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]}}, log,
                                    env=dict(os.environ, GDK_SCALE=str(DENSITY)))
    else:
        raise webdriver.DriverError(f"no engine called {name}")
    b.command("window", {"width": WINDOW_W, "height": WINDOW_H})
    got = b.run("return [innerWidth, innerHeight, devicePixelRatio]")
    if got[0] < BOX_W or got[1] < BOX_H or got[2] != DENSITY:
        b.quit()
        raise webdriver.DriverError(f"{name} gives the page {got[0]}x{got[1]} CSS pixels at {got[2]} device pixels "
                                    f"each, not {BOX_W}x{BOX_H} or more at {DENSITY}")
    return b


def status(b):
    return b.run(STATUS) or {}


def wait_status(b, what, pred, seconds=20):
    end = time.monotonic() + seconds
    s = {}
    while time.monotonic() < end:
        s = status(b)
        if pred(s):
            return s, True
        time.sleep(0.1)
    return s, False


def prompts(b):
    """The permission prompts the browser shows over the page, where it can tell (Firefox's doorhangers)."""
    if not isinstance(b, webdriver.Marionette):
        return None
    return b.in_browser("return PopupNotifications._currentNotifications.map(function (n) { return n.id; });")


def clean(s):
    return s.get("state") == "running" and s.get("errors") == "0" and s.get("guarded-exceptions") == "0"


def settle(b, seconds=15):
    """Waits until the canvas has not been painted for half a second with every picture in it."""
    end = time.monotonic() + seconds
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        p = b.run(SETTLED)
        if p != last or p == -1:
            last, since = p, time.monotonic()
        elif time.monotonic() - since >= 0.5:
            return True
        time.sleep(0.1)
    return False


# The texts of one more paint of the screen as it stands: each line's text, font size and height on the canvas.
TEXTS = """var W = SumfallWeb, done = arguments[arguments.length - 1], real = W.text, seen = [], start = W.paints;
W.text = function (id, x, y, w, h, rot, px) {
  seen.push([W.names[id], W.fontPx(px), Math.round(y + h / 2)]);
  return real.apply(this, arguments);
};
W.stale = true;
(function wait() {
  if (W.paints === start) return setTimeout(wait, 20);
  W.text = real;
  done(seen);
})();"""


def picture(b, engine, screen, out, texts=True):
    if not settle(b):
        check(engine, f"the {screen} screen comes to rest with every picture drawn", False)
    p = b.run(PICTURE, BLOCK)
    p["texts"] = sorted(map(tuple, b.run_async(TEXTS))) if texts else None
    with open(os.path.join(out, f"{engine}-{screen}.png"), "wb") as f:
        f.write(base64.b64decode(p.pop("png").split(",", 1)[1]))
    return p


def visit(b, server, query, box=False):
    b.navigate(server.page(query + (f"&box={BOX_W}x{BOX_H}" if box else "")))
    return wait_status(b, "start", lambda s: s.get("state") in ("running", "stopped", "failed", "ended"))[0]


def run_engine(engine, site, out):
    """Every check in one engine; returns its pictures by screen."""
    pictures = {}
    server = Server(site, os.path.join(out, f"{engine}-server.log"))
    server.start()
    profile = tempfile.mkdtemp(prefix=f"sumfall-{engine}-")
    b = None
    try:
        b = start_engine(engine, out, profile)
        t0 = time.monotonic()

        # The bot plays stage 1: 20 engine frames a tick of the page's 60 Hz timer, about 30 s of game in 2 s.
        visit(b, server, "?stage=1&autoplay&seed=7&timer&speed=20&noads")
        s, _ = wait_status(b, "the win", lambda s: int(s.get("progress") or 0) >= 2 and s.get("saved") == s.get(
            "progress") and int(s.get("analytics") or 0) >= 1 or s.get("state") != "running", 90)
        progress = s.get("progress", "")
        check(engine, "the page ran without errors", clean(s), json.dumps(s))
        check(engine, f"the bot won stage 1 (progress {progress})", int(progress or 0) >= 2)
        check(engine, f"the progress is in IndexedDB (read back: '{s.get('saved')}')", s.get("saved") == progress)
        check(engine, f"the win was kept as an analytics event ({s.get('analytics')})",
              int(s.get("analytics") or 0) >= 1)
        analytics = int(s.get("analytics") or 0)
        asked = prompts(b)
        if asked is not None:
            check(engine, "the page puts no permission prompt over the game", not asked, ", ".join(asked))

        visit(b, server, "?timer&screen=Scenes/StagesScene&noads")
        s, _ = wait_status(b, "the service worker", lambda s: s.get("offline") == "true", 30)
        check(engine, "the reload ran without errors", clean(s), json.dumps(s))
        check(engine, f"the reload read the progress back ({s.get('progress-at-start')})",
              s.get("progress-at-start") == progress)
        check(engine, "the service worker controls the page", s.get("offline") == "true")
        check(engine, "the analytics events are still there", int(s.get("analytics") or 0) >= analytics)

        # Screens, a touch, a click and keys, in a phone's box.
        s = visit(b, server, "?seed=7&noads", box=True)
        check(engine, "the menu is up", s.get("screen") == "Scenes/MenuScene", json.dumps(s))
        pictures["menu"] = picture(b, engine, "menu", out)
        # A key that is no gesture (Esc) asks for the sound first and is refused; a refused resume() may never
        # settle, and the touch after it must still start the sound.
        b.key("\ue00c")
        time.sleep(0.3)
        early = status(b).get("sound")
        downs = int(s.get("pointer-downs") or 0)
        b.tap(*GUIDE)
        s, _ = wait_status(b, "the touch", lambda s: int(s.get("pointer-ups") or 0) > downs, 5)
        check(engine, "a touch on Guide reached the game once",
              s.get("pointer-downs") == str(downs + 1) and s.get("pointer-ups") == str(downs + 1),
              f"downs {s.get('pointer-downs')}, ups {s.get('pointer-ups')}")
        _, ok = wait_status(b, "the sound", lambda s: s.get("sound") == "running", 5)
        check(engine, f"the touch after a key started the sound (after the key: {early})", ok,
              f"audio context {status(b).get('sound')}")
        pictures["guide"] = picture(b, engine, "guide", out)

        s = visit(b, server, "?seed=7&noads", box=True)
        settle(b)
        downs = int(s.get("pointer-downs") or 0)
        b.click(*PLAY)
        s, ok = wait_status(b, "the click", lambda s: s.get("screen") == "Scenes/StagesScene", 5)
        check(engine, "a mouse click on Play opens the stages", ok, json.dumps(s))
        check(engine, "the click reached the game once",
              s.get("pointer-downs") == str(downs + 1) and s.get("pointer-ups") == str(downs + 1),
              f"downs {s.get('pointer-downs')}, ups {s.get('pointer-ups')}")
        pictures["stages"] = picture(b, engine, "stages", out)
        b.click(*STAGE_1)
        s, ok = wait_status(b, "the stage", lambda s: s.get("screen") == "Scenes/GameScene" and s.get(
            "paused") == "false", 5)
        check(engine, "a click on stage 1 starts it", ok, json.dumps(s))
        if b.run("return !!navigator.wakeLock"):
            _, ok = wait_status(b, "the wake lock", lambda s: int(s.get("wake-lock-asked") or 0) >= 1, 5)
            check(engine, "the game asks to keep the screen awake while the stage is played", ok)
        time.sleep(1.5)
        sounds = int(status(b).get("sounds") or 0)
        b.key("1")
        _, ok = wait_status(b, "the shot", lambda s: int(s.get("sounds") or 0) > sounds, 5)
        check(engine, "the key 1 fires the first option with its sound", ok)
        b.key("\ue00c")
        _, ok = wait_status(b, "the pause", lambda s: s.get("paused") == "true" and s.get("wake-lock") == "none", 5)
        check(engine, "Esc pauses the game and lets the screen sleep", ok, json.dumps(status(b)))
        pictures["pause"] = picture(b, engine, "pause", out)
        b.key("\ue00c")
        s, ok = wait_status(b, "the game", lambda s: s.get("paused") == "false", 10)
        check(engine, "Esc again continues", ok, json.dumps(s))
        check(engine, "the screens ran without errors", clean(s), json.dumps(s))

        # Another tab in front: the page is hidden (where the engine hides it), the game pauses, and the sound,
        # suspended meanwhile, plays again when the page is back.
        b.run("window.sumfallSeen = []; document.addEventListener('visibilitychange', function () {"
              " sumfallSeen.push(document.visibilityState); });")
        page_tab = b.command("handle", {})
        other = b.command("new_window", {"type": "tab"})
        b.command("switch", {"handle": other["handle"]})
        time.sleep(1)
        b.command("close", {})
        b.command("switch", {"handle": page_tab})
        if "hidden" in (b.run("return window.sumfallSeen") or []):
            s, _ = wait_status(b, "the page back", lambda s: s.get("paused") == "true" and s.get(
                "sound") == "running", 5)
            check(engine, "a tab in front paused the game", s.get("paused") == "true", json.dumps(s))
            check(engine, "the sound plays again when the page is back", s.get("sound") == "running",
                  f"audio context {s.get('sound')}")
        else:
            print(f"{engine}: another tab leaves the page visible here: the background is not checked")

        # Every kind of drawing (the wall, rotated and tinted sprites, scaled digits, shots and explosions): a
        # seeded stage played by the bot, stopped at a fixed frame.
        s = visit(b, server, "?stage=8&autoplay&seed=11&speed=8&frames=1200&noads", box=True)
        s, ok = wait_status(b, "the last frame", lambda s: s.get("state") == "stopped", 60)
        check(engine, "the seeded stage runs to its last frame", ok and s.get("errors") == "0", json.dumps(s))
        pictures["game"] = picture(b, engine, "game", out, texts=False)  # stopped: no paint to come
        for lang in ("ru", "uz"):
            visit(b, server, f"?seed=7&noads&lang={lang}", box=True)
            pictures[f"menu-{lang}"] = picture(b, engine, f"menu-{lang}", out)

        # The browser closed and started again on its data (a phone ends a browser in the background at will).
        if engine != "webkit":
            b.quit()
            b = None
            b = start_engine(engine, out, profile)
            s = visit(b, server, "?timer")
            s, _ = wait_status(b, "the restart", lambda s: s.get("offline") == "true", 20)
            check(engine, f"after a restart of the browser the progress is read back ({s.get('progress-at-start')})",
                  s.get("progress-at-start") == progress, json.dumps(s))

        if engine == "chromium":
            s = visit(b, server, "?noads&box=099x844")
            warned = b.run("return SumfallWeb.warnings") or []
            check(engine, "a bad box is reported and the page fills its window",
                  s.get("state") == "running" and s.get("errors") == "1" and any("box must be" in w for w in warned)
                  and b.run("return SumfallWeb.canvas.width") == b.run("return innerWidth") * DENSITY,
                  json.dumps(warned))

        # The service worker's copy, with the server gone.
        server.stop()
        s = visit(b, server, "?timer")
        s, _ = wait_status(b, "the offline start", lambda s: s.get("state") == "running", 20)
        check(engine, "the page starts with the server gone", clean(s), json.dumps(s))
        check(engine, "offline, the progress is still there", s.get("progress-at-start") == progress)
        for w in b.run("return SumfallWeb.warnings") or []:
            print(f"{engine}: the page warned: {w}")
        print(f"{engine}: the checks took {time.monotonic() - t0:.1f} s")
    finally:
        if b:
            b.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)
    return pictures


def compare(engine, screen, got, want):
    if (got["w"], got["h"]) != (want["w"], want["h"]):
        return check(engine, f"the {screen} canvas has Chromium's size", False,
                     f"{got['w']}x{got['h']} against {want['w']}x{want['h']}")
    if got["texts"] is not None and want["texts"] is not None:
        missing = sorted(set(want["texts"]) - set(got["texts"]))[:3]
        extra = sorted(set(got["texts"]) - set(want["texts"]))[:3]
        check(engine, f"the {screen} screen sets its texts as Chromium does (lines, sizes, heights)",
              got["texts"] == want["texts"], f"Chromium's {missing} against {extra}")
    a, b = got["blocks"], want["blocks"]
    differ = sum(1 for i in range(0, len(a), 3) if max(abs(a[i + k] - b[i + k]) for k in range(3)) > BLOCK_LIMIT)
    share = differ / (len(a) // 3)
    return check(engine, f"the {screen} screen is drawn as in Chromium ({share:.2%} of blocks differ)",
                 share <= SHARE_LIMIT, f"at most {SHARE_LIMIT:.0%}; see {engine}-{screen}.png")


def main(argv):
    if len(argv) < 3 or not os.path.isfile(os.path.join(argv[1], "sumfall.html")):
        print(__doc__, file=sys.stderr)
        return 2
    site, out = os.path.realpath(argv[1]), argv[2]
    engines = argv[3:] or ["chromium", "firefox", "webkit"]
    os.makedirs(out, exist_ok=True)
    pictures = {}
    global failures
    for engine in engines:
        print(f"== {engine}")
        for attempt in (1, 2):
            before = failures
            log = os.path.join(out, f"{engine}.log")
            try:
                pictures[engine] = run_engine(engine, site, out)
            except (webdriver.DriverError, OSError, ValueError, KeyError, TypeError) as e:
                check(engine, "the engine could be driven", False, f"{type(e).__name__}: {e}; log in {log}")
            if failures == before or attempt == 2:
                break
            # WebKitGTK on a loaded machine has twice failed a run that passed whole before and after (its web
            # process crashed at start-up; another time its animation frames stopped after a reload). An engine
            # gets one fresh run after a failed one; a fault of the page fails both.
            print(f"web-engines: {engine}: {failures - before} check(s) failed on its first run; running it once "
                  "more, and a second failure counts")
            failures = before
            pictures.pop(engine, None)
            if os.path.isfile(log):
                os.replace(log, log + ".first")
    if "chromium" not in pictures and any(e != "chromium" for e in engines):
        print("web-engines: the pictures are not compared: Chromium, the reference, did not run")
    if "chromium" in pictures:
        for engine, shots in pictures.items():
            if engine == "chromium":
                continue
            for screen, shot in shots.items():
                if screen in pictures["chromium"]:
                    compare(engine, screen, shot, pictures["chromium"][screen])
    if failures:
        print(f"web-engines: {failures} check(s) failed; logs and pictures in {out}/", file=sys.stderr)
        return 1
    print("web-engines: all checks passed in " + ", ".join(engines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
