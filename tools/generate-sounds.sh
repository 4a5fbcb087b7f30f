#!/usr/bin/env bash
# Rebuilds the five sound effects in src/resources/sounds/.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIRLO_SOUNDGEN_BUILD:-${TMPDIR:-/tmp}/quirlo-soundgen-build}"
cmake -S "$repo/tools/soundgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
"$build/quirlo-soundgen" "$repo/src/resources/sounds"
