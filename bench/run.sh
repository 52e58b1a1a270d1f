#!/usr/bin/env bash
# Vinkora's benchmark, run on demand (not by the tests):
#   bench/run.sh [RUNS] [IDLE_SECONDS] [BUILDS]     (defaults: 7, 30, 1)
# A clean build takes minutes, so one is timed unless BUILDS asks for more;
# BUILDS 0 skips them and builds incrementally in build-bench.
# Builds the game and its tests clean in a fresh folder, then measures the
# game side by side with bare programs of our own on the same stack, on an
# Xvfb server of its own, and prints a table with the machine and the date.
# Every figure is the median of RUNS runs; a ratio is game / floor.
#   start-up  launch (just before posix_spawn) to the first grab of the root
#             window that shows the card back at cell 1's place, polled every
#             0.2 ms by bench/screen_probe; floor: bench/bare_window, a bare
#             Qt 6 window of the same client size that opens the audio device
#             and loads and plays the same tune on the game's sound library
#   idle      CPU time (utime + stime of /proc/PID/stat) and wake-ups (the
#             voluntary and involuntary context switches of all threads in
#             /proc/PID/task) a second, over IDLE_SECONDS with the music
#             looping and nothing clicked, from 3 s after launch; floor:
#             bench/bare_tune_loop, which only loops the same tune
#   memory    peak resident memory (VmHWM) at the end of the idle run, same
#             floor; and, for scale, bench/bare_window's, run alongside, which
#             is what any Qt window with the tune costs; and the private part
#             (RssAnon: heap, stacks and written pages) against the bare loop's,
#             the rest being pages of shared libraries and fonts read from disk
#   click     one click on a face-down card to its face on the screen: from
#             writing the click to a running "xdotool -" (XTest press and
#             release) through the game's handler and paint to the first grab
#             that shows the face; 2 x 12 cards of one game
#   build     configure and build of the game and all its tests from nothing,
#             with -j of the machine's processors
# Sound goes to SDL's disk driver writing to /dev/null, so the music is
# synthesised and paced as on a sound card.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
idle=${2:-30}
builds=${3:-1}
source "$root/bench/common.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }

# The build, clean each time; the last one is the one measured below.
build=$work/build
[ "$builds" -gt 0 ] || build=$root/build-bench
for i in $(seq "$builds"); do
  rm -rf "$build"
  start=$(now)
  bench_build "$build"
  awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }' >>"$work/build.s"
done
bench_build "$build" vinkora bare_window bare_tune_loop screen_probe
bench=$build/bench

bench_game "$build"

bench_xvfb
pids+=("$xvfb_pid")
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
cd "$work/game"

# Start-up, the game and the floor taking turns.
for _ in $(seq "$runs"); do
  "$bench/screen_probe" first-frame . 20000 -- ./vinkora >>"$work/start.game" 2>/dev/null
  "$bench/screen_probe" first-frame . 20000 -- "$bench/bare_window" >>"$work/start.bare" 2>/dev/null
done

# Idle and memory, both at once in every run.
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
anon() { awk '/RssAnon/ { print $2 }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
for _ in $(seq "$runs"); do
  ./vinkora 2>/dev/null &
  game=$!
  "$bench/bare_tune_loop" loop vinkora.mid $((idle + 10)) >/dev/null 2>&1 &
  bare=$!
  "$bench/bare_window" 2>/dev/null &
  window=$!
  pids+=($game $bare $window)
  sleep 3  # past start-up: the window, the device and the soundfont
  read -r gc0 bc0 gw0 bw0 < <(echo "$(cpu $game) $(cpu $bare) $(switches $game) $(switches $bare)")
  sleep "$idle"
  read -r gc1 bc1 gw1 bw1 < <(echo "$(cpu $game) $(cpu $bare) $(switches $game) $(switches $bare)")
  echo "$(hwm $game) $(hwm $bare) $(hwm $window) $(anon $game) $(anon $bare)" >>"$work/memory"
  kill -KILL "$game" "$bare" "$window"
  wait "$game" "$bare" "$window" 2>/dev/null || true
  awk -v s="$idle" -v hz="$hz" -v gc=$((gc1 - gc0)) -v bc=$((bc1 - bc0)) -v gw=$((gw1 - gw0)) -v bw=$((bw1 - bw0)) \
    'BEGIN { printf "%.3f %.3f %.2f %.2f\n", 1000 * gc / hz / s, 1000 * bc / hz / s, gw / s, bw / s }' >>"$work/idle"
done

# Clicks, on one game.
./vinkora 2>/dev/null &
game=$!
pids+=($game)
for _ in $(seq 200); do "$bench/screen_probe" clicks . 0 2>/dev/null && break; sleep 0.05; done
"$bench/screen_probe" clicks . 12 >"$work/clicks"
kill -KILL "$game"
wait "$game" 2>/dev/null || true

column() { awk -v c="$1" '{ print $c }' "$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b ? a / b : 0 }'; }
sg=$(median <"$work/start.game"); sb=$(median <"$work/start.bare")
cg=$(column 1 "$work/idle"); cb=$(column 2 "$work/idle")
wg=$(column 3 "$work/idle"); wb=$(column 4 "$work/idle")
mg=$(column 1 "$work/memory"); mb=$(column 2 "$work/memory"); mw=$(column 3 "$work/memory")
ag=$(column 4 "$work/memory"); ab=$(column 5 "$work/memory")
ck=$(median <"$work/clicks"); ckmax=$(sort -g "$work/clicks" | tail -1); ckn=$(wc -l <"$work/clicks")
bs=$( [ -s "$work/build.s" ] && median <"$work/build.s" || echo 0)

echo "Vinkora benchmark: $(bench_machine)"
echo "medians of $runs runs (idle: $idle s each); build: $builds clean build(s)"
echo
echo "| Figure | Game | Floor | Ratio | Target |"
echo "|---|---|---|---|---|"
printf "| start-up to the first painted frame | %.0f ms | %.0f ms | %s | <= 1.2 |\n" "$sg" "$sb" "$(ratio "$sg" "$sb")"
printf "| idle CPU time | %.1f ms/s | %.1f ms/s | %s | <= 1.2 |\n" "$cg" "$cb" "$(ratio "$cg" "$cb")"
printf "| idle wake-ups | %.1f /s | %.1f /s | %s | <= 1.2 |\n" "$wg" "$wb" "$(ratio "$wg" "$wb")"
printf "| peak memory (VmHWM) | %.1f MB | %.1f MB | %s | <= 1.2 |\n" "$(ratio "$mg" 1024)" "$(ratio "$mb" 1024)" "$(ratio "$mg" "$mb")"
printf "| peak memory against the bare window | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$mg" 1024)" "$(ratio "$mw" 1024)" "$(ratio "$mg" "$mw")"
printf "| (the bare window against the bare tune loop) | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$mw" 1024)" "$(ratio "$mb" 1024)" "$(ratio "$mw" "$mb")"
printf "| private memory (RssAnon) at the end | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$ag" 1024)" "$(ratio "$ab" 1024)" "$(ratio "$ag" "$ab")"
printf "| click to the face on screen (%d clicks, worst %.1f ms) | %.1f ms | | | < 16 ms |\n" "$ckn" "$ckmax" "$ck"
printf "| clean build of the game and its tests | %.0f s | | | |\n" "$bs"
