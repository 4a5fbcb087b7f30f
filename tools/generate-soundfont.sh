#!/usr/bin/env bash
# Synthesizes the game's soundfont data/quirlo.sf2, the instruments the pieces play.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIRLO_SFGEN_BUILD:-${TMPDIR:-/tmp}/quirlo-sfgen-build}"
cmake -S "$repo/tools/sfgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
"$build/quirlo-sfgen" "$repo/data/quirlo.sf2"
