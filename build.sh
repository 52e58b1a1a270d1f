#!/usr/bin/env bash
# Vinkora's one entry point on Debian 12:
#   ./build.sh play   installs what is missing, builds, and starts the game
#   ./build.sh test   installs what is missing, builds, and runs every test
#                     (warnings as errors, then again under ASan and UBSan)
#   ./build.sh package  installs what is missing, builds, and makes the Debian
#                     package build/package/vinkora_<version>_<arch>.deb
#   ./build.sh fuzz [SECONDS]  fuzzes the reading of the result files with
#                     libFuzzer (clang) for SECONDS, 60 by default
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont fluidsynth
  fonts-liberation2 fonts-wine
  libgtest-dev libgmock-dev
  xvfb xauth xdotool sox libxcb1-dev
  at-spi2-core dbus python3-pyatspi
  desktop-file-utils appstream dpkg-dev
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
    build build -DVINKORA_TESTS=OFF
    (cd build && cpack)
    ;;
  test)
    install_missing
    build build-test -DVINKORA_WERROR=ON
    run_tests build-test
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build build-asan -DVINKORA_WERROR=ON -DVINKORA_SANITIZE=ON
    run_tests build-asan
    ;;
  fuzz)
    packages+=(clang libclang-rt-14-dev)
    install_missing
    CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINKORA_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target results_fuzz
    mkdir -p build-fuzz/corpus  # new inputs go here; the seeds stay as they are
    build-fuzz/tests/logic/results/results_fuzz -max_total_time="${2:-60}" -artifact_prefix=build-fuzz/ \
      build-fuzz/corpus tests/logic/results/corpus
    ;;
  *)
    echo "usage: $0 play|test|package|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
