#!/usr/bin/env python3
"""Makes the demo's input file: the OCLC side of records in the demo catalogue.

Usage: make_demo_oclc.py <records folder> <output .mrc file> [<catalogue .mrc file>]

Source: the shared real records (../shared/data/records). For each catalogue
record chosen below (found by its OCLC number in 035), the OCLC version keeps
the record and adds what an OCLC master record typically has that a local
record lacks: 001/003 with the OCLC number, 019 cancelled numbers, a 505
contents note, subject headings with $2, a table-of-contents 856, an 040 $d,
AACR2 abbreviations in 245/260/300 left for the run to expand, and no 33X;
the first also has AACR2 headings (a Bible subject, a violoncello genre term)
for the standard RDA changes to access fields. Then come records the run must
not change: unmatched ones, one of another record format, one with another
title. A record with vernacular 880 fields is among the matched ones. Last,
the OCLC side of a catalogue record that this script writes to the third
file for the catalogue: the two differ only in 001/003, and their AACR2
headings are the only thing to change, so the catalogue record is saved only
because of the RDA changes to access fields.
"""
import glob
import os
import sys

FT, SF, RT = b"\x1e", b"\x1f", b"\x1d"


def records(path):
    data = open(path, "rb").read()
    at = 0
    while at + 24 <= len(data):
        try:
            length = int(data[at:at + 5])
        except ValueError:
            return
        if length < 24:
            return
        yield data[at:at + length]
        at += length


def parse(record):
    leader = record[:24]
    base = int(record[12:17])
    directory = record[24:base - 1]
    fields = []
    for k in range(0, len(directory) - 11, 12):
        tag = directory[k:k + 3].decode("ascii")
        length = int(directory[k + 3:k + 7])
        start = int(directory[k + 7:k + 12])
        fields.append([tag, record[base + start:base + start + length - 1]])
    return leader, fields


def build(leader, fields):
    directory = b""
    data = b""
    for tag, text in fields:
        body = text + FT
        directory += tag.encode("ascii") + b"%04d%05d" % (len(body), len(data))
        data += body
    directory += FT
    base = 24 + len(directory)
    length = base + len(data) + 1
    leader = b"%05d" % length + leader[5:12] + b"%05d" % base + leader[17:]
    return leader + directory + data + RT


def sf(code, text):
    return SF + code.encode("ascii") + text.encode("utf-8")


def oclc_number(fields):
    for tag, text in fields:
        if tag == "035" and b"(OCoLC)" in text:
            value = text.split(b"(OCoLC)", 1)[1].split(SF, 1)[0]
            digits = bytes(c for c in value if 48 <= c <= 57)
            if digits:
                return int(digits)
    return None


def replace(fields, tag, text):
    for field in fields:
        if field[0] == tag:
            field[1] = text
            return
    insert(fields, tag, text)


def insert(fields, tag, text):
    at = len(fields)
    for i, (t, _) in enumerate(fields):
        if t > tag:
            at = i
            break
    fields.insert(at, [tag, text])


def oclc_version(leader, fields, number, n):
    fields = [f for f in fields if f[0] not in ("001", "003", "005", "336", "337", "338")]
    insert(fields, "001", b"ocm%08d" % number if number < 100000000 else b"ocn%d" % number)
    insert(fields, "003", b"OCoLC")
    insert(fields, "019", b"  " + sf("a", str(900000000 + n)) + sf("a", str(800000000 + n)))
    replace(fields, "040", b"  " + sf("a", "DLC") + sf("b", "eng") + sf("c", "DLC") + sf("d", "OCLCQ")
            + (sf("d", "OCLCO") if n % 2 else b""))
    # AACR2 forms the RDA changes expand.
    if not any(t == "300" for t, _ in fields):
        insert(fields, "300", b"  " + sf("a", "xii, 240 p. :") + sf("b", "ill. ;") + sf("c", "23 cm."))
    if not any(t == "260" for t, _ in fields) and not any(t == "264" for t, _ in fields):
        insert(fields, "260", b"  " + sf("a", "[S.l.] :") + sf("b", "[s.n.],") + sf("c", "1999."))
    if not any(t == "505" for t, _ in fields):
        insert(fields, "505", b"0 " + sf("a", "Introduction -- pt. 1. Beginnings -- pt. 2. Later years -- Bibliography -- Index."))
    insert(fields, "650", b" 7" + sf("a", "Libraries.") + sf("2", "fast") + sf("0", "(OCoLC)fst00997916"))
    insert(fields, "650", b" 0" + sf("a", "Cataloging") + sf("x", "Data processing."))
    insert(fields, "856", b"41" + sf("3", "Table of contents") +
           sf("u", "http://www.loc.gov/catdir/toc/demo%04d.html" % n))
    if n == 1:
        # AACR2 headings that the standard RDA changes to access fields bring
        # to their RDA form.
        insert(fields, "630", b"00" + sf("a", "Bible.") + sf("p", "N.T.") + sf("p", "Romans")
               + sf("v", "Commentaries."))
        insert(fields, "655", b" 7" + sf("a", "Violoncello music.") + sf("2", "lcgft"))
        # A FAST heading the run copies into the catalogue record as changed.
        insert(fields, "600", b"17" + sf("a", "Knight, Paul,") + sf("d", "b. 1920.") + sf("2", "fast"))
    return build(leader, fields)


def main():
    folder, output = sys.argv[1], sys.argv[2]
    wanted = [
        "selectedRecs.mrc", "sample1.mrc", "u17_utf8.mrc", "u335.mrc", "185258.mrc",
        "cyrillic_capital_e.mrc", "field700_4_test.mrc",
    ]
    out = []
    n = 0
    first_book = None
    for name in wanted:
        for record in records(os.path.join(folder, name)):
            try:
                leader, fields = parse(record)
            except (ValueError, IndexError):
                continue
            number = oclc_number(fields)
            if number is None:
                continue
            n += 1
            out.append(oclc_version(leader, fields, number, n))
            if first_book is None and leader[6:8] == b"am":
                first_book = (leader, fields, number)
    # Records the run finds nothing for, or must leave alone.
    for k, title in enumerate(["A record the catalogue does not have", "Another record new to the catalogue"]):
        out.append(build(b"00000nam a2200000 a 4500", [
            ["001", b"ocn%d" % (990000001 + k)], ["003", b"OCoLC"],
            ["008", b"240115s2024    nyu           000 0 eng d"],
            ["040", b"  " + sf("a", "OCLCE") + sf("b", "eng") + sf("c", "OCLCE")],
            ["245", b"10" + sf("a", title + ".")],
            ["300", b"  " + sf("a", "120 p. ;") + sf("c", "22 cm.")]]))
    if first_book is not None:
        leader, fields, number = first_book
        other = [list(f) for f in fields if f[0] not in ("001", "003")]
        insert(other, "001", b"ocm%08d" % number)
        insert(other, "003", b"OCoLC")
        # The same number on a video recording: a match of another record format.
        out.append(build(b"00000ngm a2200000 a 4500", other))
        retitled = [list(f) for f in other]
        replace(retitled, "245", b"10" + sf("a", "Quite another work altogether."))
        out.append(build(leader, retitled))
    # A catalogue record with AACR2 headings, its OCLC number in the form the
    # demo's run writes, and its OCLC side.
    heading = [
        ["008", b"990115s1871    enk           000 0 eng d"],
        ["035", b"  " + sf("a", "(OCoLC)ocn990000101")],
        ["040", b"  " + sf("a", "DLC") + sf("b", "eng") + sf("c", "DLC")],
        ["100", b"1 " + sf("a", "Smith, Thomas,") + sf("d", "fl. 1850-1870.")],
        ["245", b"10" + sf("a", "Letters from the Bible lands /") + sf("c", "Thomas Smith.")],
        ["260", b"  " + sf("a", "London :") + sf("b", "Macmillan,") + sf("c", "1871.")],
        ["300", b"  " + sf("a", "240 pages ;") + sf("c", "23 cm.")],
        ["630", b"00" + sf("a", "Bible.") + sf("p", "O.T.") + sf("p", "Genesis") + sf("v", "Commentaries.")],
        ["700", b"1 " + sf("a", "Jones, Mary,") + sf("d", "b. 1920,") + sf("e", "editor.")],
    ]
    catalogue = [["001", b"demo-rda-1"]] + [list(f) for f in heading]
    oclc = [["001", b"ocn990000101"], ["003", b"OCoLC"]] + [list(f) for f in heading]
    out.append(build(b"00000nam a2200000 a 4500", oclc))
    if len(sys.argv) > 3:
        with open(sys.argv[3], "wb") as f:
            f.write(build(b"00000nam a2200000 a 4500", catalogue))
    with open(output, "wb") as f:
        for record in out:
            f.write(record)
    print("%d OCLC records written to %s" % (len(out), output))


if __name__ == "__main__":
    main()
