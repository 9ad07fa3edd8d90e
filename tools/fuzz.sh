#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for a bounded time (FUZZ_SECONDS, default 60). Fails on any crash or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVIX_FUZZ=ON -DTALVIX_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz --target fuzz_linelist fuzz_echo fuzz_transcript fuzz_share
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in fuzz_linelist fuzz_echo fuzz_transcript fuzz_share; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  log=build-fuzz/$target.log
  # Inputs that once failed are kept in tests/fuzz/regressions/<target> and always run first.
  seeds=()
  [ -d "tests/fuzz/regressions/$target" ] && seeds+=("tests/fuzz/regressions/$target")
  if ! build-fuzz/bin/$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
       "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target FAILED (crash input saved in the working folder as crash-*)"
    exit 1
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$log" || true
done
echo "fuzzing: 4 passed, 0 failed"
