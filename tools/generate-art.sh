#!/usr/bin/env bash
# Rebuilds every picture of the game: data/b1.bmp and src/resources/images/*.
# Usage: bash tools/generate-art.sh [--preview <dir>]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIRLO_ARTGEN_BUILD:-${TMPDIR:-/tmp}/quirlo-artgen-build}"
cmake -S "$repo/tools/artgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/quirlo-artgen" "$repo" "$@"
