#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Vinkora's benchmark, run on demand (not by the tests):
#   bench/run.sh [RUNS] [IDLE_SECONDS] [BUILDS]     (defaults: 7, 30, 1)
# A clean build takes minutes, so one is timed unless BUILDS asks for more;
# BUILDS 0 skips them and builds incrementally in build-bench.
# Builds the game and its tests clean in a fresh folder, then measures the
# game side by side with bare programs of our own on the same stack, on an
# Xvfb server of its own, and prints a table with the machine and the date.
# Every figure is the median of RUNS runs; a ratio is game / floor.
#   start-up  launch (just before posix_spawn) to the first settled frame:
#             the first grab of the window's area (its client and the menu
#             bar above it) as it then stays, unchanged for 0.7 s, polled
#             every 0.2 ms by bench/screen_probe once the card back shows at
#             cell 1's place (that first grab is the second figure); floor:
#             bench/plain_window, a plain Qt 6 window of the same client size
#             under the same menu bar that links nothing of the game; beside
#             it "bare_window quiet", the same window linking the game's sound
#             library without using it (today's earlier floor); for scale, bench/
#             bare_window, the same window that first opens the audio device
#             and loads and plays the same tune on the game's sound library,
#             as the game did before it drew its board first
#   idle      CPU time (the run time of all threads, from their schedstat)
#             and wake-ups (the voluntary and involuntary context switches of all threads in
#             /proc/PID/task) a second, over IDLE_SECONDS with the music
#             looping and nothing clicked, from 3 s after launch; floors, all
#             run at once with the game: bench/bare_pcm_loop (the tune
#             rendered once by FluidSynth and looped by SDL2_mixer),
#             FluidSynth's own player on the tune (fluidsynth -a sdl2, one
#             pass: the tune is longer than the run), and
#             bench/bare_tune_loop, which loops the tune on our library
#   rest      the same figures over IDLE_SECONDS of the game with "Muzika"
#             and "Garsas" switched off from the menu (xdotool), from 5 s
#             after the switch, on a fresh board; floor: "bare_window quiet",
#             a bare Qt window without sound
#   effect    from an effect's play() to its first sample in the device's
#             stream (bench/effect_latency, the game's plius.wav): while the
#             device is open, and after it has slept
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
bench_build "$build" vinkora plain_window bare_window bare_tune_loop bare_pcm_loop effect_latency screen_probe
bench=$build/bench

bench_game "$build"

bench_xvfb
pids+=("$xvfb_pid")
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
cd "$work/game"

# Start-up, the game and the floors taking turns. Each line: the card back
# seen, the settled frame.
for _ in $(seq "$runs"); do
  "$bench/screen_probe" start-up . 20000 700 -- ./vinkora >>"$work/start.game" 2>/dev/null
  "$bench/screen_probe" start-up . 20000 700 -- "$bench/plain_window" >>"$work/start.plain" 2>/dev/null
  "$bench/screen_probe" start-up . 20000 700 -- "$bench/bare_window" quiet >>"$work/start.bare" 2>/dev/null
  "$bench/screen_probe" start-up . 20000 700 -- "$bench/bare_window" >>"$work/start.tune" 2>/dev/null
done

# Idle and memory, all at once in every run.
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
anon() { awk '/RssAnon/ { print $2 }' "/proc/$1/status"; }
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
# figures PID...: CPU time and context switches of each, on one line.
figures() { for p in "$@"; do echo -n "$(cpu_ns "$p") $(switches "$p") "; done; echo; }
# rates SECONDS BEFORE AFTER: ms/s of CPU and switches a second of each.
rates() {
  awk -v s="$1" -v a="$2" -v b="$3" 'BEGIN {
    n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i < n; i += 2) printf "%.3f %.2f ", (y[i] - x[i]) / 1e6 / s, (y[i + 1] - x[i + 1]) / s
    print "" }'
}
for _ in $(seq "$runs"); do
  ./vinkora 2>/dev/null &
  game=$!
  "$bench/bare_tune_loop" loop vinkora.mid $((idle + 10)) >/dev/null 2>&1 &
  bare=$!
  "$bench/bare_window" 2>/dev/null &
  window=$!
  "$bench/bare_pcm_loop" vinkora.mid "$soundfont" $((idle + 10)) >/dev/null 2>&1 &
  pcm=$!
  fluidsynth -a sdl2 -ni -q -r 44100 -z 1024 "$soundfont" vinkora.mid >/dev/null 2>&1 &
  fluid=$!
  pids+=($game $bare $window $pcm $fluid)
  sleep 3  # past start-up: the window, the device and the soundfont
  before=$(figures $game $bare $pcm $fluid)
  sleep "$idle"
  after=$(figures $game $bare $pcm $fluid)
  echo "$(hwm $game) $(hwm $bare) $(hwm $window) $(anon $game) $(anon $bare) $(hwm $pcm) $(hwm $fluid)" >>"$work/memory"
  kill -KILL "$game" "$bare" "$window" "$pcm" "$fluid"
  wait "$game" "$bare" "$window" "$pcm" "$fluid" 2>/dev/null || true
  # game CPU, wake-ups; bare loop; PCM loop; FluidSynth
  rates "$idle" "$before" "$after" >>"$work/idle"
done

# At rest: the game with both switches off, beside a bare window without sound.
for _ in $(seq "$runs"); do
  ./vinkora 2>/dev/null &
  game=$!
  "$bench/bare_window" quiet 2>/dev/null &
  window=$!
  pids+=($game $window)
  sleep 2
  for _ in $(seq 100); do win=$(xdotool search --pid "$game" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.05; done
  xdotool windowfocus --sync "$win" key --delay 150 alt+zcaron Right m
  sleep 0.5
  xdotool windowfocus --sync "$win" key --delay 150 alt+zcaron Right g
  sleep 5  # the last sound's linger, and more
  before=$(figures $game $window)
  sleep "$idle"
  after=$(figures $game $window)
  kill -KILL "$game" "$window"
  wait "$game" "$window" 2>/dev/null || true
  rates "$idle" "$before" "$after" >>"$work/rest"
done

# Effects: while the device is open and after it slept.
"$bench/effect_latency" plius.wav "$((runs * 3))" 2>/dev/null >"$work/latency"

# Clicks, on one game.
./vinkora 2>/dev/null &
game=$!
pids+=($game)
for _ in $(seq 200); do "$bench/screen_probe" clicks . 0 2>/dev/null && break; sleep 0.05; done
"$bench/screen_probe" clicks . 12 >"$work/clicks"
kill -KILL "$game"
wait "$game" 2>/dev/null || true

sg=$(column 2 "$work/start.game"); sb=$(column 2 "$work/start.bare"); st=$(column 2 "$work/start.tune")
bg=$(column 1 "$work/start.game"); bb=$(column 1 "$work/start.bare")
sp=$(column 2 "$work/start.plain"); bp=$(column 1 "$work/start.plain")
cg=$(column 1 "$work/idle"); wg=$(column 2 "$work/idle")
cb=$(column 3 "$work/idle"); wb=$(column 4 "$work/idle")
cp=$(column 5 "$work/idle"); wp=$(column 6 "$work/idle")
cf=$(column 7 "$work/idle"); wf=$(column 8 "$work/idle")
rg=$(column 1 "$work/rest"); rwg=$(column 2 "$work/rest")
rb=$(column 3 "$work/rest"); rwb=$(column 4 "$work/rest")
mg=$(column 1 "$work/memory"); mb=$(column 2 "$work/memory"); mw=$(column 3 "$work/memory")
ag=$(column 4 "$work/memory"); ab=$(column 5 "$work/memory")
mp=$(column 6 "$work/memory"); mf=$(column 7 "$work/memory")
latency() { awk -v k="$1" '$1 == k { print $2 }' "$work/latency" | median; }
worst() { awk -v k="$1" '$1 == k { print $2 }' "$work/latency" | sort -g | tail -1; }
lo=$(latency open); low=$(worst open); lr=$(latency rest); lrw=$(worst rest)
ck=$(median <"$work/clicks"); ckmax=$(sort -g "$work/clicks" | tail -1); ckn=$(wc -l <"$work/clicks")
bs=$( [ -s "$work/build.s" ] && median <"$work/build.s" || echo 0)

echo "Vinkora benchmark: $(bench_machine)"
echo "medians of $runs runs (idle: $idle s each); build: $builds clean build(s)"
echo
echo "| Figure | Game | Floor | Ratio | Target |"
echo "|---|---|---|---|---|"
printf "| start-up to the first settled frame, against the plain Qt window with the menu bar | %.1f ms | %.1f ms | %s | <= 1.15 |\n" "$sg" "$sp" "$(ratio "$sg" "$sp")"
printf "| start-up to the first card back seen, against the same | %.1f ms | %.1f ms | %s | |\n" "$bg" "$bp" "$(ratio "$bg" "$bp")"
printf "| start-up to the first settled frame, against the same window linking the sound library | %.1f ms | %.1f ms | %s | |\n" "$sg" "$sb" "$(ratio "$sg" "$sb")"
printf "| start-up to the first card back seen, against the same | %.1f ms | %.1f ms | %s | |\n" "$bg" "$bb" "$(ratio "$bg" "$bb")"
printf "| (the bare window that opens the audio and plays the tune first: settled frame) | %.1f ms | %.1f ms | %s | |\n" "$sg" "$st" "$(ratio "$sg" "$st")"
printf "| idle CPU time, against the bare PCM loop | %.2f ms/s | %.2f ms/s | %s | <= 1.5 |\n" "$cg" "$cp" "$(ratio "$cg" "$cp")"
printf "| idle CPU time, against FluidSynth's own player | %.2f ms/s | %.2f ms/s | %s | <= 0.25 |\n" "$cg" "$cf" "$(ratio "$cg" "$cf")"
printf "| idle CPU time, against the bare tune loop | %.2f ms/s | %.2f ms/s | %s | |\n" "$cg" "$cb" "$(ratio "$cg" "$cb")"
printf "| idle wake-ups, against the bare PCM loop | %.1f /s | %.1f /s | %s | <= 1.0 |\n" "$wg" "$wp" "$(ratio "$wg" "$wp")"
printf "| idle wake-ups, against FluidSynth's own player | %.1f /s | %.1f /s | %s | |\n" "$wg" "$wf" "$(ratio "$wg" "$wf")"
printf "| at rest, all sound off: CPU time | %.3f ms/s | %.3f ms/s | | 0 |\n" "$rg" "$rb"
printf "| at rest, all sound off: wake-ups | %.2f /s | %.2f /s | | 0 |\n" "$rwg" "$rwb"
printf "| effect to the stream, device open (worst %.1f ms) | %.1f ms | | | <= 1 buffer (23 ms) more than before |\n" "$low" "$lo"
printf "| effect to the stream, after the device slept (worst %.1f ms) | %.1f ms | | | <= 50 ms |\n" "$lrw" "$lr"
printf "| peak memory (VmHWM), against the bare tune loop | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$mg" 1024)" "$(ratio "$mb" 1024)" "$(ratio "$mg" "$mb")"
printf "| peak memory against the bare window | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$mg" 1024)" "$(ratio "$mw" 1024)" "$(ratio "$mg" "$mw")"
printf "| (the bare window against the bare tune loop) | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$mw" 1024)" "$(ratio "$mb" 1024)" "$(ratio "$mw" "$mb")"
printf "| private memory (RssAnon) at the end | %.1f MB | %.1f MB | %s | |\n" "$(ratio "$ag" 1024)" "$(ratio "$ab" 1024)" "$(ratio "$ag" "$ab")"
printf "| (peak memory of the bare PCM loop, of FluidSynth's player) | %.1f MB | %.1f MB | | |\n" "$(ratio "$mp" 1024)" "$(ratio "$mf" 1024)"
printf "| click to the face on screen (%d clicks, worst %.1f ms) | %.1f ms | | | < 16 ms |\n" "$ckn" "$ckmax" "$ck"
printf "| clean build of the game and its tests | %.0f s | | | |\n" "$bs"
