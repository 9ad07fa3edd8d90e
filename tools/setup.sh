#!/usr/bin/env bash
# Installs what the build needs (Debian/Ubuntu) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# qt6-declarative-dev: Debian's Qt speech headers include a header of it.
# speech-dispatcher with espeak-ng and PulseAudio: the viewer's speech and its end-to-end test;
# the flite engine: a test that turns speech on without a speech server.
# qt6-translations-l10n: Qt's own texts (dialog buttons, context menus) in the table's language.
# qt6-websockets-dev, libqrencode-dev: sharing the transcript with phones and tablets (the stream,
# the QR code); chromium, chromium-driver and python3-selenium test the shared page in a real
# browser, zbar-tools reads its QR code back.
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev libgl-dev fonts-liberation
          qt6-translations-l10n
          qt6-websockets-dev libqrencode-dev pkg-config
          chromium chromium-driver python3-selenium zbar-tools
          qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher-espeak-ng
          qt6-speech-flite-plugin
          pulseaudio pulseaudio-utils
          xvfb xauth poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf
          desktop-file-utils appstream dpkg-dev clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
