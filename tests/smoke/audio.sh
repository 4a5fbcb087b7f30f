#!/usr/bin/env bash
# The real program heard through a private PulseAudio server whose only output
# is a null sink, recorded from its monitor with parec. A copy of the program
# whose only piece is a short generated one: the piece loops without a gap,
# the game shows one stream, every one of a row of effects at spacings from
# 0.1 s to 4 s is heard, music switched off unloads its synthesizer and comes
# back when switched on, an effect is heard again after the server restarted,
# and sound off is silence. Skips (exit 77) when no sound server can start.
set -euo pipefail
built=$1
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
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=quirlo_test rate=44100 channels=2" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
    >>"$work/pulse.log" 2>&1 &
  pa_pid=$!
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 && pactl set-default-sink quirlo_test
}
start_pulse || skip "no PulseAudio server could be started: $(tail -n 2 "$work/pulse.log" | tr '\n' ' ')"

rate=22050   # recorded mono: a second is 44,100 bytes
record() {
  rec=$work/rec$1.raw
  parec -d quirlo_test.monitor --format=s16le --rate=$rate --channels=1 --raw --latency-msec=20 >"$rec" 2>/dev/null &
  rec_pid=$!
  # A fresh null sink with a new monitor stalls the first stream for about
  # a second; let it settle, as a real sound card would be.
  sleep 2
}
now() { stat -c %s "$rec"; }   # the recording's length in bytes: its clock
# onsets FROM TO LEVEL QUIET_MS: byte offsets where the sound rises above
# LEVEL after at least QUIET_MS below it.
onsets() {
  python3 - "$rec" "$@" <<'PY'
import array, sys
path, start, end, level, quiet = sys.argv[1], int(sys.argv[2]) // 2, int(sys.argv[3]) // 2, int(sys.argv[4]), int(sys.argv[5])
a = array.array('h'); a.frombytes(open(path, 'rb').read()[:end * 2])
gap, last, out = quiet * 22050 // 1000, -10**9, []
for i in range(start, len(a)):
    if abs(a[i]) > level:
        if i - last > gap:
            out.append(i * 2)
        last = i
print(' '.join(map(str, out)))
PY
}
peak() {
  python3 - "$rec" "$1" "$2" <<'PY'
import array, sys
a = array.array('h'); a.frombytes(open(sys.argv[1], 'rb').read()[int(sys.argv[2]) // 2 * 2:int(sys.argv[3]) // 2 * 2])
print(max((abs(v) for v in a), default=0))
PY
}

# The copy: the program, its modules, pictures and soundfont, and one piece of 0.5 s,
# a piano note of 0.1 s and then rest (480 ticks at 120 beats a minute).
game=$work/game
mkdir -p "$game"
dir=$(dirname "$built")
cp "$built" "$dir"/*.so "$dir"/b?.bmp "$dir"/quirlo.sf2 "$game/"
cp "$dir/QRLO.HLP" "$game/" 2>/dev/null || true
python3 - "$game/short.mid" <<'PY'
import sys
track = bytes([0x00, 0xc0, 0x00, 0x00, 0x90, 0x3c, 0x6e, 0x60, 0x80, 0x3c, 0x40, 0x83, 0x00, 0xff, 0x2f, 0x00])
head = b'MThd' + bytes([0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0])
open(sys.argv[1], 'wb').write(head + b'MTrk' + len(track).to_bytes(4, 'big') + track)
PY
prog=$game/quirlo

# A returning player, sound and music on: no language dialog.
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=1\ncommon\\sound=true\ncommon\\music=true\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"

record 1
t0=$(now)
launch
main=$(wait_for 500 366) || fail "no main window"
# The splash comes up over it; a click closes it.
splash=$(wait_for 200 150) && { eval "$(xdotool getwindowgeometry --shell "$splash")"; xdotool mousemove $((X + 100)) $((Y + 75)) click 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X; my=$Y
dial() { xdotool mousemove $((mx + 79)) $((my + 33 + 79)) click 1; }

# The piece loops: it starts again at the first clock tick (200 ms) after
# its last event, however long its last note takes to fade.
sleep 1
t1=$(now)
sleep 4
read -r -a music < <(onsets "$t1" "$(now)" 1000 150)
[ $(( $(now) - t0 )) -gt 0 ] && [ "$(peak "$t0" "$(now)")" -gt 1000 ] || fail "no music heard"
gaps=$(python3 -c 'import sys; o=list(map(int, sys.argv[1:])); print(" ".join(str((b - a) * 1000 // 44100) for a, b in zip(o, o[1:])))' "${music[@]}")
echo "the 0.5 s piece starts again after (ms): $gaps"
[ "${#music[@]}" -ge 5 ] || fail "the piece did not loop: ${#music[@]} onsets in 4 s"
for g in $gaps; do [ "$g" -le 1000 ] || fail "a gap of $g ms between the piece's starts (at most 500 + a tick of 200 + a little)"; done

# Music and an effect together: one stream, named for the game.
dial
sleep 0.05
pactl list sink-inputs >"$work/inputs"
streams=$(grep -c '^Sink Input #' "$work/inputs" || true)
[ "$streams" = 1 ] || { cat "$work/inputs"; fail "$streams streams while music and an effect play"; }
grep -q 'application.name = "Quirlo"' "$work/inputs" || { cat "$work/inputs"; fail "the stream is not named Quirlo"; }
grep -q 'media.role = "game"' "$work/inputs" || fail "the stream's role is not game"

# Music off, then effects at spacings from 0.1 s to 4 s: every one is heard.
xdotool mousemove $((mx + 100 + 12)) $((my + 4 + 12)) click 1
sleep 1
spacings=(0.1 0.1 0.15 0.2 0.3 0.5 0.8 1.2 2 4 0.1 0.25 0.4 0.6 1 1.5 3 0.1 0.1 0.2 0.7 0.1)
offsets=()
for s in "${spacings[@]}"; do
  offsets+=("$(now)")
  dial
  sleep "$s"
done
sleep 0.5
read -r -a heard < <(onsets "${offsets[0]}" "$(now)" 3000 30)
python3 - "${#spacings[@]}" "${offsets[@]}" -- "${heard[@]}" <<'PY' || fail "effects went missing"
import sys
n = int(sys.argv[1]); args = sys.argv[2:]; cut = args.index('--')
clicks, heard = list(map(int, args[:cut])), list(map(int, args[cut + 1:]))
# Each click takes the first onset after it not yet taken, within 0.4 s
# (the window system and a busy machine may hold a click up a little).
delays, free = [], list(heard)
for c in clicks:
    h = next((h for h in free if c <= h < c + 44100 * 4 // 10), None)
    delays.append(-1 if h is None else (h - c) * 1000 // 44100)
    if h is not None:
        free = free[free.index(h) + 1:]
missing = delays.count(-1)
print("delays per effect in the recording (ms):", delays)
print(f"{n - missing} of {n} effects heard")
sys.exit(1 if missing else 0)
PY

# Music off for these seconds let its synthesizer go; switched on again, it
# is heard again, and off it goes once more.
maps=$(cat "/proc/$app_pid/maps")
! grep -q libfluidsynth <<<"$maps" || fail "the synthesizer stays loaded with music off"
for round in 1 2; do
  xdotool mousemove $((mx + 100 + 12)) $((my + 4 + 12)) click 1
  t=$(now)
  sleep 2
  [ "$(peak "$t" "$(now)")" -gt 1000 ] || fail "no music after switching it on again (round $round)"
  maps=$(cat "/proc/$app_pid/maps")
  grep -q libfluidsynth <<<"$maps" || fail "music plays without the synthesizer's library mapped?"
  xdotool mousemove $((mx + 100 + 12)) $((my + 4 + 12)) click 1
  sleep 5
  maps=$(cat "/proc/$app_pid/maps")
  ! grep -q libfluidsynth <<<"$maps" || fail "the synthesizer stays loaded 5 s after music off (round $round)"
done
echo "music switched off lets its synthesizer go, and comes back when switched on"

# The server goes away and comes back: the next effect is heard again.
kill "$rec_pid" "$pa_pid"
wait "$pa_pid" 2>/dev/null || true
start_pulse || fail "the sound server did not start again"
record 2
t2=$(now)
dial
sleep 1
[ "$(peak "$t2" "$(now)")" -gt 3000 ] || fail "no effect heard after the server restarted (peak $(peak "$t2" "$(now)"))"
echo "an effect is heard after the server restarted"

# Sound off too: the monitor stays silent, also through moves.
xdotool mousemove $((mx + 76 + 12)) $((my + 4 + 12)) click 1
sleep 0.5
t3=$(now)
dial
sleep 0.3
dial
sleep 1
[ "$(peak "$t3" "$(now)")" -lt 100 ] || fail "sound with both switches off (peak $(peak "$t3" "$(now)"))"
kill -0 "$app_pid" || fail "the program ended"
grep -v '^$' "$work/app.log" | head -n 5 | sed 's/^/program said: /' || true
echo "audio test passed"
