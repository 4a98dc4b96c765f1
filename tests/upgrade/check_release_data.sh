#!/usr/bin/env bash
# Opens the data an earlier release left behind (see make_release_data.sh)
# with the server under test and checks that nothing was lost on the way:
# the store is brought to the current schema on start, the account signs in
# with its password, the idea, its library and its stored file read back, and
# new writes are taken.
#
#   check_release_data.sh SERVER RELEASE_DIR sqlite
#   check_release_data.sh SERVER RELEASE_DIR postgres   # QUILLMERE_PG_CONNINFO_FILE names the server
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/release_data.sh"
binary=$1
release=$2
kind=$3
work=$(mktemp -d)
database=
cleanup() {
  stop_server
  [ -n "$database" ] && psql "$pg_server" -qc "DROP DATABASE IF EXISTS $database" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($kind, $(basename "$release")): $*" >&2; exit 1; }

case "$kind" in
  sqlite)
    cp -a "$release/sqlite" "$work/data"
    start_server "$binary" "$work/server.log" --data-dir "$work/data"
    ;;
  postgres)
    [ -n "${QUILLMERE_PG_CONNINFO_FILE:-}" ] && [ -f "$QUILLMERE_PG_CONNINFO_FILE" ] ||
      { echo "no PostgreSQL server for this run: skipped"; exit 0; }
    pg_server=$(cat "$QUILLMERE_PG_CONNINFO_FILE")
    database=qm_upgrade_$$
    psql "$pg_server" -qc "CREATE DATABASE $database" >/dev/null
    pg_restore --no-owner --dbname="$pg_server dbname=$database" "$release/postgres.dump" ||
      fail "pg_restore"
    export QUILLMERE_STORE_POSTGRES="$pg_server dbname=$database"
    start_server "$binary" "$work/server.log" --data-dir "$work/data"
    ;;
  *) fail "unknown store kind" ;;
esac

signed_in=$(post /v1/auth/signIn "{\"email\":\"$EMAIL\",\"password\":\"$PASSWORD\"}")
token=$(json 'd["session"]["token"]' <<<"$signed_in") || fail "sign-in: $signed_in"
uid=$(json 'd["user"]["uid"]' <<<"$signed_in")

ideas=$(post /v1/query "{\"data\":{\"collection\":\"ideas\",\"where\":[[\"icUserId\",\"==\",\"$uid\"]]}}" "$token")
[ "$(json 'len(d["result"]["docs"])' <<<"$ideas")" = 1 ] || fail "the idea is gone: $ideas"
idea=$(json 'd["result"]["docs"][0]["id"]' <<<"$ideas")
[ "$(json 'd["result"]["docs"][0]["data"]["title"]' <<<"$ideas")" = "Clinic Booking Desk" ] || fail "idea title: $ideas"
file=$(json 'd["result"]["docs"][0]["data"]["attachments"][0]["dataUrl"]' <<<"$ideas")

content=$(curl -fsS "$origin$file?in=ideas/$idea" -H "Authorization: Bearer $token") || fail "the stored file $file does not read"
[ "$content" = "The clinic booking plan, kept as a file." ] || fail "the stored file reads: $content"

library=$(post /v1/query "{\"data\":{\"collection\":\"ideas/$idea/resources\"}}" "$token")
[ "$(json '[r["data"]["name"] for r in d["result"]["docs"]]' <<<"$library")" = "['Penpot']" ] ||
  fail "the library: $library"

added=$(post /v1/call/addResource "{\"data\":{\"ideaId\":\"$idea\",\"resource\":{\"name\":\"Supabase\",
  \"url\":\"https://supabase.example\",\"category\":\"Tool\"}}}" "$token")
json 'd["result"]' <<<"$added" >/dev/null || fail "a write after the upgrade: $added"
library=$(post /v1/query "{\"data\":{\"collection\":\"ideas/$idea/resources\"}}" "$token")
[ "$(json 'sorted(r["data"]["name"] for r in d["result"]["docs"])' <<<"$library")" = "['Penpot', 'Supabase']" ] ||
  fail "the library after a write: $library"
echo "upgrade from $(basename "$release") on $kind: passed"
