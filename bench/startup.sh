#!/usr/bin/env bash
# Start-up and idle figures of the real program under Xvfb:
#   time from launch to the first paint of the main window,
#   peak resident memory, CPU time used in 10 idle seconds.
# Usage: bash bench/startup.sh [path/to/quirlo]   (default: builds build/quirlo)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
. bench/lib.sh
program_or_build "${1:-}"
work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid=""; xvfb_pid=""
start_xvfb
export QT_QPA_PLATFORM=xcb

# A returning player: the language is chosen, so only the splash shows.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$XDG_CONFIG_HOME/Zintar"
printf '[V1]\ncommon\\guide=15\ncommon\\tongue=0\n' >"$XDG_CONFIG_HOME/Zintar/Quirlo.conf"

ticks=$(getconf CLK_TCK)
runs=${RUNS:-5}
total=0
for i in $(seq "$runs"); do
  start=$(date +%s%3N)
  QUIRLO_REPORT_FIRST_PAINT=1 "$prog" 2>"$work/err.log" &
  app_pid=$!
  for _ in $(seq 200); do grep -q first-paint-ms "$work/err.log" && break; sleep 0.02; done
  painted=$(awk '/first-paint-ms/ {print $2; exit}' "$work/err.log")
  [ -n "$painted" ] || { echo "no first paint"; cat "$work/err.log"; exit 1; }
  ms=$((painted - start))
  total=$((total + ms))
  echo "run $i: first paint after $ms ms"
  if [ "$i" -lt "$runs" ]; then kill $app_pid; wait $app_pid 2>/dev/null || true; fi
done
echo "mean time to first paint: $((total / runs)) ms over $runs runs"

# Let the splash go (3 s), then measure 10 idle seconds.
sleep 4
read -r u0 s0 < <(awk '{print $14, $15}' /proc/$app_pid/stat)
sleep 10
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$app_pid/stat)
cpu_ms=$(( (u1 + s1 - u0 - s0) * 1000 / ticks ))
echo "CPU time in 10 idle seconds: ${cpu_ms} ms"
echo "peak resident memory: $(awk '/VmHWM/ {print $2, $3}' /proc/$app_pid/status)"
