#!/usr/bin/env bash
# Times a small load into a large SQLite catalogue, as a whole process: the
# catalogue of N records (45,960 unless told) is built first with the same
# loader, then M records (10 unless told) are loaded into it, and the wall
# time and peak memory of that second load are printed. What a load reads of
# the catalogue before its first record shows here, not in the records/s of
# catalogue_load_bench.sh.
#
#   bench/catalogue_start_bench.sh [build dir] [catalogue records] [records loaded]
#
# The build dir (build/bench unless told) must hold tamsel-load-catalogue; the
# records are the shared UTF-8 records repeated (bench/make_bench_records.py).
# Everything goes to a fresh folder under /tmp, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
count=${2:-45960}
small=${3:-10}
loader=$build/programs/tamsel-load-catalogue
[ -x "$loader" ] || { echo "no $loader: build with -DTAMSEL_BENCH=ON first" >&2; exit 1; }
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (Debian package libsqliteodbc)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/tamsel-start-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/big" "$work/small"
python3 bench/make_bench_records.py --count "$count" --out-dir "$work/big" >/dev/null
python3 bench/make_bench_records.py --count "$small" --out-dir "$work/small" >/dev/null
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
printf '[tamsel_bench]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n' "$work" > "$work/odbc.ini"
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini

"$loader" tamsel_bench "" "" main --create "$work/big/tamsel_bench_utf8.mrc" >/dev/null 2>&1
/usr/bin/time -f '%e %M' -o "$work/time.txt" \
  "$loader" tamsel_bench "" "" main "$work/small/tamsel_bench_utf8.mrc" >/dev/null 2>&1 || true
read -r seconds kilobytes < "$work/time.txt"
echo "$small records into a catalogue of $count: $seconds s, peak memory $((kilobytes / 1024)) MB"
