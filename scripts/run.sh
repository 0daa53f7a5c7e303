#!/usr/bin/env bash
# Builds the widget and starts it in the demo host on the sample recordings.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it renders
# offscreen, opens the sample fault recording and writes a screenshot to
# build/oscivane-screenshot.png. Arguments go to the demo host instead
# (see: build/bin/host/oscivane_demo --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/configure.sh build >/dev/null
cmake --build build -j "${OSCIVANE_JOBS:-$(nproc)}" --target oscivane_demo

host="$root/build/bin/host/oscivane_demo"
# The widget reads its settings files from the working directory.
mkdir -p build/run
cd build/run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ $# -eq 0 ]; then
    set -- --open "$root/build/data/rec/DFR01/fault_ag_1999.dat" \
           --screenshot "$root/build/oscivane-screenshot.png"
  fi
  QT_QPA_PLATFORM=offscreen exec "$host" "$@"
fi
exec "$host" "$@"
