#!/usr/bin/env bash
# Speech: the time from a phrase's last byte to its first sound, and the viewer's CPU while a
# person spells and the phrase is spoken, on the real engine and a PulseAudio null sink.
# Usage: bench/bench_speech.sh [phrases]   (from the project folder, built; default 5 phrases)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/bin/speech_check ] || { echo "build first: cmake --build build" >&2; exit 1; }
exec bash tests/speech_check.sh build/bin/speech_check "${1:-5}"
