#!/usr/bin/env bash
# The viewer's speech end to end: a PulseAudio server of our own with a null sink, a
# speech-dispatcher of our own speaking into it, and speech_check recording the sink's monitor.
# Exits 77 (skipped, with the reason) when the sound server cannot start here.
# Usage: speech_check.sh PATH/TO/speech_check [phrases]
set -u
job=$1
shift
work=$(mktemp -d)
cleanup() {
  pkill -f "socket-path $work/" 2>/dev/null
  [ -n "${pa:-}" ] && kill "$pa" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for tool in pulseaudio pactl parec; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (tools/setup.sh installs it)"; exit 77; }
done
export XDG_RUNTIME_DIR=$work/run HOME=$work
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
  -L "module-null-sink sink_name=talvix_null" \
  -L "module-native-protocol-unix socket=$work/pulse auth-anonymous=1" >"$work/pulse.log" 2>&1 &
pa=$!
export PULSE_SERVER=unix:$work/pulse
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info >/dev/null 2>&1; then
  echo "SKIP: the PulseAudio server did not start here:"
  cat "$work/pulse.log"
  exit 77
fi
# speech-dispatcher is started on first use with this environment, its socket in our
# XDG_RUNTIME_DIR: one of its own, speaking into this server.
"$job" talvix_null "$@"
