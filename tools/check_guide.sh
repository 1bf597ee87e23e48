#!/usr/bin/env bash
# Checks statements of the user guide (README.md, docs/*.md) by running the
# programs on a copy of the demo: each check names the page, the statement
# and the command, and says "holds" or "FAILS" with what the program said.
# Needs the demo (bash tools/demo.sh) and the SQLite shell (sqlite3).
#   bash tools/check_guide.sh [build folder, default build/release]
# Ends with 0 when every statement holds, 1 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
programs=$(realpath "$build/programs")
demo=$PWD/build/demo
for f in "$programs/tamsel-run" "$programs/tamsel-load-catalogue" "$demo/catalogue.sqlite" "$demo/Tamsel.INI" \
         "$demo/oclc-demo.mrc"; do
  [ -e "$f" ] || { echo "check_guide: $f is missing: run bash tools/demo.sh first" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "check_guide: the sqlite3 shell is needed" >&2; exit 2; }
records=$(realpath ../shared/data/records)

work=$(mktemp -d /tmp/tamsel-guide.XXXXXX)
trap 'rm -rf "$work"' EXIT
held=""  # the process that holds the catalogue file, if any

# A fresh copy of the demo in $work/<name>, its data source named tamsel_demo.
# fresh <name> [Timeout]
fresh() {
  local d=$work/$1
  rm -rf "$d"
  mkdir -p "$d/reports" "$d/config"
  cp "$demo/catalogue.sqlite" "$demo/oclc-demo.mrc" "$demo/odbcinst.ini" "$d/"
  sed -e "s#$demo/#$d/#g" -e "s#$demo#$d#g" "$demo/Tamsel.INI" > "$d/Tamsel.INI"
  { echo "[tamsel_demo]"; echo "Driver=SQLite3"; echo "Database=$d/catalogue.sqlite"
    if [ -n "${2:-}" ]; then echo "Timeout=$2"; fi; } > "$d/odbc.ini"
  export ODBCSYSINI=$d ODBCINI=$d/odbc.ini TAMSEL_CONFIG_DIR=$d/config
  here=$d
}
# run <output file> <arguments>...: tamsel-run on the current copy; sets $status.
run() {
  local out=$1; shift
  "$programs/tamsel-run" "$@" > "$out" 2>&1
  status=$?
}
# Another program holds the current copy's file (a change being written) for
# <seconds>; let_go ends it early.
hold() {
  sqlite3 "$here/catalogue.sqlite" "BEGIN EXCLUSIVE; UPDATE BIB_MASTER SET SUPPRESS_IN_OPAC = SUPPRESS_IN_OPAC;" \
    ".system sleep $1" "ROLLBACK;" > /dev/null 2>&1 &
  held=$!
  sleep 0.3
}
let_go() { if [ -n "$held" ]; then kill "$held" 2>/dev/null; wait "$held" 2>/dev/null; held=""; fi; }
# The flag letter at <position> (from 1) of [General] BooleansDefaultTrue set to <letter>.
set_box() {
  python3 - "$here/Tamsel.INI" "$1" "$2" <<'PY'
import sys
path, pos, letter = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(path, encoding="utf-8").read().split("\n")
section = ""
for i, line in enumerate(lines):
    if line.startswith("["): section = line
    elif section == "[General]" and line.startswith("BooleansDefaultTrue="):
        value = list(line.split("=", 1)[1])
        value[pos - 1] = letter
        lines[i] = "BooleansDefaultTrue=" + "".join(value)
open(path, "w", encoding="utf-8").write("\n".join(lines))
PY
}
# set_key <section> <key> <value>: one key of the current copy's settings file.
set_key() {
  python3 - "$here/Tamsel.INI" "$1" "$2" "$3" <<'PY'
import sys
path, want, key, value = sys.argv[1], "[" + sys.argv[2] + "]", sys.argv[3], sys.argv[4]
lines = open(path, encoding="utf-8").read().split("\n")
section = ""
for i, line in enumerate(lines):
    if line.startswith("["): section = line
    elif section == want and line.startswith(key + "="):
        lines[i] = key + "=" + value
open(path, "w", encoding="utf-8").write("\n".join(lines))
PY
}
# Fields of a tag in a file of MARC records: count_tag <file> <tag>.
count_tag() {
  python3 - "$1" "$2" <<'PY'
import sys
data, tag, n = open(sys.argv[1], "rb").read(), sys.argv[2].encode(), 0
while len(data) >= 24:
    length, base = int(data[:5]), int(data[12:17])
    directory = data[24:base - 1]
    n += sum(1 for i in range(0, len(directory) - 11, 12) if directory[i:i + 3] == tag)
    data = data[length:]
print(n)
PY
}
summary() { ls -t "$here"/reports/*.Report.txt 2>/dev/null | head -n 1; }

checks=0
failed=0
# check <page> <statement> <command shown> <true or false> [what the program said]
check() {
  checks=$((checks + 1))
  if [ "$4" = true ]; then
    printf 'holds  %-22s %s\n       $ %s\n' "$1" "$2" "$3"
  else
    failed=$((failed + 1))
    printf 'FAILS  %-22s %s\n       $ %s\n       said: %s\n' "$1" "$2" "$3" "${5:-}"
  fi
}
has() { grep -qF -- "$2" "$1"; }
# holds <condition text>: true when the condition, evaluated here, is met.
holds() { if eval "$1"; then echo true; else echo false; fi; }

cmd="tamsel-run -i build/demo/Tamsel.INI --test --input build/demo/oclc-demo.mrc"

# --- The demo's test run (README.md, run.md, demo.md)
fresh plain
run "$work/plain.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
check run.md "the demo's test run reads 27 records and would update 21; status 0" "$cmd" \
  "$(holds '[ "$status" = 0 ] && has "$work/plain.txt" "Test run ended: 27 records read, 21 records would have been updated."')" \
  "status $status: $(tail -n 3 "$work/plain.txt")"
s=$(summary)
check record-changes.md "the demo's boxes expand abbreviations in 245, 260 and 300, add 33X fields and take out the 245 \$h" \
  "$cmd; grep 'with abbreviations expanded in' <summary>" \
  "$(holds 'has "$s" "record with abbreviations expanded in 245" && has "$s" "records with abbreviations expanded in 260" && has "$s" "records with abbreviations expanded in 300" && has "$s" "33X fields generated" && has "$s" "with 245 \$h deleted"')"
modified=$(ls "$here"/reports/*"records modified (text).txt" | head -n 1)
check record-changes.md "260 \$c: c1983 becomes ©1983" "$cmd; grep '^\\*260' <records modified (text)>" \
  "$(holds 'grep -q "^\*260.*|c \\\\&HC2\\\\&HA91983" "$modified"')"
check record-changes.md "300: p. becomes pages, ill. becomes illustrations" "$cmd; grep '^\\*300' <records modified (text)>" \
  "$(holds 'grep -q "^\*300.* pages.*|b illustrations" "$modified"')"
tocs=$(grep -c '^\*856.*|3 Table of contents |u ' "$modified")
notes=$(grep '^\*856' "$modified" | grep -c '|z ')
check README.md "a run makes no change to 856 fields: the table-of-contents links keep \$3, no note is gathered into \$z" \
  "$cmd; grep '^\\*856' <records modified (text)>" "$(holds '[ "$tocs" -gt 0 ] && [ "$notes" = 0 ]')" \
  "$tocs links with \$3, $notes with \$z"

# --- Each RDA box turns its change on (record-changes.md)
for box in "17:245:record with abbreviations expanded in 245" "19:260:records with abbreviations expanded in 260" \
           "20:300:records with abbreviations expanded in 300" "22:33X:33X fields generated" "25:245 \$h:with 245 \$h deleted"; do
  IFS=: read -r position name words <<<"$box"
  fresh "box$position"
  set_box "$position" F
  run "$work/box.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
  s=$(summary)
  check record-changes.md "with its box off ([General] BooleansDefaultTrue letter $position) no $name change is made" \
    "$cmd (letter $position set to F)" "$(holds '[ -n "$s" ] && ! has "$s" "$words"')" "$(tail -n 2 "$work/box.txt")"
done

# --- A record the catalogue holds twice (run.md)
fresh twice
"$programs/tamsel-load-catalogue" tamsel_demo "" "" main "$records/sample1.mrc" > /dev/null 2>&1
run "$work/twice.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
check run.md "with sample1.mrc loaded twice both copies change: 24 would be updated" \
  "tamsel-load-catalogue tamsel_demo '' '' main sample1.mrc; $cmd" \
  "$(holds 'has "$work/twice.txt" "27 records read, 24 records would have been updated."')" "$(grep 'run ended' "$work/twice.txt")"

# --- Remove lists and 880s (record-changes.md, settings.md)
fresh r880
run "$work/with.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
before=$(count_tag "$(ls "$here"/reports/*"All results.mrc")" 880)
fresh remove880
set_key VBase RemoveThese 880; set_key OBase RemoveThese 880; set_key VBase OtherFields ""
run "$work/remove.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
after=$(count_tag "$(ls "$here"/reports/*"All results.mrc")" 880)
check record-changes.md "880 on both remove lists, no 880 transfer: the fields that stay keep their 880s" \
  "$cmd ([VBase] and [OBase] RemoveThese=880, [VBase] OtherFields=)" \
  "$(holds '[ "$after" -gt 0 ] && [ "$after" = "$before" ]')" "880s written: $after (without the lists: $before)"
echo "       880 fields written: $after with the lists, $before without"

# --- Ctrl-C ends with 130 (run.md)
fresh cancel
hold 8
"$programs/tamsel-run" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc" > "$work/cancel.txt" 2>&1 &
runner=$!
sleep 3
kill -INT "$runner"
wait "$runner"
status=$?
let_go
check run.md "a run cancelled with Ctrl-C ends with status 130 and says it was cancelled" \
  "$cmd, Ctrl-C during a wait" \
  "$(holds '[ "$status" = 130 ] && has "$work/cancel.txt" "Test run cancelled: "')" \
  "status $status: $(tail -n 2 "$work/cancel.txt")"

# --- The SQLite wait (waits-and-sign-on.md)
fresh wait 3000
hold 15
start=$(date +%s.%N)
run "$work/wait.txt" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc"
took=$(python3 -c "print(round($(date +%s.%N) - $start, 1))")
let_go
said=$(grep -o 'given up after [0-9.]* seconds' "$work/wait.txt" | head -n 1)
seconds=${said//[^0-9.]/}
named=$(grep -c '^Waiting for the catalogue: ' "$work/wait.txt")
check waits-and-sign-on.md "Timeout=3000, the file held 15 s as the run starts: one wait of some 3 s, named once, stopped while setting up" \
  "$cmd (data source Timeout=3000, sqlite3 holding the file)" \
  "$(holds '[ "$status" = 1 ] && [ "$named" = 1 ] && has "$work/wait.txt" "Run stopped while setting up: The catalogue is busy: the wait was given up after " && python3 -c "import sys; sys.exit(not 3 <= float(\"${seconds:-0}\") < 5)"')" \
  "status $status, named $named times, $said: $(tail -n 1 "$work/wait.txt")"
echo "       the run took $took s in all; the words: $said"

# --- Two runs started in the same second (run.md)
fresh two
same=false
for try in 1 2 3; do
  rm -f "$here"/reports/*
  "$programs/tamsel-run" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc" > "$work/two1.txt" 2>&1 &
  first=$!
  "$programs/tamsel-run" -i "$here/Tamsel.INI" --test --input "$here/oclc-demo.mrc" > "$work/two2.txt" 2>&1 &
  second=$!
  wait "$first"; s1=$?
  wait "$second"; s2=$?
  if [ "$(head -n 1 "$work/two1.txt")" = "$(head -n 1 "$work/two2.txt")" ]; then same=true; break; fi
done
if [ "$same" = true ]; then
  cat "$work/two1.txt" "$work/two2.txt" > "$work/two.txt"
  check run.md "two runs started in the same second: one runs, the other stops with status 1, naming the other's summary" \
    "$cmd & $cmd" \
    "$(holds '[ "$((s1 + s2))" = 1 ] && has "$work/two.txt" "most likely the summary of another run with the same report names, started in the same second" && has "$work/two.txt" "is another run'"'"'s or another file'"'"'s; this run changed nothing."')" \
    "statuses $s1 and $s2"
else
  echo "       (the two runs never started in the same second: not checked)"
fi

# --- The default connection file (settings.md, window.md)
fresh noconnection
python3 - "$here/Tamsel.INI" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
start = text.index("[Connection]")
open(path, "w", encoding="utf-8").write(text[:start] + text[text.index("[Read]"):])
PY
run "$work/missing.txt" -i "$here/Tamsel.INI" --test
check settings.md "a missing default connection file that was to give the data source is named; status 2" \
  "$cmd (a settings file without [Connection], no DravikDefaultConnection.ini)" \
  "$(holds '[ "$status" = 2 ] && has "$work/missing.txt" "The default connection file $here/config/DravikDefaultConnection.ini does not exist, and the settings file takes [Connection] DSN and TNP from it"')" \
  "status $status: $(cat "$work/missing.txt")"
mkdir -p "$here/xdg/tamsel"
printf '[Connection]\nDSN=tamsel_demo\nTNP=main.\nZerudidPath=%s/\n' "$here" > "$here/xdg/tamsel/DravikDefaultConnection.ini"
(unset TAMSEL_CONFIG_DIR; export XDG_CONFIG_HOME=$here/xdg
 "$programs/tamsel-run" -i "$here/Tamsel.INI" --test > "$work/xdg.txt" 2>&1)
status=$?
check window.md "without \$TAMSEL_CONFIG_DIR the configuration folder is \$XDG_CONFIG_HOME/tamsel" \
  "XDG_CONFIG_HOME=<folder> $cmd (the data source from <folder>/tamsel/DravikDefaultConnection.ini)" \
  "$(holds '[ "$status" = 0 ] && has "$work/xdg.txt" "27 records read, 21 records would have been updated."')" \
  "status $status: $(tail -n 2 "$work/xdg.txt")"

# --- Runs that do not start (run.md)
run "$work/bogus.txt" -i "$here/Tamsel.INI" --bogus
check run.md "an unknown option: the run does not start, status 2" "tamsel-run -i build/demo/Tamsel.INI --bogus" \
  "$(holds '[ "$status" = 2 ] && has "$work/bogus.txt" "tamsel-run: unknown argument --bogus"')" "status $status"

echo
echo "$((checks - failed)) of $checks statements hold"
[ "$failed" = 0 ]
