#!/usr/bin/env bash
# What a 50 MB settings file costs at start and at quit (bench_settings), on
# a Release build in build-bench/.
# Usage: bash bench/settings.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUIRLO_BENCH=ON >/dev/null
cmake --build build-bench --target bench_settings -j"$(nproc)" >/dev/null
build-bench/bench_settings
