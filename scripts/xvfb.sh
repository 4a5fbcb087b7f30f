# Sourced by the smoke tests and the benchmarks: start_xvfb [XVFB-ARGS...]
# starts a private Xvfb, sets xvfb_pid and points DISPLAY at it. Needs $work.
# Xvfb picks a free display itself and tells its number once it accepts clients.
# -noreset: it does not reset when its last client goes, so a program started
# again in the same test never meets a server in the middle of a reset.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${QUIRLO_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset "$@" \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}
