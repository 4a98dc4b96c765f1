#!/usr/bin/env bash
# Start of the desktop program under Xvfb: from process start to the first
# frame drawn with the interface mounted, plus the peak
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

launch() {  # HOME_DIR: starts the smoke run in the background ($! is its runner)
  HOME=$1 XDG_DATA_HOME=$1/data XDG_CACHE_HOME=$1/cache \
    xvfb-run -a -s "-screen 0 1280x800x24" "$program" --smoke-test >"$1/out" 2>/dev/null &
}

# Timing runs and memory runs are separate: sampling /proc costs CPU that
# would otherwise slow the start being timed on a small machine.
# Each home is started twice: the first start creates the web view's profile
# and the data folder (a first launch), the second finds them (every later launch).
painted() { sed -nE 's/^smoke: ok .*painted_ms=([0-9]+).*/\1/p' "$1/out"; }
paints=() warm_paints=() peaks=()
for run in $(seq "$runs"); do
  home=$(mktemp -d)
  launch "$home"
  wait $!
  paints+=("$(painted "$home")")
  launch "$home"
  wait $!
  warm_paints+=("$(painted "$home")")
  rm -rf "$home"
done
for run in $(seq "$runs"); do
  home=$(mktemp -d)
  launch "$home"
  runner=$!
  peak=0 pid=""
  while kill -0 "$runner" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -n -f "^$program --smoke-test" || true)
    if [ -n "$pid" ]; then
      now=$(tree_pss "$pid")
      [ "$now" -gt "$peak" ] && peak=$now
    fi
    sleep 0.05
  done
  wait "$runner"
  grep -q '^smoke: ok' "$home/out" || { echo "smoke run failed"; exit 1; }
  peaks+=("$peak")
  rm -rf "$home"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "desktop start, median of $runs: interface painted $(median "${paints[@]}") ms after process" \
     "start on a first launch, $(median "${warm_paints[@]}") ms on later launches;" \
     "peak memory $(( $(median "${peaks[@]}") / 1024 )) MiB (PSS, all processes)"
echo "  first launch ms: ${paints[*]}; later launch ms: ${warm_paints[*]}; peak KiB: ${peaks[*]}"
