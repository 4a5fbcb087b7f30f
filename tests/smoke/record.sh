#!/usr/bin/env bash
# The record of play in the real program. Ctrl+G 4711 on two fresh profiles
# deals the same board. A solve of the dealt board enters the best-times
# list, and only its record loads SQLite; Ctrl+R and the same presses again
# solve it as practice, which shows the list unchanged. Ctrl+T opens the
# statistics with both solves plotted, and --export-history - prints them
# without a display. Set
# QUIRLO_SCREENSHOT_STATS=file.png to keep a picture of the statistics.
set -euo pipefail
prog=$1
clicks=$2
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
seed=4242
export QUIRLO_TRACE_BESTTIMES=1

profile() {
  export XDG_CONFIG_HOME=$work/$1/config XDG_DATA_HOME=$work/$1/data
  english_profile
}
start() { QUIRLO_RANDOM_SEED=$seed start_main; }
named() {   # the id of the program's visible window titled $1
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
    w=${w%%$'\n'*}
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
open_deal() {
  key ctrl+g
  dlg=$(named "Play deal") || fail "Ctrl+G opened no dialog"
}
type_number() {
  xdotool windowfocus --sync "$dlg" type --delay 20 "$1"
  xdotool windowfocus --sync "$dlg" key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Play deal$' >/dev/null 2>&1 || break; sleep 0.1; done
  sleep 0.5
}
solve() {
  play_clicks
  done_dlg=$(wait_for 250 125) || fail "no solved message"
  eval "$(xdotool getwindowgeometry --shell "$done_dlg")"
  xdotool mousemove $((X + 168 + 35)) $((Y + 88 + 13)) click 1
  list=$(wait_for 320 200) || fail "no best-times list after the solve"
  eval "$(xdotool getwindowgeometry --shell "$list")"
  sleep 0.3
}
close_list() {   # the list as a plain view: its Cancel button
  xdotool mousemove $((X + 168 + 35)) $((Y + 164 + 13)) click 1
  for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
}

# One number, one board, whoever deals it.
for p in a b; do
  profile $p
  start
  open_deal
  type_number "bad"
  [ -n "$(xdotool search --onlyvisible --name '^Play deal$' 2>/dev/null)" ] || fail "a word was taken for a number"
  xdotool windowfocus --sync "$dlg" key ctrl+a BackSpace
  type_number 4711
  area "deal-$p"
  quit_with_yes "$WX" "$WY"
done
same deal-a deal-b || fail "deal 4711 differs between two profiles"

# The board this seed deals at start, solved, then replayed after Ctrl+R.
"$clicks" "$seed" 1 >"$work/clicks" || fail "no solution for the board of seed $seed"
profile c
start
# The record's library is loaded at its first use, not by every start.
maps=$(cat "/proc/$app_pid/maps")
grep -q libsqlite3 <<<"$maps" && fail "SQLite was loaded before the record was used"
solve
maps=$(cat "/proc/$app_pid/maps")
grep -q libsqlite3 <<<"$maps" || fail "the solve was recorded without SQLite loaded"
grep -q '^besttimes glog01 0 Mr. Brain|[1-9][0-9]*$' "$work/app.log" || fail "the first solve is not in the list"
xdotool mousemove $((X + 60 + 70)) $((Y + 20 + 7)) click 1 key ctrl+a
xdotool type --delay 20 "First"
xdotool key Return
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
: >"$work/app.log"
key ctrl+r
sleep 0.5
solve
grep -q '^besttimes glog01 0 First|[1-9][0-9]*$' "$work/app.log" || fail "the list lost its first row"
grep -qx 'besttimes glog01 1 Mr. Brain|-----' "$work/app.log" || fail "the replay entered the list: $(cat "$work/app.log")"
close_list

# The statistics: both solves, one of them practice, in a plot.
key ctrl+t
stats=$(named "Statistics") || fail "Ctrl+T opened no statistics"
# The counted solve is a dark dot, the practice one a grey ring.
plotted=""
for _ in $(seq 20); do
  sleep 0.3
  import -window "$stats" "$work/stats.png"
  # Captured first: under pipefail a grep -q that quits early fails the pipe.
  colours=$(convert "$work/stats.png" -format %c histogram:info:-)
  grep -qi '#1E1E1E' <<<"$colours" && { plotted=1; break; }
done
[ -n "${QUIRLO_SCREENSHOT_STATS:-}" ] && cp "$work/stats.png" "$QUIRLO_SCREENSHOT_STATS"
[ -n "$plotted" ] || fail "no solve plotted"
xdotool windowfocus --sync "$stats" key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1 && fail "Escape did not close the statistics"
quit_with_yes "$WX" "$WY"

# The export needs no display.
csv=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prog" --export-history -) || fail "the export failed"
sed -n 1p <<<"$csv" | grep -q '^finished,puzzle,level,colours,deal,result,time_s,moves,shortest,undos,hints' ||
  fail "no CSV header: $csv"
[ "$(echo "$csv" | grep -c ',DUREV,1,,.*,solved,')" = 2 ] || fail "not two DUREV solves: $csv"
grep -q ',1,counted,' <<<"$csv" || fail "the first solve is not counted: $csv"
grep -q ',0,restarted,' <<<"$csv" || fail "the replay is not practice: $csv"
help=$("$prog" --help)
grep -q -- '--export-history' <<<"$help" || fail "--help does not list the export"
echo "smoke test passed"
