#!/usr/bin/env bash
# Builds and runs the whole test suite: the debug build's tests, the format and tidy checks, the sanitizer
# build's tests, the fuzz targets for a bounded time, the web build, then the .deb built, installed and started.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== dev: build and test"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== lint: clang-format and clang-tidy on the tree"
scripts/lint.sh

echo "== asan: build and test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz: the progress file and the command line, about 30 s each"
scripts/fuzz.sh

echo "== web: build and play in headless Chromium, Firefox ESR and WebKitGTK"
scripts/web-test.sh

echo "== package: the .deb built, installed and started"
scripts/package-test.sh
