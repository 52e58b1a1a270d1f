# What the benchmark scripts share; sourced by them, with $work set.

# bench_build BUILD_DIR [TARGET...]: configures and builds an optimised game;
# the output goes to $work/build.log and is shown only if the build fails.
bench_build() {
  local dir=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
         cmake --build "$dir" -j "$(nproc)" "${targets[@]}"; } >>"$work/build.log" 2>&1; then
    cat "$work/build.log"
    exit 1
  fi
}

# bench_game BUILD_DIR: a copy of the staged game in $work/game, with the
# result files a played game leaves (no result waiting, the reset table), so
# that start-up shows no box.
bench_game() {
  cp -r "$1/game" "$work/game"
  : >"$work/game/vinkora.dat"
  for _ in 1 2 3 4 5; do printf 'ne\xfeinomas\r\n0\r\n0\r\n'; done >"$work/game/vinkora.bst"
}

# The machine and the date, for the figures' heading.
bench_machine() {
  echo "$(uname -srm), $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(date -u '+%Y-%m-%d %H:%M UTC')"
}

# bench_xvfb: starts an X server of the benchmark's own and exports its
# DISPLAY; its process id is left in $xvfb_pid.
bench_xvfb() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$work/display")
}
