#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the catalogue tests, on a loopback port.
#   pg-test-cluster.sh start <folder>   prints the environment lines to use
#   pg-test-cluster.sh stop <folder>
# The cluster runs as a non-root user (postgres) when started by root. When
# the cluster cannot start, it prints nothing and exits 0, so that the tests
# skip their PostgreSQL cases; in continuous integration (CI set) it says why
# on stderr and exits 1, so that PostgreSQL cannot drop out unnoticed.
# The server speaks German (lc_messages) wherever a session has not chosen
# otherwise, as a library's server may: a login it refuses is answered in
# German. The test accounts keep English once logged in; a session may ask
# for German (TAMSEL_PG_GERMAN names the locale, printed when compiled).
# Beside the catalogue's accounts, two that the server refuses as a library's
# may: one a pg_hba.conf rule rejects, and, on a second server made from the
# first that takes three sessions in all (TAMSEL_PG_FULL_PORT), every
# account once those are taken.
set -uo pipefail

action=${1:-}
folder=${2:-}
[ -n "$action" ] && [ -n "$folder" ] || { echo "usage: $0 start|stop <folder>" >&2; exit 2; }

# No cluster: a quiet skip on a developer's machine, a failure in CI.
no_cluster() {
  if [ -n "${CI:-}" ]; then
    echo "pg-test-cluster: PostgreSQL did not start: $1" >&2
    [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 20 "$2" >&2
    exit 1
  fi
  exit 0
}

bindir=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/pg_ctl" ] && bindir=$d; done
if [ -z "$bindir" ]; then
  [ "$action" = start ] && no_cluster "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)"
  exit 0
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  rm -rf "$folder"
  mkdir -p "$folder"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    no_cluster "no free loopback port"
  password="t$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  # The catalogue's two accounts: one that may only read (the reader's) and
  # the cataloguing operator's, which writes records back. Each test schema
  # grants them their rights (CatalogueAccountGrants).
  read_password="r$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  write_password="w$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  # A third operator account, on a server hardened as some libraries keep
  # theirs: it may not call txid_current() (revoked from PUBLIC, granted
  # back to the other accounts).
  hardened_password="h$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  # The cluster's superuser, for the tests that change what an account may
  # do while a run is under way (and put it back).
  super_password="s$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  # An operator account that a pg_hba.conf rule rejects, however it signs on.
  barred_password="b$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  printf '%s\n' "$super_password" > "$folder/pw"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder/pw"
  as_owner "$bindir/initdb" -D "$folder/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
    --pwfile="$folder/pw" -E UTF8 --locale=C >"$folder/initdb.log" 2>&1 ||
    no_cluster "initdb failed" "$folder/initdb.log"
  # The rule comes before the ones that let the other accounts in.
  hba="$folder/data/pg_hba.conf"
  { echo "host all barredcat 127.0.0.1/32 reject"; echo "host all barredcat ::1/128 reject"; cat "$hba"; } > "$hba.new" &&
    mv "$hba.new" "$hba" || no_cluster "the pg_hba.conf rule could not be written"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$hba"
  # German compiled into a folder of the cluster's own (the machine's
  # locales stay as they are). Without it the server speaks English, and
  # the tests that need German skip (in CI the run fails instead).
  german=""
  messages=""
  mkdir -p "$folder/locale"
  if localedef -i de_DE -f UTF-8 "$folder/locale/de_DE.UTF-8" >"$folder/localedef.log" 2>&1 ||
     [ -f "$folder/locale/de_DE.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
    german=de_DE.UTF-8
    messages="-c lc_messages=$german"
  elif [ -n "${CI:-}" ]; then
    no_cluster "the German locale could not be compiled (localedef, package locales)" "$folder/localedef.log"
  fi
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$folder"
  as_owner env LOCPATH="$folder/locale" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
    -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off $messages" \
    start >/dev/null 2>&1 || no_cluster "the server did not start" "$folder/server.log"
  as_owner "$bindir/psql" -h "$folder" -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE tamsel LOGIN PASSWORD '$password'" -c "CREATE DATABASE tamsel OWNER tamsel" \
    -c "CREATE ROLE catreader LOGIN PASSWORD '$read_password'" \
    -c "CREATE ROLE cataloger LOGIN PASSWORD '$write_password'" \
    -c "ALTER ROLE tamsel SET lc_messages = 'C'" -c "ALTER ROLE catreader SET lc_messages = 'C'" \
    -c "ALTER ROLE cataloger SET lc_messages = 'C'" \
    -c "CREATE ROLE hardcat LOGIN PASSWORD '$hardened_password'" \
    -c "ALTER ROLE hardcat SET lc_messages = 'C'" \
    -c "CREATE ROLE barredcat LOGIN PASSWORD '$barred_password'" \
    -c "GRANT SET ON PARAMETER lc_messages TO tamsel, catreader, cataloger, hardcat" \
    >"$folder/psql.log" 2>&1 || no_cluster "the test role and database could not be made" "$folder/psql.log"
  as_owner "$bindir/psql" -h "$folder" -p "$port" -U postgres -d tamsel -q -v ON_ERROR_STOP=1 \
    -c "REVOKE EXECUTE ON FUNCTION pg_catalog.txid_current() FROM PUBLIC" \
    -c "GRANT EXECUTE ON FUNCTION pg_catalog.txid_current() TO tamsel, catreader, cataloger" \
    >>"$folder/psql.log" 2>&1 || no_cluster "the hardened account could not be made" "$folder/psql.log"
  rm -f "$folder/pw"
  # The full server: a copy of this one, accounts and all, that takes three
  # sessions (none kept for the superuser), on a port of its own.
  full_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    no_cluster "no free loopback port"
  as_owner "$bindir/pg_basebackup" -h "$folder" -p "$port" -U postgres -D "$folder/full" -X stream -c fast \
    >"$folder/basebackup.log" 2>&1 || no_cluster "the full server could not be copied" "$folder/basebackup.log"
  as_owner env LOCPATH="$folder/locale" "$bindir/pg_ctl" -D "$folder/full" -l "$folder/full.log" -w -t 30 \
    -o "-p $full_port -k $folder -c listen_addresses=127.0.0.1 -c max_connections=3 -c superuser_reserved_connections=0 -c fsync=off -c synchronous_commit=off -c full_page_writes=off $messages" \
    start >/dev/null 2>&1 || no_cluster "the full server did not start" "$folder/full.log"
  [ -n "$german" ] && echo "TAMSEL_PG_GERMAN=$german"
  echo "TAMSEL_PG_PORT=$port"
  echo "TAMSEL_PG_DATABASE=tamsel"
  echo "TAMSEL_PG_USER=tamsel"
  echo "TAMSEL_PG_PASSWORD=$password"
  echo "TAMSEL_PG_READ_USER=catreader"
  echo "TAMSEL_PG_READ_PASSWORD=$read_password"
  echo "TAMSEL_PG_WRITE_USER=cataloger"
  echo "TAMSEL_PG_WRITE_PASSWORD=$write_password"
  echo "TAMSEL_PG_HARDENED_USER=hardcat"
  echo "TAMSEL_PG_HARDENED_PASSWORD=$hardened_password"
  echo "TAMSEL_PG_BARRED_USER=barredcat"
  echo "TAMSEL_PG_BARRED_PASSWORD=$barred_password"
  echo "TAMSEL_PG_FULL_PORT=$full_port"
  echo "TAMSEL_PG_SUPERUSER=postgres"
  echo "TAMSEL_PG_SUPERUSER_PASSWORD=$super_password"
  ;;
stop)
  [ -d "$folder/full" ] && as_owner "$bindir/pg_ctl" -D "$folder/full" -m immediate stop >/dev/null 2>&1
  [ -d "$folder/data" ] && as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$folder"
  ;;
esac
exit 0
