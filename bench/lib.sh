# Sourced by the benchmarks that run the real program, from the repository root.
# shellcheck source=../scripts/xvfb.sh
. scripts/xvfb.sh

# program_or_build [PATH]: sets prog to PATH, or builds build/quirlo
# (RelWithDebInfo) and uses that.
program_or_build() {
  prog=${1:-}
  if [ -z "$prog" ]; then
    bash scripts/deps.sh --tests
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target quirlo -j"$(nproc)" >/dev/null
    prog=build/quirlo
  fi
}
