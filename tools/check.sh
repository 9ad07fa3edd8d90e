#!/usr/bin/env bash
# Builds everything and runs every test (offscreen windows, simulated device on pseudo-terminals).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2
