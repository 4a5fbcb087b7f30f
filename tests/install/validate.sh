#!/usr/bin/env bash
# validate.sh BUILD: the installed menu entry and AppStream data pass the
# freedesktop and AppStream validators (offline).
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/usr" >/dev/null
desktop-file-validate "$work/usr/share/applications/example.zintar.Quirlo.desktop"
appstreamcli validate --no-net "$work/usr/share/metainfo/example.zintar.Quirlo.metainfo.xml"
# The metainfo names the menu entry and the icon it shows.
grep -q '<launchable type="desktop-id">example.zintar.Quirlo.desktop</launchable>' \
  "$work/usr/share/metainfo/example.zintar.Quirlo.metainfo.xml"
grep -qx 'Icon=example.zintar.Quirlo' "$work/usr/share/applications/example.zintar.Quirlo.desktop"
echo "desktop file and metainfo valid"
