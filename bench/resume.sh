#!/usr/bin/env bash
# What keeping the games in progress costs per save, on the interface thread
# and on the writer thread (bench_resume), on a Release build in build-bench/.
# Usage: bash bench/resume.sh [FOLDER]   (default: beside the real state file)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUIRLO_BENCH=ON >/dev/null
cmake --build build-bench --target bench_resume -j"$(nproc)" >/dev/null
QT_QPA_PLATFORM=offscreen build-bench/bench_resume "$@"
