#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game with a valid 50 MB card back (4080 x 4080, 24 bits) in a copy of
# the staged game folder. Run on demand, not by the tests:
#   bench/big_picture.sh [BUILD_DIR]        (default: build-bench)
# Prints, with the machine and the date:
#   - in process, offscreen: launch to the window's first paint, and each new game;
#   - the game itself on Xvfb: launch to its window on the screen;
#   - the peak memory of both (/usr/bin/time -v).
# Targets: window within 1 s, new game within 0.3 s, peak memory under 200 MB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")  # the game runs from elsewhere
source "$root/bench/common.sh"

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

bench_build "$build" vinkora big_picture_bench
bench=$build/bench/big_picture_bench

bench_game "$build"
"$bench" picture "$work/game/paveiksliukai/knopka.bmp"
export SDL_AUDIODRIVER=dummy

bench_machine
echo "card back: $(stat -c %s "$work/game/paveiksliukai/knopka.bmp") bytes"
peak() { awk -F': ' '/Maximum resident/ { printf "peak memory: %.0f MB\n", $2 / 1024 }' "$1"; }

echo "-- in process, offscreen"
(cd "$work/game" && QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/bench.time" \
  "$bench" run "$(date +%s%N)" 5)
peak "$work/bench.time"

echo "-- the game on Xvfb"
bench_xvfb
xvfb=$xvfb_pid
cd "$work/game"
launched=$(date +%s%N)
QT_QPA_PLATFORM=xcb /usr/bin/time -v -o "$work/game.time" ./vinkora &
timed=$!
until window=$(xdotool search --onlyvisible --name '^Vinkora$' 2>/dev/null | head -1) && [ -n "$window" ]; do
  sleep 0.01
done
echo "window on the screen: $(( ($(date +%s%N) - launched) / 1000000 )) ms after launch"
xdotool windowfocus --sync "$window"
for _ in 1 2 3; do  # new games by F2, so that the peak covers them
  xdotool key F2
  sleep 0.5
done
kill -TERM "$(pgrep -P "$timed")"
wait "$timed" || true
peak "$work/game.time"
