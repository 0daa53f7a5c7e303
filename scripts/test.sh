#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs all tests offscreen. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang libclang-rt-14-dev
build=${OSCIVANE_TEST_BUILD:-build-test}
jobs=${OSCIVANE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSCIVANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
# Short libFuzzer runs of the file readers when clang is there (a longer run:
# tests/README.md).
if command -v clang++ >/dev/null 2>&1; then
  fuzz_build=${OSCIVANE_FUZZ_BUILD:-build-fuzz}
  cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSCIVANE_BUILD_FUZZ=ON -DOSCIVANE_BUILD_TESTS=OFF -DOSCIVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$fuzz_build" -j "$jobs"
  scripts/fuzz.sh "$fuzz_build" "${OSCIVANE_FUZZ_SECONDS:-5}"
fi
