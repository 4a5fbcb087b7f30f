#!/usr/bin/env bash
# installed.sh BUILD SOURCE: installs the build into a fresh prefix, checks the
# layout, and plays the installed program from another folder: it opens with
# its picture, opens its help, and quits cleanly.
set -euo pipefail
build=$1 source=$2
here=$(cd "$(dirname "$0")" && pwd)
export QUIRLO_XVFB_SCREEN=1280x1024x24
# shellcheck source=xsession.sh
. "$here/xsession.sh"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

# Every file of data/ lies in share/quirlo/, unchanged.
shopt -s nullglob
for f in "$source"/data/*.bmp "$source"/data/*.mid "$source"/data/QRLO.HLP; do
  cmp -s "$f" "$prefix/share/quirlo/$(basename "$f")" || fail "$(basename "$f") not installed in share/quirlo"
done
for f in bin/quirlo share/applications/example.zintar.Quirlo.desktop \
         share/metainfo/example.zintar.Quirlo.metainfo.xml share/man/man6/quirlo.6.gz \
         share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/example.zintar.Quirlo.png; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
for m in effects music; do
  [ -n "$(find "$prefix/lib" -path "*/quirlo/quirlo-$m.so" 2>/dev/null)" ] || fail "sound module $m not installed in lib/quirlo"
done
[ -z "$(ls "$prefix/bin" | grep -v '^quirlo$')" ] || fail "more than the program in bin/: $(ls "$prefix/bin")"
grep -qx "Exec=$prefix/bin/quirlo" "$prefix/share/applications/example.zintar.Quirlo.desktop" || fail "menu entry does not start the installed program"

# Started from elsewhere; the language is chosen, so no question comes up.
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
prog=$prefix/bin/quirlo
cd /
launch
main=$(wait_for 500 366) || fail "no main window (picture not found?)"
click_splash
sleep 0.3
# The installed program finds its effects module (loaded after the first paint).
grep -q "$prefix/lib/.*quirlo-effects\.so" "/proc/$app_pid/maps" || fail "the installed program did not load its effects module"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 420 + 12)) $((Y + 4 + 12)) click 1
wait_for 640 520 >/dev/null || fail "the help did not open: $(windows)"

# The help window lies over the game; leave it open (the game closes it) and
# bring the game to the front.
xdotool windowraise "$main"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$main")"
answer_quit_yes "$X" "$Y"
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
set +e; wait $app_pid; rc=$?; set -e
app_pid=""
[ "$rc" -eq 0 ] || fail "the installed program ended with exit code $rc"
[ -z "$(windows)" ] || fail "a window stayed open: $(windows)"
echo "installed program test passed"
