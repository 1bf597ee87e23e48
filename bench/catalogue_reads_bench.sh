#!/usr/bin/env bash
# What a small load reads of a catalogue of sound records whose data stand
# in any order (ISO 2709 lets them): how many catalogue records it reads
# whole, and its processor time, wall time and largest resident set, against
# the catalogue's size, this build beside another (BESIDE=<build dir>: main
# as it was, say).
#
#   bench/catalogue_reads_bench.sh [build dir]
#
# SIZES: the catalogues (20000 100000 300000 1000000 2000000 unless told),
# made of bench/make_run_bench_records.py's records (001 "bench<k>"), each
# rewritten by bench/reorder_record_data.py with ORDER (any unless told:
# each record's data in an order of its own; 005-first; as-is). LOADS: the
# load's records (10 unless told: half titles loaded again, half holdings of
# catalogue titles, bench/make_growth_load_records.py). REPS timed loads per
# build and size (3 unless told), each into a fresh copy of the catalogue;
# then one more, whose statements the SQLite ODBC driver writes to a trace
# file, counts the records read whole: the ids of the statements that read
# records by their ids. SQLite only; with PG=1 also on a throw-away
# PostgreSQL cluster (tools/pg-test-cluster.sh) for the sizes in PG_SIZES
# (20000 100000 unless told), the statements counted from the server's log.
# The catalogues are loaded once, by this build's loader, a piece of 250,000
# records at a time. Everything goes to a fresh folder under /tmp, removed
# at the end unless KEEP=1.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
sizes=${SIZES:-20000 100000 300000 1000000 2000000}
pg_sizes=${PG_SIZES:-20000 100000}
loads=${LOADS:-10}
reps=${REPS:-3}
order=${ORDER:-any}
builds=("$build")
[ -n "${BESIDE:-}" ] && builds+=("$BESIDE")
for b in "${builds[@]}"; do
  [ -x "$b/programs/tamsel-load-catalogue" ] || { echo "no $b/programs/tamsel-load-catalogue" >&2; exit 1; }
done
loader=$build/programs/tamsel-load-catalogue
sqlite_driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$sqlite_driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-reads-bench.XXXXXX)
pgdir=""
cleanup() {
  [ -n "$pgdir" ] && bash tools/pg-test-cluster.sh stop "$pgdir"
  [ "${KEEP:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini
printf '[SQLite3]\nDriver=%s\n' "$sqlite_driver" > "$work/odbcinst.ini"
: > "$work/odbc.ini"
engines=(sqlite)
if [ "${PG:-0}" = 1 ]; then
  pg_driver=$(find /usr/lib /usr/local/lib -name psqlodbca.so 2>/dev/null | head -n 1)
  [ -n "$pg_driver" ] || { echo "the PostgreSQL ODBC driver is not installed (Debian package odbc-postgresql)" >&2; exit 1; }
  pgdir=$(mktemp -d /tmp/tamsel-reads-pg.XXXXXX)
  pgenv=$(bash tools/pg-test-cluster.sh start "$pgdir")
  [ -n "$pgenv" ] || { echo "PostgreSQL did not start" >&2; exit 1; }
  while IFS= read -r line; do [ -n "$line" ] && export "${line?}"; done <<<"$pgenv"
  printf '[PostgreSQL]\nDriver=%s\n' "$pg_driver" >> "$work/odbcinst.ini"
  printf '[reads_pg]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=%s\nDatabase=%s\n' \
    "$TAMSEL_PG_PORT" "$TAMSEL_PG_DATABASE" >> "$work/odbc.ini"
  export TAMSEL_DB_PASSWORD=$TAMSEL_PG_PASSWORD PGPASSWORD=$TAMSEL_PG_PASSWORD
  engines+=(postgresql)
fi

psql_run() {
  PGOPTIONS='-c client_min_messages=warning' psql -h 127.0.0.1 -p "$TAMSEL_PG_PORT" -U "$TAMSEL_PG_USER" \
    -d "$TAMSEL_PG_DATABASE" -q -v ON_ERROR_STOP=1 "$@"
}

super_run() {
  PGPASSWORD=$TAMSEL_PG_SUPERUSER_PASSWORD psql -h 127.0.0.1 -p "$TAMSEL_PG_PORT" -U "$TAMSEL_PG_SUPERUSER" \
    -d "$TAMSEL_PG_DATABASE" -q -v ON_ERROR_STOP=1 "$@"
}

# The ids in the statements that read records whole, one line each in a
# statement log: "... RECORD_SEGMENT ... WHERE BIB_ID IN (1, 2, 3) ORDER BY ...".
count_whole_reads() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
ids = set()
for m in re.finditer(r"SELECT (BIB_ID|MFHD_ID|AUTH_ID), [^;]*?RECORD_SEGMENT[^;]*? IN \(([0-9, ]+)\) ORDER BY", text):
    ids.update((m.group(1), i.strip()) for i in m.group(2).split(","))
print(len(ids))
PY
}

# fresh <engine> <size> <n> [trace file]: a copy of the catalogue; prints
# the loader's data source and schema.
fresh() {
  local copy=c$2_$3
  if [ "$1" = sqlite ]; then
    cp "$work/base$2.sqlite" "$work/$copy.sqlite"
    printf '[%s]\nDriver=SQLite3\nDatabase=%s/%s.sqlite\n' "$copy" "$work" "$copy" >> "$work/odbc.ini"
    [ -n "${4:-}" ] && printf 'Tracefile=%s\n' "$4" >> "$work/odbc.ini"
    echo "$copy main"
  else
    psql_run -c "CREATE SCHEMA $copy" -c "DO \$\$ DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables
      WHERE schemaname = 'base$2' LOOP EXECUTE format('CREATE TABLE %I.%I (LIKE %I.%I INCLUDING ALL)', '$copy', t,
      'base$2', t); EXECUTE format('INSERT INTO %I.%I SELECT * FROM %I.%I', '$copy', t, 'base$2', t); END LOOP; END \$\$"
    psql_run -c "VACUUM ANALYZE $copy.bib_data" -c "VACUUM ANALYZE $copy.bib_master" -c "VACUUM ANALYZE $copy.mfhd_data"
    echo "reads_pg $copy"
  fi
}
drop() {
  if [ "$1" = sqlite ]; then rm -f "$work/c$2_$3.sqlite"; else psql_run -c "DROP SCHEMA c$2_$3 CASCADE"; fi
}
user_of() { [ "$1" = sqlite ] && echo "" || echo "$TAMSEL_PG_USER"; }
password_of() { [ "$1" = sqlite ] && echo "" || echo "-"; }

echo "build 1: $build${BESIDE:+; build 2: $BESIDE}; data order: $order"
n=0
for size in $sizes; do
  python3 bench/make_run_bench_records.py --catalogue "$size" --oclc 1 --out-dir "$work" >/dev/null
  rm -f "$work/bench_oclc.mrc"
  python3 bench/reorder_record_data.py "$work/bench_catalogue.mrc" "$work/catalogue$size.mrc" --order "$order"
  rm -f "$work/bench_catalogue.mrc"
  # Loaded in pieces, each a transaction of its own.
  split -d -a 3 -n "r/$(( (size + 249999) / 250000 ))" --additional-suffix=.mrc -t $'\x1d' \
    "$work/catalogue$size.mrc" "$work/piece$size."
  rm -f "$work/catalogue$size.mrc"
  python3 bench/make_growth_load_records.py --catalogue "$size" --records "$loads" --out "$work/load$size.mrc"
  for engine in "${engines[@]}"; do
    if [ "$engine" = postgresql ] && ! [[ " $pg_sizes " == *" $size "* ]]; then continue; fi
    first=1
    for piece in "$work"/piece"$size".*.mrc; do
      create=(); [ "$first" = 1 ] && create=(--create); first=0
      if [ "$engine" = sqlite ]; then
        grep -q "^\[base$size\]" "$work/odbc.ini" ||
          printf '[base%s]\nDriver=SQLite3\nDatabase=%s/base%s.sqlite\n' "$size" "$work" "$size" >> "$work/odbc.ini"
        "$loader" "base$size" "" "" main "${create[@]}" "$piece" >/dev/null 2>&1 || true
      else
        "$loader" reads_pg "$TAMSEL_PG_USER" - "base$size" "${create[@]}" "$piece" >/dev/null 2>&1 || true
      fi
    done
    for b in $(seq 0 $((${#builds[@]} - 1))); do
      for r in $(seq 1 "$reps"); do
        n=$((n + 1))
        read -r dsn schema < <(fresh "$engine" "$size" "$n")
        status=0
        /usr/bin/time -f '%e %U %S %M' -o "$work/time$n" "${builds[$b]}/programs/tamsel-load-catalogue" \
          "$dsn" "$(user_of "$engine")" "$(password_of "$engine")" "$schema" "$work/load$size.mrc" \
          >"$work/out$n" 2>"$work/err$n" || status=$?
        read -r wall user sys rss < <(tail -n 1 "$work/time$n")
        echo "$engine $size $((b + 1)) $wall $user $sys $rss" >> "$work/results"
        [ "$status" = 0 ] || { echo "  exit $status:"; sed 's/^/  /' "$work/err$n" | head -n 5; }
        drop "$engine" "$size" "$n"
      done
      # The records read whole, from the statements of one more load.
      n=$((n + 1))
      if [ "$engine" = sqlite ]; then
        read -r dsn schema < <(fresh "$engine" "$size" "$n" "$work/trace$n")
        "${builds[$b]}/programs/tamsel-load-catalogue" "$dsn" "" "" "$schema" "$work/load$size.mrc" \
          >/dev/null 2>&1 || true
        whole=$(count_whole_reads "$work/trace$n")
        rm -f "$work/trace$n"
      else
        read -r dsn schema < <(fresh "$engine" "$size" "$n")
        # The server's log from here on: the statements of this load alone.
        log_start=$(stat -c %s "$pgdir/server.log")
        super_run -c "ALTER ROLE $TAMSEL_PG_USER SET log_statement = 'all'"
        "${builds[$b]}/programs/tamsel-load-catalogue" "$dsn" "$TAMSEL_PG_USER" - "$schema" "$work/load$size.mrc" \
          >/dev/null 2>&1 || true
        super_run -c "ALTER ROLE $TAMSEL_PG_USER RESET log_statement"
        tail -c +"$((log_start + 1))" "$pgdir/server.log" > "$work/log$n"
        whole=$(count_whole_reads "$work/log$n")
        rm -f "$work/log$n"
      fi
      echo "$engine $size $((b + 1)) $whole" >> "$work/whole"
      drop "$engine" "$size" "$n"
    done
    [ "$engine" = sqlite ] && rm -f "$work/base$size.sqlite"
  done
  rm -f "$work"/piece"$size".*.mrc
  python3 - "$work/results" "$work/whole" "$size" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.split()[1] == sys.argv[3]]
whole = {(l.split()[0], l.split()[2]): l.split()[3] for l in open(sys.argv[2]) if l.split()[1] == sys.argv[3]}
for engine in sorted({r[0] for r in rows}):
    line = f"{engine:<10} 10 into {int(sys.argv[3]):>9,}"
    for b in sorted({r[2] for r in rows}):
        got = [r for r in rows if r[0] == engine and r[2] == b]
        wall = statistics.median(float(r[3]) for r in got)
        cpu = statistics.median(float(r[4]) + float(r[5]) for r in got)
        mb = statistics.median(int(r[6]) / 1024 for r in got)
        line += f" | build {b}: {whole.get((engine, b), '?'):>9} read whole, {cpu:6.2f} s processor, {wall:6.2f} s wall, {mb:7.1f} MB"
    print(line, flush=True)
PY
done
