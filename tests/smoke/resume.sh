#!/usr/bin/env bash
# The game in progress survives a quit and a kill -9 on the real program:
# three moves, quit, start: the same board and time, the clock standing until
# the next turn, and Ctrl+Z takes the third move back; a move, kill -9,
# start: the board after that move; moves in DUREV and ZEDUZI, quit, start:
# it opens on ZEDUZI as left, and DUREV is as left too; a state folder that
# cannot be made: play goes on and the player is told once.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
# No preview outline, so the pointer never shows in a shot.
english_profile 'common\preview=0'
state=$XDG_STATE_HOME/Zintar/Quirlo.state

click() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; sleep 0.6; }
press() { key "$1"; sleep 0.3; }
# start: launches the program and waits for its window with the splash gone.
start() {
  start_main
  sleep 0.5
  xdotool mousemove 0 0
}
# quit SHOT: Ctrl+Q, the time display shot while the question stands, Yes.
quit() {
  local q
  key ctrl+q
  q=$(wait_for 250 125) || fail "no quit question"
  clock "$1"
  eval "$(xdotool getwindowgeometry --shell "$q")"
  xdotool mousemove $((X + 92 + 35)) $((Y + 88 + 13)) click 1
  for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $app_pid 2>/dev/null && fail "the program did not end after Yes"
  wait $app_pid || fail "the program ended with an error"
  app_pid=""
}

# 1. Three moves, a running clock, quit.
start
area dealt
click 169 169
click 79 79
area two
click 259 259
xdotool mousemove 0 0
area three
same dealt three && fail "the clicks turned nothing"
sleep 1.2                                 # the clock runs on
quit quitclock
[ -s "$state" ] || fail "no state file at $state"

# Start: the same board and time, the clock standing; Ctrl+Z takes the third move back.
start
becomes area back three || fail "the board did not come back as it was left"
becomes clock backclock quitclock || fail "the time display does not show the time it was left at"
sleep 1.2
clock stillclock
same stillclock quitclock || fail "the clock ran before the next move"
press ctrl+z
becomes area undone two || fail "Ctrl+Z did not take the third move back"
clock movedclock
sleep 1.2
clock laterclock
same movedclock laterclock && fail "the clock did not go on after the undo"

# 2. A move, kill -9 a moment later: the board after that move comes back.
click 79 79
xdotool mousemove 0 0
area moved
sleep 1
kill -9 "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
start
becomes area afterkill moved || fail "the board after the move did not survive kill -9"

# 3. A move in DUREV, then in ZEDUZI; quit; start on ZEDUZI as left, DUREV as left.
click 169 169
xdotool mousemove 0 0
area durev
press ctrl+2
sleep 0.5
click 207 112                             # ZEDUZI's top ring
click 207 112
xdotool mousemove 0 0
area zeduzi
quit quitclock2
start
becomes area zeduziback zeduzi || fail "the game did not open on ZEDUZI as it was left"
press ctrl+1
becomes area durevback durev || fail "DUREV did not come back as it was left"
quit quitclock3
[ ! -e "$state.rejected" ] || fail "a sound state file was rejected"

# 4. A state folder that cannot be made: play goes on, and the player is told once.
rm -rf "$XDG_STATE_HOME"; : >"$XDG_STATE_HOME"
start
others() { windows | awk -v m="$main" '$1 != m'; }
click 169 169
for _ in $(seq 50); do [ -n "$(others)" ] && break; sleep 0.2; done
msg=$(others | awk '{print $1; exit}')
[ -n "$msg" ] || fail "no message that the game cannot be kept"
xdotool windowfocus --sync "$msg" key Return
for _ in $(seq 50); do [ -z "$(others)" ] && break; sleep 0.1; done
click 79 79
click 259 259
sleep 1.5
[ -z "$(others)" ] || fail "the message came a second time in one run"
quit quitclock4
echo "resume smoke test passed"
