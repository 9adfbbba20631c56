#!/usr/bin/env bash
# Builds the browser version and serves it on 127.0.0.1 (default port 8080; give another as the argument).
# Open http://127.0.0.1:PORT/ in a browser; for a phone, forward the port (adb reverse tcp:PORT tcp:PORT, or an
# SSH tunnel): browsers give service workers and offline play only to localhost and https pages. Files go out as
# their precompressed brotli or gzip copies when the browser accepts them (scripts/web-server.py), as deployed.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
case "$port" in
  ''|*[!0-9]*) echo "web-serve: the port must be a number, not '$port'" >&2; exit 2 ;;
esac
scripts/web-build.sh
echo "Sumfall: http://127.0.0.1:$port/  (options: ?lang=ru&stage=3&autoplay&seed=7; Ctrl+C stops)"
exec python3 scripts/web-server.py "$port" build/web
