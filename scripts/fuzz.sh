#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given number of
# seconds (default 5) from its seed inputs. Any crash, sanitizer report,
# leak, timeout or memory blow-up fails the run; the input that caused it is
# kept under <build>/fuzz-artifacts. Set OSCIVANE_FUZZ_CORPUS to a directory
# to keep the inputs found between runs (default: a scratch directory).
#
#   scripts/fuzz.sh [build-dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-5}
corpus=${OSCIVANE_FUZZ_CORPUS:-}
if [ -z "$corpus" ]; then
  corpus=$(mktemp -d /tmp/oscivane-fuzz-corpus-XXXXXX)
  trap 'rm -rf "$corpus"' EXIT
fi
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

declare -A seeds=(
  [fuzz_config]="tests/data/corpus"
  [fuzz_data]="tests/fuzz/seeds/data"
  [fuzz_stamped]="tests/fuzz/seeds/stamped"
  [fuzz_aux]="tests/data/dfrconfig"
  [fuzz_ini]="tests/fuzz/seeds/ini"
)
for target in fuzz_config fuzz_data fuzz_stamped fuzz_aux fuzz_ini; do
  mkdir -p "$corpus/$target"
  log="$artifacts/$target.log"
  echo "fuzz: $target for ${seconds} s"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$artifacts/$target-" "$corpus/$target" ${seeds[$target]} >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $target FAILED (input kept in $artifacts)" >&2
    exit 1
  fi
  grep -E '^Done' "$log" || true
done
