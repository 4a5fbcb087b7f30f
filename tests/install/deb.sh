#!/usr/bin/env bash
# deb.sh BUILD SOURCE: cpack -G DEB makes a package with the right control
# fields, the runtime libraries as dependencies (not the system's soundfont:
# the game brings its own), and exactly the game's files under /usr.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/quirlo_*.deb)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quirlo_1.2_$arch.deb" ] || fail "package named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quirlo ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.2 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"
depends=$(field Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libpulse0 libfluidsynth3; do
  grep -qE "(^|[ ,|])$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
grep -q soundfont <<<"$depends" && fail "Depends names a soundfont package: $depends"
grep -q asan <<<"$depends" && fail "Depends names a sanitizer library: $depends"
grep -qi multimedia <<<"$depends" && fail "Depends names Qt Multimedia: $depends"

# The file list: everything under /usr, the program in /usr/games, every data file.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
grep -v '^/usr/\?' "$work/files" | grep -v '^/$' && fail "files outside /usr"
shopt -s nullglob
want=(/usr/games/quirlo /usr/share/applications/example.zintar.Quirlo.desktop
      /usr/share/metainfo/example.zintar.Quirlo.metainfo.xml /usr/share/man/man6/quirlo.6.gz
      /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/example.zintar.Quirlo.png)
for f in "$source"/data/*.bmp "$source"/data/*.mid "$source"/data/quirlo.sf2 "$source"/data/QRLO.HLP; do
  want+=("/usr/share/quirlo/$(basename "$f")")
done
# The sound modules, in the package's private library folder.
moddir=$(dirname "$(grep -m1 '/quirlo-effects\.so$' "$work/files" || echo /none/x)")
[[ "$moddir" == /usr/lib/*quirlo ]] || fail "the sound modules are not in /usr/lib/.../quirlo: $moddir"
want+=("$moddir/quirlo-effects.so" "$moddir/quirlo-music.so" "$moddir/libquirlo-sound.so")
for f in "${want[@]}"; do grep -qx "$f" "$work/files" || fail "$f missing from the package"; done
extra=$(grep -v '/$' "$work/files" | grep -vxF -f <(printf '%s\n' "${want[@]}") || true)
[ -z "$extra" ] || fail "unexpected files in the package: $extra"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/example.zintar.Quirlo.desktop | grep -qx 'Exec=/usr/games/quirlo' \
  || fail "the packaged menu entry does not start /usr/games/quirlo"
echo "package $(basename "$deb") checked: $depends"
