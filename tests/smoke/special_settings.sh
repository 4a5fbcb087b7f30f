#!/usr/bin/env bash
# The real program with something other than a settings file in the way: a
# pipe, our own device nodes (made with mknod here, never the system's), a
# socket, a folder, links to each, and a link to a regular file in another
# folder. Each row: the window is up within 2 s; a message names the place
# (none for the regular file); the quit ends with exit code 0; what was in
# the way is untouched, and only the regular file is replaced (the link
# stays). Then a read-only disk with nothing changed: no message, exit 0.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
mnt=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; [ -z "$mnt" ] || umount -l "$mnt" 2>/dev/null || true; rm -rf "$work"' EXIT

zintar=$XDG_CONFIG_HOME/Zintar
conf=$zintar/Quirlo.conf
away=$work/elsewhere
settings='[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\sound=1\n'

# Windows other than the main window and the splash.
others() { windows | awk '!($2==500 && $3==366) && !($2==200 && $3==150)'; }

# A start may take at most 2 s longer than a plain start on this machine
# (measured first): a pipe waited on or a device read dry never ends.
limit=2
start() {
  launch
  timeout "$limit" bash -c "until xdotool search --onlyvisible --class '^quirlo$' >/dev/null 2>&1; do sleep 0.05; done" ||
    fail "$1: no window within $limit s"
  main=$(wait_for 500 366) || fail "$1: no main window"
  click_splash
  for _ in $(seq 50); do [ -z "$(windows | awk '$2==200 && $3==150')" ] && break; sleep 0.1; done
}

# The message after the splash: there, or (expect=none) not there.
message() {
  local row=$1 expect=$2 box=""
  for _ in $(seq 20); do box=$(others | awk '{print $1; exit}'); [ -n "$box" ] && break; sleep 0.1; done
  if [ "$expect" = none ]; then
    [ -z "$box" ] || fail "$row: a message where none belongs"
    return
  fi
  [ -n "$box" ] || fail "$row: no message about the settings"
  xdotool windowfocus "$box" key Return
  for _ in $(seq 50); do [ -z "$(others)" ] && break; sleep 0.1; done
  [ -z "$(others)" ] || fail "$row: the message stayed open"
}

quit() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  quit_with_yes "$X" "$Y"
}

snapshot() { stat -c '%F %i %t:%T' "$1" 2>/dev/null; }

mkdir -p "$zintar"
printf "$settings" >"$conf"
t0=$(date +%s%N)
limit=30 start "plain"
limit=$(( ($(date +%s%N) - t0) / 1000000000 + 2 ))
message "plain" none
quit
echo "a plain start took under $((limit - 1)) s: each row gets $limit s"

for row in fifo "link to fifo" "device zero" "link to device zero" "link to device null" socket "link to socket" \
  folder "link to folder" "link to regular"; do
  rm -rf "$zintar" "$away"
  mkdir -p "$zintar" "$away"
  kind=${row#link to }
  place=$conf
  [ "$kind" != "$row" ] && place=$away/${kind%% *}
  case $kind in
    fifo) mkfifo "$place" ;;
    device*)
      minor=5; [ "$kind" = "device null" ] && minor=3
      if ! mknod "$place" c 1 $minor 2>/dev/null; then echo "skip $row: mknod is not permitted"; continue; fi ;;
    socket)
      if ! python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$place" 2>/dev/null; then
        echo "skip $row: no python3 to make a socket"; continue
      fi ;;
    folder) mkdir -p "$place" ;;
    regular) printf "$settings" >"$place" ;;
  esac
  [ "$place" = "$conf" ] || ln -s "$place" "$conf"
  before_conf=$(snapshot "$conf"); before_place=$(snapshot "$place")
  start "$row"
  if [ "$kind" = regular ]; then
    message "$row" none
    # A change for the save to make: the sound off.
    xdotool windowfocus "$main" key s
    sleep 0.3
  else
    message "$row" shown
  fi
  quit
  [ "$(snapshot "$conf")" = "$before_conf" ] || fail "$row: the settings path was changed: $(ls -la "$zintar")"
  if [ "$kind" = regular ]; then
    grep -q '^common\\sound=0$' "$place" || fail "$row: the file behind the link was not saved: $(cat "$place")"
  else
    [ "$(snapshot "$place")" = "$before_place" ] || fail "$row: $place was changed"
    [ ! -e "$conf.bak" ] || fail "$row: a backup was made"
  fi
  echo "ok: $row"
done

# A read-only disk, nothing changed: nothing to save, no message, exit 0.
if [ "$(id -u)" = 0 ] && mkdir -p "$work/ro" && mount -t tmpfs -o size=256k tmpfs "$work/ro" 2>/dev/null; then
  mnt=$work/ro
  rm -rf "$zintar"
  mkdir -p "$mnt/Zintar" "$XDG_CONFIG_HOME"
  ln -s "$mnt/Zintar" "$zintar"
  printf "$settings" >"$mnt/Zintar/Quirlo.conf"
  start "before read-only"; quit   # the window's place is stored too
  mount -o remount,ro "$mnt"
  saved=$(md5sum <"$mnt/Zintar/Quirlo.conf")
  start "read-only"
  message "read-only" none
  quit
  [ "$(md5sum <"$mnt/Zintar/Quirlo.conf")" = "$saved" ] || fail "read-only: the file changed"
  echo "ok: read-only disk, nothing changed"
else
  echo "skip read-only disk: needs root and the right to mount"
fi
echo "smoke test passed"
