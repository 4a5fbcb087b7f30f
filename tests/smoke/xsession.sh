# Shared by the smoke tests: a private Xvfb display, a fresh settings folder,
# a way to start the program ($prog) there, and helpers to find its windows.
work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid=""; xvfb_pid=""

for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
launch() { "$prog" >"$work/app.log" 2>&1 & app_pid=$!; }

fail() { echo "FAIL: $*"; cat "$work/app.log"; exit 1; }

# The program's visible windows with their sizes: "id w h".
windows() {
  for id in $(xdotool search --onlyvisible --class '^quirlo$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$id $WIDTH $HEIGHT"
  done
}
wait_for() {   # wait_for WIDTH HEIGHT -> prints the window id
  for _ in $(seq 100); do
    w=$(windows | awk -v w="$1" -v h="$2" '$2==w && $3==h {print $1; exit}')
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 $app_pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

