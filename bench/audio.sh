#!/usr/bin/env bash
# The sound of the real program, heard through a private PulseAudio server
# with a null sink, under Xvfb. Two runs:
#  - music off: the delay from each X click on a DUREV dial to the first loud
#    5 ms of the monitor recording (median of 20), the peak resident memory,
#    and the wake-ups of the sound threads 5 s after the last effect;
#  - music on: the CPU while the music plays, the peak of effects over the
#    music, then $QUIRLO_BENCH_MINUTES (default 10) of play, the music
#    switched to the next piece every third of the time (all three pieces
#    heard), the resident memory at the end and 5 s after switching it off;
#  - music under load: four busy processes, $QUIRLO_BENCH_LOAD_MINUTES
#    (default 5) of music from the game and of a tone from a plain client
#    with a 30 ms buffer, side by side on two sinks; gaps of 5 ms or more;
#  - the sound server restarted under playing music: the time until it is
#    heard again.
# Before all, each piece's integrated loudness (EBU R128) as FluidSynth
# renders it at the game's gain (needs fluidsynth and ffmpeg).
# Usage: bash bench/audio.sh [path/to/quirlo]   (default: builds build/quirlo)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
. bench/lib.sh
program_or_build "${1:-}"
minutes=${QUIRLO_BENCH_MINUTES:-10}
load_minutes=${QUIRLO_BENCH_LOAD_MINUTES:-5}
data=$(dirname "$prog")
if command -v fluidsynth >/dev/null && command -v ffmpeg >/dev/null; then
  for mid in "$data"/quirlo-*.mid; do
    fluidsynth -ni -g 1.0 -r 48000 -F "${TMPDIR:-/tmp}/quirlo-piece.wav" "$data/quirlo.sf2" "$mid" >/dev/null 2>&1
    lufs=$(ffmpeg -hide_banner -nostats -i "${TMPDIR:-/tmp}/quirlo-piece.wav" -af ebur128 -f null - 2>&1 | awk '$1 == "I:" {v = $2} END {print v}')
    echo "loudness of $(basename "$mid"): $lufs LUFS"
  done
  rm -f "${TMPDIR:-/tmp}/quirlo-piece.wav"
else
  echo "loudness not measured: apt-get install fluidsynth ffmpeg"
fi
work=$(mktemp -d)
app_pid=""; pa_pid=""; xvfb_pid=""
trap 'kill $app_pid $pa_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home PULSE_SERVER=unix:$work/run/native
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SINK
# A private server whose only output is the "bench" null sink; back once it answers.
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=bench rate=44100 channels=2" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
    >"$work/pulse.log" 2>&1 &
  pa_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
}
start_pulse
pactl info >/dev/null 2>&1 || { echo "no PulseAudio server could be started"; exit 1; }
pactl set-default-sink bench
pactl load-module module-null-sink sink_name=plain rate=44100 channels=2 >/dev/null

start_xvfb
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$XDG_CONFIG_HOME/Zintar"

# start_game MUSIC(0/1): a returning player with sound on; sets mx, my.
start_game() {
  printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\sound=1\ncommon\\music=%s\n' "$1" >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"
  "$prog" >"$work/app.log" 2>&1 &
  app_pid=$!
  sleep 5   # the splash goes after 3 s
  for id in $(xdotool search --onlyvisible --class '^quirlo$'); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = 500 ] && { mx=$X; my=$Y; return; }
  done
  echo "no main window"; exit 1
}
stop_game() { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""; }
kib() { awk -v k="$1" '$1 == k":" {print $2}' "/proc/$app_pid/status"; }
# Context switches of the sound's threads: all but the main thread, its
# helpers (named quirlo too) and Qt's X and D-Bus threads, which wake with
# the running game clock's redraws.
sound_wakeups() {
  local sum=0 t
  for t in /proc/"$app_pid"/task/*; do
    case "$(cat "$t/comm" 2>/dev/null)" in quirlo|QXcbEventQueue|QDBusConnection) continue ;; esac
    sum=$((sum + $(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$t/status" 2>/dev/null || echo 0)))
  done
  echo $sum
}
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }

# Run 1, music off.
start_game 0
python3 - "$mx" "$my" >"$work/delays" <<'PY'
# Records the monitor through parec's pipe and clicks a dial through XTest 20
# times, 0.7 s apart: the delay is from the X server's answer to the click
# (XSync) to the first 5 ms whose peak is loud. The monitor delivers in
# blocks of varying size, so a sample's time is taken from the steadiest
# delivery: the stamp that arrived least late for its position.
import array, ctypes, statistics, subprocess, sys, threading, time
mx, my = int(sys.argv[1]), int(sys.argv[2])
x11, xtst = ctypes.CDLL('libX11.so.6'), ctypes.CDLL('libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
xtst.XTestFakeMotionEvent(display, -1, mx + 79, my + 33 + 79, 0)
x11.XSync(display, 0)
def click():
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XSync(display, 0)
rate = 22050
rec = subprocess.Popen(['parec', '-d', 'bench.monitor', '--format=s16le', f'--rate={rate}', '--channels=1',
                        '--raw', '--latency-msec=5'], stdout=subprocess.PIPE, bufsize=0)
data, stamps = bytearray(), []   # stamps: (arrival time, bytes so far)
def read():
    while True:
        chunk = rec.stdout.read(128)
        if not chunk:
            return
        data.extend(chunk)
        stamps.append((time.monotonic(), len(data)))
threading.Thread(target=read, daemon=True).start()
time.sleep(2)
clicks = []
for _ in range(20):
    click()
    clicks.append(time.monotonic())
    time.sleep(0.7)
rec.terminate()
a = array.array('h'); a.frombytes(bytes(data[:len(data) // 2 * 2]))
# The time of sample 0; parec's first second may come in a burst.
zero = min(t - n / 2 / rate for t, n in stamps if t > stamps[0][0] + 1)
block = rate * 5 // 1000
delays = []
for t in clicks:
    first = max(0, int((t - zero) * rate))
    # Within 0.6 s, before the next click: else not heard. The search starts
    # 20 ms early, as far as the time of a sample may be off.
    for i in range(max(0, first - rate // 50), min(len(a) - block, first + rate * 6 // 10), rate // 1000):
        if max(abs(v) for v in a[i:i + block]) > 2000:   # the music is off
            delays.append(((i + block) / rate + zero - t) * 1000)
            break
print(f"{statistics.median(delays):.0f} {len(delays)} {min(delays):.0f} {max(delays):.0f}" if delays else "- 0 - -")
PY
read -r median heard lo hi <"$work/delays"
echo "click to sound: median $median ms of the $heard of 20 clicks heard ($lo to $hi ms)"
echo "peak resident memory, sound on, music off: $(kib VmHWM) kB"
sleep 5
w0=$(sound_wakeups); sleep 5; w1=$(sound_wakeups)
echo "wake-ups of the sound threads from 5 to 10 s after the last effect: $((w1 - w0)) ($(pactl list short sink-inputs | wc -l) streams)"
off_rss=$(kib VmRSS)
echo "resident memory, music off: $off_rss kB"
stop_game

# Run 2, music on.
start_game 1
a=$(cpu); sleep 10; b=$(cpu)
echo "CPU while the music plays: $(( (b - a) * 1000 / ticks / 100 )).$(( (b - a) * 1000 / ticks % 100 / 10 )) % of a core ($(pactl list short sink-inputs | wc -l) stream)"
# Effects over the music: the peak of 20 clicks' worth of the monitor.
parec -d bench.monitor --format=s16le --rate=44100 --channels=2 --raw >"$work/over.raw" &
rec_pid=$!
for _ in $(seq 20); do xdotool mousemove $((mx + 79)) $((my + 33 + 79)) click 1; sleep 0.7; done
kill $rec_pid; wait $rec_pid 2>/dev/null || true
python3 - "$work/over.raw" <<'PY'
import array, math, sys
a = array.array('h'); raw = open(sys.argv[1], 'rb').read(); a.frombytes(raw[:len(raw) // 2 * 2])
p = max((abs(v) for v in a), default=0)
print(f"peak of effects over the music: {20 * math.log10(max(p, 1) / 32768):.2f} dBFS")
PY
# Every third of the time the next piece: off and on again.
for piece in 2 3 1; do
  for _ in $(seq $((minutes * 20))); do
    xdotool mousemove $((mx + 79)) $((my + 33 + 79)) click 1
    sleep 1
  done
  [ "$piece" = 1 ] && break
  xdotool mousemove $((mx + 112)) $((my + 16)) click 1
  sleep 0.5
  xdotool mousemove $((mx + 112)) $((my + 16)) click 1
done
on_rss=$(kib VmRSS)
echo "resident memory after $minutes min with music, three pieces heard: $on_rss kB ($(( (on_rss - off_rss) / 1024 )) MB above music off; peak $(kib VmHWM) kB)"
xdotool mousemove $((mx + 112)) $((my + 16)) click 1
sleep 5
echo "resident memory 5 s after switching the music off: $(kib VmRSS) kB"
stop_game

# Run 3, music under load, beside a plain client with a 30 ms buffer.
# zero_gaps FILE: stretches of 5 ms or more of digital silence after the first sound.
zero_gaps() {
  python3 - "$1" <<'PY'
import array, sys
a = array.array('h'); raw = open(sys.argv[1], 'rb').read(); a.frombytes(raw[:len(raw) // 4 * 4])
mono = a[0::2]
start = next((i for i, v in enumerate(mono) if v), len(mono))
gaps, run = [], 0
for v in mono[start:]:
    if v == 0:
        run += 1
    else:
        if run >= 220:
            gaps.append(run * 1000 // 44100)
        run = 0
print(len(gaps), max(gaps, default=0), (len(mono) - start) // 44100)
PY
}
start_game 1
python3 -c '
import math, sys
one = b"".join(int(8000 * math.sin(2 * math.pi * 440 * i / 44100)).to_bytes(2, "little", signed=True) * 2 for i in range(44100))
while True:
    sys.stdout.buffer.write(one)' 2>/dev/null | pacat -d plain --format=s16le --rate=44100 --channels=2 --latency-msec=30 --raw &
plain_pid=$!
sleep 2
parec -d bench.monitor --format=s16le --rate=44100 --channels=2 --raw >"$work/game.raw" &
rec_game=$!
parec -d plain.monitor --format=s16le --rate=44100 --channels=2 --raw >"$work/plain.raw" &
rec_plain=$!
busy=()
for _ in 1 2 3 4; do (while :; do :; done) & busy+=($!); done
sleep $((load_minutes * 60))
kill "${busy[@]}" $rec_game $rec_plain $plain_pid 2>/dev/null || true
wait $rec_game $rec_plain 2>/dev/null || true
read -r game_gaps game_max game_s < <(zero_gaps "$work/game.raw")
read -r plain_gaps plain_max plain_s < <(zero_gaps "$work/plain.raw")
echo "dropouts under a load of 4: game $game_gaps in $game_s s of music (longest $game_max ms), plain 30 ms client $plain_gaps in $plain_s s (longest $plain_max ms)"

# The sound server restarted under playing music: until it is heard again.
kill $pa_pid; wait $pa_pid 2>/dev/null || true
sleep 2
t_server=$(date +%s%N)
start_pulse
parec -d bench.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=5 >"$work/back.raw" &
rec_back=$!
t_rec=$(date +%s%N)
sleep 4
kill $rec_back; wait $rec_back 2>/dev/null || true
# From the server's start: the recording begins once it answers, so music
# already sounding in its first sample came back sooner still.
python3 - "$work/back.raw" $(( (t_rec - t_server) / 1000000 )) <<'PY'
import array, sys
a = array.array('h'); raw = open(sys.argv[1], 'rb').read(); a.frombytes(raw[:len(raw) // 4 * 4])
lead = int(sys.argv[2])
first = next((i for i, v in enumerate(a[0::2]) if abs(v) > 30), None)
if first is None:
    print("music back after the server's restart: not within 4 s")
elif first == 0:
    print(f"music back after the server's restart: within {lead} ms (sounding when the recording began)")
else:
    print(f"music back after the server's restart: {lead + first * 1000 // 44100} ms")
PY
stop_game
