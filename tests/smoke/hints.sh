#!/usr/bin/env bash
# Hints on the real window: Ctrl+H pressed again and again solves a DUREV deal
# at level 5, and since the deal was helped, the best-times list that follows
# the solved message only shows the list: no new time, no name to enter.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\gmode=5\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
export QUIRLO_TRACE_BESTTIMES=1
QUIRLO_RANDOM_SEED=515 launch

main=$(wait_for 500 366) || fail "no main window"
click_splash
for _ in $(seq 50); do [ -z "$(windows | awk '$2==200')" ] && break; sleep 0.1; done
sleep 0.5

# One Ctrl+H a press; the solved message ends the row. A DUREV deal takes a
# few dozen presses at most; the first hint may wait for the solver.
done_dlg=""
for i in $(seq 120); do
  xdotool windowfocus --sync "$main" key ctrl+h 2>/dev/null || true
  sleep 0.25
  done_dlg=$(windows | awk '$2==250 && $3==125 {print $1; exit}')
  [ -n "$done_dlg" ] && break
done
[ -n "$done_dlg" ] || fail "120 presses of Ctrl+H did not solve the deal"
eval "$(xdotool getwindowgeometry --shell "$done_dlg")"
xdotool mousemove $((X + 168 + 35)) $((Y + 88 + 13)) click 1

list=$(wait_for 320 200) || fail "no best-times list after the solve"
sleep 0.3
grep -qx 'besttimes glog05 0 Mr. Brain|-----' "$work/app.log" ||
  fail "a helped solve was offered a place: $(grep besttimes "$work/app.log")"
eval "$(xdotool getwindowgeometry --shell "$list")"
xdotool mousemove $((X + 168 + 35)) $((Y + 164 + 13)) click 1
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
[ -z "$(windows | awk '$2==320')" ] || fail "the list did not close"
eval "$(xdotool getwindowgeometry --shell "$main")"
quit_with_yes "$X" "$Y"
echo "hints smoke test passed after $i presses"
