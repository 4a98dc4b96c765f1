#!/usr/bin/env bash
# Later launches of several builds of the window, interleaved (one build after
# the other, round after round) so that a shared machine's load falls on all
# of them alike. Each start runs on a fresh home started once before, under
# Xvfb; prints each start's smoke report timeline.
#
#   bench/desktop_start_compare.sh ROUNDS BUILD_DIR...
set -euo pipefail
rounds=$1; shift
launch() {  # PROGRAM HOME
  HOME=$2 XDG_DATA_HOME=$2/data XDG_CACHE_HOME=$2/cache XDG_CONFIG_HOME=$2/config \
    xvfb-run -a -s "-screen 0 1280x800x24" "$1" --smoke-test 2>/dev/null |
    sed -nE 's/^smoke: ok .* (painted_ms=.*)/\1/p'
}
for _ in $(seq "$rounds"); do
  for build in "$@"; do
    home=$(mktemp -d)
    launch "$build/shell/quillmere" "$home" >/dev/null
    echo "$build $(launch "$build/shell/quillmere" "$home")"
    rm -rf "$home"
  done
done
