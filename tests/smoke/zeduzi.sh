#!/usr/bin/env bash
# A stored game 1 starts ZEDUZI at its stored level; a click inside the top
# ring rolls it (the ring's area changes, the level picture does not), and
# quitting keeps game and level.
set -euo pipefail
prog=$1
data=$(dirname "$prog")
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
mkdir -p "$XDG_CONFIG_HOME/Zintar"
conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
printf '[V1]\ncommon\\guide=15\ncommon\\mode=1\ncommon\\hmode=3\ncommon\\tongue=0\n' >"$conf"
launch

main=$(wait_for 500 366) || fail "no main window"
click_splash
for _ in $(seq 50); do [ -z "$(windows | awk '$2==200')" ] && break; sleep 0.1; done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X; MY=$((Y + 33))   # the playing area under the toolbar

shot() { import -window root -crop "$1" +repage "$work/$2.png"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

shot "45x50+$((MX + 400))+$((MY + 160))" level
convert "$data/b2.bmp" -crop 45x50+500+100 +repage "$work/level3.png"
same "$work/level.png" "$work/level3.png" || fail "ZEDUZI's level 3 picture is not shown"
shot "152x172+$((MX + 130))+$((MY + 25))" ring-before

xdotool mousemove $((MX + 207)) $((MY + 112)) click 1
sleep 1
shot "152x172+$((MX + 130))+$((MY + 25))" ring-after
shot "45x50+$((MX + 400))+$((MY + 160))" level-after
same "$work/ring-before.png" "$work/ring-after.png" && fail "the top ring did not roll"
same "$work/level.png" "$work/level-after.png" || fail "the roll drew outside its ring"

quit_with_yes "$MX" "$Y"
value() { sed -n "s/^common\\\\$1=//Ip" "$conf" | tr -d '"'; }
[ "$(value mode)" = 1 ] && [ "$(value hmode)" = 3 ] || fail "game or level not kept: $(cat "$conf")"
echo "ZEDUZI smoke test passed"
