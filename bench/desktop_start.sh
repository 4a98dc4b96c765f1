#!/usr/bin/env bash
# The desktop window's start and memory, side by side with the same interface
# in Chromium's app mode, under Xvfb. Each run gets a fresh home folder.
#
# Start: from process start to the first frame drawn with the interface
# mounted (`quillmere --smoke-test`), on a first launch and on a later one.
# Memory: proportional set size (shared pages not counted twice) of every
# process involved, sampled every 100 ms for the first 8 s after launch; the
# peak and the value at the end. The window counts its web processes and its
# built-in server; Chromium counts all its processes plus the quillmere-server
# that serves it the interface.
#
#   bench/desktop_start.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
program=$(realpath "$build/shell/quillmere")
server=$(realpath "$build/server/quillmere-server")
chromium=${CHROMIUM:-/usr/bin/chromium}
sample_seconds=8

# Sum of Pss over processes and all their descendants, in KiB.
tree_pss() {
  local pids=("$@") all=() pid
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

# Samples the trees rooted at the pids that `find_roots` prints, for
# $sample_seconds from now; prints "PEAK END" in KiB.
sample_memory() {
  local find_roots=$1 peak=0 now=0 roots
  local end=$((SECONDS + sample_seconds))
  while [ $SECONDS -lt $end ]; do
    roots=$($find_roots || true)
    if [ -n "$roots" ]; then
      # shellcheck disable=SC2086
      now=$(tree_pss $roots)
      [ "$now" -gt "$peak" ] && peak=$now
    fi
    sleep 0.1
  done
  echo "$peak $now"
}

# A program's helper processes may still write their caches as they end.
remove_home() {
  for _ in $(seq 50); do rm -rf "$1" 2>/dev/null && return; sleep 0.1; done
  rm -rf "$1"
}

with_home() {  # HOME_DIR COMMAND...: runs under Xvfb with that home
  local home=$1; shift
  HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
    xvfb-run -a -s "-screen 0 1280x800x24" "$@"
}

# Timing runs and memory runs are separate: sampling /proc costs CPU that
# would otherwise slow the start being timed on a small machine.
# Each home is started twice: the first start creates the web view's profile
# and the data folder (a first launch), the second finds them (every later launch).
painted() { sed -nE 's/^smoke: ok .*painted_ms=([0-9]+).*/\1/p' "$1/out"; }
# The later launch's timeline (see the smoke report): each step's ms since process start.
steps=(server mapped navigation committed document parsed first_paint mounted painted)
mark() { sed -nE "s/^smoke: ok .* $2_ms=(-?[0-9]+).*/\1/p" "$1/out"; }
declare -A timeline
paints=() warm_paints=()
for run in $(seq "$runs"); do
  home=$(mktemp -d)
  with_home "$home" "$program" --smoke-test >"$home/out" 2>/dev/null
  paints+=("$(painted "$home")")
  with_home "$home" "$program" --smoke-test >"$home/out" 2>/dev/null
  warm_paints+=("$(painted "$home")")
  grep -q '^smoke: ok' "$home/out" || { echo "smoke run failed"; cat "$home/out"; exit 1; }
  for step in "${steps[@]}"; do timeline[$step]+="$(mark "$home" "$step") "; done
  remove_home "$home"
done

window_peaks=() window_ends=() chromium_peaks=() chromium_ends=()
for run in $(seq "$runs"); do
  # The window, as a user starts it (a later launch: the profile exists).
  home=$(mktemp -d)
  with_home "$home" "$program" --smoke-test >/dev/null 2>&1
  with_home "$home" "$program" >/dev/null 2>&1 &
  runner=$!
  window_roots() { pgrep -n -f "^$program\$"; }
  read -r peak end < <(sample_memory window_roots)
  kill "$(window_roots)" 2>/dev/null || true
  wait "$runner" || true
  window_peaks+=("$peak") window_ends+=("$end")
  remove_home "$home"

  # The same interface in Chromium's app mode, served by quillmere-server.
  home=$(mktemp -d)
  mkdir -p "$home/server"
  "$server" --listen 127.0.0.1:0 --data-dir "$home/server" >"$home/server.out" 2>/dev/null &
  server_pid=$!
  for _ in $(seq 100); do
    origin=$(sed -nE 's/.*open (http:[^ ]+)\/ in a browser.*/\1/p' "$home/server.out")
    [ -n "$origin" ] && break
    sleep 0.05
  done
  [ -n "$origin" ] || { echo "quillmere-server did not start"; exit 1; }
  sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
  chromium_args=("--app=$origin/" "--user-data-dir=$home/chromium" --window-size=800,600
                 --no-first-run --no-default-browser-check --password-store=basic "${sandbox[@]}")
  chromium_roots() {
    local main
    main=$(pgrep -o -f -- "--user-data-dir=$home/chromium") || return 1
    echo "$main $server_pid"
  }
  # Twice, like the window: the first start creates the profile.
  for start in first later; do
    with_home "$home" "$chromium" "${chromium_args[@]}" >/dev/null 2>&1 &
    runner=$!
    read -r peak end < <(sample_memory chromium_roots)
    kill "$(pgrep -o -f -- "--user-data-dir=$home/chromium")" 2>/dev/null || true
    wait "$runner" || true
    for _ in $(seq 50); do
      pgrep -f -- "--user-data-dir=$home/chromium" >/dev/null || break
      sleep 0.1
    done
    for pid in $(pgrep -f -- "--user-data-dir=$home/chromium"); do kill -9 "$pid" 2>/dev/null; done
  done
  kill "$server_pid"; wait "$server_pid" || true
  chromium_peaks+=("$peak") chromium_ends+=("$end")
  remove_home "$home"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mib() { echo $(( $1 / 1024 )); }
window_peak=$(median "${window_peaks[@]}") chromium_peak=$(median "${chromium_peaks[@]}")
window_end=$(median "${window_ends[@]}") chromium_end=$(median "${chromium_ends[@]}")
echo "desktop start, median of $runs: interface painted $(median "${paints[@]}") ms after process" \
     "start on a first launch, $(median "${warm_paints[@]}") ms on later launches"
echo "  first launch ms: ${paints[*]}; later launch ms: ${warm_paints[*]}"
echo "  later launch timeline, median ms since process start:" \
     "$(for step in "${steps[@]}"; do
          # shellcheck disable=SC2086
          printf '%s %s; ' "$step" "$(median ${timeline[$step]})"
        done)"
echo "memory (PSS, all processes, first ${sample_seconds} s), median of $runs:" \
     "window peak $(mib "$window_peak") MiB, at ${sample_seconds} s $(mib "$window_end") MiB;" \
     "Chromium app mode peak $(mib "$chromium_peak") MiB, at ${sample_seconds} s $(mib "$chromium_end") MiB;" \
     "ratio of peaks $(awk -v a="$window_peak" -v b="$chromium_peak" 'BEGIN {printf "%.2f", a / b}')," \
     "at ${sample_seconds} s $(awk -v a="$window_end" -v b="$chromium_end" 'BEGIN {printf "%.2f", a / b}')"
echo "  window peak KiB: ${window_peaks[*]}; end KiB: ${window_ends[*]}"
echo "  Chromium peak KiB: ${chromium_peaks[*]}; end KiB: ${chromium_ends[*]}"
