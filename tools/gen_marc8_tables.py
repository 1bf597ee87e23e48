#!/usr/bin/env python3
"""Generates the MARC-8 tables of src/charsets from the Library of Congress
MARC-8 code tables (../shared/data/marc8/codetables.xml):

  src/charsets/eacc_table_data.cpp        East Asian (EACC) set: 44 text
                                          segments and a reverse index
  src/charsets/utf8_to_marc8_table_data.cpp  UTF-8 to MARC-8 main table

Run from the project root:  python3 tools/gen_marc8_tables.py
"""
import os
import sys
import xml.etree.ElementTree as ET

SOURCE = "../shared/data/marc8/codetables.xml"
SEGMENT_SIZE = 360


def utf8_hex(cp):
    return chr(cp).encode("utf-8").hex().upper()


def load_sets(path):
    tree = ET.parse(path)
    sets = {}
    for cs in tree.iter("characterSet"):
        rows = []
        for code in cs.iter("code"):
            marc = (code.findtext("marc") or "").strip().upper()
            ucs = (code.findtext("ucs") or "").strip().upper()
            alt = (code.findtext("alt") or "").strip().upper()
            rows.append((marc, ucs, alt))
        sets[cs.get("ISOcode")] = rows
    return sets


def header(out, what):
    out.write("// GENERATED FILE - do not edit.\n")
    out.write("// Generator: tools/gen_marc8_tables.py\n")
    out.write("// Source: %s (Library of Congress MARC-8 code tables)\n" % SOURCE)
    out.write("// %s\n" % what)


def write_eacc(sets, path):
    rows = sets["31"]
    entries = []
    for marc, ucs, _alt in rows:
        assert len(marc) == 6, marc
        entries.append((bytes.fromhex(marc), int(ucs, 16)))
    entries.sort(key=lambda e: e[0])
    codes = [e[0] for e in entries]
    assert len(set(codes)) == len(codes), "duplicate EACC code"
    segments = [entries[i:i + SEGMENT_SIZE] for i in range(0, len(entries), SEGMENT_SIZE)]
    # Reverse index: UTF-8 character to the lowest EACC code that maps to it.
    reverse = {}
    for marc, cp in entries:
        reverse.setdefault(cp, marc)
    with open(path, "w", encoding="ascii") as out:
        header(out, "EACC to Unicode, %d entries in %d segments of %d" %
               (len(entries), len(segments), SEGMENT_SIZE))
        out.write('#include "charsets/eacc_table.h"\n\nnamespace tamsel::eacc_detail {\n\n')
        out.write("extern const int kEntryCount = %d;\n\n" % len(entries))
        out.write("// Each entry: a blank, the EACC code in hexadecimal, a colon, the UTF-8\n")
        out.write("// octets in hexadecimal.\n")
        out.write("extern const std::string_view kSegments[%d] = {\n" % len(segments))
        for seg in segments:
            text = "".join(" %s:%s" % (m.hex().upper(), utf8_hex(cp)) for m, cp in seg)
            out.write("    std::string_view(\n")
            for i in range(0, len(text), 70):
                out.write('        "%s"\n' % text[i:i + 70])
            out.write("        , %d),\n" % len(text))
        out.write("};\n\n")
        out.write("// EACC code (as 0xXXYYZZ) and code point, sorted by code: the same\n")
        out.write("// entries as the segments, for the lookup on the hot path.\n")
        out.write("extern const ForwardEntry kForward[%d] = {\n" % len(entries))
        for m, cp in entries:
            out.write("    {0x%s, 0x%05X},\n" % (m.hex().upper(), cp))
        out.write("};\n\n")
        out.write("// Code point, lowest EACC code (as 0xXXYYZZ); sorted by code point.\n")
        out.write("extern const ReverseEntry kReverse[%d] = {\n" % len(reverse))
        for cp in sorted(reverse):
            m = reverse[cp]
            out.write("    {0x%05X, 0x%s},\n" % (cp, m.hex().upper()))
        out.write("};\n")
        out.write("extern const int kReverseCount = %d;\n\n" % len(reverse))
        out.write("}  // namespace tamsel::eacc_detail\n")


def write_utf8_to_marc8(sets, path):
    # Set code of each graphic set; the first entry for a code point wins, so
    # sets are read in an order that gives the Latin marks, the Greek letters
    # and the Arabic quotation marks the set the translation must report.
    order = [("45", "1"), ("62", "3"), ("70", "4"), ("32", "5"), ("4E", "6"),
             ("51", "6"), ("33", "7"), ("34", "7"), ("53", "8")]
    table = {}
    for iso, code in order:
        for marc, ucs, alt in sets[iso]:
            for u in (ucs, alt):
                if not u:
                    continue
                cp = int(u, 16)
                if cp <= 0x7F or cp in (0x0360, 0x0361):
                    continue
                if iso == "53" and cp in (0x201C, 0x201D):
                    continue
                table.setdefault(cp, (int(marc, 16), code))
    table.setdefault(0x02BE, (0xAE, "1"))
    # No MARC-8 set holds the dagger (U+2020): written as BB it would come
    # back as an untranslatable octet, so it travels as a reference instead.
    with open(path, "w", encoding="ascii") as out:
        header(out, "UTF-8 to MARC-8 main table, %d characters" % len(table))
        out.write('#include "charsets/utf8_to_marc8_table.h"\n\nnamespace tamsel::utf8_to_marc8_detail {\n\n')
        out.write("// Code point, MARC-8 octet, set code; sorted by code point.\n")
        out.write("extern const Entry kMainTable[%d] = {\n" % len(table))
        for cp in sorted(table):
            octet, code = table[cp]
            out.write("    {0x%04X, 0x%02X, '%s'},\n" % (cp, octet, code))
        out.write("};\n")
        out.write("extern const int kMainTableCount = %d;\n\n" % len(table))
        out.write("}  // namespace tamsel::utf8_to_marc8_detail\n")
    return len(table)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sets = load_sets(os.path.join(root, SOURCE))
    write_eacc(sets, os.path.join(root, "src/charsets/eacc_table_data.cpp"))
    n = write_utf8_to_marc8(sets, os.path.join(root, "src/charsets/utf8_to_marc8_table_data.cpp"))
    print("main table:", n, "characters", file=sys.stderr)


if __name__ == "__main__":
    main()
