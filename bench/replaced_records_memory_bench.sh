#!/usr/bin/env bash
# Measures what a production run keeps of the records it replaces: for each
# count N (1,000, 10,000 and 100,000 unless told), a SQLite catalogue of N
# records that the loader builds and an OCLC file matching every one of them
# (bench/make_run_bench_records.py), then one production run, which replaces
# them; prints the records replaced, the largest resident set and the time.
#
#   bench/replaced_records_memory_bench.sh [build dir] [count ...]
#
# The build dir (build/bench unless told) must hold tamsel-load-catalogue and
# tamsel-run (configure with -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BENCH=ON).
# With BESIDE=<another build dir> (the previous build, say) each catalogue is
# loaded once and each build's run is made on a fresh copy of it, one after
# the other. Everything goes to a fresh folder under /tmp, removed at the end
# unless KEEP=1.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
builds=("$build")
[ -n "${BESIDE:-}" ] && builds+=("$BESIDE")
for b in "${builds[@]}"; do
  for p in tamsel-load-catalogue tamsel-run; do
    [ -x "$b/programs/$p" ] || { echo "no $b/programs/$p: build with -DTAMSEL_BENCH=ON first" >&2; exit 1; }
  done
done
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-replaced-bench.XXXXXX)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
export TAMSEL_CONFIG_DIR=$work/config ODBCSYSINI=$work ODBCINI=$work/odbc.ini
mkdir -p "$TAMSEL_CONFIG_DIR"
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
# The catalogue goes to disk without waiting for each write to land
# (SyncPragma=OFF): the run's commits, one a record, otherwise spend most of
# the bench's time waiting for the disk, and what the run keeps in memory is
# the same either way.
printf '[bench]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\nSyncPragma=OFF\n' "$work" > "$work/odbc.ini"

flags() {
  python3 -c 'import sys; n=int(sys.argv[1]); on={int(p) for p in sys.argv[2:]}; print("".join("T" if i in on else "F" for i in range(1,n+1)))' "$@"
}
all=$(python3 -c 'print(" ".join(str(f*1000+c) for f in range(1,10) for c in range(1,14)))')
cat > "$work/Tamsel.INI" <<INI
[File]
Name=$work/bench_oclc.mrc
[Connection]
DSN=bench
TNP=main.
[Read]
UID=reader
PWD=bench
[Write]
UID=cataloger
PWD=bench
[Miscellaneous]
Happening=1
BooleansDefaultTrue=TFFFFFFFFF
[Folders]
FolderForReports=$work/reports/
[General]
ProductionDefault=True
FileNameOption=0
BooleansDefaultTrue=$(flags 40 17 19 20 21 22 24 25 32 40)
Test0=NONE
[Reports]
1=All results	$all
2=NONE
[VBase]
BooleanString=$(flags 40 1 2 10 11 20 35)
SubjectSubfield2=fast
OtherFields=880
[OBase]
BooleanString=$(flags 40 1 2 10 11 20)
INI

for count in "${counts[@]}"; do
  rm -f "$work"/bench_*.mrc
  python3 bench/make_run_bench_records.py --catalogue "$count" --oclc "$count" --out-dir "$work" >/dev/null
  rm -f "$work/catalogue.sqlite"
  "$build/programs/tamsel-load-catalogue" bench "" "" main --create "$work/bench_catalogue.mrc" \
    2> "$work/left-out.txt" >/dev/null
  cp "$work/catalogue.sqlite" "$work/loaded.sqlite"
  for b in "${builds[@]}"; do
    cp "$work/loaded.sqlite" "$work/catalogue.sqlite"
    rm -rf "$work/reports" && mkdir "$work/reports"
    status=0
    /usr/bin/time -f '%M %e' -o "$work/time.txt" "$b/programs/tamsel-run" -i "$work/Tamsel.INI" --production \
      > "$work/run.txt" 2> "$work/errors.txt" || status=$?
    # 1 is also a run that could not replace every record: a result, when
    # the run says so and no error.
    if [ "$status" != 0 ] && { [ "$status" != 1 ] || grep -qE '^(tamsel-run|Tamsel): ' "$work/errors.txt" ||
                                 ! grep -qE '^[0-9]+ records? could not be updated ' "$work/run.txt"; }; then
      echo "the production run of $b on $count records failed (exit $status):" >&2
      cat "$work/run.txt" "$work/errors.txt" >&2
      exit 1
    fi
    replaced=$(sed -n 's/^Production run ended: [0-9]* records\{0,1\} read, \([0-9]*\) records\{0,1\} updated.*/\1/p' \
      "$work/run.txt")
    read -r rss seconds < <(grep -E '^[0-9]+ ' "$work/time.txt" | tail -n 1)
    python3 -c "import sys; print(f'{int(sys.argv[1]):>7,} catalogue records, {int(sys.argv[2]):>7,} replaced: max RSS {int(sys.argv[3])/1024:6.1f} MB, {float(sys.argv[4]):7.1f} s  ({sys.argv[5]})')" \
      "$count" "${replaced:-0}" "$rss" "$seconds" "$b"
  done
done
