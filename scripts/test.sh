#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DQUIRLO_TESTS=ON -DQUIRLO_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j2
