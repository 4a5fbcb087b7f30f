#!/usr/bin/env bash
# Starts the real program under Xvfb with no settings, walks the first start
# (splash, language dialog, English), quits through the toolbar and checks
# what was saved. Set QUIRLO_SCREENSHOT=file.png to keep a picture of the window.
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid=""; xvfb_pid=""

for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!

fail() { echo "FAIL: $*"; cat "$work/app.log"; exit 1; }

# Windows named like the program, with their sizes: "id w h".
windows() {
  for id in $(xdotool search --onlyvisible --name '^Quirlo V1.2$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$id $WIDTH $HEIGHT"
  done
}
wait_for() {   # wait_for WIDTH HEIGHT -> prints the window id
  for _ in $(seq 100); do
    w=$(windows | awk -v w="$1" -v h="$2" '$2==w && $3==h {print $1; exit}')
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $app_pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

main=$(wait_for 500 366) || fail "no main window"
# The splash sits in the middle of the screen; a click closes it.
sleep 0.5
xdotool mousemove 512 384 click 1
tongue=$(wait_for 320 91) || fail "no language dialog after the splash"
eval "$(xdotool getwindowgeometry --shell "$tongue")"
# "I speak english." is the upper button, 221 x 27 at (84, 16).
xdotool mousemove $((X + 84 + 110)) $((Y + 16 + 13)) click 1
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
[ -z "$(windows | awk '$2==320')" ] || fail "the language dialog stayed open"

sleep 0.5
if [ -n "${QUIRLO_SCREENSHOT:-}" ]; then
  import -window "$main" "$QUIRLO_SCREENSHOT"
fi
import -window root "$work/screen.png"

# Quit through the toolbar's door button; the question comes up, Enter says Yes.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 148 + 12)) $((Y + 4 + 12)) click 1
sleep 0.7
xdotool key Return
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the program did not end after Yes"
wait $app_pid || fail "the program ended with an error"
app_pid=""

conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
[ -f "$conf" ] || fail "no settings saved"
value() { sed -n "s/^common\\\\$1=//Ip" "$conf" | tr -d '"'; }
[ "$(value tongue)" = 0 ] || fail "language not saved as English: $(cat "$conf")"
[ "$(value mode)" = 0 ] || fail "game not saved: $(cat "$conf")"
[ "$(value gmode)" = 1 ] || fail "level not saved: $(cat "$conf")"
[ "$(value sound)" = 1 ] && [ "$(value music)" = 1 ] || fail "switches not saved: $(cat "$conf")"
value MainForm | grep -qE '^200,([-0-9]+,){5}[-0-9]+$' || fail "window position not saved: $(cat "$conf")"
echo "smoke test passed"
