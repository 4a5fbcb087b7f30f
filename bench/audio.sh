#!/usr/bin/env bash
# CPU time of the real program while its music plays and while it is paused,
# heard through a private PulseAudio server with a null sink, under Xvfb.
# Usage: bash bench/audio.sh [path/to/quirlo]   (default: builds build/quirlo)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
. bench/lib.sh
program_or_build "${1:-}"
work=$(mktemp -d)
app_pid=""; pa_pid=""; xvfb_pid=""
trap 'kill $app_pid $pa_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home PULSE_SERVER=unix:$work/run/native
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L "module-null-sink sink_name=bench" -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
  >"$work/pulse.log" 2>&1 &
pa_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "no PulseAudio server could be started"; exit 1; }

start_xvfb
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\music=true\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"

"$prog" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 5   # the splash goes after 3 s; the music has long started
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
measure() { local a b; a=$(cpu); sleep 10; b=$(cpu); echo $(( (b - a) * 1000 / ticks )); }
echo "CPU time in 10 s of music: $(measure) ms ($(pactl list short sink-inputs | wc -l) stream)"
echo "peak resident memory with music: $(awk '/VmHWM/ {print $2, $3}' /proc/$app_pid/status)"
# The music button, 24 x 25 at (100, 4): pause.
for id in $(xdotool search --onlyvisible --class '^quirlo$'); do
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = 500 ] && { xdotool mousemove $((X + 112)) $((Y + 16)) click 1; break; }
done
sleep 4   # the effects' stream closes 3 s after the last effect
echo "CPU time in 10 s with the music paused: $(measure) ms ($(pactl list short sink-inputs | wc -l) streams)"
