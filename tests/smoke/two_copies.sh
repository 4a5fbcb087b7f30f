#!/usr/bin/env bash
# Two copies of the real program on one settings file, each changing a
# different setting (one the game, by Ctrl+2 / Ctrl+1; the other the sound,
# by S), quitting in both orders: both changes stay, and so does a best time.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
pid_a=""; pid_b=""
trap 'kill $pid_a $pid_b $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$XDG_CONFIG_HOME/Zintar"
conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\mode=0\ncommon\\sound=1\nhighscore\\glog010="Bz,INsF"\n' >"$conf"

# The window of a copy with the given size: "pid w h" -> id.
window_of() {
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Starts a copy (its pid in $started) and clicks its splash away.
start_copy() {
  "$prog" >>"$work/app.log" 2>&1 &
  started=$!
  local splash n
  window_of $started 500 366 >/dev/null || fail "copy $started: no main window"
  splash=$(window_of $started 200 150) || fail "copy $started: no splash"
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + 100)) $((Y + 75)) click 1
  for _ in $(seq 50); do
    n=$(xdotool search --onlyvisible --pid $started 2>/dev/null | wc -l)
    [ "$n" = 1 ] && break
    sleep 0.1
  done
}
press() { xdotool windowfocus "$(window_of "$1" 500 366)" key "$2"; sleep 0.3; }
quit_copy() {
  local q rc=0
  press "$1" ctrl+q
  q=$(window_of "$1" 250 125) || fail "copy $1: no quit question"
  xdotool windowfocus "$q" key Return
  wait "$1" || rc=$?
  [ $rc = 0 ] || fail "copy $1 ended with exit code $rc"
}
value() { sed -n "s/^common\\\\$1=//p" "$conf"; }

for order in "game first" "sound first"; do
  start_copy; pid_a=$started
  start_copy; pid_b=$started
  if [ "$order" = "game first" ]; then mode=1; sound=0; else mode=0; sound=1; fi
  press "$pid_a" ctrl+$((mode + 1))
  press "$pid_b" s
  if [ "$order" = "game first" ]; then quit_copy "$pid_a"; quit_copy "$pid_b"; else quit_copy "$pid_b"; quit_copy "$pid_a"; fi
  pid_a=""; pid_b=""
  [ "$(value mode)" = $mode ] || fail "$order: the game's change was lost: $(cat "$conf")"
  [ "$(value sound)" = $sound ] || fail "$order: the sound's change was lost: $(cat "$conf")"
  grep -q '^highscore\\glog010="Bz,INsF"$' "$conf" || fail "$order: the best time was lost: $(cat "$conf")"
  echo "ok: $order"
done
echo "smoke test passed"
