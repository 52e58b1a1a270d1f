#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The music on a real sound server beside SDL's disk driver, run on demand:
#   bench/sound_server.sh [BUILD_DIR] [SECONDS] [RUNS]   (build-bench, 20, 3)
# Starts a PulseAudio server of its own with a null sink (no sound card) and
# an Xvfb, builds an optimised game in BUILD_DIR, and measures, as ratios in
# one run with the programs taking turns:
#   music     CPU time (schedstat of all threads) and wake-ups (context
#             switches of all threads) a second over SECONDS, from 3 s after
#             launch, of the game with the music on, at rest before the first
#             card and with a game under way (cell 1 clicked: the clock
#             ticks), against bench/bare_pcm_loop, the tune rendered once and
#             looped by SDL2_mixer; on the server, the server's own figures
#             too; the same on the disk driver writing to /dev/null
#   openings  the game's streams on the server (pactl subscribe): the music
#             switched off with a game under way, then a pair and a miss
#             and pairs at rest, each closing when its sound is over; how
#             long after the switch the stream closed
#   effect    from the press on a pair's second card to its first sound at
#             the sink's monitor (parec) or in the disk driver's FIFO, with
#             the music off: with the device open (0.5 s after the last
#             sound) and after a rest (3 s of silence)
#   memory    the game's peak resident memory (VmHWM) at the end of each run
# The game's own figures and the server's, seen from outside, differ where a
# game is under way: the clock ticks once a second and repaints its figure,
# which costs the game about 0.3 ms/s and one wake-up a second more than
# the bare loop, and nothing on the server, whose only work for either is
# the same stream at the same cadence. The music itself (SDL's audio thread)
# costs the same as the bare loop's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
seconds=${2:-20}
runs=${3:-3}
source "$root/bench/common.sh"
bench_workspace


bench_build "$build" vinkora bare_pcm_loop screen_probe
bench_game "$build"
probe=$build/bench/screen_probe
pcm=$build/bench/bare_pcm_loop
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
bench_xvfb
pids+=("$xvfb_pid")
export QT_QPA_PLATFORM=xcb

# The server, with a home of its own; as root it only warns.
mkdir -p "$work/pa"
HOME=$work/pa XDG_RUNTIME_DIR=$work/pa pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  -L "module-null-sink sink_name=nullsink" \
  -L "module-native-protocol-unix socket=$work/pa/pa.sock auth-anonymous=1" >"$work/pa.log" 2>&1 &
server=$!
pids+=("$server")
export PULSE_SERVER=unix:$work/pa/pa.sock
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null

cd "$work/game"
# run NAME DRIVER GAME|PCM [ingame]: one program's SECONDS, and the server's.
run() {
  local name=$1 driver=$2 what=$3 ingame=${4:-}
  if [ "$what" = game ]; then
    SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=/dev/null ./vinkora 2>/dev/null &
  else
    SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=/dev/null "$pcm" vinkora.mid "$soundfont" $((seconds + 10)) >/dev/null 2>&1 &
  fi
  local pid=$!
  pids+=("$pid")
  [ -n "$ingame" ] && "$probe" click . 1 >/dev/null 2>&1 || true
  sleep 3
  local c0 w0 s0 v0 c1 w1 s1 v1
  c0=$(cpu_ns "$pid"); w0=$(switches "$pid"); s0=$(cpu_ns "$server"); v0=$(switches "$server")
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); w1=$(switches "$pid"); s1=$(cpu_ns "$server"); v1=$(switches "$server")
  local hwm
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v s="$seconds" -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v sc="$((s1 - s0))" -v sw="$((v1 - v0))" -v m="$hwm" \
    'BEGIN { printf "%s %.3f %.2f %.3f %.2f %d\n", n, c / 1e6 / s, w / s, sc / 1e6 / s, sw / s, m }' >>"$work/figures"
}
for _ in $(seq "$runs"); do
  run pulse.game pulseaudio game
  run pulse.pcm pulseaudio pcm
  run pulse.ingame pulseaudio game ingame
  run disk.game disk game
  run disk.pcm disk pcm
  run disk.ingame disk game ingame
done

# The game's streams, the music switched off during a game, and its effects.
stamped() { while IFS= read -r line; do echo "$(date +%s.%N) $line"; done; }
pactl subscribe 2>/dev/null | stamped >"$work/events" &
pids+=($!)
mkfifo "$work/monitor.fifo" "$work/disk.fifo"
parec --device=nullsink.monitor --raw --format=s16le --channels=2 --rate=44100 --latency-msec=5 >"$work/monitor.fifo" &
pids+=($!)
# session DRIVER FIFO: the game, its first cards, the music off, then pairs measured.
session() {
  SDL_AUDIODRIVER=$1 SDL_DISKAUDIOFILE=$work/disk.fifo ./vinkora 2>/dev/null &
  local game=$!
  pids+=("$game")
  if ! "$probe" pair-sound . "$2" "$((2 * runs))" "$game" >"$work/effects.$1" 2>"$work/probe.$1"; then
    echo "the pairs on $1 were not all measured: $(cat "$work/probe.$1")" >&2
  fi
  sleep 3
  kill -KILL "$game"
  wait "$game" 2>/dev/null || true
}
session pulseaudio "$work/monitor.fifo"
sleep 0.5
cp "$work/events" "$work/events.pulse"
session disk "$work/disk.fifo"

column() { awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$work/figures" | median; }
effect() { awk -v k="$1" '$1 == k { print $2 }' "$2" | median; }
worst() { awk -v k="$1" '$1 == k { print $2 }' "$2" | sort -g | tail -1; }
opened=$(grep -c "'new' on sink-input" "$work/events.pulse" || true)
closed=$(grep -c "'remove' on sink-input" "$work/events.pulse" || true)
switched=$(awk '$1 == "switched" { print $2 }' "$work/effects.pulseaudio")
firstClose=$(awk -v t="$switched" '$1 > t && /'"'"'remove'"'"' on sink-input/ { print $1; exit }' "$work/events.pulse")
afterSwitch=$(awk -v a="${firstClose:-0}" -v b="$switched" 'BEGIN { printf "%.2f", a ? a - b : -1 }')

echo "Vinkora on a sound server: $(bench_machine), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $runs runs of $seconds s; PulseAudio $(pulseaudio --version | awk '{ print $2 }'), null sink"
echo
echo "| Figure | Game | Bare PCM loop | Ratio |"
echo "|---|---|---|---|"
for driver in pulse disk; do
  for what in game ingame; do
    label="music on"; [ "$what" = ingame ] && label="music on, a game under way"
    cg=$(column "$driver.$what" 2); cp=$(column "$driver.pcm" 2)
    wg=$(column "$driver.$what" 3); wp=$(column "$driver.pcm" 3)
    printf "| %s, %s: CPU time | %.2f ms/s | %.2f ms/s | %s |\n" "$driver" "$label" "$cg" "$cp" "$(ratio "$cg" "$cp")"
    printf "| %s, %s: wake-ups | %.1f /s | %.1f /s | %s |\n" "$driver" "$label" "$wg" "$wp" "$(ratio "$wg" "$wp")"
    if [ "$driver" = pulse ]; then
      sg=$(column "$driver.$what" 4); sp=$(column "$driver.pcm" 4)
      vg=$(column "$driver.$what" 5); vp=$(column "$driver.pcm" 5)
      printf "| the server, %s: CPU time | %.2f ms/s | %.2f ms/s | %s |\n" "$label" "$sg" "$sp" "$(ratio "$sg" "$sp")"
      printf "| the server, %s: wake-ups | %.1f /s | %.1f /s | %s |\n" "$label" "$vg" "$vp" "$(ratio "$vg" "$vp")"
    fi
  done
done
mg=$(column disk.game 6); mp=$(column disk.pcm 6)
printf "| peak memory (VmHWM), disk driver | %.1f MB | %.1f MB | %s |\n" "$(ratio "$mg" 1024)" "$(ratio "$mp" 1024)" "$(ratio "$mg" "$mp")"
echo
echo "| Figure | PulseAudio | Disk driver |"
echo "|---|---|---|"
for kind in open rest; do
  label="device open"; [ "$kind" = rest ] && label="after a rest"
  printf "| press to the pair's sound, %s (median, worst of %d and %d) | %.1f ms, %.1f ms | %.1f ms, %.1f ms |\n" "$label" \
    "$(grep -c "^$kind " "$work/effects.pulseaudio")" "$(grep -c "^$kind " "$work/effects.disk")" \
    "$(effect "$kind" "$work/effects.pulseaudio")" "$(worst "$kind" "$work/effects.pulseaudio")" \
    "$(effect "$kind" "$work/effects.disk")" "$(worst "$kind" "$work/effects.disk")"
done
printf "| the game's streams on the server: opened, closed | %d, %d | |\n" "$opened" "$closed"
printf "| the music switched off during a game to its stream closed | %s s | |\n" "$afterSwitch"
