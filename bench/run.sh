#!/usr/bin/env bash
# Runs every benchmark; figures go into docs/performance.md by hand.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
bench/sizes.sh "$build"
bench/desktop_start.sh "$build" 5
"$build/bench/assets/asset_lookup_bench" --benchmark_min_time=0.2
"$build/bench/auth/password_hash_bench"
node bench/dashboard/dashboard_bench.mjs "$build"
node bench/accounts/accounts_bench.mjs "$build"
