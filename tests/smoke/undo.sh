#!/usr/bin/env bash
# Undo, redo, restart and the toolbar keys on the real window: a click and
# Ctrl+Z give back the playing area from before the click, Ctrl+Shift+Z the
# one after it; Ctrl+R after three moves (answered Yes) gives back the first
# picture with the time display at 0; Ctrl+2 shows ZEDUZI; Ctrl+Q asks the
# quit question.
set -euo pipefail
prog=$1
data=$(dirname "$prog")
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
english_profile
start_main
sleep 0.5

level() { import -window root -crop "45x50+$((MX + 400))+$((MY + 160))" +repage "$work/$1.png"; }
# Then the pointer leaves the board: resting there, it would bring the
# preview outline back into the shots once the press has played.
click() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; sleep 0.5; xdotool mousemove 0 0; sleep 0.2; }
# Answers the give-up or quit question (both 250 x 125) with Yes.
yes() {
  local q
  q=$(wait_for 250 125) || fail "no question after $1"
  eval "$(xdotool getwindowgeometry --shell "$q")"
  xdotool mousemove $((X + 92 + 35)) $((Y + 88 + 13)) click 1
  sleep 0.5
}

area first
clock time0
click 169 169                        # the centre dial: DUREV turns it at once
area one
same first one && fail "the click turned nothing"
key ctrl+z
becomes area undone first || fail "Ctrl+Z did not give back the board from before the click"
key ctrl+shift+z
becomes area redone one || fail "Ctrl+Shift+Z did not give back the board after the click"

click 79 79                          # two more moves: three in all
click 259 259
key ctrl+r
yes "Ctrl+R while the clock runs"
becomes area restarted first || fail "Ctrl+R did not deal the first board again"
becomes clock time1 time0 || fail "the time display does not read 0 after Ctrl+R"

convert "$data/b2.bmp" -crop 45x50+500+0 +repage "$work/level1.png"
key ctrl+2
becomes level zeduzi level1 || fail "Ctrl+2 did not show ZEDUZI"

key ctrl+q
yes "Ctrl+Q"
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the program did not end after Yes to the quit question"
wait $app_pid || fail "the program ended with an error"
app_pid=""
echo "undo smoke test passed"
