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
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"   # DUREV, level 1
launch

main=$(wait_for 500 366) || fail "no main window"
click_splash
for _ in $(seq 50); do [ -z "$(windows | awk '$2==200')" ] && break; sleep 0.1; done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
WX=$X; WY=$Y; MX=$X; MY=$((Y + 33))   # the playing area under the toolbar

area() { import -window root -crop "500x333+$MX+$MY" +repage "$work/$1.png"; }
clock() { import -window root -crop "77x20+$((WX + 312))+$((WY + 7))" +repage "$work/$1.png"; }
level() { import -window root -crop "45x50+$((MX + 400))+$((MY + 160))" +repage "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]; }
# becomes SHOT NAME WANT: takes the shot until it equals WANT (a loaded machine
# may take a while to draw), at most 10 s; false when it never does.
becomes() {
  for _ in $(seq 50); do "$1" "$2"; same "$2" "$3" && return 0; sleep 0.2; done
  return 1
}
# Then the pointer leaves the board: resting there, it would bring the
# preview outline back into the shots once the press has played.
click() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; sleep 0.5; xdotool mousemove 0 0; sleep 0.2; }
key() { xdotool windowfocus --sync "$main" key "$1"; }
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

xdotool windowfocus --sync "$main" key ctrl+q
yes "Ctrl+Q"
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the program did not end after Yes to the quit question"
wait $app_pid || fail "the program ended with an error"
app_pid=""
echo "undo smoke test passed"
