#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clean build alone, on demand:
#   bench/clean_build.sh [JOBS]     (default: the machine's processors)
# Configures and builds the game and all its tests from nothing in a fresh
# folder, as bench/run.sh does, and prints the wall time and the CPU-seconds
# (user + sys of every process of the build), with the share spent compiling
# and linking under tests/; the machine's load before the build is printed
# too, since a shared machine stretches the wall time more than the CPU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every compile and link goes through this launcher, which notes its own
# CPU time against the file it makes.
cat >"$work/timed" <<'LAUNCH'
#!/bin/sh
out=unknown
prev=
for a in "$@"; do [ "$prev" = -o ] && out=$a; prev=$a; done
case $out in /*) ;; *) out=$PWD/$out ;; esac
exec /usr/bin/time -a -o "$TIMED_LOG" -f "%U %S $out" "$@"
LAUNCH
chmod +x "$work/timed"
export TIMED_LOG=$work/steps.log

load=$(cut -d' ' -f1-3 /proc/loadavg)
start=$(date +%s.%N)
if ! ( cmake -S "$root" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER_LAUNCHER="$work/timed" \
         -DCMAKE_CXX_LINKER_LAUNCHER="$work/timed" &&
       cmake --build "$work/build" -j "$jobs" ) >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
# bash's times builtin: the CPU time of this shell's finished children.
wall=$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.0f", a - b }')
times >"$work/times"
cpu=$(tail -1 "$work/times" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }')
read -r steps tests <<<"$(awk '{ t = $1 + $2; all += t; if ($3 ~ /(^|\/)tests\//) mine += t }
  END { printf "%.0f %.0f", all, mine }' "$TIMED_LOG")"
echo "the costliest steps (CPU-s):"
awk '{ printf "%7.1f %s\n", $1 + $2, $3 }' "$TIMED_LOG" | sort -rn | head -5 | sed "s#$work/build/##"
echo "clean build, -j $jobs, load before $load: $wall s wall, $cpu CPU-s (user + sys);" \
     "compiles and links $steps CPU-s, $tests of them under tests/"
