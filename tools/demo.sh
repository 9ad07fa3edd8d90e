#!/usr/bin/env bash
# Builds the programs and starts them with the simulated device in demo/.
# The device's port is written into demo/cfg.def, so Connect already shows it. The viewer
# shares its transcript with phones and tablets (cfg.def line 4); the page's address is
# printed once the viewer has made its access code. TALVIX_SHARE=0 leaves sharing off.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
mkdir -p demo
cp -n build/bin/lang.def demo/lang.def 2>/dev/null || true
[ -f demo/cfg.def ] || cp build/bin/cfg.def demo/cfg.def

# cfg_line N [VALUE]: prints line N (from 0) of demo/cfg.def, or sets it to VALUE. The file's
# lines end in CR LF; the other lines stay as they are.
cfg_line() {
  if [ $# -eq 1 ]; then
    awk -v n="$1" 'NR == n + 1 { sub(/\r$/, ""); print; exit }' demo/cfg.def
    return
  fi
  awk -v n="$1" -v v="$2" 'BEGIN { RS = "\r\n"; ORS = "" }
    { line[NR - 1] = $0; last = NR - 1 }
    END { if (n > last) last = n; line[n] = v
          for (i = 0; i <= last; i++) printf "%s%s", line[i], (i < last ? "\r\n" : "") }' \
    demo/cfg.def > demo/cfg.def.new && mv demo/cfg.def.new demo/cfg.def
}

text='Hello. I would like a cup of tea, pleaze\d\d\dse.\r\nThank you!\r\n'
# The port under a stable name, as /dev/serial/by-id/... gives a real adapter.
./build/bin/talvix-sim --link "$PWD/demo/talvix-port" --write-cfg demo/cfg.def \
  --rate "${TALVIX_RATE:-4}" --repeat --text "$text" --echo --save-table demo/device-table.tvx &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
sleep 0.5
[ "${TALVIX_SHARE:-1}" = 1 ] && cfg_line 4 1
cd demo
../build/bin/TalvixPC &
viewer=$!
cd ..
if [ "${TALVIX_SHARE:-1}" = 1 ]; then
  for _ in $(seq 50); do
    [ -n "$(cfg_line 6)" ] && break
    sleep 0.1
  done
  port=$(cfg_line 5)
  code=$(cfg_line 6)
  echo "The transcript is shared. Open on this computer: http://127.0.0.1:$port/$code"
  for ip in $(hostname -I 2>/dev/null); do
    case "$ip" in *:*) echo "  or on a phone in this network: http://[$ip]:$port/$code" ;;
                  *) echo "  or on a phone in this network: http://$ip:$port/$code" ;; esac
  done
  echo "(View > Link for phones and tablets shows the QR code; New link there revokes this one.)"
fi
if [ -x build/bin/TalvixVocab ]; then (cd demo && ../build/bin/TalvixVocab) & fi
wait $viewer
