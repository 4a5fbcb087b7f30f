#!/usr/bin/env bash
# Builds Quirlo and starts it from the build tree (its pictures and help lie beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quirlo -j"$(nproc)"
exec ./build/quirlo
