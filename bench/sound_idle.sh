#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The idle game while its music loops, against a bare program that only
# loops the same tune on the same sound library (bench/bare_tune_loop.cpp),
# both at once in one run, nothing clicked. Run on demand, not by the tests:
#   bench/sound_idle.sh [BUILD_DIR] [SECONDS]     (defaults: build-bench, 100)
# Prints, with the machine and the date:
#   - CPU time and wake-ups a second (the context switches of all threads),
#     game and bare, and the game's share of the bare one's;
#   - the time of one reopen of the tune, median and worst after the first;
#   - the silence between two passes in the audio each one played, as SDL's
#     disk driver captured it.
# Targets: CPU time and wake-ups at most 1.2 times the bare program's; a
# reopen under 5 ms; silence between passes under 50 ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")  # the game runs from elsewhere
seconds=${2:-100}
source "$root/bench/common.sh"

bench_workspace

bench_build "$build" vinkora bare_tune_loop
bare=$build/bench/bare_tune_loop

bench_game "$build"

bench_machine

bench_xvfb
pids+=("$xvfb_pid")
export SDL_AUDIODRIVER=disk

cd "$work/game"
SDL_DISKAUDIOFILE=$work/game.raw QT_QPA_PLATFORM=xcb ./vinkora 2>"$work/game.err" &
game=$!
pids+=($game)
SDL_DISKAUDIOFILE=$work/bare.raw "$bare" loop vinkora.mid $((seconds + 10)) >"$work/bare.log" 2>"$work/bare.err" &
barePid=$!
pids+=($barePid)

sleep 3  # past start-up: the window, the device and the soundfont
read -r gameCpu0 bareCpu0 gameCtx0 bareCtx0 < <(echo "$(cpu $game) $(cpu $barePid) $(switches $game) $(switches $barePid)")
sleep "$seconds"
read -r gameCpu1 bareCpu1 gameCtx1 bareCtx1 < <(echo "$(cpu $game) $(cpu $barePid) $(switches $game) $(switches $barePid)")
# Waiting with `wait` on a killed job would run the exit trap early in bash.
kill -TERM "$game"
while kill -0 "$game" 2>/dev/null || kill -0 "$barePid" 2>/dev/null; do sleep 0.2; done

hz=$(getconf CLK_TCK)
awk -v s="$seconds" -v hz="$hz" -v gc=$((gameCpu1 - gameCpu0)) -v bc=$((bareCpu1 - bareCpu0)) \
    -v gw=$((gameCtx1 - gameCtx0)) -v bw=$((bareCtx1 - bareCtx0)) 'BEGIN {
  printf "idle for %d s with the music looping\n", s
  printf "CPU time:      game %.2f s (%.2f %% of a core), bare %.2f s (%.2f %%): %.2f times\n",
         gc / hz, 100 * gc / hz / s, bc / hz, 100 * bc / hz / s, bc ? gc / bc : 0
  printf "wake-ups:      game %.1f/s, bare %.1f/s: %.2f times\n", gw / s, bw / s, bw ? gw / bw : 0
}'

# The tune opened again and again, as at the end of every pass.
SDL_DISKAUDIOFILE=$work/reopen.raw "$bare" reopen vinkora.mid 50 >"$work/reopen.log" 2>>"$work/bare.err"
awk '/^open/ { n++; if (n == 1) first = $2; else t[n - 1] = $2 }
     END {
       m = n - 1
       for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
       printf "reopen:        first open %.1f ms (device and soundfont), then median %.3f ms, worst %.3f ms of %d\n",
              first, t[int((m + 1) / 2)], t[m], m
     }' "$work/reopen.log"

# Silence between passes: runs of 2 ms or more where both channels stay
# under 48 of 32768, found where a pass should end (the tune's length
# after the pass began).
length=$(awk '/^length/ { print $2; exit }' "$work/bare.log")
gaps() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -t dat - 2>/dev/null | awk -v len="$length" -v name="$2" '
    /^;/ { next }
    { quiet = ($2 < 0.00147 && $2 > -0.00147 && $3 < 0.00147 && $3 > -0.00147)
      if (!started) { if (quiet) next; started = 1; first = $1 }
      if (quiet && begin < 0) begin = $1
      if (!quiet && begin >= 0) { if ($1 - begin >= 0.002) { from[++n] = begin; to[n] = $1 } begin = -1 }
      last = $1 }
    BEGIN { begin = -1 }
    END {
      expect = first + len / 1000; passes = 0; worst = 0; list = ""
      while (expect < last - 0.2) {
        gap = 0; next_start = expect
        for (i = 1; i <= n; i++) if (from[i] > expect - 0.1 && from[i] < expect + 0.1) { gap = to[i] - from[i]; next_start = to[i] }
        passes++; list = list sprintf(" %.1f", gap * 1000); if (gap > worst) worst = gap
        expect = next_start + len / 1000
      }
      printf "silence %s: between passes%s ms (%d ends of the %.1f s tune; worst %.1f ms)\n", name, list, passes, len / 1000, worst * 1000
    }'
}
gaps "$work/game.raw" "game"
gaps "$work/bare.raw" "bare"
