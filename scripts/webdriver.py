"""Drives a browser for the engine tests (web-engines.py) with Python's standard library only: W3C WebDriver over
HTTP (WebKitGTK's WebKitWebDriver, Chromium's chromedriver) and Firefox's own Marionette port (Debian packages no
geckodriver), both behind one small interface. Each browser runs on a fresh profile and is ended with the session.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


class DriverError(Exception):
    pass


def free_port() -> int:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_until(what, pred, seconds, step=0.1):
    end = time.monotonic() + seconds
    while True:
        value = pred()
        if value:
            return value
        if time.monotonic() > end:
            raise DriverError(f"{what}: nothing after {seconds} s")
        time.sleep(step)


class Browser:
    """What the tests use: navigate, run a script, input actions, a screenshot, quit."""

    name = "?"

    def command(self, name, params):
        raise NotImplementedError

    def navigate(self, url):
        self.command("navigate", {"url": url})

    def run(self, script, *args):
        """The value of a function body (script) called with args, in the page."""
        return self.command("execute", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """Like run, but the body calls its last argument with the value (a promise's result)."""
        return self.command("execute_async", {"script": script, "args": list(args)})

    def actions(self, sources):
        self.command("actions", {"actions": sources})
        self.command("release", {})

    def click(self, x, y):
        self.actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
            {"type": "pointerUp", "button": 0}]}])

    def tap(self, x, y):
        self.actions([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": [
            {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
            {"type": "pointerUp", "button": 0}]}])

    def key(self, value):
        self.actions([{"type": "key", "id": "keys", "actions": [
            {"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}])

    def screenshot_png(self):
        return base64.b64decode(self.command("screenshot", {}))

    def quit(self):
        raise NotImplementedError


# ---------------------------------------------------------------- W3C WebDriver over HTTP

class HttpWebDriver(Browser):
    ROUTES = {
        "navigate": ("POST", "url"),
        "execute": ("POST", "execute/sync"),
        "execute_async": ("POST", "execute/async"),
        "actions": ("POST", "actions"),
        "release": ("DELETE", "actions"),
        "screenshot": ("GET", "screenshot"),
        "window": ("POST", "window/rect"),
        "new_window": ("POST", "window/new"),
        "switch": ("POST", "window"),
        "close": ("DELETE", "window"),
        "handle": ("GET", "window"),
    }

    def __init__(self, name, argv, capabilities, log_path, env=None):
        self.name = name
        self.port = free_port()
        self.log = open(log_path, "wb")
        self.proc = subprocess.Popen(argv + [f"--port={self.port}"], stdout=self.log, stderr=subprocess.STDOUT,
                                     env=env, start_new_session=True)
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        try:
            wait_until(f"{name}'s WebDriver port", self._ready, 20)
            result = self._http("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}}, timeout=60)
            self.session = result["sessionId"]
            self.command("timeouts", {"script": 60000, "pageLoad": 60000})
        except BaseException:
            self.quit()
            raise

    def _ready(self):
        if self.proc.poll() is not None:
            raise DriverError(f"{self.name}'s WebDriver exited with status {self.proc.returncode}")
        try:
            return self._http("GET", "/status", None, timeout=2).get("ready", True)
        except (OSError, DriverError):
            return False

    def _http(self, method, path, body, timeout=120):
        data = None if body is None else json.dumps(body).encode("utf-8")
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                answer = json.loads(r.read() or b"{}")
        except urllib.error.HTTPError as e:
            try:
                value = json.loads(e.read()).get("value", {})
            except ValueError:
                value = {}
            raise DriverError(f"{method} {path}: {value.get('error', e.code)}: {value.get('message', '')}") from None
        return answer.get("value")

    def command(self, name, params):
        if name == "timeouts":
            return self._http("POST", f"/session/{self.session}/timeouts", params)
        method, route = self.ROUTES[name]
        return self._http(method, f"/session/{self.session}/{route}", None if method == "GET" else params)

    def quit(self):
        if self.session:
            try:
                self._http("DELETE", f"/session/{self.session}", None, timeout=20)
            except (OSError, DriverError):
                pass
            self.session = None
        end_process(self.proc, grace=0)
        self.log.close()


# ---------------------------------------------------------------- Firefox's Marionette

class Marionette(Browser):
    """Firefox ESR on its Marionette port: messages are LENGTH:JSON, a command [0, id, name, params], its answer
    [1, id, error, result]. Commands are the WebDriver ones under the WebDriver: prefix."""

    NAMES = {
        "navigate": "WebDriver:Navigate",
        "execute": "WebDriver:ExecuteScript",
        "execute_async": "WebDriver:ExecuteAsyncScript",
        "actions": "WebDriver:PerformActions",
        "release": "WebDriver:ReleaseActions",
        "screenshot": "WebDriver:TakeScreenshot",
        "window": "WebDriver:SetWindowRect",
        "timeouts": "WebDriver:SetTimeouts",
        "context": "Marionette:SetContext",
        "new_window": "WebDriver:NewWindow",
        "switch": "WebDriver:SwitchToWindow",
        "close": "WebDriver:CloseWindow",
        "handle": "WebDriver:GetWindowHandle",
    }

    def __init__(self, binary, args, prefs, width, height, log_path, profile=None):
        self.name = "firefox"
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="sumfall-firefox-")
        port = free_port()
        prefs = dict(prefs, **{"marionette.port": port})
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for k, v in prefs.items():
                f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
        self.log = open(log_path, "ab")
        self.proc = subprocess.Popen([binary, "--marionette", "--no-remote", "--profile", self.profile,
                                      f"--window-size={width},{height}", *args, "about:blank"],
                                     stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.sock = None
        self.next_id = 1
        self.buffer = b""
        try:
            self.sock = wait_until("Firefox's Marionette port", lambda: self._connect(port), 60, 0.2)
            hello = self._read()
            if hello.get("marionetteProtocol") != 3:
                raise DriverError(f"Marionette speaks protocol {hello.get('marionetteProtocol')}, not 3")
            self.command("session", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
            self.command("timeouts", {"script": 60000, "pageLoad": 60000})
        except BaseException:
            self.quit()
            raise

    def in_browser(self, script):
        """Runs a script in Firefox's own window (needs -remote-allow-system-access), e.g. to see its prompts."""
        self.command("context", {"value": "chrome"})
        try:
            return self.run(script)
        finally:
            self.command("context", {"value": "content"})

    def _connect(self, port):
        if self.proc.poll() is not None:
            raise DriverError(f"Firefox exited with status {self.proc.returncode}")
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2)
        except OSError:
            return None
        s.settimeout(120)
        return s

    def _read(self):
        while b":" not in self.buffer:
            self._fill()
        size, rest = self.buffer.split(b":", 1)
        n = int(size)
        self.buffer = rest
        while len(self.buffer) < n:
            self._fill()
        message, self.buffer = self.buffer[:n], self.buffer[n:]
        return json.loads(message)

    def _fill(self):
        chunk = self.sock.recv(1 << 16)
        if not chunk:
            raise DriverError("Firefox closed its Marionette connection")
        self.buffer += chunk

    def command(self, name, params):
        mid = self.next_id
        self.next_id += 1
        method = "WebDriver:NewSession" if name == "session" else self.NAMES[name]
        data = json.dumps([0, mid, method, params]).encode("utf-8")
        self.sock.sendall(str(len(data)).encode("ascii") + b":" + data)
        while True:
            kind, rid, error, result = self._read()
            if kind == 1 and rid == mid:
                break
        if error:
            raise DriverError(f"{method}: {error.get('error')}: {error.get('message')}")
        if isinstance(result, dict) and set(result) == {"value"}:
            return result["value"]
        return result

    def quit(self):
        if self.sock:
            try:
                self.command_quit()
            except (OSError, DriverError, ValueError):
                pass
            self.sock.close()
            self.sock = None
        end_process(self.proc, grace=10)
        self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def command_quit(self):
        mid = self.next_id
        self.next_id += 1
        data = json.dumps([0, mid, "Marionette:Quit", {}]).encode("utf-8")
        self.sock.sendall(str(len(data)).encode("ascii") + b":" + data)
        self._read()


def end_process(proc, grace=5):
    """Ends the process group the browser or driver leads (its helpers with it)."""
    if proc.poll() is None:
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
    for sig in (15, 9):
        if proc.poll() is not None:
            break
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            break
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
    # Helpers left in the group after the leader went (WebKit's web and network processes).
    try:
        os.killpg(proc.pid, 9)
    except (ProcessLookupError, PermissionError):
        pass
