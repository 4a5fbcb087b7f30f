# Shared by the smoke tests: a private Xvfb display, fresh settings and state folders,
# a way to start the program ($prog) there, and helpers to find its windows.
work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid=""; xvfb_pid=""

# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
start_xvfb

export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
launch() { "$prog" >"$work/app.log" 2>&1 & app_pid=$!; }

fail() {
  echo "FAIL: $*"
  if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
    # Under set -e a bare failing wait would end the script before it tells anything.
    local rc=0; wait "$app_pid" 2>/dev/null || rc=$?
    echo "(the program had ended with exit code $rc)"
  fi
  cat "$work/app.log"
  exit 1
}

# The program's visible windows with their sizes: "id w h".
windows() {
  for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$id $WIDTH $HEIGHT"
  done
}
# wait_for WIDTH HEIGHT [SLACK] -> prints the window id; SLACK pixels either
# way are let pass (on fractional screen scales sizes round either way).
# A loaded machine (a build beside the tests) can take seconds to show a dialog.
wait_for() {
  for _ in $(seq 300); do
    w=$(windows | awk -v w="$1" -v h="$2" -v s="${3:-0}" '($2-w)^2 <= s^2 && ($3-h)^2 <= s^2 {print $1; exit}')
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $app_pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Clicks the splash away once it is up.
click_splash() {
  local splash
  splash=$(wait_for 200 150) || fail "no splash"
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + 100)) $((Y + 75)) click 1
}
# Presses the toolbar's door button of the main window at screen position
# ($1, $2) and answers the quit question Yes.
answer_quit_yes() {
  local q
  xdotool mousemove $(($1 + 148 + 12)) $(($2 + 4 + 12)) click 1
  q=$(wait_for 250 125) || fail "no quit question"
  eval "$(xdotool getwindowgeometry --shell "$q")"
  xdotool mousemove $((X + 92 + 35)) $((Y + 88 + 13)) click 1
}
# The same, and the program must then end cleanly.
quit_with_yes() {
  answer_quit_yes "$1" "$2"
  for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $app_pid 2>/dev/null && fail "the program did not end after Yes"
  wait $app_pid || fail "the program ended with an error"
  app_pid=""
}
