#!/usr/bin/env bash
# The vernacular runs of two builds side by side, as a cataloguer runs them:
# each build loads the same pairs into a SQLite catalogue of its own and
# makes three production runs of its tamsel-run over their OCLC records, in
# each configuration: the remove lists none, 880, 6XX, "880 6XX" and
# "240 246-250" on the tab of whichever record is the base, the RDA changes
# on and off, the CIP replacements on, either record the base. The verdict
# reads what each build wrote against the vernacular rule and against the
# other build.
#
#   tools/vernacular_side_by_side.sh <other build dir> [this build dir] [set]
#
# The build dirs hold programs/tamsel-load-catalogue and programs/tamsel-run
# (release builds); this build also bench/vernacular_pairs,
# bench/catalogue_dump and bench/vernacular_verdict (configure it with
# -DTAMSEL_BENCH=ON; build/bench unless told). The set of pairs
# (bench/vernacular_pairs.cpp): twins (every real record and its twin, the
# default), altered (the real records with linked 880s, their twins' first
# linked field worded otherwise), sample or all (the vernacular property's
# pairs). CONFIGS picks configurations by their names (catalogue-880-rda,
# oclc-none, ...; all unless told); KEEP=1 keeps the work folder.
set -euo pipefail
cd "$(dirname "$0")/.."

other=${1:?usage: tools/vernacular_side_by_side.sh <other build dir> [this build dir] [set]}
this=${2:-build/bench}
set=${3:-twins}
for p in "$other/programs/tamsel-load-catalogue" "$other/programs/tamsel-run" "$this/programs/tamsel-load-catalogue" \
         "$this/programs/tamsel-run" "$this/bench/vernacular_pairs" "$this/bench/catalogue_dump" \
         "$this/bench/vernacular_verdict"; do
  [ -x "$p" ] || { echo "no $p" >&2; exit 1; }
done
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-vernacular.XXXXXX)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
export TAMSEL_CONFIG_DIR=$work/config ODBCSYSINI=$work ODBCINI=$work/odbc.ini
mkdir -p "$TAMSEL_CONFIG_DIR" "$work/pairs"
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
: > "$work/odbc.ini"
count=$("$this/bench/vernacular_pairs" "$set" "$work/pairs")
echo "pairs ($set): $count; work folder: $work"

flags() {
  python3 -c 'import sys; n=int(sys.argv[1]); on={int(p) for p in sys.argv[2:]}; print("".join("T" if i in on else "F" for i in range(1,n+1)))' "$@"
}
all=$(python3 -c 'print(" ".join(str(f*1000+c) for f in range(1,10) for c in range(1,14)))')

# run <label> <build dir> <config dir> <remove list> <rda 0|1> <oclc base 0|1>
run() {
  local label=$1 build=$2 dir=$3/$1 list=$4 rda=$5 oclcBase=$6
  # A short name: a data source name has little room.
  local dsn=v${turn}_$label
  mkdir -p "$dir/reports"
  printf '[%s]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n' "$dsn" "$dir" >> "$work/odbc.ini"
  "$build/programs/tamsel-load-catalogue" "$dsn" "" "" main --create "$work/pairs/catalogue.mrc" \
    > "$dir/load.txt" 2>&1
  "$this/bench/catalogue_dump" "$dsn" main. reader x "$count" "$dir/loaded.mrc"
  local switches=(40)
  if [ "$rda" = 1 ]; then switches+=(17 19 20 21 22 25 34); fi
  if [ "$oclcBase" = 1 ]; then switches+=(36); else switches+=(32); fi
  local others="880"
  case " $list " in *" 240 "*) others="880 240 246 247 248 249 250" ;; esac
  # The notes, every subject kind, and the CIP replacements.
  local tab=$(flags 40 10 11 20 21 22 23 24 25 30 31 32 33)
  local vlist="" olist=""
  if [ "$oclcBase" = 1 ]; then olist=$list; else vlist=$list; fi
  cat > "$dir/Tamsel.INI" <<INI
[File]
Name=$work/pairs/oclc.mrc
[Connection]
DSN=$dsn
TNP=main.
[Read]
UID=reader
PWD=x
[Write]
UID=cataloger
PWD=x
[Miscellaneous]
Happening=1
BooleansDefaultTrue=TFFFFFFFFF
[Folders]
FolderForReports=$dir/reports/
[General]
ProductionDefault=True
FileNameOption=0
BooleansDefaultTrue=$(flags 40 "${switches[@]}")
Test0=NONE
[Reports]
1=All results	$all
2=NONE
[VBase]
BooleanString=$tab
SubjectSubfield2=fast
OtherFields=$others
RemoveThese=$vlist
[OBase]
BooleanString=$tab
SubjectSubfield2=fast
OtherFields=$others
RemoveThese=$olist
INI
  local n status
  for n in 1 2 3; do
    status=0
    "$build/programs/tamsel-run" -i "$dir/Tamsel.INI" --production > "$dir/run$n.txt" 2>&1 || status=$?
    if [ "$status" -gt 1 ]; then
      echo "the run $n of $label failed (exit $status):" >&2
      cat "$dir/run$n.txt" >&2
      exit 1
    fi
    "$this/bench/catalogue_dump" "$dsn" main. reader x "$count" "$dir/run$n.mrc"
    cp "$(ls -t "$dir"/reports/*.Report.txt | head -n 1)" "$dir/summary$n.txt"
    sleep 1  # a new run stamp for the next run's files
  done
}

configs=()
for base in catalogue oclc; do
  for rda in 0 1; do
    for list in none 880 6XX "880 6XX" "240 246-250"; do
      configs+=("$base|$rda|$list")
    done
  done
done
turn=0
for config in "${configs[@]}"; do
  turn=$((turn + 1))
  IFS='|' read -r base rda list <<<"$config"
  name="$base-${list// /-}"
  if [ "$rda" = 1 ]; then name="$name-rda"; fi
  if [ -n "${CONFIGS:-}" ] && [[ " $CONFIGS " != *" $name "* ]]; then continue; fi
  if [ "$list" = none ]; then list=""; fi
  oclcBase=0
  if [ "$base" = oclc ]; then oclcBase=1; fi
  dir=$work/$name
  mkdir -p "$dir"
  run other "$other" "$dir" "$list" "$rda" "$oclcBase"
  run this "$this" "$dir" "$list" "$rda" "$oclcBase"
  echo
  echo "== $name"
  "$this/bench/vernacular_verdict" "$work/pairs" "$list" "$rda" "$oclcBase" other="$dir/other" this="$dir/this"
done
