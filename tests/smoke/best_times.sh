#!/usr/bin/env bash
# Solves DUREV at level 1 from a known board (QUIRLO_RANDOM_SEED), takes the
# best-times entry with a typed name, quits, starts again and finds the name
# and the time in the list opened from the toolbar. The list tells what it
# shows through QUIRLO_TRACE_BESTTIMES. Set QUIRLO_SCREENSHOT=file.png to keep
# a picture of the list, QUIRLO_SCREENSHOT_ENTRY=file.png one of the name entry.
set -euo pipefail
prog=$1
clicks=$2
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"

seed=4242
name="Smoke Tester"
english_profile
export QUIRLO_TRACE_BESTTIMES=1

"$clicks" "$seed" 1 >"$work/clicks" || fail "no solution for the board of seed $seed"

start() { QUIRLO_RANDOM_SEED=$seed start_main; }
quit() { quit_with_yes "$WX" "$WY"; }

start
play_clicks

done_dlg=$(wait_for 250 125) || fail "no solved message after $(wc -l <"$work/clicks") presses"
eval "$(xdotool getwindowgeometry --shell "$done_dlg")"
xdotool mousemove $((X + 168 + 35)) $((Y + 88 + 13)) click 1

list=$(wait_for 320 200) || fail "no best-times list after the solve"
grep -q '^besttimes glog01 0 Mr. Brain|[1-9][0-9]*$' "$work/app.log" || fail "the new time is not in row 0"
time=$(sed -n 's/^besttimes glog01 0 Mr. Brain|//p' "$work/app.log" | sed -n 1p)
eval "$(xdotool getwindowgeometry --shell "$list")"
sleep 0.3
[ -n "${QUIRLO_SCREENSHOT_ENTRY:-}" ] && import -window "$list" "$QUIRLO_SCREENSHOT_ENTRY"
# The name box over row 0 holds the last name, selected: typing replaces it.
xdotool mousemove $((X + 60 + 70)) $((Y + 20 + 7)) click 1 key ctrl+a
xdotool type --delay 20 "$name"
xdotool key Return
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
[ -z "$(windows | awk '$2==320')" ] || fail "Enter did not close the list"
quit

grep -qi '^highscore\\player=Smoke Tester$' "$conf" || fail "player not stored: $(cat "$conf")"
grep -qi '^highscore\\glog010=' "$conf" || fail "row 0 not stored: $(cat "$conf")"
grep -q 'Tester' <(grep -i 'glog01' "$conf") && fail "the entry is stored in plain text: $(cat "$conf")"

: >"$work/app.log"
start
xdotool mousemove $((WX + 124 + 12)) $((WY + 4 + 12)) click 1
list=$(wait_for 320 200) || fail "no best-times list from the toolbar"
grep -qx "besttimes glog01 0 $name|$time" "$work/app.log" || fail "name and time $time not in the list"
grep -qx 'besttimes glog01 1 Mr. Brain|-----' "$work/app.log" || fail "row 1 is not empty"
sleep 0.3
if [ -n "${QUIRLO_SCREENSHOT:-}" ]; then
  import -window "$list" "$QUIRLO_SCREENSHOT"
fi
eval "$(xdotool getwindowgeometry --shell "$list")"
xdotool mousemove $((X + 168 + 35)) $((Y + 164 + 13)) click 1
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
[ -z "$(windows | awk '$2==320')" ] || fail "Cancel did not close the list"
quit
echo "smoke test passed (time $time)"
