#!/usr/bin/env bash
# The program started from a folder without its picture file: it says so,
# ends with an error code once the message is closed, and saves nothing.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
mkdir "$work/bin"
cp "$1" "$work/bin/quirlo"
prog=$work/bin/quirlo
launch

box=""
for _ in $(seq 100); do
  box=$(windows | awk '{print $1; exit}')
  [ -n "$box" ] && break
  kill -0 $app_pid 2>/dev/null || break
  sleep 0.1
done
[ -n "$box" ] || fail "no message about the missing picture"
windows | awk '$2==500 && $3==366 {exit 1}' || fail "the main window opened without its picture"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the program did not end after the message"
set +e; wait $app_pid; rc=$?; set -e
app_pid=""
[ "$rc" -ne 0 ] || fail "the program ended with exit code 0"
[ ! -e "$XDG_CONFIG_HOME/Zintar/Quirlo.conf" ] || fail "settings were written: $(cat "$XDG_CONFIG_HOME/Zintar/Quirlo.conf")"
echo "missing picture test passed (exit code $rc)"
