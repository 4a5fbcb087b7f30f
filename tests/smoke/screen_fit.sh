#!/usr/bin/env bash
# screen_fit.sh PROGRAM SCREEN ZOOM [MOST]: a first start (no zoom stored) on
# an Xvfb screen of SCREEN (WxH) opens at ZOOM, the largest whose window takes
# at most three quarters of the screen. With MOST, Ctrl++ pressed again and
# again stops at MOST, the largest whose window fits the screen. The zoom the
# window ends at is saved.
set -euo pipefail
prog=$1 screen=$2 zoom=$3 most=${4:-}
here=$(dirname "$0")
export QUIRLO_XVFB_SCREEN=${screen}x24
# shellcheck source=xsession.sh
. "$here/xsession.sh"

click_at() {   # click_at WINDOW ZOOM X Y (1x pixels inside the window)
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 * $3)) $((Y + $2 * $4)) click 1
}

# The language is chosen, so no question comes up; no zoom is stored.
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
launch
main=$(wait_for $((500 * zoom)) $((366 * zoom))) || fail "a first start on $screen did not open at ${zoom}x: $(windows)"
splash=$(wait_for $((200 * zoom)) $((150 * zoom))) || fail "no splash at ${zoom}x"
click_at "$splash" "$zoom" 100 75

if [ -n "$most" ]; then
  for ((i = zoom; i <= most + 2; i++)); do
    xdotool windowfocus --sync "$main" key ctrl+plus
    sleep 0.3
  done
  main=$(wait_for $((500 * most)) $((366 * most))) || fail "Ctrl++ did not stop at ${most}x on $screen: $(windows)"
  sleep 0.5
  [ "$(windows | wc -l)" -eq 1 ] || fail "more windows than the main one: $(windows)"
  zoom=$most
fi

# The door button, then Yes.
click_at "$main" "$zoom" 160 16
q=$(wait_for $((250 * zoom)) $((125 * zoom))) || fail "no quit question at ${zoom}x"
click_at "$q" "$zoom" 127 101
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
set +e; wait "$app_pid"; rc=$?; set -e
app_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
grep -qi "^common\\\\zoom=$zoom\$" "$XDG_CONFIG_HOME/Zintar/Quirlo.conf" ||
  fail "zoom $zoom not saved: $(cat "$XDG_CONFIG_HOME/Zintar/Quirlo.conf")"
echo "screen fit test passed ($screen: ${zoom}x)"
