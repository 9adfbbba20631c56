#!/usr/bin/env bash
# Builds the browser version into build/web (page, script, wasm, assets, manifest, service worker) with
# Debian's emscripten, the font cut to the game's characters and every file precompressed (gzip, brotli). Installs
# emscripten, the font, fontTools and brotli when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh emscripten fonts-dejavu-core python3-fonttools python3-brotli
# Debian's emcc looks for its JavaScript modules (acorn) here; node may not be Debian's.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-flto -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-Os -flto" \
  -DSUMFALL_WERROR=ON -DSUMFALL_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -DSUMFALL_WEB_SITE_DIR="$PWD/build/web" \
  >/dev/null
cmake --build build/web-cmake -j "$jobs"
