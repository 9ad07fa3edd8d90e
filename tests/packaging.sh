#!/usr/bin/env bash
# Installing: cmake --install lays out the programs, pictures, delivered files, desktop entries
# and icons; the launcher gives a user a folder of their own; cpack makes a Debian package that
# declares its dependencies and holds the same files.
# Usage: packaging.sh BUILD-FOLDER
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

cmake --install "$build" --prefix "$work/usr" >/dev/null || fail "cmake --install"
for f in bin/TalvixPC bin/TalvixVocab bin/talvix-launch share/talvix/lang.def share/talvix/cfg.def \
         share/talvix/con1.bmp share/talvix/con2.bmp share/talvix/dl1.bmp share/talvix/dl2.bmp \
         share/applications/talvix-pc.desktop share/applications/talvix-vocab.desktop \
         share/icons/hicolor/128x128/apps/talvix-pc.png share/icons/hicolor/128x128/apps/talvix-vocab.png \
         share/metainfo/example.talvix.TalvixPC.metainfo.xml \
         share/metainfo/example.talvix.TalvixVocab.metainfo.xml share/doc/talvix/copyright; do
  [ -e "$work/usr/$f" ] || fail "cmake --install did not install $f"
done
ok "cmake --install lays out every file"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$work"/usr/share/applications/*.desktop || fail "desktop entries"
  ok "desktop entries validate"
fi

command -v appstreamcli >/dev/null 2>&1 || fail "appstreamcli is missing (tools/setup.sh installs appstream)"
for m in "$work"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$m" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "AppStream metadata $m"; }
  grep -q "<project_license>MIT</project_license>" "$m" || fail "$m names no MIT licence"
  grep -q "<content_rating" "$m" || fail "$m has no content rating"
done
grep -q "MIT License" "$work/usr/share/doc/talvix/copyright" || fail "the licence is not installed"
ok "AppStream metadata validates and names the MIT licence"

# start PROGRAM HOME: starts a program through the launcher for a while; it must still be
# running when it is stopped (exit 124 from timeout).
start() {
  HOME=$2 XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout 3 "$3/bin/talvix-launch" "$1" \
    >/dev/null 2>&1
  [ $? -eq 124 ] || fail "$1 did not keep running when started through the launcher"
}
home="$work/home"
mkdir -p "$home"
start TalvixPC "$home" "$work/usr"
folder="$home/.local/share/talvix"
cmp -s "$folder/lang.def" "$work/usr/share/talvix/lang.def" || fail "lang.def not copied"
cmp -s "$folder/cfg.def" "$work/usr/share/talvix/cfg.def" || fail "cfg.def not copied"
printf 'Mine\r\n' >"$folder/lang.def"
start TalvixVocab "$home" "$work/usr"
[ "$(cat "$folder/lang.def")" = "$(printf 'Mine\r\n')" ] || fail "the user's lang.def was replaced"
ok "the launcher makes the user's folder once and keeps the user's files"
for pair in de_DE.UTF-8:de fr_CH:fr nl:nl es_ES@euro:es it_IT.ISO-8859-1:it en_GB.UTF-8:en C:en pt_BR.UTF-8:en; do
  home="$work/home-${pair%%:*}"
  mkdir -p "$home"
  LANG=${pair%%:*} LC_ALL= LC_MESSAGES= start TalvixPC "$home" "$work/usr"
  cmp -s "$home/.local/share/talvix/lang.def" "$work/usr/share/talvix/lang/${pair##*:}.def" ||
    fail "locale ${pair%%:*} did not get the ${pair##*:} language table"
done
ok "the first start copies the language table of the user's locale, English otherwise"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1) || fail "cpack -G DEB"
deb=$(ls "$work"/deb/*.deb | head -n 1)
[ -n "$deb" ] || fail "no package"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libqt6websockets6 libqrencode4 fonts-liberation; do
  echo "$depends" | grep -q "$d" || fail "the package does not depend on $d: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/TalvixPC ./usr/bin/TalvixVocab ./usr/bin/talvix-launch \
         ./usr/share/talvix/lang.def ./usr/share/talvix/dl2.bmp \
         ./usr/share/applications/talvix-vocab.desktop \
         ./usr/share/metainfo/example.talvix.TalvixPC.metainfo.xml \
         ./usr/share/metainfo/example.talvix.TalvixVocab.metainfo.xml ./usr/share/doc/talvix/copyright; do
  echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
start TalvixPC "$work/home2" "$work/root/usr"
ok "the Debian package declares its dependencies and its programs start"
echo "$checks passed, 0 failed"
