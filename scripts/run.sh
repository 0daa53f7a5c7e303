#!/usr/bin/env bash
# Builds the widget and starts it in the demo host on the sample recordings.
# Without a display it renders offscreen and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
echo "Built. The demo host arrives with the host shell."
