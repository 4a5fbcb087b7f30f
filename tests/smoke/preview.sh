#!/usr/bin/env bash
# The first-visit card, the preview under the pointer and keyboard play, in
# the real program. A fresh settings file: after the language choice the
# DUREV card shows; a click on a dial closes it without turning anything
# (the next start, from the same shuffle, shows that very board and no
# card). Resting on dial 0 outlines only the dials a level-1 click turns;
# moving off gives back the playing area exactly; Right arrow then Space
# leaves the board a left click on that dial leaves.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
seed=1919
conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf

shot() { import -window root -crop "500x333+$MX+$MY" +repage "$work/$1.png"; }
# Pointer to a playing-area pixel, then a breath for the window to answer.
at() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.4; }
away() { at 20 20; }   # above and left of the dials: no target
dial() { echo $((40 + 90 * ($1 % 3) - 4)) $((40 + 90 * ($1 / 3) - 4)); }   # top-left of a dial's outline room

start() {
  QUIRLO_RANDOM_SEED=$seed launch
  main=$(wait_for 500 366) || fail "no main window"
  click_splash
  for _ in $(seq 50); do [ -z "$(windows | awk '$2==200 && $3==150')" ] && break; sleep 0.1; done
}

start
tongue=$(wait_for 320 91) || fail "no language dialog after the splash"
eval "$(xdotool getwindowgeometry --shell "$tongue")"
xdotool mousemove $((X + 84 + 110)) $((Y + 16 + 13)) click 1
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
sleep 0.6
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X; MY=$((Y + 33)); WY=$Y
xdotool mousemove 0 0; sleep 0.3
shot card

# A click on dial 0 closes the card and does nothing else.
at 79 79; xdotool click 1; sleep 0.4
away; shot board
same card board && fail "no card after the language choice"

# Resting on dial 0: at level 1 it turns dials 0, 1, 3 and 4.
at 79 79; shot hover
same board hover && fail "no outline over dial 0"
masked() {   # $1 picture -> $2 with the outline room of dials 0, 1, 3, 4 blacked out
  local args=()
  for d in 0 1 3 4; do read -r x y <<<"$(dial "$d")"; args+=(-draw "rectangle $x,$y $((x + 85)),$((y + 85))"); done
  convert "$work/$1.png" -fill black "${args[@]}" "$work/$2.png"
}
masked board board-m; masked hover hover-m
same board-m hover-m || fail "the outline changed pixels away from the dials the click turns"
for d in 0 1 3 4; do
  read -r x y <<<"$(dial "$d")"
  convert "$work/board.png" -crop "86x86+$x+$y" +repage "$work/b$d.png"
  convert "$work/hover.png" -crop "86x86+$x+$y" +repage "$work/h$d.png"
  same "b$d" "h$d" && fail "dial $d, which the click turns, is not outlined"
done
away; shot gone
same board gone || fail "moving off the dial did not restore the playing area"

# Keyboard: Right shows the cursor on dial 0, Space presses it; a move hides the cursor.
xdotool windowfocus --sync "$main" key Right; sleep 0.3
shot cursor
# The cursor also sets corner brackets in the corners of dial 0's cell (40..129):
# apart from them the picture is the pointer's.
corners() {
  convert "$work/$1.png" -fill black -draw "rectangle 38,38 57,57" -draw "rectangle 112,38 131,57" \
    -draw "rectangle 38,112 57,131" -draw "rectangle 112,112 131,131" "$work/$2.png"
}
corners hover hover-c; corners cursor cursor-c
same hover-c cursor-c || fail "the keyboard cursor does not outline dial 0 as the pointer does"
same hover cursor && fail "the keyboard cursor sets no brackets on dial 0"
xdotool key space; sleep 0.4
at 21 21; shot keyed
same board keyed && fail "Space at the cursor turned nothing"
# The right button undoes it; a left click then gives the keyboard's board.
at 79 79; xdotool click 3; sleep 0.3; away; shot undone
same board undone || fail "a right click did not undo the keyboard's press"
at 79 79; xdotool click 1; sleep 0.3; away; shot clicked
same keyed clicked || fail "Right, Space and a click on dial 0 left different boards"

quit_with_yes "$MX" "$WY"
value() { sed -n "s/^common\\\\$1=//Ip" "$conf" | tr -d '"'; }
[ "$(value guide)" = 1 ] || fail "the DUREV card was not remembered: $(cat "$conf")"

# The next start, from the same shuffle: no card, and the board the card hid.
# The running game the first start kept is put aside, so it deals anew.
rm -rf "$XDG_STATE_HOME"
start
sleep 0.6
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X; MY=$((Y + 33)); WY=$Y
xdotool mousemove 0 0; sleep 0.3
shot again
same board again || fail "the second start shows a card, or the closing click had turned something"
quit_with_yes "$MX" "$WY"
echo "preview smoke test passed"
