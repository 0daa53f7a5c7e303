#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs all tests offscreen. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang
# The fuzzers need the sanitizer runtime of the clang that is installed.
clang_major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
if [ -n "$clang_major" ]; then
  scripts/deps.sh "libclang-rt-$clang_major-dev"
fi
build=${OSCIVANE_TEST_BUILD:-build-test}
jobs=${OSCIVANE_JOBS:-$(nproc)}
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Debug -DOSCIVANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
# Short libFuzzer runs of the file readers when clang is there (a longer run:
# tests/README.md).
if [ -n "$clang_major" ] && command -v clang++ >/dev/null 2>&1; then
  fuzz_build=${OSCIVANE_FUZZ_BUILD:-build-fuzz}
  scripts/configure.sh "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSCIVANE_BUILD_FUZZ=ON -DOSCIVANE_BUILD_TESTS=OFF -DOSCIVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$fuzz_build" -j "$jobs"
  scripts/fuzz.sh "$fuzz_build" "${OSCIVANE_FUZZ_SECONDS:-5}"
fi
