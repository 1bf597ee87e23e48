#!/usr/bin/env python3
"""Makes a load of the catalogue-size benchmark.

    make_growth_load_records.py --catalogue N [--records R] [--holdings P] [--long-001 L] --out DIR/load.mrc

The load names records spread over a catalogue that make_run_bench_records.py
made of N records (001 "bench<k>"): P per cent of its R records (half and 10
unless told) are holdings records whose 004 names catalogue records, so that
the load must find them; the others are bibliographic records loaded again
(the same 001, so each is listed with the record it repeats). With --long-001,
the first bibliographic record's 001 is L octets long instead (a damaged record,
whose number is looked up like any other). The file is made fresh for each run
and never checked in.
"""
import argparse
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, HERE)
import make_demo_oclc as demo  # noqa: E402
from make_bench_records import RECORDS, well_formed_records  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--catalogue", type=int, required=True)
    parser.add_argument("--records", type=int, default=10)
    parser.add_argument("--holdings", type=int, default=50,
                        help="the share of holdings records in the load, in per cent")
    parser.add_argument("--long-001", type=int, default=0,
                        help="the length of the first bibliographic record's 001, in octets (0: as the others)")
    parser.add_argument("--out", required=True)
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
    n = args.catalogue
    linked = args.records * args.holdings // 100
    bibs = args.records - linked
    with open(args.out, "xb") as out:
        for i in range(bibs):
            k = (2 * i + 1) * n // (2 * bibs)
            leader, fields = sources[k % len(sources)]
            fields = [list(f) for f in fields
                      if f[0] not in ("001", "003", "019") and not (f[0] == "035" and b"OCoLC" in f[1])]
            number = b"bench%d" % k
            if i == 0 and args.long_001 > 0:
                number = (b"long%d-" % k + b"9" * args.long_001)[:args.long_001]
            demo.insert(fields, "001", number)
            out.write(demo.build(leader, fields))
        for i in range(linked):
            k = max((2 * i + 2) * n // (2 * linked) - 1, 0)
            holdings = [["001", b"growth%d" % i], ["004", b"bench%d" % k],
                        ["008", b"2401012u    8   4001uu   0901128"],
                        ["852", b"0 " + demo.sf("b", "MAIN") + demo.sf("h", "QA76.%d" % i)]]
            out.write(demo.build(b"00000nx  a2200000un 4500", holdings))


if __name__ == "__main__":
    main()
