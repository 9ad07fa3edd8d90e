#!/usr/bin/env bash
# The viewer against xterm + cat on the same simulated stream, each on an X server of its own
# (see bench_terminal.cpp). Installs what only this benchmark needs (xterm, Xvfb) where it is
# missing and we may.
# Usage: bench/bench_terminal.sh [seconds per phase] [runs] [phase: 0 idle, 1 person, 2 line rate]
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
command -v xterm >/dev/null || need+=(xterm)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends "${need[@]}" fonts-liberation
fi
[ -x build/bin/bench_terminal ] || { echo "build first: cmake --build build" >&2; exit 1; }
# No accessibility bus in these X sessions: screen-reader support is off on both sides alike.
exec build/bin/bench_terminal "$@"
