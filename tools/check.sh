#!/usr/bin/env bash
# Builds everything and runs every test: the fuzz targets for a bounded time (FUZZ_SECONDS, 60 by
# default), the test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and last the
# test suite of the normal build (offscreen windows, simulated device on pseudo-terminals, a real
# CUPS print queue, the install and the Debian package).
# TALVIX_QUICK=1 runs only the last part.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ "${TALVIX_QUICK:-0}" != 1 ]; then
  bash tools/fuzz.sh
  bash tools/sanitize.sh
fi
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2
