#!/usr/bin/env python3
"""Rewrites a file of ISO 2709 records with each record's field data in
another order, as ISO 2709 allows: the directory lists the fields as before,
each entry placing its field where the data now stand. The records stay
sound and say what they said.

    reorder_record_data.py IN OUT [--order any|005-first|as-is] [--seed S]

--order any (unless told): each record's data in an order of its own
(random, from the seed); 005-first: the 005's data first, the others as
they were; as-is: unchanged (for a catalogue to compare with). OUT is made
new, never written over.
"""
import argparse
import random
import sys


def records(f):
    """The records of a file, one at a time (a catalogue of millions does
    not fit in memory at once)."""
    rest = b""
    while True:
        block = f.read(1 << 20)
        if not block:
            break
        rest += block
        pieces = rest.split(b"\x1d")
        rest = pieces.pop()
        for piece in pieces:
            if len(piece) >= 25:
                yield piece + b"\x1d"


def fields_of(record):
    base = int(record[12:17])
    directory = record[24:base - 1]
    fields = []
    for k in range(0, len(directory) - len(directory) % 12, 12):
        tag = directory[k:k + 3]
        length, start = int(directory[k + 3:k + 7]), int(directory[k + 7:k + 12])
        fields.append((tag, record[base + start:base + start + length]))
    return fields


def rebuilt(leader, fields, order):
    starts = [0] * len(fields)
    data = b""
    for i in order:
        starts[i] = len(data)
        data += fields[i][1]
    directory = b"".join(tag + b"%04d%05d" % (len(value), starts[i]) for i, (tag, value) in enumerate(fields))
    directory += b"\x1e"
    base = 24 + len(directory)
    length = base + len(data) + 1
    return b"%05d" % length + leader[5:12] + b"%05d" % base + leader[17:24] + directory + data + b"\x1d"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--order", choices=("any", "005-first", "as-is"), default="any")
    parser.add_argument("--seed", type=int, default=114)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    count = 0
    moved = 0
    with open(args.input, "rb") as f, open(args.output, "xb") as out:
        for record in records(f):
            fields = fields_of(record)
            order = list(range(len(fields)))
            if args.order == "any":
                rng.shuffle(order)
            elif args.order == "005-first":
                first = [i for i, (tag, _) in enumerate(fields) if tag == b"005"]
                order = first + [i for i in order if i not in first]
            moved += order[0] != 0
            out.write(rebuilt(record[:24], fields, order))
            count += 1
    print(f"{args.output}: {count} records, {moved} with other data than the first entry's first")


if __name__ == "__main__":
    sys.exit(main())
