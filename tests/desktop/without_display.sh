#!/usr/bin/env bash
# Without a display the program must fail with a readable message and a
# non-zero exit, not crash.
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)
status=$?
echo "$output"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || { echo "exit status $status"; exit 1; }
grep -q 'cannot open the window' <<<"$output" || { echo "no readable message"; exit 1; }
