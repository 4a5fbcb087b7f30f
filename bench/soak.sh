#!/usr/bin/env bash
# Soak run: plays the real program under a private Xvfb for N minutes with
# random presses of all three mouse buttons over the playing area and the
# toolbar (never help or the maker's page) and random keys (the zoom keys
# among them), answers every dialog, types a name into the best-times list
# now and then, switches between every puzzle whose button is enabled, and
# after every press checks that the window still answers (the window
# manager's ping, which Qt answers from its user-interface thread). A program
# that quits (Exit, then Yes) or dies is started again with the settings it
# left. Every run that ends by Exit and Yes is checked for leaks at its exit;
# the last one is ended that way too.
#
# Usage: bash bench/soak.sh [MINUTES] [path/to/quirlo]
#   MINUTES defaults to 10; the program defaults to the sanitizer build in
#   build-tests/, built first. Environment: SOAK_SEED (random seed),
#   SOAK_PACE (seconds between presses, 0.05), SOAK_HANG (seconds without an
#   answer that count as a hang, 5), SOAK_SWITCH (seconds per puzzle, 20).
# Prints the figures at the end; exits 1 when anything went wrong (a crash,
# a hang, a dialog that would not close, a sanitizer report, a leak with a
# frame in the program's own code; leaks wholly inside the libraries are
# counted apart).
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
prog=${2:-}
seed=${SOAK_SEED:-$$}
pace=${SOAK_PACE:-0.05}
hang=${SOAK_HANG:-5}
switch_every=${SOAK_SWITCH:-20}

if [ -z "$prog" ]; then
  bash scripts/deps.sh --tests
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-}
  cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DQUIRLO_TESTS=ON -DQUIRLO_SANITIZE=ON >/dev/null
  cmake --build build-tests --target quirlo quirlo_data -j2 >/dev/null || { echo "build failed"; exit 1; }
  prog=build-tests/quirlo
fi
prog=$(readlink -f "$prog")

work=$(mktemp -d)
app_pid=""; xvfb_pid=""
trap '[ -n "$app_pid" ] && kill -9 $app_pid 2>/dev/null; kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/xping" bench/xping.c -lX11 || { echo "cannot build bench/xping.c (libx11-dev?)"; exit 1; }

# shellcheck source=../scripts/xvfb.sh
. scripts/xvfb.sh
# -noreset: the server stays as it is when the last client (a quitting
# program) goes, instead of resetting between starts.
start_xvfb -noreset
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb
# Leaks are reported at a normal exit without failing it; they are sorted below.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=exitcode=0 UBSAN_OPTIONS=print_stacktrace=1
unset QT_QPA_PLATFORMTHEME
RANDOM=$seed

# Toolbar buttons that may be pressed: "name x width". Help (420) and the
# maker's page (468) are left out.
toolbar=("Mix 4 25" "Option 28 25" "Pause 52 25" "Sound 76 25" "Music 100 24" "Best 124 25" "Exit 148 25"
         "DUREV 176 25" "ZEDUZI 200 25" "RODE 224 25" "RAZID 248 25" "Language 396 24" "Info 444 25")
games=("DUREV 176" "ZEDUZI 200" "RODE 224" "RAZID 248")
# Keys on the main window: zoom in (both spellings), zoom out; undo, redo,
# restart, hints, keyboard play and the toolbar's keys; and keys that should
# do nothing there. Ctrl+Q is left to the Exit button.
keys=(ctrl+plus ctrl+equal ctrl+minus ctrl+minus Return Escape space Tab F1 Left Up a
      ctrl+z ctrl+z ctrl+shift+z ctrl+y ctrl+r h ctrl+h ctrl+h Right Down BackSpace shift+space
      F2 Prior Next p s m ctrl+b ctrl+1 ctrl+2 ctrl+3 ctrl+4)
# Names typed into the best-times list, the awkward ones among them.
names=("Anna" "Jörg Müller" "O'Neil, Jr." "a=b;c" '"quoted"' "@Variant(x)" "[V1]" "back\\slash" "" "Zoë ß € 😀")

starts=0 quits=0 crashes=0 hangs=0 stuck=0 presses=0 area=0 bar=0 pings=0 switches=0
dialogs=0 returns=0 escapes=0 clicks=0 keys_sent=0 zoom_keys=0 typed=0
declare -A kind=() by_button=([1]=0 [2]=0 [3]=0) enabled_seen=()
last_dialog=""; tries=0
main=""; problems=()

log() { echo "[$(date +%H:%M:%S)] $*"; }

start_app() {
  starts=$((starts + 1))
  "$prog" >"$work/app.$starts.log" 2>&1 &
  app_pid=$!
  main=""
}

# Every visible window of the program but the main one that wants an answer.
# The main window is the plain top-level one (any size: the player may zoom);
# dialogs, tool-tips, menus and the splash say what they are.
classify() {   # classify ID -> main | dialog | ignore
  local id=$1
  if [ -z "${kind[$id]:-}" ]; then
    local type name
    type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    if [ -z "$type" ]; then return
    elif [[ $type == *TOOLTIP* || $type == *SPLASH* || $type == *POPUP* || $type == *MENU* ]]; then kind[$id]=ignore
    elif [[ $type == *DIALOG* ]]; then kind[$id]=dialog
    elif [ "$name" = "Quirlo V1.2" ]; then kind[$id]=main
    else kind[$id]=ignore
    fi
  fi
  echo "${kind[$id]}"
}

# Whole-pixel zoom of the main window (the toolbar's menu may change it).
zoom_of() {
  local w
  w=$(xdotool getwindowgeometry "$main" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[1]}')
  echo $(( ${w:-500} / 500 > 0 ? ${w:-500} / 500 : 1 ))
}

answer() {   # answer ID: Return or Escape, a click in its middle when keys do not help
  local id=$1
  # Dialogs are made once and shown again and again: count each showing.
  if [ "$id" != "$last_dialog" ]; then
    last_dialog=$id; tries=0; dialogs=$((dialogs + 1))
  fi
  tries=$((tries + 1))
  # The best-times list with its name box: a name is typed over the old one, then OK.
  if [ "$tries" -eq 1 ] && [ $((RANDOM % 2)) -eq 0 ]; then
    case $(xdotool getwindowname "$id" 2>/dev/null) in
      *Highscore*|*Bestenliste*)
        local name=${names[$((RANDOM % ${#names[@]}))]}
        xdotool windowfocus "$id" key ctrl+a 2>/dev/null
        if [ -n "$name" ]; then xdotool type --delay 20 -- "$name" 2>/dev/null; else xdotool key BackSpace 2>/dev/null; fi
        xdotool key Return 2>/dev/null
        typed=$((typed + 1)); returns=$((returns + 1))
        return ;;
    esac
  fi
  if [ "$tries" -gt 40 ]; then
    [ "$tries" -eq 41 ] && { stuck=$((stuck + 1)); problems+=("start $starts: dialog \"$(xdotool getwindowname "$id" 2>/dev/null)\" does not close"); log "stuck dialog"; }
    return
  fi
  if [ $((tries % 8)) -eq 0 ]; then
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT / 2)) click 1 2>/dev/null
    clicks=$((clicks + 1))
  elif [ $((RANDOM % 10)) -lt 3 ]; then
    xdotool windowfocus "$id" key Return 2>/dev/null; returns=$((returns + 1))
  else
    xdotool windowfocus "$id" key Escape 2>/dev/null; escapes=$((escapes + 1))
  fi
}

# The enabled puzzles, read off the toolbar: a disabled button is grey.
enabled_games() {
  local z
  z=$(zoom_of)
  import -window "$main" -crop $((500 * z))x$((33 * z))+0+0 +repage "$work/bar.png" 2>/dev/null || return
  [ "$z" -gt 1 ] && { convert "$work/bar.png" -sample 500x33 "$work/bar.png" 2>/dev/null || return; }
  for g in "${games[@]}"; do
    set -- $g
    sat=$(convert "$work/bar.png" -crop 17x17+$(($2 + 4))+8 +repage -colorspace HSL -format '%[fx:maxima.g]' info: 2>/dev/null)
    awk -v s="${sat:-0}" 'BEGIN {exit !(s > 0.25)}' && echo "$1 $2"
  done
}

press_key() {
  local k=${keys[$((RANDOM % ${#keys[@]}))]}
  xdotool windowfocus "$main" key "$k" 2>/dev/null || return
  keys_sent=$((keys_sent + 1))
  [[ $k == ctrl+plus || $k == ctrl+equal || $k == ctrl+minus ]] && zoom_keys=$((zoom_keys + 1))
}

press_somewhere() {
  [ $((RANDOM % 8)) -eq 0 ] && { press_key; return; }
  local b=$((RANDOM % 3 + 1)) x y
  if [ $((RANDOM % 4)) -eq 0 ]; then
    set -- ${toolbar[$((RANDOM % ${#toolbar[@]}))]}
    x=$(($2 + 2 + RANDOM % ($3 - 4))); y=$((6 + RANDOM % 21)); bar=$((bar + 1))
  else
    x=$((RANDOM % 500)); y=$((33 + RANDOM % 333)); area=$((area + 1))
  fi
  local z
  z=$(zoom_of)
  xdotool mousemove --window "$main" $((x * z)) $((y * z)) click "$b" 2>/dev/null || return
  presses=$((presses + 1)); by_button[$b]=$((by_button[$b] + 1))
}

# Waits for an answer to the ping; false after $hang seconds of silence.
answers() {
  local waited=0
  while ! "$work/xping" "$main" 1000 2>/dev/null; do
    kill -0 "$app_pid" 2>/dev/null || return 0
    # No window left: the program is on its way out (the leak check at exit
    # takes a while); the main loop sees it end.
    xdotool getwindowname "$main" >/dev/null 2>&1 || { sleep 1; return 0; }
    waited=$((waited + 1))
    [ "$waited" -ge "$hang" ] && return 1
  done
  pings=$((pings + 1))
  return 0
}

log "soak for $minutes min, seed $seed, $prog on $DISPLAY"
end=$((SECONDS + minutes * 60))
next_switch=$((SECONDS + switch_every))
game_turn=0
start_app
while [ "$SECONDS" -lt "$end" ]; do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"; rc=$?
    if [ "$rc" -eq 0 ]; then quits=$((quits + 1))
    else
      crashes=$((crashes + 1)); problems+=("start $starts: ended with exit code $rc")
      log "the program ended with exit code $rc; the end of its output:"; tail -n 25 "$work/app.$starts.log"
    fi
    start_app
    continue
  fi
  dialog_up=""
  for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
    case $(classify "$id") in
      main) main=$id ;;
      dialog) dialog_up=$id ;;
    esac
  done
  if [ -n "$dialog_up" ]; then
    answer "$dialog_up"
    sleep 0.2
    continue
  fi
  last_dialog=""
  [ -n "$main" ] || { sleep 0.2; continue; }

  if [ "$SECONDS" -ge "$next_switch" ]; then
    next_switch=$((SECONDS + switch_every))
    mapfile -t on < <(enabled_games)
    if [ ${#on[@]} -gt 0 ]; then
      for g in "${on[@]}"; do enabled_seen[${g% *}]=1; done
      game_turn=$(( (game_turn + 1) % ${#on[@]} ))
      set -- ${on[$game_turn]}
      z=$(zoom_of)
      xdotool mousemove --window "$main" $(( ($2 + 12) * z)) $((16 * z)) click 1 2>/dev/null && switches=$((switches + 1))
    fi
  fi

  # Now and then a burst, as an impatient player clicks through an animation.
  burst=1
  [ $((RANDOM % 10)) -eq 0 ] && burst=$((2 + RANDOM % 4))
  for _ in $(seq $burst); do press_somewhere; done
  if ! answers; then
    hangs=$((hangs + 1)); problems+=("start $starts: no answer for $hang s")
    log "hang: the window gave no answer for $hang s"
    import -window root "$work/hang-$hangs.png" 2>/dev/null
    command -v gdb >/dev/null && gdb -p "$app_pid" -batch -ex 'thread apply all bt' 2>/dev/null | tail -40
    kill -9 "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null
    start_app
    continue
  fi
  sleep "$pace"
done
# The last run ends as a player ends it, so its exit is checked for leaks too.
if [ -n "$main" ] && kill -0 "$app_pid" 2>/dev/null; then
  for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
    [ "$(classify "$id")" = dialog ] && xdotool windowfocus "$id" key Escape 2>/dev/null
  done
  z=$(zoom_of)
  xdotool mousemove --window "$main" $(( (148 + 12) * z)) $((16 * z)) click 1 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
      [ "$(classify "$id")" = dialog ] && xdotool windowfocus "$id" key Return 2>/dev/null
    done
    sleep 0.2
  done
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"; rc=$?
    [ "$rc" -eq 0 ] && quits=$((quits + 1)) || { crashes=$((crashes + 1)); problems+=("last start: ended with exit code $rc"); }
  fi
fi
[ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=""

reports=$(cat "$work"/app.*.log | grep -cE 'runtime error:|ERROR: (Address|Thread|Memory)Sanitizer')
if [ "$reports" -gt 0 ]; then
  problems+=("$reports sanitizer reports")
  cat "$work"/app.*.log | grep -E -A12 'runtime error:|ERROR: (Address|Thread|Memory)Sanitizer' | head -60
fi
# Leak reports, one block per leak: ours when a frame lies in the program's sources.
leak_runs=$(grep -l 'ERROR: LeakSanitizer' "$work"/app.*.log 2>/dev/null | wc -l)
read -r own_leaks lib_leaks < <(cat "$work"/app.*.log | awk -v src="$PWD/src/" '
  /^(Direct|Indirect) leak of/ { if (inblock) { if (mine) o++; else l++ } inblock = 1; mine = 0; next }
  inblock && /^ *#[0-9]/ { if (index($0, src) > 0) mine = 1; next }
  inblock && !/^ *#[0-9]/ { if (mine) o++; else l++; inblock = 0 }
  END { if (inblock) { if (mine) o++; else l++ } print o + 0, l + 0 }')
if [ "$own_leaks" -gt 0 ]; then
  problems+=("$own_leaks leaks with a frame in the program's code")
  cat "$work"/app.*.log | grep -E -B1 -A14 "^(Direct|Indirect) leak of" | grep -E -B3 -A10 "$PWD/src/" | head -60
fi

echo "== soak figures ($minutes min, seed $seed, $(basename "$(dirname "$prog")")/$(basename "$prog")) =="
echo "program starts:        $starts (quit by Exit and Yes: $quits, crashed: $crashes)"
echo "presses:               $presses (playing area $area, toolbar $bar; left ${by_button[1]}, middle ${by_button[2]}, right ${by_button[3]})"
echo "keys:                  $keys_sent (zoom keys $zoom_keys); names typed into the best times: $typed"
echo "dialogs answered:      $dialogs shown (keys: Return $returns, Escape $escapes; clicks $clicks)"
seen="${!enabled_seen[*]}"
echo "puzzles enabled:       ${seen:-none seen}; switches: $switches"
echo "liveness checks:       $pings answered, hangs (no answer for ${hang} s): $hangs, dialogs that would not close: $stuck"
echo "sanitizer reports:     $reports"
echo "leak check at exit:    $quits normal exits checked; leaks in the program's code: $own_leaks, wholly inside libraries: $lib_leaks (in $leak_runs runs)"
if [ ${#problems[@]} -gt 0 ]; then
  keep=${SOAK_KEEP:-/tmp/quirlo-soak}
  mkdir -p "$keep" && cp "$work"/app.*.log "$work"/*.png "$keep"/ 2>/dev/null
  echo "the program's output and screenshots are kept in $keep"
  printf 'PROBLEM: %s\n' "${problems[@]}"
  exit 1
fi
echo "no problems"
