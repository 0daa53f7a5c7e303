#!/usr/bin/env bash
# Configures a build folder: a new one with Ninja, an existing one with the
# generator it already has (so that the README's plain
# `cmake -S . -B build && cmake --build build` and the scripts can share
# build/ in either order). Further arguments go to cmake.
#
#   scripts/configure.sh <build-dir> [cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
if [ -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "$@"
else
  cmake -S . -B "$dir" -G Ninja "$@"
fi
