#!/usr/bin/env bash
# Measures what a load costs against the size of the catalogue it goes into:
# loads of LOADS records (10 unless told; bibliographic records loaded again
# and HOLDINGS per cent (50 unless told) holdings records linked to catalogue
# records, bench/make_growth_load_records.py) into catalogues of 23,000, 46,000 and
# 92,000 records (SIZES to choose; "0:92000" is an empty catalogue given the
# loads made for 92,000, the cost of the load's own records), on SQLite and,
# with PG=1, on a throw-away PostgreSQL cluster
# (tools/pg-test-cluster.sh). Each load goes into a fresh copy of the
# catalogue; its wall time, processor time (user + system, of the loader
# process) and largest resident set are printed, and each build's medians.
#
#   bench/catalogue_growth_bench.sh [build dir]
#
# The build dir (build/bench unless told) must hold tamsel-load-catalogue
# (configure with -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BENCH=ON). With
# STOP=1 each build's loader also gets Ctrl-C one second into the largest
# load into each catalogue, and the time it takes to end is printed. With
# BESIDE=<another build dir> (the previous build, say) that build's loader
# loads the same file into its own fresh copies in turn with this one's. REPS
# loads per build and size (3 unless told). With LONG001=<octets> the first
# bibliographic record of each load has a 001 that long (9000, say): what one
# long number costs the load, in memory above all. With CATALOGUE_HOLDINGS=<share>
# each catalogue holds that many holdings records per bibliographic record
# too (0.5, 1 ...; none unless told), so that a load's holdings records are
# looked up among holdings records as a library's are. The catalogues are loaded once,
# by this build's loader. Everything goes to a fresh folder under /tmp,
# removed at the end unless KEEP=1.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
sizes=${SIZES:-23000 46000 92000}
loads=${LOADS:-10}
reps=${REPS:-3}
builds=("$build")
[ -n "${BESIDE:-}" ] && builds+=("$BESIDE")
for b in "${builds[@]}"; do
  [ -x "$b/programs/tamsel-load-catalogue" ] || { echo "no $b/programs/tamsel-load-catalogue: build with -DTAMSEL_BENCH=ON first" >&2; exit 1; }
done
loader=$build/programs/tamsel-load-catalogue
sqlite_driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$sqlite_driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-growth-bench.XXXXXX)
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
  # A folder of its own: the cluster's owner cannot enter the work folder.
  pgdir=$(mktemp -d /tmp/tamsel-growth-pg.XXXXXX)
  pgenv=$(bash tools/pg-test-cluster.sh start "$pgdir")
  [ -n "$pgenv" ] || { echo "PostgreSQL did not start" >&2; exit 1; }
  while IFS= read -r line; do [ -n "$line" ] && export "${line?}"; done <<<"$pgenv"
  printf '[PostgreSQL]\nDriver=%s\n' "$pg_driver" >> "$work/odbcinst.ini"
  printf '[growth_pg]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=%s\nDatabase=%s\n' \
    "$TAMSEL_PG_PORT" "$TAMSEL_PG_DATABASE" >> "$work/odbc.ini"
  export TAMSEL_DB_PASSWORD=$TAMSEL_PG_PASSWORD PGPASSWORD=$TAMSEL_PG_PASSWORD
  engines+=(postgresql)
fi

psql_run() {
  PGOPTIONS='-c client_min_messages=warning' psql -h 127.0.0.1 -p "$TAMSEL_PG_PORT" -U "$TAMSEL_PG_USER" -d "$TAMSEL_PG_DATABASE" -q -v ON_ERROR_STOP=1 "$@"
}

# fresh <engine> <size> <n>: a copy of the catalogue of that size; prints
# the loader's data source and schema.
fresh() {
  local copy=c$2_$3
  if [ "$1" = sqlite ]; then
    cp "$work/base$2.sqlite" "$work/$copy.sqlite"
    printf '[%s]\nDriver=SQLite3\nDatabase=%s/%s.sqlite\n' "$copy" "$work" "$copy" >> "$work/odbc.ini"
    echo "$copy main"
  else
    psql_run -c "CREATE SCHEMA $copy" -c "DO \$\$ DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables
      WHERE schemaname = 'base$2' LOOP EXECUTE format('CREATE TABLE %I.%I (LIKE %I.%I INCLUDING ALL)', '$copy', t,
      'base$2', t); EXECUTE format('INSERT INTO %I.%I SELECT * FROM %I.%I', '$copy', t, 'base$2', t); END LOOP; END \$\$"
    # As the server's autovacuum keeps a catalogue: its statistics made, its rows marked seen.
    psql_run -c "VACUUM ANALYZE $copy.bib_data" -c "VACUUM ANALYZE $copy.bib_master" -c "VACUUM ANALYZE $copy.bib_index"
    echo "growth_pg $copy"
  fi
}

user_of() { [ "$1" = sqlite ] && echo "" || echo "$TAMSEL_PG_USER"; }
password_of() { [ "$1" = sqlite ] && echo "" || echo "-"; }

echo "build 1: $build${BESIDE:+; build 2: $BESIDE}"
n=0
for size in $sizes; do
  # An empty catalogue ("0:N") is given the loads made for N.
  records=${size%%:*}
  spread=${size##*:}
  tag=${size/:/_}
  catalogue=()
  if [ "$records" != 0 ]; then
    python3 bench/make_run_bench_records.py --catalogue "$records" --oclc 1 --out-dir "$work" >/dev/null
    mv "$work/bench_catalogue.mrc" "$work/catalogue$tag.mrc"
    rm -f "$work/bench_oclc.mrc"
    catalogue=("$work/catalogue$tag.mrc")
    held=$(python3 -c "import sys; print(int(float(sys.argv[1]) * int(sys.argv[2])))" "${CATALOGUE_HOLDINGS:-0}" "$records")
    if [ "$held" -gt 0 ]; then
      python3 bench/make_growth_load_records.py --catalogue "$records" --records "$held" --holdings 100 \
        --out "$work/catalogue${tag}_holdings.mrc"
      catalogue+=("$work/catalogue${tag}_holdings.mrc")
    fi
  fi
  for load in $loads; do
    python3 bench/make_growth_load_records.py --catalogue "$spread" --records "$load" --holdings "${HOLDINGS:-50}" \
      --long-001 "${LONG001:-0}" --out "$work/load${tag}_$load.mrc"
  done
  for engine in "${engines[@]}"; do
    if [ "$engine" = sqlite ]; then
      printf '[base%s]\nDriver=SQLite3\nDatabase=%s/base%s.sqlite\n' "$tag" "$work" "$tag" >> "$work/odbc.ini"
      "$loader" "base$tag" "" "" main --create "${catalogue[@]}" >/dev/null 2>&1
    else
      "$loader" growth_pg "$TAMSEL_PG_USER" - "base$tag" --create "${catalogue[@]}" >/dev/null 2>&1
    fi
    for load in $loads; do
      for b in $(seq 0 $((${#builds[@]} - 1))); do
        for r in $(seq 1 "$reps"); do
          n=$((n + 1))
          read -r dsn schema < <(fresh "$engine" "$tag" "$n")
          status=0
          /usr/bin/time -f '%e %U %S %M' -o "$work/time$n" "${builds[$b]}/programs/tamsel-load-catalogue" \
            "$dsn" "$(user_of "$engine")" "$(password_of "$engine")" "$schema" "$work/load${tag}_$load.mrc" \
            >"$work/out$n" 2>"$work/err$n" || status=$?
          read -r wall user sys rss < <(tail -n 1 "$work/time$n")
          python3 -c "import sys; print(f'{sys.argv[1]:<10} {sys.argv[9]:>7} into {sys.argv[2]:>12} build {sys.argv[3]}: {float(sys.argv[4]):6.2f} s wall, {float(sys.argv[5])+float(sys.argv[6]):6.2f} s processor, {int(sys.argv[7])/1024:7.1f} MB, exit {sys.argv[8]}')" \
            "$engine" "$size" "$((b + 1))" "$wall" "$user" "$sys" "$rss" "$status" "$load"
          echo "$engine $size $((b + 1)) $wall $user $sys $rss $load" >> "$work/results"
          # A holdings record whose record the empty catalogue lacks ends the load with 1.
          [ "$status" = 0 ] || [ "$records" = 0 ] || { echo "  exit $status:"; sed 's/^/  /' "$work/err$n" | head -n 5; }
          if [ "$engine" = sqlite ]; then rm -f "$work/c${tag}_$n.sqlite"; else psql_run -c "DROP SCHEMA c${tag}_$n CASCADE"; fi
        done
      done
    done
    if [ "${STOP:-0}" = 1 ]; then
      largest=$(printf '%s\n' $loads | sort -n | tail -n 1)
      for b in $(seq 0 $((${#builds[@]} - 1))); do
        n=$((n + 1))
        read -r dsn schema < <(fresh "$engine" "$tag" "$n")
        # With job control, as from a terminal: a script's background job
        # starts with Ctrl-C ignored, and the loader keeps it ignored.
        set -m
        "${builds[$b]}/programs/tamsel-load-catalogue" "$dsn" "$(user_of "$engine")" "$(password_of "$engine")" \
          "$schema" "$work/load${tag}_$largest.mrc" >"$work/out$n" 2>"$work/err$n" &
        pid=$!
        set +m
        sleep 1
        asked=$(date +%s.%N)
        kill -INT "$pid"
        status=0
        wait "$pid" || status=$?
        ended=$(date +%s.%N)
        python3 -c "import sys; print(f'{sys.argv[1]:<10} {sys.argv[2]:>7} into {sys.argv[3]:>12} build {sys.argv[4]}: Ctrl-C after 1 s, ended {float(sys.argv[6]) - float(sys.argv[5]):6.2f} s later, exit {sys.argv[7]}')" \
          "$engine" "$largest" "$size" "$((b + 1))" "$asked" "$ended" "$status"
        tail -n 1 "$work/err$n" | sed 's/^/  /'
        if [ "$engine" = sqlite ]; then rm -f "$work/c${tag}_$n.sqlite"; else psql_run -c "DROP SCHEMA c${tag}_$n CASCADE"; fi
      done
    fi
  done
done
echo "medians (wall s, processor s, MB):"
python3 - "$work/results" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
keys = sorted({(r[0], r[7], r[1]) for r in rows}, key=lambda k: (k[0], int(k[1]), int(k[2].split(":")[0])))
for engine, load, size in keys:
    line = f"{engine:<10} {int(load):>7,} into {size:>12}"
    for b in sorted({r[2] for r in rows}):
        got = [r for r in rows if r[0] == engine and r[7] == load and r[1] == size and r[2] == b]
        wall = statistics.median(float(r[3]) for r in got)
        cpu = statistics.median(float(r[4]) + float(r[5]) for r in got)
        mb = statistics.median(int(r[6]) / 1024 for r in got)
        line += f"  build {b}: {wall:6.2f} {cpu:6.2f} {mb:7.1f}"
    print(line)
PY
