#!/usr/bin/env bash
# The browser version end to end: builds it into build/web, serves it on 127.0.0.1 and plays it in headless
# Chromium at a phone's 390x844. The bot must win stage 1 and the progress must be stored; a second page load
# on the same browser profile must read it back, and a third must start with the server gone (offline). Touch,
# mouse and keys are driven through DevTools in real time, which also measures the frame time; two tabs on one
# profile must keep each other's progress and answers (scripts/web-tabs-test.mjs); then the page is
# measured as a cheap phone would see it (scripts/web-phone-profile.mjs) and judged by Lighthouse's mobile profile
# (scripts/web-lighthouse.sh, installed into build/web-tools from npm on first use). Last, the same checks run in
# Firefox ESR and WebKitGTK beside Chromium, each screen compared with Chromium's (scripts/web-engines-test.sh).
# Screenshots go to build/web-test/. Skips, failing nothing, only where emscripten or Chromium cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web-test
mkdir -p "$out"

skip() {
  echo "web-test: SKIPPED: $*" >&2
  exit 0
}

if ! command -v em++ >/dev/null || ! command -v chromium >/dev/null; then
  scripts/deps.sh emscripten chromium fonts-dejavu-core || skip "emscripten or chromium could not be installed"
fi
command -v em++ >/dev/null || skip "em++ is not on PATH after installing emscripten"
command -v chromium >/dev/null || skip "chromium is not on PATH after installing it"

echo "== web: build"
scripts/web-build.sh

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_server() {
  python3 scripts/web-server.py "$port" build/web >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do
    if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/sumfall.html', timeout=1)" \
      2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "web-test: FAILED: the server on port $port did not answer" >&2
  cat "$work/server.log" >&2
  exit 1
}
stop_server() {
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

profile="$work/profile"  # one browser profile for the visits that must see each other's data
mkdir -p "$profile"
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)

# browser PROFILE BUDGET_MS QUERY ACTION...: one headless visit of the page.
browser() {
  local dir="$1" budget="$2" query="$3"
  shift 3
  timeout 180 chromium --headless --disable-gpu "${sandbox[@]}" --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$dir" --window-size=390,844 \
    --enable-logging=stderr --v=0 --virtual-time-budget="$budget" "$@" \
    "http://127.0.0.1:$port/sumfall.html$query"
}

# visit NAME PROFILE BUDGET_MS QUERY [CHROMIUM_FLAG...]: the page's status after the visit, as NAME.status
# (key=value lines).
visit() {
  local name="$1"
  if ! browser "$2" "$3" "$4" "${@:5}" --dump-dom >"$work/$name.html" 2>"$out/$name.log"; then
    echo "web-test: FAILED: chromium did not finish the $name visit" >&2
    tail -20 "$out/$name.log" >&2
    exit 1
  fi
  python3 - "$work/$name.html" >"$work/$name.status" <<'PY'
import html.parser, sys
class Status(html.parser.HTMLParser):
    found = None
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if attrs.get("id") == "status":
            self.found = {k[5:]: v for k, v in attrs.items() if k.startswith("data-")}
p = Status()
p.feed(open(sys.argv[1], encoding="utf-8").read())
for k, v in (p.found or {}).items():
    print(f"{k}={v}")
PY
  echo "-- $name: $(tr '\n' ' ' <"$work/$name.status")"
}

# field NAME KEY: one value of a visit's status.
field() { sed -n "s/^$2=//p" "$work/$1.status"; }

failures=0
check() {
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "web-test: FAILED: $what" >&2; failures=$((failures + 1)); fi
}
running_clean() {
  [ "$(field "$1" state)" = running ] && [ "$(field "$1" errors)" = 0 ] && [ "$(field "$1" guarded-exceptions)" = 0 ]
}

shot() {
  local name="$1" dir="$2" budget="$3" query="$4"
  if ! browser "$dir" "$budget" "$query" --screenshot="$PWD/$out/$name.png" >"$out/$name.shot.log" 2>&1 ||
    [ ! -s "$out/$name.png" ]; then
    echo "web-test: FAILED: no screenshot of $name" >&2
    tail -20 "$out/$name.shot.log" >&2
    failures=$((failures + 1))
  fi
}

start_server
echo "== web: play stage 1 with the bot (http://127.0.0.1:$port/)"
# The bot needs about 25 s of game time for stage 1. Virtual time advances timers, not animation frames: 20
# engine frames a tick of the page's 60 Hz timer give it two minutes of game time in 6 s of virtual time.
visit play "$profile" 6000 "?stage=1&autoplay&seed=7&timer&speed=20"
progress=$(field play progress)
check "the page ran without errors" running_clean play
check "the bot won stage 1 (progress $progress)" test "${progress:-0}" -ge 2
check "the progress is in IndexedDB (read back: '$(field play saved)')" test "$(field play saved)" = "$progress"
analytics=$(field play analytics)
check "the wins were kept as analytics events on the device ($analytics)" test "${analytics:-0}" -ge 1

echo "== web: asked for WebGL, a browser without it paints with Canvas 2D"
visit nowebgl "$work/nowebgl-profile" 6000 "?stage=1&autoplay&seed=7&timer&speed=20&webgl" --disable-webgl
check "without WebGL the page ran without errors" running_clean nowebgl
check "on Canvas 2D ($(field nowebgl renderer)), and the bot won stage 1 ($(field nowebgl progress))" \
  test "$(field nowebgl renderer)" = 2d -a "$(field nowebgl progress)" = "$progress"

echo "== web: load the page again on the same profile"
# Practice from the address, the bot getting 7 + 8 wrong first: the learning record fills and is stored.
visit practice "$work/practice-profile" 6000 "?practice&autoplay&bot-errors=7+8&seed=7&timer&speed=20"
check "practice runs clean on the game screen" running_clean practice
check "practice recorded attempts ($(field practice facts-attempts))" test "$(field practice facts-attempts)" -gt 20
# Saved at every solved row, so while practice runs a newer save is always on its way; the next visit reads it.
visit practice-again "$work/practice-profile" 2000 "?timer"
check "the next visit read the learning record back ($(field practice-again facts-attempts) attempts)" \
  test "$(field practice-again facts-attempts)" -gt 20

visit reload "$profile" 2000 "?timer&screen=Scenes/StagesScene"
check "the second load ran without errors" running_clean reload
check "the second load read the progress back ($(field reload progress-at-start))" \
  test "$(field reload progress-at-start)" = "$progress"
check "the service worker controls the page" test "$(field reload offline)" = true
check "the analytics events are still there" test "$(field reload analytics)" -ge "$analytics"

echo "== web: screenshots at 390x844"
# Only what animation frames painted reaches a screenshot, and headless Chromium gives a few of them: each runs
# 60 engine frames, so the screens have settled (the stage grid slides in) and the wall has come down.
shot menu "$work/menu-profile" 2000 "?seed=7&speed=60"
shot stages "$profile" 2000 "?seed=7&speed=60&screen=Scenes/StagesScene"
shot game "$work/game-profile" 3000 "?stage=1&autoplay&seed=7&speed=60"
shot menu-ru "$work/ru-profile" 2000 "?seed=7&speed=60&lang=ru"

echo "== web: touch, mouse, keys, a hidden page and the frame time, in real time through DevTools"
node_ok=""
node --experimental-websocket -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)' 2>/dev/null && node_ok=1
if [ -n "$node_ok" ]; then
  node --experimental-websocket --no-warnings scripts/web-input-test.mjs "http://127.0.0.1:$port/sumfall.html" "$out" ||
    failures=$((failures + 1))
else
  echo "web-test: input checks, the two tabs and the phone profile skipped: they need Node.js 20.10 or newer (a" \
    "WebSocket client for DevTools)" >&2
fi

echo "== web: two tabs on one profile: neither lowers the progress nor drops the other's answers"
if [ -n "$node_ok" ]; then
  node --experimental-websocket --no-warnings scripts/web-tabs-test.mjs "http://127.0.0.1:$port/sumfall.html" ||
    failures=$((failures + 1))
fi

echo "== web: a cheap phone: Lighthouse's mobile throttling (CPU 4x, 150 ms, 200,000 B/s), cold cache"
if [ -n "$node_ok" ]; then
  node --experimental-websocket --no-warnings scripts/web-phone-profile.mjs "http://127.0.0.1:$port/sumfall.html" |
    tee "$out/phone-profile.txt" || failures=$((failures + 1))
fi

echo "== web: Lighthouse, mobile, three runs"
scripts/web-lighthouse.sh "http://127.0.0.1:$port/sumfall.html" "$out" | tee "$out/lighthouse.txt" ||
  failures=$((failures + 1))

echo "== web: offline, from the service worker's cache"
stop_server
visit offline "$profile" 2000 "?timer"
check "the page starts with the server gone" running_clean offline
check "offline, the progress is still there" test "$(field offline progress-at-start)" = "$progress"

echo "== web: the same in Firefox ESR and WebKitGTK, drawn as in Chromium"
scripts/web-engines-test.sh || failures=$((failures + 1))

ls -l "$out"/*.png
if [ "$failures" -ne 0 ]; then
  echo "web-test: $failures check(s) failed; logs in $out/" >&2
  exit 1
fi
echo "web-test: all checks passed"
