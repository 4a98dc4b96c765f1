#!/usr/bin/env bash
# Runs every fuzz target of a QUILLMERE_FUZZ build (see `make fuzz`) for a set
# time each, starting from the committed seed corpus, and prints how many
# inputs each tried. New interesting inputs go to a scratch corpus, not into
# the repository; a finding leaves its input in the build folder and fails.
#
#   tools/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
passed=0
failed=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  name=${program##*/fuzz_}
  scratch=$build/fuzz/corpus-$name
  mkdir -p "$scratch"
  log=$build/fuzz/$name.log
  if (cd "$build/fuzz" && "$program" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 "$scratch" "$root/fuzz/corpus/$name" >"$log" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: $runs inputs in ${seconds}s, no finding"
    passed=$((passed + 1))
  else
    echo "$name: FINDING (see $log)"
    tail -n 30 "$log"
    failed=$((failed + 1))
  fi
done
# A closing line test runners' summaries can be read from.
echo "fuzzers: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
