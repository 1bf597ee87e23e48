#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the catalogue tests, on a loopback port.
#   pg-test-cluster.sh start <folder>   prints the environment lines to use
#   pg-test-cluster.sh stop <folder>
# The cluster runs as a non-root user (postgres) when started by root. It
# prints nothing and fails quietly when PostgreSQL is not installed, so that
# the tests then skip their PostgreSQL cases.
set -uo pipefail

action=${1:-}
folder=${2:-}
[ -n "$action" ] && [ -n "$folder" ] || { echo "usage: $0 start|stop <folder>" >&2; exit 2; }

bindir=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/pg_ctl" ] && bindir=$d; done
[ -n "$bindir" ] || exit 0

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  rm -rf "$folder"
  mkdir -p "$folder"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  password="t$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  printf '%s\n' "$password" > "$folder/pw"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder/pw"
  as_owner "$bindir/initdb" -D "$folder/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
    --pwfile="$folder/pw" -E UTF8 --locale=C >"$folder/initdb.log" 2>&1 || exit 0
  as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
    -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null 2>&1 || exit 0
  as_owner "$bindir/psql" -h "$folder" -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE tamsel LOGIN PASSWORD '$password'" -c "CREATE DATABASE tamsel OWNER tamsel" \
    >/dev/null 2>&1 || exit 0
  rm -f "$folder/pw"
  echo "TAMSEL_PG_PORT=$port"
  echo "TAMSEL_PG_DATABASE=tamsel"
  echo "TAMSEL_PG_USER=tamsel"
  echo "TAMSEL_PG_PASSWORD=$password"
  ;;
stop)
  [ -d "$folder/data" ] && as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$folder"
  ;;
esac
exit 0
