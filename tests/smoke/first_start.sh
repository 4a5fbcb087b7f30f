#!/usr/bin/env bash
# Starts the real program under Xvfb with no settings, walks the first start
# (splash, language dialog, English), quits through the toolbar and checks
# what was saved. Set QUIRLO_SCREENSHOT=file.png to keep a picture of the window.
set -euo pipefail
prog=$1
here=$(dirname "$0")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
launch

main=$(wait_for 500 366) || fail "no main window"
# The splash comes up over it; a click closes it.
click_splash
tongue=$(wait_for 320 91) || fail "no language dialog after the splash"
eval "$(xdotool getwindowgeometry --shell "$tongue")"
# "I speak english." is the upper button, 221 x 27 at (84, 16).
xdotool mousemove $((X + 84 + 110)) $((Y + 16 + 13)) click 1
for _ in $(seq 50); do [ -z "$(windows | awk '$2==320')" ] && break; sleep 0.1; done
[ -z "$(windows | awk '$2==320')" ] || fail "the language dialog stayed open"

sleep 0.5
if [ -n "${QUIRLO_SCREENSHOT:-}" ]; then
  import -window "$main" "$QUIRLO_SCREENSHOT"
fi
import -window root "$work/screen.png"

# Quit through the toolbar's door button; the question comes up: Yes.
eval "$(xdotool getwindowgeometry --shell "$main")"
quit_with_yes "$X" "$Y"

conf=$XDG_CONFIG_HOME/Zintar/Quirlo.conf
[ -f "$conf" ] || fail "no settings saved"
value() { sed -n "s/^common\\\\$1=//Ip" "$conf" | tr -d '"'; }
[ "$(value tongue)" = 0 ] || fail "language not saved as English: $(cat "$conf")"
[ "$(value mode)" = 0 ] || fail "game not saved: $(cat "$conf")"
[ "$(value gmode)" = 1 ] || fail "level not saved: $(cat "$conf")"
[ "$(value sound)" = 1 ] && [ "$(value music)" = 1 ] || fail "switches not saved: $(cat "$conf")"
grep -qE '^200,([-0-9]+,){5}[-0-9]+$' <<<"$(value MainForm)" || fail "window position not saved: $(cat "$conf")"
echo "smoke test passed"
