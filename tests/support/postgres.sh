#!/usr/bin/env bash
# A throwaway PostgreSQL server for the test run: loopback only, in a
# temporary folder, on a free port.
#
#   tests/support/postgres.sh start STATE_DIR   # prints nothing; writes STATE_DIR/conninfo
#   tests/support/postgres.sh stop  STATE_DIR
#
# PostgreSQL refuses to run as root; as root the server runs as the
# "postgres" system user that Debian's package creates, in a folder under
# /tmp (that user may not be able to reach STATE_DIR, e.g. in a build tree
# under a private home folder). STATE_DIR keeps the conninfo and where the
# server lives.
set -euo pipefail
action=$1
state=$2
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "PostgreSQL server binaries not found (Debian package postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    "$0" stop "$state"
    mkdir -p "$state"
    server=$(mktemp -d /tmp/quillmere-pg.XXXXXX)
    echo "$server" >"$state/server_dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$server"
    as_owner "$bindir/initdb" -D "$server/data" -U quillmere --auth=trust --no-sync -E UTF8 >"$state/initdb.log"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null ||
           shuf -i 20000-60000 -n 1)
    as_owner "$bindir/pg_ctl" -D "$server/data" -l "$server/server.log" -w -t 60 start \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$server' -c fsync=off -c max_connections=200" >/dev/null
    as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U quillmere quillmere_test
    echo "host=127.0.0.1 port=$port user=quillmere dbname=quillmere_test" >"$state/conninfo"
    ;;
  stop)
    if [ -f "$state/server_dir" ]; then
      server=$(cat "$state/server_dir")
      [ -d "$server/data" ] && as_owner "$bindir/pg_ctl" -D "$server/data" -m fast -w stop >/dev/null || true
      rm -rf "$server"
    fi
    rm -rf "$state"
    ;;
  *)
    echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
