#!/usr/bin/env bash
# The real program heard through a private PulseAudio server whose only output
# is a null sink, recorded from its monitor with parec: music within a second
# of start, a DUREV click over it, and silence with both switches off.
# Skips (exit 77) when no sound server can be started here.
set -euo pipefail
prog=$1
here=$(dirname "$0")
skip() { echo "SKIP: $*"; exit 77; }
command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  skip "pulseaudio and parec are not installed (scripts/deps.sh --tests installs them)"

# shellcheck source=xsession.sh
. "$here/xsession.sh"
pa_pid=""; rec_pid=""
trap 'kill $app_pid $rec_pid $pa_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

# The server keeps its socket, cookie and state inside the work folder.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home PULSE_SERVER=unix:$work/run/native
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SINK
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  -L "module-null-sink sink_name=quirlo_test rate=44100 channels=2" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
  >"$work/pulse.log" 2>&1 &
pa_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || skip "no PulseAudio server could be started: $(tail -n 2 "$work/pulse.log" | tr '\n' ' ')"
pactl set-default-sink quirlo_test

# A returning player, sound and music on: no language dialog.
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=1\ncommon\\sound=true\ncommon\\music=true\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"

rate=22050   # recorded mono: a second is 44,100 bytes
parec -d quirlo_test.monitor --format=s16le --rate=$rate --channels=1 --raw --latency-msec=20 >"$work/rec.raw" 2>/dev/null &
rec_pid=$!
# A fresh null sink with a new monitor stalls the first stream for about a
# second; let it settle, as a real sound card would be.
sleep 2
now() { stat -c %s "$work/rec.raw"; }   # the recording's length in bytes: its clock
# Loudest sample and RMS between two byte offsets of the recording.
level() {
  python3 - "$work/rec.raw" "$1" "$2" <<'PY'
import array, math, sys
raw = open(sys.argv[1], 'rb').read()[int(sys.argv[2]) // 2 * 2:int(sys.argv[3]) // 2 * 2]
a = array.array('h'); a.frombytes(raw)
peak = max((abs(v) for v in a), default=0)
rms = math.sqrt(sum(v * v for v in a) / len(a)) if a else 0
print(peak, int(rms))
PY
}

# Watch the recording as it grows: the wall time from launch to the first
# 50 ms that are clearly not silent.
python3 - "$work/rec.raw" "$(now)" >"$work/first" <<'PY' &
import array, os, sys, time
path, pos = sys.argv[1], int(sys.argv[2]) // 2 * 2
start = time.time()
while time.time() - start < 8:
    size = os.path.getsize(path) // 2 * 2
    while size - pos >= 2205:
        a = array.array('h'); a.frombytes(open(path, 'rb').read()[pos:pos + 2205 // 2 * 2])
        pos += 2205 // 2 * 2
        if max(abs(v) for v in a) > 200:
            print(int((time.time() - start) * 1000)); sys.exit(0)
    time.sleep(0.02)
print(-1)
PY
watch_pid=$!
t0=$(now)
launch
main=$(wait_for 500 366) || fail "no main window"
# The splash comes up over it; a click closes it.
splash=$(wait_for 200 150) && { eval "$(xdotool getwindowgeometry --shell "$splash")"; xdotool mousemove $((X + 100)) $((Y + 75)) click 1; }
wait $watch_pid
first=$(cat "$work/first")
echo "music audible $first ms after launch"
# The game asks for the music at its first tick, about 250 ms after launch.
[ "$first" -ge 0 ] && [ "$first" -lt 1000 ] || fail "music came late or not at all ($first ms)"
read -r peak rms < <(level "$t0" "$(now)")
[ "$rms" -gt 100 ] || fail "music too quiet (peak $peak, rms $rms)"

# Click a dial: the click stands out above the music.
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X; my=$Y
t1=$(now)
sleep 0.3
read -r music_peak _ < <(level "$t1" "$(now)")
t2=$(now)
xdotool mousemove $((mx + 79)) $((my + 33 + 79)) click 1
sleep 0.4
read -r click_peak _ < <(level "$t2" "$(now)")
echo "music peak $music_peak, with the click $click_peak"
[ "$click_peak" -gt 5000 ] && [ "$click_peak" -gt $((2 * music_peak)) ] || fail "no click heard (music peak $music_peak, with the click $click_peak)"

# Sound and music off: the monitor stays silent, also through a move.
xdotool mousemove $((mx + 76 + 12)) $((my + 4 + 12)) click 1
xdotool mousemove $((mx + 100 + 12)) $((my + 4 + 12)) click 1
sleep 0.5
t3=$(now)
xdotool mousemove $((mx + 79)) $((my + 33 + 79)) click 1
sleep 1.5
read -r quiet_peak _ < <(level "$t3" "$(now)")
[ "$quiet_peak" -lt 100 ] || fail "sound with both switches off (peak $quiet_peak)"
kill -0 "$app_pid" || fail "the program ended"
grep -v '^$' "$work/app.log" | head -n 5 | sed 's/^/program said: /' || true
echo "audio test passed"
