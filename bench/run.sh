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
node bench/workshop/board_live_bench.mjs "$build"
node bench/board/board_bench.mjs
node bench/admin/panel_bench.mjs
node bench/studio/studio_bench.mjs
# The store at 100,000 ideas: every interface query shape, and publishIdea
# through the server; on SQLite, then on a throwaway PostgreSQL server.
"$build/bench/store/query_shapes_bench"
"$build/bench/live/live_load" publish
"$build/bench/admin/analytics_bench"
"$build/bench/admin/admin_panel_bench"
"$build/bench/chat/chat_bench"
node bench/chat/team_chat_bench.mjs "$build"
if ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  pg=$(mktemp -d)
  trap 'tests/support/postgres.sh stop "$pg"; rm -rf "$pg"' EXIT
  tests/support/postgres.sh start "$pg"
  "$build/bench/store/query_shapes_bench" --postgres "$(cat "$pg/conninfo")"
  "$build/bench/live/live_load" publish --postgres "$(cat "$pg/conninfo")"
  "$build/bench/admin/analytics_bench" --postgres "$(cat "$pg/conninfo")"
  "$build/bench/admin/admin_panel_bench" --postgres "$(cat "$pg/conninfo")"
fi
# kill -9 under a write load: a few cycles on each store (docs/fuzzing.md has 100).
# And that it reports writes deleted behind the server's back (docs/fuzzing.md).
node bench/durability/durability.mjs "$build" --cycles 5
node bench/durability/durability.mjs "$build" --cycles 3 --lose 1
if ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  node bench/durability/durability.mjs "$build" --cycles 5 --postgres
  node bench/durability/durability.mjs "$build" --cycles 3 --lose 1 --postgres
fi
node bench/accounts/accounts_bench.mjs "$build"
node bench/research/research_lab_bench.mjs "$build"
node bench/monetization/hub_and_player_bench.mjs "$build"
