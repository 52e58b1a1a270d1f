#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Vinkora's one entry point on Debian 12:
#   ./build.sh play   installs what is missing, builds, and starts the game
#   ./build.sh test   installs what is missing, builds, and runs every test
#                     (warnings as errors, then again under ASan and UBSan)
#   ./build.sh package  installs what is missing, builds with the
#                     distribution's flags, and makes the Debian package
#                     build/package/vinkora_<version>_<arch>.deb
#   ./build.sh fuzz [results|wave] [SECONDS]  fuzzes the reading of the result
#                     files and the decoding of wave effects (or the one named)
#                     with libFuzzer (clang), each for SECONDS, 60 by default
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libfontconfig-dev
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont fluidsynth
  fonts-liberation2 fonts-wine
  libgtest-dev libgmock-dev
  xvfb xauth xdotool sox libxcb1-dev
  at-spi2-core dbus python3-pyatspi
  sway wtype grim libwayland-dev libwayland-bin qt6-wayland
  desktop-file-utils appstream dpkg-dev debhelper lintian man-db
  clang-format clang-tidy
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_tests() {  # run_tests DIR
  (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

case "${1:-}" in
  play)
    install_missing
    build build -DVINKORA_TESTS=OFF
    cd build/game && exec ./vinkora
    ;;
  package)
    install_missing
    build build -DVINKORA_TESTS=OFF -DVINKORA_DISTRIBUTION_FLAGS=ON -DCMAKE_INSTALL_PREFIX=/usr
    cmake --build build --target deb
    ;;
  test)
    install_missing
    # Every test runs here: a program the tests drive that is missing is a
    # configure error, not a skip, and the package's tests are on.
    build build-test -DVINKORA_WERROR=ON -DVINKORA_LINT=ON -DVINKORA_REQUIRE_ALL_TOOLS=ON -DVINKORA_PACKAGE_TESTS=ON
    run_tests build-test
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build build-asan -DVINKORA_WERROR=ON -DVINKORA_SANITIZE=ON -DVINKORA_REQUIRE_ALL_TOOLS=ON -DVINKORA_PACKAGE_TESTS=ON
    run_tests build-asan
    ;;
  fuzz)
    # results: the result files' readers; wave: the wave decoding. Both, one
    # after the other, unless one is named.
    shift
    targets=(results wave)
    case "${1:-}" in
      results|wave) targets=("$1"); shift ;;
    esac
    seconds=${1:-60}
    packages+=(clang libclang-rt-14-dev)
    install_missing
    CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINKORA_FUZZ=ON >/dev/null
    for target in "${targets[@]}"; do
      case $target in
        results) program=build-fuzz/tests/logic/results/results_fuzz seeds=tests/logic/results/corpus ;;
        wave) program=build-fuzz/tests/logic/sound/wave_fuzz seeds=tests/logic/sound/corpus ;;
      esac
      cmake --build build-fuzz -j "$jobs" --target "$(basename "$program")"
      # new inputs go to build-fuzz/corpus-TARGET; the seeds stay as they are
      mkdir -p "build-fuzz/corpus-$target"
      "$program" -max_total_time="$seconds" -artifact_prefix="build-fuzz/$target-" \
        "build-fuzz/corpus-$target" "$seeds"
    done
    ;;
  *)
    echo "usage: $0 play|test|package|fuzz [results|wave] [SECONDS]" >&2
    exit 2
    ;;
esac
