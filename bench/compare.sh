#!/usr/bin/env bash
# Quirlo (Release) side by side with the GTK puzzle sgt-twiddle, as a user
# would meet them: launch -> window mapped -> first real paint, peak memory,
# and CPU and wake-ups while idle. Both run on a private Xvfb without GLX
# (GTK would load Mesa otherwise, which makes it look worse than it is),
# interleaved, ROUNDS rounds after one warm-up round; prints min, median and
# max of each figure and the ratio of the medians. Compare only figures of
# one run: the machine's noise is larger than run-to-run differences.
# A third program gives the floor: bench/qtfloor.cpp, the least a Qt Widgets
# program does (one window of Quirlo's size, painted once with one word).
#
# Usage: bash bench/compare.sh [path/to/quirlo]
#   ROUNDS=10 IDLE=10 SETTLE=4  (idle window and the wait before it, seconds;
#   the wait is never shorter than the splash's 3 s)
# Without a path it builds build-release/quirlo (Release) first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --bench
prog=${1:-}
if [ -z "$prog" ]; then
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release --target quirlo -j"$(nproc)" >/dev/null
  prog=build-release/quirlo
fi
prog=$(readlink -f "$prog")
twiddle=/usr/games/sgt-twiddle
rounds=${ROUNDS:-10}
idle=${IDLE:-10}
settle=${SETTLE:-4}
# Quirlo greets every player with a 3 s splash that holds the window modal:
# an idle window opened earlier would count its closing, and a first move
# made earlier would only click it away. So the wait is at least 3.5 s.
settle=$(python3 -c "import sys; print(max(float(sys.argv[1]), 3.5))" "$settle")

work=$(mktemp -d)
xvfb_pid=""
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p build-release
xlaunch=build-release/xlaunch
if [ ! -x "$xlaunch" ] || [ bench/xlaunch.c -nt "$xlaunch" ]; then
  cc -O2 -Wall -Wextra -o "$xlaunch" bench/xlaunch.c -lXtst -lXdamage -lXfixes -lX11
fi
qtfloor=build-release/qtfloor
if [ ! -x "$qtfloor" ] || [ bench/qtfloor.cpp -nt "$qtfloor" ]; then
  # shellcheck disable=SC2046
  c++ -O2 -fPIC -o "$qtfloor" bench/qtfloor.cpp $(pkg-config --cflags --libs Qt6Widgets)
fi

# shellcheck source=../scripts/xvfb.sh
. scripts/xvfb.sh
start_xvfb -extension GLX
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS

# A returning player (language chosen, music off) and a first start (no
# settings at all: the splash, then the language dialog). Each run gets a
# fresh copy of the settings and no game in progress (a killed run keeps its
# moves in the state folder beside them, which goes with the copy).
returning() {
  rm -rf "$work/cfg-r"; mkdir -p "$work/cfg-r/Zintar"
  printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\music=0\n' >"$work/cfg-r/Zintar/Quirlo.conf"
  XDG_CONFIG_HOME=$work/cfg-r XDG_STATE_HOME=$work/cfg-r/state "$xlaunch" --settle "$settle" --idle "$idle" --min-size 400x300 -- "$prog"
}
# A returning player who makes a first move: the clock runs from then on.
running() {
  rm -rf "$work/cfg-r"; mkdir -p "$work/cfg-r/Zintar"
  printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\ncommon\\music=0\n' >"$work/cfg-r/Zintar/Quirlo.conf"
  XDG_CONFIG_HOME=$work/cfg-r XDG_STATE_HOME=$work/cfg-r/state "$xlaunch" --settle "$settle" --idle "$idle" --min-size 400x300 --click 79,112 -- "$prog"
}
first() {
  rm -rf "$work/cfg-f"; mkdir -p "$work/cfg-f"
  XDG_CONFIG_HOME=$work/cfg-f XDG_STATE_HOME=$work/cfg-f/state "$xlaunch" --settle 1 --idle 0 --min-size 400x300 -- "$prog"
}
floor() {
  XDG_CONFIG_HOME=$work/cfg-t XDG_STATE_HOME=$work/cfg-t/state "$xlaunch" --settle 1 --idle 0 --min-size 400x300 -- "$qtfloor"
}
twiddle() {
  rm -rf "$work/cfg-t"; mkdir -p "$work/cfg-t"
  XDG_CONFIG_HOME=$work/cfg-t XDG_STATE_HOME=$work/cfg-t/state HOME=$work/cfg-t "$xlaunch" --settle "$settle" --idle "$idle" --min-size 100x100 -- "$twiddle"
}

returning >/dev/null; first >/dev/null; floor >/dev/null; twiddle >/dev/null   # warm-up
for r in $(seq "$rounds"); do
  echo "quirlo $(returning)" >>"$work/results"
  echo "first $(first)" >>"$work/results"
  echo "running $(running)" >>"$work/results"
  echo "floor $(floor)" >>"$work/results"
  echo "twiddle $(twiddle)" >>"$work/results"
  echo "round $r of $rounds done" >&2
done

python3 - "$work/results" "$idle" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    who, *pairs = line.split()
    rows.setdefault(who, []).append({k: float(v) for k, v in (p.split('=') for p in pairs)})
idle = sys.argv[2]
figures = [
    ('map_ms', 'launch -> window mapped (ms)', 1),
    ('paint_ms', 'launch -> first paint (ms)', 1),
    ('rss_kb', 'peak resident memory (MB)', 1 / 1024),
    ('idle_ns', f'CPU in {idle} idle s (ms)', 1e-6),
    ('idle_csw', f'wake-ups in {idle} idle s', 1),
    ('idle_dmg', f'screen updates in {idle} idle s', 1),
]
def stats(who, key, scale):
    v = sorted(r[key] * scale for r in rows[who])
    return v[0], statistics.median(v), v[-1]
def cell(s):
    return '%.2f / %.2f / %.2f' % s
n = len(rows['quirlo'])
print(f'\n{n} rounds, min / median / max; ratio of medians Quirlo : sgt-twiddle\n')
print('| | Quirlo (returning) | Quirlo (first start) | sgt-twiddle | ratio |')
print('|---|---|---|---|---|')
for key, name, scale in figures:
    q = stats('quirlo', key, scale)
    t = stats('twiddle', key, scale)
    f = cell(stats('first', key, scale)) if key in ('map_ms', 'paint_ms', 'rss_kb') else ''
    ratio = '%.2f' % (q[1] / t[1]) if t[1] else '-'
    if key in ('map_ms', 'paint_ms', 'rss_kb'):
        fr = stats('first', key, scale)[1] / t[1]
        ratio += ' (first %.2f)' % fr
    print(f'| {name} | {cell(q)} | {f} | {cell(t)} | {ratio} |')
if 'floor' in rows:
    f = lambda key, scale: stats('floor', key, scale)
    t = lambda key, scale: stats('twiddle', key, scale)[1]
    print(f'\nThe floor, a Qt Widgets window that paints one word (bench/qtfloor.cpp): '
          f'first paint {cell(f("paint_ms", 1))} ms ({f("paint_ms", 1)[1] / t("paint_ms", 1):.2f} of sgt-twiddle), '
          f'peak memory {cell(f("rss_kb", 1 / 1024))} MB ({f("rss_kb", 1)[1] / t("rss_kb", 1):.2f})')
if 'running' in rows:
    r = lambda key, scale: cell(stats('running', key, scale))
    print(f'\nQuirlo with the clock running ({idle} s after a first move): '
          f'CPU {r("idle_ns", 1e-6)} ms, wake-ups {r("idle_csw", 1)}, screen updates {r("idle_dmg", 1)}')
EOF
