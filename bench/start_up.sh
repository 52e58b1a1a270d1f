#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up figure alone, quicker than bench/run.sh:
#   bench/start_up.sh [RUNS]        (default 9)
# On an optimised build in build-bench (BENCH_BUILD names another folder),
# on an Xvfb server of its own: the game and its floors take turns, RUNS
# times, and each figure is the median of its RUNS runs. As in run.sh, a
# figure is launch to the first settled frame (and to the first card back
# seen), by bench/screen_probe. The floors:
#   plain_window          a Qt 6 window of the game's size under the game's
#                         menus, linking nothing of the game
#   bare_window quiet     the same window, linking the game's sound library
#                         (SDL2, SDL2_mixer, FluidSynth) but using none of it
# BENCH_CPUS pins the server and every program to those processors (a
# taskset list, e.g. 12-14), away from other work on the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
source "$root/bench/common.sh"
bench_workspace

pin=()
[ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")
build=${BENCH_BUILD:-$root/build-bench}
bench_build "$build" vinkora plain_window bare_window screen_probe
bench=$build/bench
bench_game "$build"
"${pin[@]}" Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
cd "$work/game"

load=$(cut -d' ' -f1-3 /proc/loadavg)
probe() { "${pin[@]}" "$bench/screen_probe" start-up . 20000 700 -- "$@" 2>/dev/null; }
for _ in $(seq "$runs"); do
  probe ./vinkora >>"$work/start.game"
  probe "$bench/plain_window" >>"$work/start.plain"
  probe "$bench/bare_window" quiet >>"$work/start.bare"
done

sg=$(column 2 "$work/start.game"); sp=$(column 2 "$work/start.plain"); sb=$(column 2 "$work/start.bare")
bg=$(column 1 "$work/start.game"); bp=$(column 1 "$work/start.plain")
libs() { ldd "$1" | grep -c '=>' || true; }

echo "Vinkora start-up: $(bench_machine)"
echo "medians of $runs interleaved runs; load average at the start $load; cores ${BENCH_CPUS:-any}"
echo
echo "| Figure | Game | Floor | Ratio | Target |"
echo "|---|---|---|---|---|"
printf "| first settled frame, against the plain Qt window | %.1f ms | %.1f ms | %s | <= 1.15 |\n" "$sg" "$sp" "$(ratio "$sg" "$sp")"
printf "| first card back seen, against the same | %.1f ms | %.1f ms | %s | |\n" "$bg" "$bp" "$(ratio "$bg" "$bp")"
printf "| first settled frame, against the window that links the sound library | %.1f ms | %.1f ms | %s | |\n" "$sg" "$sb" "$(ratio "$sg" "$sb")"
printf "| shared libraries linked (ldd) | %d | %d | | |\n" "$(libs ./vinkora)" "$(libs "$bench/plain_window")"
echo
echo "Each run (card back seen, settled frame, in ms): game | plain window | window with the sound library"
paste -d'|' "$work/start.game" "$work/start.plain" "$work/start.bare"
