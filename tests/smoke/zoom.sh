#!/usr/bin/env bash
# zoom.sh PROGRAM SCALE ZOOM: the real program on a screen scaled by SCALE
# (QT_SCALE_FACTOR), zoomed from 1x to ZOOM by the keys and the toolbar menu.
# The window grows by SCALE x ZOOM; where that is a whole number the board
# shows hard blocks of that many pixels (no smoothing); a click on the centre
# dial turns that dial and no other (level 1), and the zoom survives a restart.
set -euo pipefail
prog=$1 scale=$2 zoom=$3
here=$(dirname "$0")
export QUIRLO_XVFB_SCREEN=1800x1400x24
# shellcheck source=xsession.sh
. "$here/xsession.sh"
export QT_SCALE_FACTOR=$scale

k=$(awk -v s="$scale" -v z="$zoom" 'BEGIN { print s * z }')
px() { awk -v k="$1" -v v="$2" 'BEGIN { printf "%d", v * k + 0.5 }'; }   # px FACTOR 1x-PIXELS
whole=$(awk -v k="$k" 'BEGIN { print (k == int(k)) ? 1 : 0 }')

click_at() {   # click_at WINDOW FACTOR X Y (1x pixels inside the window)
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $(px "$2" "$3"))) $((Y + $(px "$2" "$4"))) click "${5:-1}"
}
close_splash() {
  splash=$(wait_for "$(px "$1" 200)" "$(px "$1" 150)" 1) || fail "no splash"
  click_at "$splash" "$1" 100 75
}
# A region of the board (1x pixels) cut from a screenshot of the main window.
crop() {   # crop WINDOW X Y W H OUT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$(px "$k" "$4")x$(px "$k" "$5")+$((X + $(px "$k" "$2")))+$((Y + $(px "$k" "$(($3 + 33))")))" +repage "$6"
}
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }

# The language is chosen, so no question comes up; the zoom starts at 1x
# (a first start would pick one for the screen).
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\zoom=1\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
launch
main=$(wait_for "$(px "$scale" 500)" "$(px "$scale" 366)" 1) || fail "no main window at scale $scale"
close_splash "$scale"

# Ctrl++ for the first step, the toolbar's menu ("Larger") for the next ones.
for ((z = 2; z <= zoom; z++)); do
  if [ "$z" -eq 2 ]; then
    xdotool windowfocus --sync "$main" key ctrl+plus
  else
    click_at "$main" "$(awk -v s="$scale" -v z="$z" 'BEGIN { print s * (z - 1) }')" 160 16 3
    sleep 0.5
    xdotool key Down Return
  fi
  main=$(wait_for "$(px "$scale" $((500 * z)))" "$(px "$scale" $((366 * z)))" 1) || fail "zoom $z did not size the window: $(windows)"
done
sleep 0.5

# Dial 0 and dial 4 (the centre) before and after a click on dial 4.
crop "$main" 40 40 78 78 "$work/d0a.png"
crop "$main" 130 130 78 78 "$work/d4a.png"
if [ "$whole" = 1 ]; then
  # Shrinking by k and growing back by k changes nothing only when every
  # k x k block is one colour; a smoothed picture would not survive it.
  convert "$work/d4a.png" -sample "$(awk -v k="$k" 'BEGIN { print 100 / k }')%" -sample "$((k * 100))%" "$work/blocks.png"
  differs "$work/d4a.png" "$work/blocks.png" && fail "the dial is not drawn in hard ${k}x${k} blocks"
  [ "$(identify -format %k "$work/d4a.png")" -gt 4 ] || fail "no dial in the screenshot"
fi
click_at "$main" "$k" 169 $((33 + 169))
sleep 0.5
crop "$main" 40 40 78 78 "$work/d0b.png"
crop "$main" 130 130 78 78 "$work/d4b.png"
differs "$work/d4a.png" "$work/d4b.png" || fail "a click on the centre dial did not turn it"
differs "$work/d0a.png" "$work/d0b.png" && fail "a click on the centre dial turned another one"

quit() {
  click_at "$main" "$k" 160 16
  q=$(wait_for "$(px "$k" 250)" "$(px "$k" 125)" 1) || fail "no quit question at zoom $zoom"
  click_at "$q" "$k" 127 101
  for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
  set +e; wait $app_pid; rc=$?; set -e
  [ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
  app_pid=""
}
quit
if [ "$zoom" -gt 1 ]; then
  grep -qi "^common\\\\zoom=$zoom" "$XDG_CONFIG_HOME/Zintar/Quirlo.conf" || fail "zoom not saved: $(cat "$XDG_CONFIG_HOME/Zintar/Quirlo.conf")"
  launch
  main=$(wait_for "$(px "$k" 500)" "$(px "$k" 366)" 1) || fail "the zoom did not survive a restart: $(windows)"
  close_splash "$k"
  quit
fi
echo "zoom test passed (scale $scale, zoom $zoom)"
