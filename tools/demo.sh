#!/usr/bin/env bash
# Sets up, builds and loads the demo catalogue (a SQLite catalogue file reached
# through the SQLite ODBC driver, loaded from the shared real records), makes an
# input file of OCLC records for it, and runs the enhancement on it: a test run
# whose reports and summary go to build/demo/reports.
set -euo pipefail
cd "$(dirname "$0")/.."

# --gui: the main window opens on the demo once it is built (the last lines).
gui=0
if [ "${1:-}" = "--gui" ]; then gui=1; fi

# The real records come from the shared folder beside the clone
# (../shared/data/records); without them the catalogue would be empty.
records=../shared/data/records
if ! compgen -G "$records/*.mrc" >/dev/null; then
  echo "demo: no shared records in $(realpath -m "$records")" >&2
  echo "demo: put the shared folder beside this clone, as $(realpath -m ../shared), with data/records/*.mrc in it" >&2
  exit 1
fi

bash tools/build.sh

demo=$PWD/build/demo
mkdir -p "$demo"
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed" >&2; exit 1; }
cat > "$demo/odbcinst.ini" <<INI
[SQLite3]
Driver=$driver
INI
cat > "$demo/odbc.ini" <<INI
[tamsel_demo]
Driver=SQLite3
Database=$demo/catalogue.sqlite
INI
export ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini

# The OCLC side of catalogue records, with the differences the run acts on,
# and one catalogue record of the script's own (AACR2 headings that only the
# RDA changes to access fields touch).
python3 tools/make_demo_oclc.py "$records" "$demo/oclc-demo.mrc" "$demo/catalogue-extra.mrc"

rm -f "$demo/catalogue.sqlite"
# Every shared record file except the deliberately broken ones; a MARC-8
# record is stored as its UTF-8 translation, or in MARC-8 as it came where the
# translation would not hold all of it.
files=()
for f in "$records"/*.mrc; do
  case "$(basename "$f")" in
    bad_*|error.mrc|utf8_invalid.mrc|chinese_mangled_multibyte.mrc|incomplete_esc_seq.mrc|\
    unordered-directory-entries.mrc|greekmissingcharsetchange.mrc) ;;
    *) files+=("$f") ;;
  esac
done
files+=("$demo/catalogue-extra.mrc")
if ! build/release/programs/tamsel-load-catalogue tamsel_demo "" "" main --create "${files[@]}" \
    2> "$demo/left-out.txt"; then
  cat "$demo/left-out.txt" >&2
  exit 1
fi
# Records left out, and records loaded with a note (damaged ones loaded as
# they are, with the fault and its place; a 001 and 003 another record holds).
records() { if [ "$1" = 1 ]; then echo "1 record"; else echo "$1 records"; fi; }
# The loader's words for a record loaded damaged, or kept in MARC-8 as it came.
damage=(-e 'not well-formed UTF-8' -e 'do not read as they stand' -e 'stored in MARC-8 as it came')
# A stretch of a file that is no record is counted as a stretch, not as a record.
stretch='are not a MARC record and were skipped'
left=$(grep '^left out: ' "$demo/left-out.txt" | grep -c -v -e "$stretch" || true)
stretches=$(grep '^left out: ' "$demo/left-out.txt" | grep -c -e "$stretch" || true)
noted=$(grep -c '^note: ' "$demo/left-out.txt" || true)
damaged=$(grep '^note: ' "$demo/left-out.txt" | grep -c "${damage[@]}" || true)
twins=$(grep '^note: ' "$demo/left-out.txt" | grep -c -e ' as well' || true)
stretchesText() { if [ "$1" = 1 ]; then echo "1 stretch"; else echo "$1 stretches"; fi; }
if [ "$stretches" -gt 0 ]; then
  echo "$(stretchesText "$stretches") of the record files skipped as not MARC records (listed in $demo/left-out.txt)"
fi
if [ "$left" -gt 0 ] || [ "$noted" -gt 0 ]; then
  echo "${#files[@]} record files read; $(records "$left") left out; $(records "$noted") loaded with a note:" \
    "$damaged damaged or kept in MARC-8, loaded as they came, and $twins whose 001 another record holds too (a record may be" \
    "both; listed in $demo/left-out.txt)"
else
  echo "${#files[@]} record files read; no record left out"
fi
grep -e '^left out: ' "${damage[@]}" "$demo/left-out.txt" | sed 's/^/  /' || true
echo "demo catalogue: $demo/catalogue.sqlite (data source tamsel_demo in $demo/odbc.ini)"

# The run's own settings and configuration stay in the demo folder.
export TAMSEL_CONFIG_DIR=$demo/config
mkdir -p "$TAMSEL_CONFIG_DIR"
reports=$demo/reports
rm -rf "$reports"
mkdir -p "$reports"

# The settings of a test run (ProductionDefault=False, so the main window's
# "Production run" box starts unchecked; the run below says --test as well.
# The SQLite catalogue has no accounts: the passwords below only fill the
# sign-on values): catalogue record as base; call numbers, notes,
# subjects (also those with $2 fast), the table-of-contents link and 880
# fields transferred; AACR2 abbreviations expanded, 33X fields added; the
# standard RDA changes to access fields made (violoncello too, in 655); a
# record of another format or with another title left alone.
flags() {  # flags <length> <positions set to T>...
  python3 - "$@" <<'PY'
import sys
n = int(sys.argv[1]); on = {int(p) for p in sys.argv[2:]}
print("".join("T" if i in on else "F" for i in range(1, n + 1)))
PY
}
all_ids=$(python3 -c 'print(" ".join(str(f*1000+c) for f in range(1,10) for c in range(1,14)))')
problem_ids=$(python3 -c 'print(" ".join(str(f*1000+c) for f in range(1,10) for c in (1,2,3,4,5,8)))')
settings=$demo/Tamsel.INI
cat > "$settings" <<INI
[File]
Name=$demo/oclc-demo.mrc
[Connection]
DSN=tamsel_demo
TNP=main.
ZerudidPath=$demo/
[Read]
UID=reader
PWD=demo
[Write]
UID=cataloger
PWD=demo
[Miscellaneous]
OwningLibraryString=1 2
Happening=1
BooleansDefaultTrue=TFFFFFFFFF
[Folders]
FolderForReports=$reports/
[General]
ProductionDefault=False
FileNameOption=0
CancelledOclcRetention=2
BooleansDefaultTrue=$(flags 40 15 17 19 20 21 22 24 25 32 34 35 40)
Test0=NONE
[Reports]
1=All results	$all_ids
2=Problems	$problem_ids
3=NONE
[VBase]
BooleanString=$(flags 40 1 2 10 11 20 35)
SubjectSubfield2=fast
OtherFields=880
RemoveThese=
Note040Copy=OCLCQ OCLCO
[OBase]
BooleanString=$(flags 40 1 2 10 11 20)
SubjectSubfield2=fast
OtherFields=
RemoveThese=
Note040Copy=
INI

echo
echo "enhancement run (test run) of $demo/oclc-demo.mrc:"
status=0
build/release/programs/tamsel-run -i "$settings" --test || status=$?
summary=$(ls -t "$reports"/*.Report.txt 2>/dev/null | head -n 1)
echo
echo "reports: $reports"
ls -1 "$reports" | sed 's/^/  /'
if [ -n "$summary" ]; then
  echo
  echo "summary report ($summary):"
  tr -d '\r' < "$summary"
fi
echo "look at the catalogue through its data source:"
echo "  ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini isql tamsel_demo"
echo "run it again yourself (--production writes the changes back; without a flag the settings file's"
echo "ProductionDefault=False makes a test run):"
echo "  ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini TAMSEL_CONFIG_DIR=$demo/config build/release/programs/tamsel-run -i $settings --test"

# The main window on the demo settings (bash tools/demo.sh --gui).
if [ "$gui" = 1 ]; then
  echo "the main window on $settings"
  exec build/release/programs/tamsel -i "$settings"
fi
exit $status
