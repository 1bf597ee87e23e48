#!/usr/bin/env python3
"""Makes the run benchmark's catalogue and OCLC files from the shared records.

    make_run_bench_records.py --catalogue N --oclc M --out-dir DIR

DIR/bench_catalogue.mrc: N records, the shared well-formed UTF-8 records
repeated, each with its own 001 ("bench<k>") and OCLC number (035 $a
(OCoLC)<20000000 + k>; its 019 and other OCLC 035 fields removed).
DIR/bench_oclc.mrc: M OCLC records, the OCLC side (tools/make_demo_oclc.py)
of catalogue records spread evenly over the N, so that every one matches
exactly one catalogue record. The shared data folder is $TAMSEL_SHARED_DATA
when set. The files are made fresh for each run and never checked in.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, HERE)
import make_demo_oclc as demo  # noqa: E402
from make_bench_records import RECORDS, well_formed_records  # noqa: E402
import glob  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--catalogue", type=int, default=100000)
    parser.add_argument("--oclc", type=int, default=10000)
    parser.add_argument("--out-dir", required=True, help="a folder of the caller's own")
    args = parser.parse_args()
    sources = []
    for path in sorted(glob.glob(os.path.join(RECORDS, "*.mrc"))):
        for record in well_formed_records(path):
            if record[9:10] != b"a" or record[6:7] not in b"acm":
                continue
            try:
                leader, fields = demo.parse(record)
            except (ValueError, IndexError):
                continue
            if any(t == "245" for t, _ in fields):
                sources.append((leader, fields))
    if not sources:
        sys.exit("no records in " + RECORDS)
    step = max(1, args.catalogue // max(1, args.oclc))
    with open(os.path.join(args.out_dir, "bench_catalogue.mrc"), "xb") as cat, \
            open(os.path.join(args.out_dir, "bench_oclc.mrc"), "xb") as oclc:
        made = 0
        for k in range(args.catalogue):
            leader, fields = sources[k % len(sources)]
            fields = [list(f) for f in fields
                      if f[0] not in ("001", "003", "019") and not (f[0] == "035" and b"OCoLC" in f[1])]
            number = 20000000 + k
            demo.insert(fields, "001", b"bench%d" % k)
            demo.insert(fields, "035", b"  " + demo.sf("a", "(OCoLC)%d" % number))
            cat.write(demo.build(leader, fields))
            if k % step == 0 and made < args.oclc:
                oclc.write(demo.oclc_version(leader, fields, number, k))
                made += 1
    print(f"{args.catalogue} catalogue records, {made} OCLC records in {args.out_dir}")


if __name__ == "__main__":
    main()
