#!/usr/bin/env bash
# Sets up, builds and builds the demo catalogue: a SQLite catalogue file reached
# through the SQLite ODBC driver, loaded from the shared real records.
set -euo pipefail
cd "$(dirname "$0")/.."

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

rm -f "$demo/catalogue.sqlite"
records=../shared/data/records
build/release/programs/tamsel-load-catalogue tamsel_demo "" "" main --create \
  "$records/pride-and-prejudice-fixed.mrc" "$records/chabon.mrc" "$records/summerland.mrc" \
  "$records/u17_utf8.mrc" "$records/utf8_with_leader_flag.mrc"
echo "demo catalogue: $demo/catalogue.sqlite (data source tamsel_demo in $demo/odbc.ini)"
