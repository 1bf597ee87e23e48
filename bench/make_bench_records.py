#!/usr/bin/env python3
"""Makes the benchmark input files from the shared real records.

    make_bench_records.py [--count N] --out-dir DIR

Every well-formed record of ../shared/data/records/*.mrc (record length in the
leader equal to the octets up to and including the record terminator) is
sorted by leader/09: blank to the MARC-8 file, "a" to the UTF-8 file. Each
file repeats its records in order until it holds N records (50,000 unless
told), written as DIR/tamsel_bench_marc8.mrc and DIR/tamsel_bench_utf8.mrc
(DIR is /tmp unless told). The shared data folder is $TAMSEL_SHARED_DATA when
set. The files are made fresh for each run and never
checked in.
"""
import argparse
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDS = os.environ.get("TAMSEL_SHARED_DATA", os.path.join(HERE, "..", "..", "shared", "data")) + "/records"


def well_formed_records(path):
    with open(path, "rb") as f:
        data = f.read()
    for chunk in data.split(b"\x1d"):
        chunk = chunk.lstrip(b"\r\n")
        record = chunk + b"\x1d"
        if len(record) < 25 or not record[:5].isdigit():
            continue
        if int(record[:5]) == len(record):
            yield record


def write_repeated(records, count, path):
    if not records:
        sys.exit(f"no records for {path}")
    with open(path, "xb") as out:
        for i in range(count):
            out.write(records[i % len(records)])
    print(f"{path}: {count} records from {len(records)} distinct, {os.path.getsize(path)} octets")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=50000)
    parser.add_argument("--out-dir", required=True, help="a folder of the caller's own")
    parser.add_argument("--records", default=RECORDS)
    args = parser.parse_args()
    if not os.path.isdir(args.records):
        sys.exit(f"no folder {args.records}: set TAMSEL_SHARED_DATA or give --records")
    marc8, utf8 = [], []
    for path in sorted(glob.glob(os.path.join(args.records, "*.mrc"))):
        for record in well_formed_records(path):
            (utf8 if record[9:10] == b"a" else marc8).append(record)
    write_repeated(marc8, args.count, os.path.join(args.out_dir, "tamsel_bench_marc8.mrc"))
    write_repeated(utf8, args.count, os.path.join(args.out_dir, "tamsel_bench_utf8.mrc"))


if __name__ == "__main__":
    main()
