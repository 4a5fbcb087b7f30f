#!/usr/bin/env bash
# Takes a screenshot of the real game's window: a private Xvfb, a fresh
# settings folder choosing the puzzle, its level and the zoom, the splash
# clicked away, then the main window cut from the screen.
# Usage: bash tools/screenshot.sh PROGRAM OUT.png PUZZLE [LEVEL] [ZOOM] [COLOURS]
#   PUZZLE durev | zeduzi | rode | razid; LEVEL as the level button counts;
#   COLOURS (RODE only) the colour setting, 2 to 5.
# Every start shuffles anew. docs/screenshot.png is a take of
#   bash tools/screenshot.sh build/quirlo docs/screenshot.png rode 4 1 4
# picked for a board where two of the five kinds share a colour.
set -euo pipefail
prog=$(realpath "$1") out=$2 puzzle=$3 level=${4:-1} zoom=${5:-1} colours=${6:-3}
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

case $puzzle in
  durev) mode=0 key=gmode ;;
  zeduzi) mode=1 key=hmode ;;
  rode) mode=2 key=dmode ;;
  razid) mode=3 key=rmode ;;
  *) echo "unknown puzzle $puzzle" >&2; exit 2 ;;
esac

work=$(mktemp -d)
app_pid="" xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
export QUIRLO_XVFB_SCREEN=2200x1600x24
# shellcheck source=../scripts/xvfb.sh
. "$repo/scripts/xvfb.sh"
start_xvfb
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\tongue=0\ncommon\\mode=%d\ncommon\\%s=%d\ncommon\\pmode=%d\ncommon\\zoom=%d\ncommon\\sound=0\ncommon\\music=0\n' \
  "$mode" "$key" "$level" "$colours" "$zoom" >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!

window_of() {   # window_of WIDTH HEIGHT -> id of the visible window of that size
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  echo "no window of $1 x $2; log:" >&2; cat "$work/app.log" >&2; return 1
}
splash=$(window_of $((200 * zoom)) $((150 * zoom))) || splash=$(window_of 200 150)
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 20)) $((Y + 20)) click 1
main=$(window_of $((500 * zoom)) $((366 * zoom)))
xdotool mousemove 0 0
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$out"
echo "wrote $out (${WIDTH}x${HEIGHT})"
