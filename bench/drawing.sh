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
for b in build-bench/bench_*; do   # programs land beside the game, with its pictures
  [ -f "$b" ] && [ -x "$b" ] || continue   # not the build's autogen folders
  found=1
  echo "== $(basename "$b")"
  "$b" "$PWD/data"
done
[ "$found" = 1 ] || echo "no drawing benchmarks built"
