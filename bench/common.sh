# SPDX-License-Identifier: GPL-3.0-or-later
# What the benchmark scripts share; sourced by them, with $work set.

# bench_workspace: a fresh folder $work and a list $pids of processes to end,
# both done with when the script exits.
bench_workspace() {
  work=$(mktemp -d)
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
}

# bench_build BUILD_DIR [TARGET...]: configures and builds an optimised game,
# with BENCH_JOBS jobs (all processors by default); the output goes to
# $work/build.log and is shown only if the build fails.
bench_build() {
  local dir=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
         cmake --build "$dir" -j "${BENCH_JOBS:-$(nproc)}" "${targets[@]}"; } >>"$work/build.log" 2>&1; then
    cat "$work/build.log"
    exit 1
  fi
}

# bench_game BUILD_DIR: a copy of the staged game in $work/game, with the
# result files of a fresh game folder (no result waiting, the reset table), so
# that start-up shows no box.
bench_game() {
  cp -r "$1/game" "$work/game"
  cp -f "$1/results/fresh/vinkora.dat" "$1/results/fresh/vinkora.bst" "$work/game/"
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

# cpu PID: its CPU time so far (utime + stime), in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# switches PID: the context switches of all its threads so far.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }

# median: the median of the numbers on stdin, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# column N FILE: the median of the Nth numbers of the file's lines.
column() { awk -v c="$1" '{ print $c }' "$2" | median; }
# ratio A B: A / B with two decimals, 0 when B is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b ? a / b : 0 }'; }
# cpu_ns PID: the CPU time of its threads so far, in nanoseconds (the clock
# ticks of /proc/PID/stat are too coarse for a program that costs 1 ms a
# second); threads that ended before are not in it, so it is read only
# after start-up.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
