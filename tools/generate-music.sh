#!/usr/bin/env bash
# Recomposes the three background pieces data/quirlo-*.mid.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIRLO_MIDIGEN_BUILD:-${TMPDIR:-/tmp}/quirlo-midigen-build}"
cmake -S "$repo/tools/midigen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
"$build/quirlo-midigen" "$repo/data"
