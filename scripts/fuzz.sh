#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a bounded time. Fails on a crash.
#   scripts/fuzz.sh [--seconds N] [--save-corpus]
#   --seconds N     fuzzing time per target (default 30)
#   --save-corpus   merge what the runs found into fuzz/corpus/<target>/ (to commit)
# The corpus grows in build/fuzz/corpus/<target>/, seeded from fuzz/corpus/<target>/; crashes land in
# build/fuzz/crashes/<target>/. Inputs in fuzz/regressions/<target>/ are replayed first.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
save=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:-}"; shift 2 || { echo "fuzz.sh: --seconds needs a number" >&2; exit 2; } ;;
    --seconds=*) seconds="${1#--seconds=}"; shift ;;
    --save-corpus) save=1; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "fuzz.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: --seconds must be a whole number of at least 1, not '$seconds'" >&2
  exit 2
fi

if ! scripts/deps.sh clang libclang-rt-14-dev; then
  echo "== fuzz: SKIPPED: clang and its libFuzzer runtime could not be installed"
  exit 0
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSUMFALL_FUZZ=ON -DSUMFALL_BUILD_SDL=OFF -DSUMFALL_BUILD_TESTS=OFF -DSUMFALL_BUILD_BENCH=OFF \
  -DSUMFALL_WERROR=OFF >/dev/null
targets=(progress_file command_line facts_file)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  work="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$work" "$crashes" "fuzz/corpus/$t" "fuzz/regressions/$t"

  mapfile -t regressions < <(find "fuzz/regressions/$t" -type f ! -name README.md | sort)
  if [ ${#regressions[@]} -gt 0 ]; then
    echo "== fuzz $t: replaying ${#regressions[@]} regression inputs"
    "$bin" "${regressions[@]}" >"$build/$t.replay.log" 2>&1 || {
      echo "== fuzz $t: a regression input fails again:"; tail -30 "$build/$t.replay.log"; failed=1; continue; }
  fi

  echo "== fuzz $t: ${seconds}s"
  if "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$crashes/" \
       "$work" "fuzz/corpus/$t" >"$build/$t.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -1)
    echo "== fuzz $t: ${runs:-?} inputs tried, no crash; corpus of $(find "$work" -type f | wc -l) in $work"
  else
    echo "== fuzz $t: CRASH (inputs in $crashes; once fixed, copy them to fuzz/regressions/$t/):"
    tail -40 "$build/$t.log"
    failed=1
  fi
  if [ "$save" -eq 1 ]; then
    "$bin" -merge=1 "fuzz/corpus/$t" "$work" >"$build/$t.merge.log" 2>&1
    echo "== fuzz $t: fuzz/corpus/$t now holds $(find "fuzz/corpus/$t" -type f | wc -l) inputs"
  fi
done
exit "$failed"
