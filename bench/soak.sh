#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under random play for a long while, to see whether its memory
# settles. Run on demand, not by the tests:
#   bench/soak.sh [BUILD_DIR] [MINUTES] [SAMPLE_SECONDS]   (defaults: build-bench, 60, 30)
# SOAK_NO_BUILD=1 plays the build's staged game as it stands; SOAK_SEED
# seeds the clicks (1 by default).
# Twenty times a second a random click somewhere on the main window's client
# area (cells, face button, status row); every few seconds F2, F1, a switch
# of "Parinktys" or a window of "Pagalba", and whatever window stands open
# is closed again.
# Sound goes to SDL's disk driver, the music loops.
# Prints the game's VmRSS and RssAnon at every sample, then the growth from
# minute 5 to the end and its slope. Target: flat after the first five
# minutes, that is a growth under 1 % of the minute-5 figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")
minutes=${2:-60}
sample=${3:-30}
source "$root/bench/common.sh"

bench_workspace

[ "${SOAK_NO_BUILD:-}" ] || bench_build "$build" vinkora
bench_game "$build"
bench_machine

bench_xvfb
pids+=("$xvfb_pid")
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

cd "$work/game"
QT_QPA_PLATFORM=xcb ./vinkora 2>"$work/game.err" &
game=$!
pids+=($game)
echo "game: process $game"
sleep 3

# The clicker: a second of random clicks at a time, one xdotool each. The
# main window stands at 185,101 (no window manager), its client area of
# 201 x 171 under an 18-pixel menu bar. The clicks stay off the menu bar,
# whose "Baik" would end the game; the menus are used by their keys. With
# no window manager a new window does not get the keyboard: keys go to a
# window given it first.
main=$(xdotool search --sync --onlyvisible --name '^Vinkora$' | head -1)
(
  RANDOM=${SOAK_SEED:-1}
  keys=("F2" "F1" "alt+zcaron Right m" "alt+zcaron Right g" "alt+zcaron Right Right g" "alt+zcaron Right Right a")
  n=0
  while true; do
    clicks=()
    for _ in $(seq 20); do
      clicks+=(mousemove $((185 + RANDOM % 201)) $((119 + RANDOM % 171)) click 1 sleep 0.05)
    done
    xdotool "${clicks[@]}" 2>/dev/null || true
    n=$((n + 1))
    ((n % 3 == 0)) && { xdotool windowfocus "$main" key ${keys[RANDOM % ${#keys[@]}]} 2>/dev/null || true; }
    # Whatever stands open over the main window: a menu, a dialog, a box.
    # Return closes the help and about windows and the error box; the
    # best-five window (322 wide) takes a click on "Gerai", which stands at
    # the left without a result waiting and under the table with one.
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      [ "$w" = "$main" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
      if [ "$WIDTH" = 322 ]; then
        xdotool mousemove $((X + 88)) $((Y + 244)) click 1 mousemove $((X + 160)) $((Y + 244)) click 1 2>/dev/null || true
      elif [ "$WIDTH" != 640 ]; then
        xdotool windowfocus "$w" key Escape Return 2>/dev/null || true
      fi
    done
  done
) &
pids+=($!)

field() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game/status"; }
printf '%8s %10s %10s\n' seconds "VmRSS kB" "RssAnon kB"
samples=$work/samples
start=$(date +%s)
end=$((start + minutes * 60))
while :; do
  now=$(date +%s)
  kill -0 "$game" 2>/dev/null || { echo "the game ended early"; cat "$work/game.err"; exit 1; }
  line="$((now - start)) $(field VmRSS) $(field RssAnon)"
  echo "$line" >>"$samples"
  printf '%8d %10d %10d\n' $line
  ((now >= end)) && break
  sleep "$sample"
done

awk -v settled=300 '
  $1 >= settled && !base { base = $2; baseAnon = $3; t0 = $1 }
  $1 >= settled { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2; last = $2; lastAnon = $3; t1 = $1 }
  END {
    if (n < 2) { print "too short to judge: under two samples after minute 5"; exit }
    slope = (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60
    growth = last - base
    printf "from %d s to %d s: VmRSS %d -> %d kB (%+d kB, %+.2f %%), RssAnon %d -> %d kB (%+d kB); slope %+.1f kB/min\n",
           t0, t1, base, last, growth, 100 * growth / base, baseAnon, lastAnon, lastAnon - baseAnon, slope
    print (growth < 0.01 * base ? "flat after the first five minutes" : "NOT flat after the first five minutes")
  }' "$samples"
