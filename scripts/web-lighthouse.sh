#!/usr/bin/env bash
# Lighthouse's mobile profile (its default: a mid-range phone, CPU 4x slower, 150 ms round trips, 1.6 Mbit/s) on
# the served page, three runs from a cold cache. Fails when any run is below performance 95 or accessibility
# 100, or above 2.5 s largest contentful paint or 200 ms total blocking time: the figures spread from run to run,
# so the worst run is the one judged.
#   scripts/web-lighthouse.sh PAGE_URL OUT_DIR
# Lighthouse (npm, 12) is installed into build/web-tools on first use, never globally.
set -euo pipefail
cd "$(dirname "$0")/.."
page="${1:?usage: web-lighthouse.sh PAGE_URL OUT_DIR}"
out="${2:?usage: web-lighthouse.sh PAGE_URL OUT_DIR}"
case "$page" in
  http://127.0.0.1:*/*) ;;
  *) echo "web-lighthouse: the page must be served on 127.0.0.1 (got '$page')" >&2; exit 2 ;;
esac
tools=build/web-tools
lighthouse="$tools/node_modules/.bin/lighthouse"
if [ ! -x "$lighthouse" ]; then
  mkdir -p "$tools"
  echo "web-lighthouse: installing lighthouse 12 into $tools"
  npm install --prefix "$tools" --no-audit --no-fund --loglevel=error lighthouse@12 >/dev/null
fi
mkdir -p "$out"
chrome=$(command -v chromium)
failures=0
for run in 1 2 3; do
  report="$out/lighthouse-$run.json"
  if ! CHROME_PATH="$chrome" timeout 180 "$lighthouse" "$page" --quiet --output=json --output-path="$report" \
    --only-categories=performance,accessibility --chrome-flags="--headless=new --no-sandbox --disable-gpu" \
    2>"$out/lighthouse-$run.log"; then
    echo "web-test: FAILED: Lighthouse run $run did not finish" >&2
    tail -10 "$out/lighthouse-$run.log" >&2
    failures=$((failures + 1))
    continue
  fi
  python3 - "$report" "$run" <<'PY' || failures=$((failures + 1))
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
run = sys.argv[2]
perf = round(100 * (r["categories"]["performance"]["score"] or 0))
a11y = round(100 * (r["categories"]["accessibility"]["score"] or 0))
audits = r["audits"]
lcp = audits["largest-contentful-paint"]["numericValue"] / 1000
tbt = audits["total-blocking-time"]["numericValue"]
fcp = audits["first-contentful-paint"]["numericValue"] / 1000
tti = audits["interactive"]["numericValue"] / 1000 if "interactive" in audits else float("nan")
kib = audits["total-byte-weight"]["numericValue"] / 1024
print(f"lighthouse run {run}: performance {perf} accessibility {a11y} LCP {lcp:.2f} s TBT {tbt:.0f} ms "
      f"FCP {fcp:.2f} s TTI {tti:.1f} s transferred {kib:.0f} KiB")
bad = []
if perf < 95: bad.append(f"performance {perf} < 95")
if a11y < 100:
    fails = [k for k, a in audits.items() if a.get("scoreDisplayMode") == "binary" and a.get("score") == 0
             and k in {ref["id"] for ref in r["categories"]["accessibility"]["auditRefs"]}]
    bad.append(f"accessibility {a11y} < 100 ({', '.join(fails)})")
if lcp > 2.5: bad.append(f"LCP {lcp:.2f} s > 2.5 s")
if tbt > 200: bad.append(f"TBT {tbt:.0f} ms > 200 ms")
for b in bad:
    print(f"web-test: FAILED: Lighthouse run {run}: {b}", file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
[ "$failures" -eq 0 ] || exit 1
