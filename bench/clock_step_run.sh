#!/usr/bin/env bash
# A production run with the computer's clock set back (or forward) while it
# works, as a person or a time service sets it, through libfaketime: a
# catalogue of N records (1,200 unless told) loaded with the clock at
# 12:55 in London on a summer day, then a production run of an OCLC record
# for each, started at 13:00 with the clock set by STEP seconds (-3600
# unless told) AFTER seconds into the run (10 unless told). Prints the
# summary's start and end, the records updated and those left alone, by the
# words that name why. Each build given runs on a fresh copy.
#
#   bench/clock_step_run.sh <build dir> [<another build dir>]
#
# Everything goes to a fresh folder under /tmp, removed at the end unless KEEP=1.
set -euo pipefail
cd "$(dirname "$0")/.."

count=${COUNT:-1200}
step=${STEP:--3600}
after=${AFTER:-10}
faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime" ] || { echo "libfaketime is not installed (Debian package faketime)" >&2; exit 1; }
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-clock-step.XXXXXX)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
export TAMSEL_CONFIG_DIR=$work/config ODBCSYSINI=$work ODBCINI=$work/odbc.ini TZ=Europe/London
mkdir -p "$TAMSEL_CONFIG_DIR"
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
printf '[steps]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n' "$work" > "$work/odbc.ini"
python3 bench/make_run_bench_records.py --catalogue "$count" --oclc "$count" --out-dir "$work" >/dev/null

flags() {
  python3 -c 'import sys; n=int(sys.argv[1]); on={int(p) for p in sys.argv[2:]}; print("".join("T" if i in on else "F" for i in range(1,n+1)))' "$@"
}

for build in "$@"; do
  rm -rf "$work/catalogue.sqlite" "$work/reports"
  mkdir -p "$work/reports"
  # The catalogue loaded five minutes before the run, by the build's loader.
  LD_PRELOAD=$faketime FAKETIME="@2026-06-15 12:55:00" DONT_FAKE_MONOTONIC=1 \
    "$build/programs/tamsel-load-catalogue" steps "" "" main --create "$work/bench_catalogue.mrc" >/dev/null 2>&1
  cat > "$work/Tamsel.INI" <<INI
[File]
Name=$work/bench_oclc.mrc
[Connection]
DSN=steps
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
ProductionDefault=False
FileNameOption=0
BooleansDefaultTrue=$(flags 40 17 19 20 21 22 24 25 32 40)
Test0=NONE
[Reports]
1=NONE
[VBase]
BooleanString=$(flags 40 1 2 10 11 20 35)
SubjectSubfield2=fast
OtherFields=880
[OBase]
BooleanString=$(flags 40 1 2 10 11 20)
INI
  # The clock runs from 13:00 on; the file read afresh at each reading says
  # where it starts, and is set back (or forward) once the run is under way.
  echo "@2026-06-15 13:00:00" > "$work/faketime"
  LD_PRELOAD=$faketime FAKETIME_TIMESTAMP_FILE=$work/faketime FAKETIME_NO_CACHE=1 DONT_FAKE_MONOTONIC=1 \
    "$build/programs/tamsel-run" -i "$work/Tamsel.INI" --production >"$work/run.txt" 2>&1 &
  pid=$!
  sleep "$after"
  python3 -c "import datetime, sys; t = datetime.datetime(2026, 6, 15, 13) + datetime.timedelta(seconds=int(sys.argv[1])); print(t.strftime('@%Y-%m-%d %H:%M:%S'))" "$step" > "$work/faketime"
  wait "$pid" || true
  summary=$(ls -t "$work"/reports/*.Report.txt | head -n 1)
  echo "$build:"
  grep -E '^\* Run (started|ended):' "$summary" | sed 's/^/  /'
  grep -E 'records? (updated|read)|history is dated ahead' "$summary" | sed 's/^/  /'
  python3 - "$summary" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
lines = [l for l in text.splitlines() if "its history holds a row dated" in l]
step = sum("this computer's clock was set" in l for l in lines)
east = sum("zone east" in l for l in lines)
print(f"  left alone for a row ahead: {len(lines)}; named for the step: {step}; for a client east: {east}; for nothing: {len(lines) - step - east}")
if lines:
    print("  e.g." + lines[0][:400])
PY
done
