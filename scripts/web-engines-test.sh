#!/usr/bin/env bash
# The browser version in the three engines phones use, headless: Chromium, Firefox ESR and WebKitGTK through
# Debian's WebDriver ports and Firefox's own Marionette (scripts/web-engines.py). Each plays, saves, reloads, takes
# a touch, a click and keys, starts offline, and draws its screens as Chromium does. Pictures and logs go to
# build/web-test/engines/. Run by web-test.sh on its build (build/web); installs the browsers when missing and
# skips, failing nothing, only where they cannot be had.
#   scripts/web-engines-test.sh [ENGINE...]    chromium, firefox, webkit (default: all three)
# WebKitGTK has no headless mode: it gets an Xvfb display of its own (SUMFALL_ENGINES_DISPLAY=:N picks which,
# else Xvfb takes a free one).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web-test/engines

skip() {
  echo "web-engines-test: SKIPPED: $*" >&2
  exit 0
}

[ -f build/web/sumfall.html ] || { echo "web-engines-test: no build/web; run scripts/web-build.sh first" >&2; exit 1; }
need=()
command -v chromedriver >/dev/null || need+=(chromium chromium-driver)
command -v firefox-esr >/dev/null || need+=(firefox-esr)
command -v WebKitWebDriver >/dev/null || need+=(webkit2gtk-driver)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  scripts/deps.sh "${need[@]}" || skip "could not install ${need[*]}"
fi
for tool in chromedriver firefox-esr WebKitWebDriver Xvfb; do
  command -v "$tool" >/dev/null || skip "$tool is not on PATH after installing it"
done

rm -rf "$out"
mkdir -p "$out"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

display="${SUMFALL_ENGINES_DISPLAY:-}"
if [ -n "$display" ]; then
  Xvfb "$display" -screen 0 1920x3240x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
else
  # Xvfb names the display it took on the descriptor it is given.
  exec 3> >(cat >"$out/xvfb.display")
  Xvfb -displayfd 3 -screen 0 1920x3240x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$out/xvfb.display" ] && break
    sleep 0.1
  done
  display=":$(tr -d '[:space:]' <"$out/xvfb.display" 2>/dev/null || true)"
  [ "$display" != ":" ] || { echo "web-engines-test: FAILED: Xvfb named no display" >&2; exit 1; }
fi
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
kill -0 "$xvfb_pid" 2>/dev/null || { cat "$out/xvfb.log" >&2; echo "web-engines-test: FAILED: Xvfb did not start" >&2; exit 1; }

DISPLAY="$display" timeout 600 python3 scripts/web-engines.py build/web "$out" "$@"
