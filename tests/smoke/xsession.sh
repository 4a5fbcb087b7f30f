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

# A profile that has chosen English before (no language dialog, no first-visit
# card): DUREV at level 1, and each argument as one more line of settings.
# The file is $conf.
english_profile() {
  local line
  mkdir -p "$XDG_CONFIG_HOME/Zintar"
  conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
  printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\n' >"$conf"
  for line in "$@"; do printf '%s\n' "$line" >>"$conf"; done
}
# Starts the program and waits for its main window ($main) with the splash
# clicked away. WX,WY is the window's corner; MX,MY the playing area's, under
# the 33-pixel toolbar.
start_main() {
  launch
  main=$(wait_for 500 366) || fail "no main window"
  click_splash
  for _ in $(seq 50); do [ -z "$(windows | awk '$2==200 && $3==150')" ] && break; sleep 0.1; done
  eval "$(xdotool getwindowgeometry --shell "$main")"
  WX=$X; WY=$Y; MX=$X; MY=$((Y + 33))
}
# Keys to the main window; without a window manager it needs the focus first.
key() { xdotool windowfocus --sync "$main" key "$@"; }
# Plays the presses in $work/clicks ("x y button" in the playing area). The
# clock starts at the first press; a pause after it gives a solve a time above 0.
play_clicks() {
  local first=1 x y button
  while read -r x y button; do
    xdotool mousemove $((MX + x)) $((MY + y)) click "$button"
    if [ $first = 1 ]; then sleep 0.7; first=0; else sleep 0.03; fi
  done <"$work/clicks"
}

# Shots of the playing area and of the time display, kept as $work/NAME.png.
area() { import -window root -crop "500x333+$MX+$MY" +repage "$work/$1.png"; }
clock() { import -window root -crop "77x20+$((WX + 312))+$((WY + 7))" +repage "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = 0 ]; }
# becomes SHOT NAME WANT: takes the shot until it equals WANT (a loaded machine
# may take a while to draw), at most 10 s; false when it never does.
becomes() {
  for _ in $(seq 50); do "$1" "$2"; same "$2" "$3" && return 0; sleep 0.2; done
  return 1
}
