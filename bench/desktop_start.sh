#!/usr/bin/env bash
# Cold start of the desktop program under Xvfb: from process start to the
# first frame drawn with the interface mounted, plus the peak
# memory (proportional set size, so shared pages are not counted twice) of the
# program and every process it starts. Each run gets a fresh home folder.
#
#   bench/desktop_start.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
program=$(realpath "$build/shell/quillmere")

# Sum of Pss over a process and all its descendants, in KiB.
tree_pss() {
  local pids=("$1") all=() pid
  while [ ${#pids[@]} -gt 0 ]; do
    pid=${pids[0]}; pids=("${pids[@]:1}")
    all+=("$pid")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do pids+=("$child"); done
  done
  local total=0 value
  for pid in "${all[@]}"; do
    value=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

paints=() peaks=()
for run in $(seq "$runs"); do
  home=$(mktemp -d)
  HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" --smoke-test >"$home/out" 2>/dev/null &
  runner=$!
  peak=0 pid=""
  while kill -0 "$runner" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -n -f "^$program --smoke-test" || true)
    if [ -n "$pid" ]; then
      now=$(tree_pss "$pid")
      [ "$now" -gt "$peak" ] && peak=$now
    fi
    sleep 0.02
  done
  wait "$runner"
  line=$(grep '^smoke: ok' "$home/out")
  paints+=("$(sed -E 's/.*painted_ms=([0-9]+).*/\1/' <<<"$line")")
  peaks+=("$peak")
  rm -rf "$home"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "desktop cold start over $runs runs (median): interface painted $(median "${paints[@]}") ms" \
     "after process start, peak memory $(( $(median "${peaks[@]}") / 1024 )) MiB (PSS, all processes)"
echo "  painted ms: ${paints[*]}; peak KiB: ${peaks[*]}"
