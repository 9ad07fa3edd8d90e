#!/usr/bin/env bash
# Builds the programs and starts them with the simulated device in demo/.
# The device's port is written into demo/cfg.def, so Connect already shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
mkdir -p demo
cp -n build/bin/lang.def demo/lang.def 2>/dev/null || true
[ -f demo/cfg.def ] || cp build/bin/cfg.def demo/cfg.def
text='Hello. I would like a cup of tea, pleaze\d\d\dse.\r\nThank you!\r\n'
# The port under a stable name, as /dev/serial/by-id/... gives a real adapter.
./build/bin/talvix-sim --link "$PWD/demo/talvix-port" --write-cfg demo/cfg.def \
  --rate "${TALVIX_RATE:-4}" --repeat --text "$text" --echo --save-table demo/device-table.tvx &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
sleep 0.5
cd demo
../build/bin/TalvixPC &
viewer=$!
if [ -x ../build/bin/TalvixVocab ]; then ../build/bin/TalvixVocab & fi
wait $viewer
