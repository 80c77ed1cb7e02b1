#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the fuzz targets side by side, each
# for a bounded time, starting from its committed seeds in
# fuzz/corpus/<target>. Fails on any finding: a crash, a failed invariant,
# a sanitizer report, a leak, a timeout or too much memory.
#
# Usage: tools/run-fuzzers.sh [seconds per target, default 60]
#   FUZZ_BUILD_DIR  build folder (default build/fuzz, the preset's own)
#   FUZZ_TARGETS    targets to run (default: all of them; fuzz_extended only
#                   where long double is the x87 format)
#
# New inputs found during the run go to a temporary corpus, so the committed
# seeds stay as they are. Reproducers of findings are kept in
# <build folder>/findings/; replay one with <build folder>/fuzz/TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=${FUZZ_TARGETS:-}

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers: clang++ not found (apt-get install clang)" >&2
  exit 2
fi

cmake --preset fuzz -B "$build" >/dev/null
if [[ -z $targets ]]; then
  targets="fuzz_input fuzz_dialogue fuzz_methods"
  if grep -q '^TORVEX_X87_LONG_DOUBLE:INTERNAL=1$' "$build/CMakeCache.txt"; then
    targets+=" fuzz_extended"
  fi
fi
# shellcheck disable=SC2086  # the list of targets splits on blanks
cmake --build "$build" --target $targets

# Memory stays small: console input reads into a fixed buffer and the
# checking sinks keep only the tail of the output. -malloc_limit_mb fails a
# run on any single allocation of that size, -rss_limit_mb on the total.
options() {
  case $1 in
    fuzz_input) echo "-max_len=20000 -rss_limit_mb=256 -malloc_limit_mb=16" ;;
    fuzz_dialogue) echo "-max_len=8192 -rss_limit_mb=256 -malloc_limit_mb=16" ;;
    fuzz_methods) echo "-max_len=8 -rss_limit_mb=256 -malloc_limit_mb=16" ;;
    fuzz_extended) echo "-max_len=440 -rss_limit_mb=256 -malloc_limit_mb=16" ;;
    *) echo "" ;;
  esac
}

findings=$build/findings
mkdir -p "$findings"
work=$(mktemp -d)
declare -A pid_of
# A target still running when the script stops is stopped with it.
trap 'kill "${pid_of[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The targets run side by side, each for the whole time.
echo "--- $targets: $seconds s each, side by side"
for target in $targets; do
  mkdir -p "$work/$target"
  # shellcheck disable=SC2046  # the options split on blanks
  "$build/fuzz/$target" $(options "$target") -timeout=30 \
    -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" \
    "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1 &
  pid_of[$target]=$!
done

failed=0
summary=""
for target in $targets; do
  log=$work/$target.log
  status=0
  wait "${pid_of[$target]}" || status=$?
  unset "pid_of[$target]"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  corpus=$(find "$work/$target" -type f | wc -l)
  if ((status != 0)); then
    tail -n 40 "$log"
    echo "$target: FINDING (exit status $status); reproducer in $findings/"
    summary+="$target: finding after ${runs:-?} executions"$'\n'
    failed=1
  else
    echo "$target: ${runs:-?} executions, $corpus new corpus entries, no finding"
    summary+="$target: ${runs:-?} executions, no finding"$'\n'
  fi
done

echo "--- summary"
printf '%s' "$summary"
exit "$failed"
