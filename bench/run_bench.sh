#!/usr/bin/env bash
# Times the enhancement run as a whole process: a test run of M OCLC records
# (10,000 unless told) against a SQLite catalogue of N records (100,000 unless
# told) that the loader builds, then the same against a catalogue of M records
# for comparison, then a production run; prints records per second and the
# largest resident set of each.
#
#   bench/run_bench.sh [build dir] [catalogue records] [OCLC records]
#
# The build dir (build/bench unless told) must hold tamsel-load-catalogue and
# tamsel-run (configure with -DCMAKE_BUILD_TYPE=Release -DTAMSEL_BENCH=ON).
# With PROFILE=1 the large test run is recorded with perf into
# <work folder>/perf.data and its report printed. Everything goes to a fresh
# folder under /tmp, removed at the end unless KEEP=1.
#
# With BESIDE=<another build dir> (the previous build, say) the two builds
# are measured side by side instead: the large catalogue is loaded once, and
# its test run and its production run (RUNS to choose: "test", "production"
# or both, the default) are made REPS times (3 unless told) by each build in
# turn, each on a fresh copy of the catalogue. Each run's processor time
# (user + system) is printed, then each build's median and their ratio:
# processor time, not wall time, holds on a machine that others share.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
count=${2:-100000}
oclc=${3:-10000}
loader=$build/programs/tamsel-load-catalogue
runner=$build/programs/tamsel-run
for p in "$loader" "$runner"; do
  [ -x "$p" ] || { echo "no $p: build with -DTAMSEL_BENCH=ON first" >&2; exit 1; }
done
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-run-bench.XXXXXX)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
export TAMSEL_CONFIG_DIR=$work/config ODBCSYSINI=$work ODBCINI=$work/odbc.ini
mkdir -p "$TAMSEL_CONFIG_DIR"
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"

flags() {
  python3 -c 'import sys; n=int(sys.argv[1]); on={int(p) for p in sys.argv[2:]}; print("".join("T" if i in on else "F" for i in range(1,n+1)))' "$@"
}

# catalogue <name> <records>: a catalogue and the OCLC file that matches it.
catalogue() {
  local dir=$work/$1
  mkdir -p "$dir/reports"
  python3 bench/make_run_bench_records.py --catalogue "$2" --oclc "$oclc" --out-dir "$dir" >/dev/null
  printf '[%s]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n' "$1" "$dir" >> "$work/odbc.ini"
  local start end
  start=$(date +%s.%N)
  "$loader" "$1" "" "" main --create "$dir/bench_catalogue.mrc" 2> "$dir/left-out.txt" >/dev/null
  end=$(date +%s.%N)
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); print(f'catalogue {sys.argv[3]}: {int(sys.argv[4]):,} records loaded in {s:.1f} s')" \
    "$start" "$end" "$1" "$2"
  all=$(python3 -c 'print(" ".join(str(f*1000+c) for f in range(1,10) for c in range(1,14)))')
  cat > "$dir/Tamsel.INI" <<INI
[File]
Name=$dir/bench_oclc.mrc
[Connection]
DSN=$1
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
FolderForReports=$dir/reports/
[General]
ProductionDefault=False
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
}

# run <name> <mode>: one run, its rate and its largest resident set, then
# the runner's closing lines (the counts, and in a production run the
# records not updated). The runner ends with 1 also when a production run
# could not replace every record (the catalogue refused it, or the run left
# it alone): that is a result to report, not a failure. Any other end with
# 1 is a run that ended with an error, and stops the benchmark, as does a
# run that did not start (2). The runner says a run's error on its error
# stream, as "tamsel-run: ..." or, when the run's own message said it
# already, as "Tamsel: ..." alone.
run() {
  local dir=$work/$1 prefix=()
  [ "${3:-}" = profile ] && prefix=(perf record -g -o "$work/perf.data" --)
  local start end status=0
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$dir/rss.txt" "${prefix[@]}" "$runner" -i "$dir/Tamsel.INI" "$2" \
    > "$dir/run.txt" 2> "$dir/errors.txt" || status=$?
  end=$(date +%s.%N)
  if [ "$status" != 0 ] && { [ "$status" != 1 ] || grep -qE '^(tamsel-run|Tamsel): ' "$dir/errors.txt" ||
                               ! grep -qE '^[0-9]+ records? could not be updated ' "$dir/run.txt"; }; then
    echo "the ${2#--} run on catalogue $1 failed (exit $status):" >&2
    cat "$dir/run.txt" "$dir/errors.txt" >&2
    exit 1
  fi
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); n=int(sys.argv[3]); print(f'  {sys.argv[5]} run: {n:,} OCLC records in {s:.1f} s: {n/s:,.0f} records/s, {s/n*1e3:.2f} ms a record, max RSS {int(sys.argv[4])//1024} MB')" \
    "$start" "$end" "$oclc" "$(grep -E '^[0-9]+$' "$dir/rss.txt" | tail -n 1)" "${2#--}"
  # From the end line on, less the summary's path (the folder is removed).
  sed -n '/ ended: /,$p' "$dir/run.txt" | grep -v '^Summary report: ' | sed 's/^/    /'
  if [ "$2" = --production ] && [ "$status" = 0 ]; then
    echo "    0 records not updated"
  fi
}

# side <runner> <mode>: one run of the large catalogue on a fresh copy of
# it; prints its processor time in seconds.
side() {
  local dir=$work/large status=0
  cp "$dir/loaded.sqlite" "$dir/catalogue.sqlite"
  rm -rf "$dir/reports" && mkdir "$dir/reports"
  /usr/bin/time -f '%U %S' -o "$dir/cpu.txt" "$1" -i "$dir/Tamsel.INI" "$2" > "$dir/run.txt" 2> "$dir/errors.txt" ||
    status=$?
  if [ "$status" -gt 1 ] || grep -qE '^(tamsel-run|Tamsel): ' "$dir/errors.txt"; then
    echo "the ${2#--} run of $1 failed (exit $status):" >&2
    cat "$dir/run.txt" "$dir/errors.txt" >&2
    exit 1
  fi
  awk 'END { printf "%.2f\n", $1 + $2 }' "$dir/cpu.txt"
}

if [ -n "${BESIDE:-}" ]; then
  beside=$BESIDE/programs/tamsel-run
  [ -x "$beside" ] || { echo "no $beside" >&2; exit 1; }
  catalogue large "$count"
  cp "$work/large/catalogue.sqlite" "$work/large/loaded.sqlite"
  for kind in ${RUNS:-test production}; do
    : > "$work/times.txt"
    for rep in $(seq 1 "${REPS:-3}"); do
      for each in "$build" "$BESIDE"; do
        cpu=$(side "$each/programs/tamsel-run" "--$kind")
        echo "  $kind run $rep, $each: $cpu s" | tee -a "$work/times.txt"
      done
    done
    python3 -c '
import re, statistics, sys
times = {}
for line in open(sys.argv[1]):
    m = re.match(r"  \S+ run \d+, (.*): ([\d.]+) s$", line)
    times.setdefault(m.group(1), []).append(float(m.group(2)))
ours, theirs = (statistics.median(times[b]) for b in sys.argv[2:4])
print(f"  {sys.argv[4]} run, median processor time: {ours:.2f} s against {theirs:.2f} s, {ours / theirs:.2f} times")
' "$work/times.txt" "$build" "$BESIDE" "$kind"
  done
  exit 0
fi

catalogue large "$count"
run large --test ${PROFILE:+profile}
catalogue small "$oclc"
run small --test
run large --production
if [ -n "${PROFILE:-}" ]; then
  perf report -i "$work/perf.data" --no-children --percent-limit 2 --stdio 2>/dev/null | grep -E '^ +[0-9]' | head -30
fi
