#!/usr/bin/env bash
# Drawing costs of the puzzles (paint, one move without its waits), median of
# many runs, on a Release build in build-bench/.
# Usage: bash bench/drawing.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUIRLO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
found=0
# The programs land beside the game in the build folder; skip CMake's own folders.
for b in build-bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" "$PWD/data"
done
[ "$found" = 1 ] || echo "no drawing benchmarks built"
