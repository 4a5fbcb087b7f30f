#!/usr/bin/env bash
# wayland.sh PROGRAM: the program natively on Wayland, under Weston's x11 back
# end inside a private Xvfb, where xdotool drives Weston's seat. A click on
# the centre dial turns it; the maximise button of Qt's own title bar keeps
# the program running and shows the board at 2x centred on a dark surround,
# and a second press gives back 1x; the close button asks the quit question,
# and Yes saves the settings but leaves the stored window position alone (a
# Wayland client cannot place its window). Skipped (77) without Weston or
# Qt's Wayland plugin.
set -euo pipefail
prog=$1
here=$(dirname "$0")
command -v weston >/dev/null || { echo "SKIP: weston is not installed (bash scripts/deps.sh --tests)"; exit 77; }
qtplugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qtplugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland plugin is not installed (qt6-wayland)"; exit 77; }

export QUIRLO_XVFB_SCREEN=1280x1024x24
# shellcheck source=xsession.sh
. "$here/xsession.sh"
weston_pid=""
# The log holds the client's requests too: only the program's own lines.
fail() {
  echo "FAIL: $*"
  grep -v '^\[' "$work/app.log" | tail -n 20
  exit 1
}
trap 'kill $app_pid $weston_pid 2>/dev/null || true; sleep 0.2; kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

# Weston fills the X screen, so screen and output pixels are one; a plain
# background and no panel, clock or screen lock that could change a picture.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
locking=false
panel-position=none
background-color=0xff203040
background-image=none
EOF
weston --backend=x11-backend.so --use-pixman --socket=quirlo-smoke --config="$work/weston.ini" \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/quirlo-smoke" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/quirlo-smoke" ] || { cat "$work/weston.log"; fail "Weston did not start"; }
sleep 1
export WAYLAND_DISPLAY=quirlo-smoke QT_QPA_PLATFORM=wayland

shot() { import -window root "$1"; }
# The box (W H X Y) where a screenshot differs from the empty desktop.
# A black border keeps the box whole when the whole screen differs.
changed() {
  convert "$work/empty.png" "$1" -compose difference -composite -threshold 0 -bordercolor black -border 1 \
    -format '%@' info: 2>/dev/null |
    awk -F'[x+]' 'NF == 4 && $1 > 0 { print $1, $2, $3 - 1, $4 - 1 }'
}
# Waits until the changed box is W x H; prints "X Y".
window_at() {
  local box
  for _ in $(seq 50); do
    shot "$work/now.png"
    box=$(changed "$work/now.png")
    # shellcheck disable=SC2086
    set -- "$1" "$2" $box
    if [ $# -eq 6 ] && [ "$3" = "$1" ] && [ "$4" = "$2" ]; then echo "$5 $6"; return 0; fi
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  echo "the window's box stayed at: $box" >&2
  return 1
}
click() { xdotool mousemove "$1" "$2" click 1; }
park() { xdotool mousemove 1279 1023; }   # Weston keeps every window clear of this corner
crop() { convert "$1" -crop "$2x$3+$4+$5" +repage "$6"; }   # crop SHOT W H X Y OUT
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(tail -n 5 "$work/app.log")"; }

# Weston's x11 back end moves its pointer by the X pointer's steps, not to
# its place, and stops it at the screen's edges: from the top-left corner to
# the bottom-right one, both end up in the same place and stay together.
# Weston's cursor follows once its seat is up.
for _ in $(seq 50); do
  xdotool mousemove 0 0
  sleep 0.2
  shot "$work/a.png"
  park
  sleep 0.2
  shot "$work/empty.png"
  differs "$work/a.png" "$work/empty.png" && break
done
differs "$work/a.png" "$work/empty.png" || fail "Weston's cursor does not follow the pointer"

# The language is chosen, the zoom is 1x, and a position from an X session is stored.
conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\zoom=1\ncommon\\MainForm="200,0,1,30,40,536,439"\n' >"$conf"
# The client's requests go to the log: the app id and the splash's parent are read there.
WAYLAND_DEBUG=client launch

# Qt's title bar: 30 pixels above, 3 on the other sides. The splash comes
# up at the window's first paint and closes by itself 3 s later; Weston
# places it anywhere, over the window or not. Then only the window differs
# from the desktop.
window_at 506 399 >/dev/null || fail "no main window of 506 x 399 on Weston"
sleep 5
read -r wx wy < <(window_at 506 399) || fail "the main window went"
cx=$((wx + 3)) cy=$((wy + 30))   # the client area: toolbar, then the board

# A click on the centre dial (169, 169 on the board) turns it.
crop "$work/now.png" 78 78 $((cx + 130)) $((cy + 33 + 130)) "$work/dial-a.png"
click $((cx + 169)) $((cy + 33 + 169))
park
sleep 0.7
shot "$work/now.png"
crop "$work/now.png" 78 78 $((cx + 130)) $((cy + 33 + 130)) "$work/dial-b.png"
differs "$work/dial-a.png" "$work/dial-b.png" || fail "a click on the centre dial did not turn it"

# Maximised: still running, the whole screen, the board at 2x centred on
# an even dark surround.
click $((wx + 506 - 40)) $((wy + 15))
xdotool mousemove 300 3   # on the title bar, clear of the board
sleep 1.5
alive
window_at 1280 1024 >/dev/null || fail "maximising did not fill the screen"
shot "$work/max.png"
W=$((1280 - 6)) H=$((1024 - 33))          # the client area
bx=$(((W - 1000) / 2)) by=$(((H - 732) / 2))   # the 2x content, centred
crop "$work/max.png" "$W" "$H" 3 30 "$work/client.png"
band() {   # band NAME W H X Y: one dark colour
  crop "$work/client.png" "$2" "$3" "$4" "$5" "$work/band.png"
  [ "$(identify -format %k "$work/band.png")" = 1 ] || fail "maximised, the $1 of the board is not an even surround"
  [ "$(convert "$work/band.png" -colorspace gray -format '%[fx:int(255*p{0,0})]' info:)" -lt 48 ] ||
    fail "maximised, the surround is not dark"
}
band left "$bx" 732 0 "$by"
band right $((W - bx - 1000)) 732 $((bx + 1000)) "$by"
band top "$W" "$by" 0 0
band bottom "$W" $((H - by - 732)) 0 $((by + 732))
# The turned dial, at twice the size.
crop "$work/client.png" 156 156 $((bx + 260)) $((by + 66 + 260)) "$work/dial-2x.png"
convert "$work/dial-b.png" -sample 200% "$work/dial-b2.png"
differs "$work/dial-2x.png" "$work/dial-b2.png" && fail "maximised, the board is not the same board at 2x"

# Restored: 1x again.
click $((1280 - 40)) 15
park
sleep 1
alive
read -r wx wy < <(window_at 506 399) || fail "restoring did not give back the 1x window"

# The close button asks; Return answers Yes.
click $((wx + 506 - 17)) $((wy + 15))
park
sleep 1
alive
xdotool key Return
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the quit question"
set +e; wait "$app_pid"; rc=$?; set -e
app_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
grep -q "does not match" "$work/app.log" && fail "a protocol error: $(grep -m3 "does not match" "$work/app.log")"
grep -q 'set_app_id("example.zintar.Quirlo")' "$work/app.log" || fail "the app id is not the menu entry's name"
# The splash, the only window before the maximising, is a child of the main window.
line() { grep -n -m1 -F "$1" "$work/app.log" | cut -d: -f1; }
parent=$(line '.set_parent(xdg_toplevel@') maximised=$(line '.set_maximized()')
[ -n "$parent" ] && [ -n "$maximised" ] && [ "$parent" -lt "$maximised" ] ||
  fail "the splash is not a child of the main window"

value() { sed -n "s/^common\\\\$1=//Ip" "$conf" | tr -d '"'; }
[ "$(value mode)" = 0 ] && [ "$(value gmode)" = 1 ] || fail "settings not saved: $(cat "$conf")"
[ "$(value zoom)" = 1 ] || fail "the zoom saved is not the player's 1x: $(cat "$conf")"
[ "$(value MainForm)" = "200,0,1,30,40,536,439" ] || fail "the stored window position was overwritten: $(cat "$conf")"
echo "wayland test passed"
