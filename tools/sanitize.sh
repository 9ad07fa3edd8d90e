#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the test suite there. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVIX_SANITIZE=address,undefined >/dev/null
cmake --build build-asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan-system.supp}
cd build-asan
# The packaging and print-queue checks run the same code as the main build and are left to it;
# so is the speech check: speech-dispatcher's client library reads the list of voices in a way
# that the sanitizer's checks make take minutes (the speech code itself runs in tst_speech and
# tst_viewer here).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2 -E 'packaging|cups_print|speech_check'
