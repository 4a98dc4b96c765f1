# Shared by make_release_data.sh and check_release_data.sh: a server of the
# build under test on a free loopback port, and JSON calls to it.
# shellcheck shell=bash

PASSWORD='correct horse battery'
EMAIL='ada@upgrade.example'

# start_server BINARY LOG ARGS...: starts it and waits until it is ready.
start_server() {
  local binary=$1 log=$2
  shift 2
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  origin=http://127.0.0.1:$port
  "$binary" --listen "127.0.0.1:$port" "$@" >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 150); do
    curl -fsS "$origin/readyz" >/dev/null 2>&1 && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log" >&2
  echo "the server did not start" >&2
  return 1
}

stop_server() {
  if [ -n "${server_pid:-}" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}

# post PATH JSON [TOKEN]: the answer's body.
post() {
  local auth=()
  [ -n "${3:-}" ] && auth=(-H "Authorization: Bearer $3")
  curl -sS -X POST "$origin$1" -H 'Content-Type: application/json' "${auth[@]}" --data "$2"
}

# json EXPRESSION < BODY: a value of the JSON body, by a Python expression over `d`.
json() { python3 -c "import json, sys; d = json.load(sys.stdin); print($1)"; }
