#!/usr/bin/env bash
# Formatting and static checks of the C++ tree with the project's .clang-format and .clang-tidy (Debian's
# clang-format and clang-tidy 14). Needs a configured dev build for its compile commands.
#   scripts/lint.sh            check; fails on any finding
#   scripts/lint.sh --fix      reformat the files in place instead of checking their format
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang-format clang-tidy
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^build/')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

echo "== lint: clang-format"
clang-format --dry-run --Werror "${files[@]}"

echo "== lint: clang-tidy"
[ -f build/dev/compile_commands.json ] || cmake --preset dev >/dev/null
# The native build's own sources; the browser backend and entry need emscripten's headers.
mapfile -t sources < <(git ls-files 'src/*.cpp' | grep -v -e '^src/platform/web/' -e '^src/app/web/')
status=0
run-clang-tidy -p build/dev -quiet -extra-arg=-Wno-unknown-warning-option -j "$(nproc)" "${sources[@]/#/$PWD/}" >build/dev/tidy.log 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE "(warning|error): " build/dev/tidy.log; then
  grep -E "(warning|error): " build/dev/tidy.log | sort -u >&2 || true
  echo "lint: clang-tidy found problems (the whole log is build/dev/tidy.log)" >&2
  exit 1
fi
echo "lint: clean"
