#!/usr/bin/env bash
# Writes the data a release leaves behind, for the upgrade test of later
# releases: an account with a password, a published idea with a stored file as
# its attachment, and a resource of its library. Run once per release that
# changes how data is kept, with that release's server:
#
#   tests/upgrade/make_release_data.sh build/server/quillmere-server tests/upgrade/release-0.1.0
#
# It writes DIR/sqlite (a data folder) and DIR/postgres.dump (pg_dump's custom
# format of a database of its own, on a throwaway PostgreSQL server).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/release_data.sh"
binary=$(realpath "$1")
out=$2
work=$(mktemp -d)
pg_state=$work/pg
trap 'stop_server; "$here/../support/postgres.sh" stop "$pg_state" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

populate() {
  local token uid file idea
  token=$(post /v1/auth/signUp "{\"email\":\"$EMAIL\",\"password\":\"$PASSWORD\",\"displayName\":\"Ada Upgrade\",\"role\":\"ic\"}" | json 'd["session"]["token"]')
  uid=$(post /v1/auth/signIn "{\"email\":\"$EMAIL\",\"password\":\"$PASSWORD\"}" | json 'd["user"]["uid"]')
  printf 'The clinic booking plan, kept as a file.\n' >"$work/plan.txt"
  file=$(curl -sS -X POST "$origin/v1/files" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/octet-stream' --data-binary @"$work/plan.txt" | json 'd["result"]["url"]')
  idea=$(post /v1/call/publishIdea "{\"data\":{\"idea\":{\"title\":\"Clinic Booking Desk\",
    \"overview\":\"Clinics lose hours every week to phone bookings; patients book themselves online.\",
    \"skillsRequired\":[\"Tech\"],\"deliverables\":\"A booking web app\",\"resourcesNeeded\":\"Two developers\",
    \"icUserId\":\"$uid\",\"joinability\":\"open\",\"progressStage\":\"Initial Team Building\",
    \"attachments\":[{\"name\":\"plan.txt\",\"type\":\"text/plain\",\"dataUrl\":\"$file\"}]}}}" "$token" | json 'd["result"]["id"]')
  post /v1/call/addResource "{\"data\":{\"ideaId\":\"$idea\",\"resource\":{\"name\":\"Penpot\",
    \"url\":\"https://penpot.example\",\"description\":\"Design tool\",\"category\":\"Tool\"}}}" "$token" >/dev/null
  echo "$idea"
}

rm -rf "$out/sqlite" "$out/postgres.dump"
mkdir -p "$out"

# SQLite: a data folder, closed cleanly (no write-ahead log left over).
start_server "$binary" "$work/sqlite.log" --data-dir "$out/sqlite"
populate >/dev/null
stop_server
rm -f "$out/sqlite/quillmere.lock"

# PostgreSQL: the same data in a database of its own, dumped.
"$here/../support/postgres.sh" start "$pg_state" >/dev/null
conninfo="$(cat "$pg_state/conninfo") dbname=quillmere_release"
psql "$(cat "$pg_state/conninfo")" -qc 'CREATE DATABASE quillmere_release'
export QUILLMERE_STORE_POSTGRES=$conninfo
start_server "$binary" "$work/postgres.log" --data-dir "$work/pg-data"
populate >/dev/null
stop_server
unset QUILLMERE_STORE_POSTGRES
pg_dump --format=custom --no-owner --file="$out/postgres.dump" "$conninfo"
ls -lR "$out"
