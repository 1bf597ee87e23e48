#!/usr/bin/env bash
# Times the catalogue loader building a SQLite catalogue from N records (100,000
# unless told), as a whole process, and prints records per second.
#
#   bench/catalogue_load_bench.sh [build dir] [records]
#
# The build dir (build/bench unless told) must hold tamsel-load-catalogue; the
# records are the shared UTF-8 records repeated (bench/make_bench_records.py).
# Everything goes to a fresh folder under /tmp, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
count=${2:-100000}
loader=$build/programs/tamsel-load-catalogue
[ -x "$loader" ] || { echo "no $loader: build with -DTAMSEL_BENCH=ON first" >&2; exit 1; }
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-load-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 bench/make_bench_records.py --count "$count" --out-dir "$work" >/dev/null
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
printf '[tamsel_bench]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n' "$work" > "$work/odbc.ini"
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini

start=$(date +%s.%N)
"$loader" tamsel_bench "" "" main --create "$work/tamsel_bench_utf8.mrc" 2> "$work/left-out.txt"
end=$(date +%s.%N)
left=$(grep -c '^left out: ' "$work/left-out.txt" || true)
python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); n=int(sys.argv[3]); print(f'{n} records in {s:.2f} s: {n/s:,.0f} records/s (wall); {sys.argv[4]} left out')" \
  "$start" "$end" "$count" "$left"
