#!/usr/bin/env python3
"""Generates src/charsets/decomposition_table_data.cpp: the replacements that
the decomposition of UTF-8 input gives to precomposed Latin letters (and the
Cyrillic short i), to typographic punctuation and to a few other characters.

Source: Python's unicodedata.ucd_3_2_0 (Unicode 3.2.0 canonical
decompositions), with the house exceptions listed below. A result that is not
canonically equivalent to its character is allowed only for a character that
MARC-8 cannot hold (NOT_EQUIVALENT below); the script stops on any other.

Run from the project root:  python3 tools/gen_decomposition_table.py
"""
import os
import unicodedata
import xml.etree.ElementTree as ET

UCD = unicodedata.ucd_3_2_0
MARC8_SOURCE = "../shared/data/marc8/codetables.xml"
# The MARC-8 sets that Latin text is written in: Basic Latin, extended Latin
# (ANSEL), subscripts, superscripts and the Greek symbols.
MARC8_LATIN_SETS = {"42", "45", "62", "70", "67"}


def canonical(cp):
    d = UCD.decomposition(chr(cp))
    return bool(d) and not d.startswith("<")


def covered():
    cps = []
    cps += [c for c in range(0x00C0, 0x0100) if canonical(c)]
    cps += [c for c in range(0x0100, 0x0180) if canonical(c)]
    cps += [0x0132, 0x0133, 0x013F, 0x0140, 0x0149]
    for a, b in [(0x01CD, 0x01DC), (0x01DE, 0x01E3), (0x01E6, 0x01F0), (0x01F4, 0x01F5), (0x01F8, 0x021B),
                 (0x021E, 0x021F), (0x0226, 0x0233)]:
        cps += list(range(a, b + 1))
    cps += [0x0419, 0x0439]
    cps += list(range(0x1E00, 0x1E9C)) + list(range(0x1EA0, 0x1EFA))
    return sorted(set(cps))


def decomposition(cp):
    special = {
        0x0132: "IJ", 0x0133: "ij",
        0x013F: "L\u00B7", 0x0140: "l\u00B7",
        0x0149: "'n",
        0x1E9A: "a\u02BC",
        0x1E08: "C\u0301\u0327", 0x1E09: "c\u0301\u0327",
        0x1E1C: "E\u0306\u0327", 0x1E1D: "e\u0306\u0327",
        0x1E38: "L\u0304\u0323", 0x1E39: "l\u0304\u0323",
        0x1E5C: "R\u0304\u0323", 0x1E5D: "r\u0304\u0323",
        0x1E68: "S\u0307\u0323", 0x1E69: "s\u0307\u0323",
        0x1EAC: "A\u0302\u0323", 0x1EAD: "a\u0302\u0323",
        0x1EB6: "A\u0306\u0323", 0x1EB7: "a\u0306\u0323",
        0x1EC6: "E\u0302\u0323", 0x1EC7: "e\u0302\u0323",
        0x1ED8: "O\u0302\u0323", 0x1ED9: "o\u0302\u0323",
    }
    if cp in special:
        return special[cp]
    nfd = UCD.normalize("NFD", chr(cp))
    line_below = [0x1E06, 0x1E07, 0x1E0E, 0x1E0F, 0x1E34, 0x1E35, 0x1E3A, 0x1E3B, 0x1E48, 0x1E49, 0x1E5E,
                  0x1E5F, 0x1E6E, 0x1E6F, 0x1E94, 0x1E95, 0x1E96]
    if cp in line_below:
        nfd = nfd.replace("\u0331", "\u0332")
    if 0x1EDA <= cp <= 0x1EE3 or 0x1EE8 <= cp <= 0x1EF1:
        # MARC-8 has the letters with horn (AC AD BC BD) but no horn mark:
        # the letter with horn stays whole and only the tone mark follows.
        nfd = UCD.normalize("NFC", nfd[:2]) + nfd[2:]
    assert nfd != chr(cp), hex(cp)
    return nfd


# Characters given plain substitutes. The sharp s is not one of them:
# MARC-8 holds it (extended Latin C7), and a name spelled with "ss"
# would no longer match its authority heading. Nor is the letter U+01C2 (a
# click of Khoisan names): a substitute must never be a delimiter, and a
# MARC-8 record writes it as a numeric reference like other letters it lacks.
SUBSTITUTES = {
    0x0096: "-", 0x0097: "--", 0x0099: "[TM]", 0x00A0: " ", 0x00AD: "",
    0x00BC: " 1/4 ", 0x00BD: " 1/2 ", 0x00BE: " 3/4 ",
    0x2010: "-", 0x2011: "-", 0x2012: "-", 0x2013: "-", 0x2014: "--", 0x2015: "--",
    0x2018: "'", 0x2019: "'", 0x201A: "'", 0x201B: "'",
    0x201C: '"', 0x201D: '"', 0x201E: '"', 0x201F: '"',
    0x2026: "...", 0x2122: "[TM]",
}


# The rows whose result is not canonically equivalent to the character, each
# for a character that MARC-8 text cannot hold; the reason stands beside.
NOT_EQUIVALENT = {}
for _cps, _why in [
    ([0x0132, 0x0133], "ligature IJ: its two letters"),
    ([0x013F, 0x0140], "L with middle dot: the letter and the middle dot (A8)"),
    ([0x0149], "n preceded by apostrophe: the apostrophe and n"),
    ([0x1E9A], "a with right half ring: a and the alif (AE)"),
    ([0x1E06, 0x1E07, 0x1E0E, 0x1E0F, 0x1E34, 0x1E35, 0x1E3A, 0x1E3B, 0x1E48, 0x1E49, 0x1E5E, 0x1E5F,
      0x1E6E, 0x1E6F, 0x1E94, 0x1E95, 0x1E96], "line below: MARC-8's mark is the underscore (F6)"),
    ([0x0096, 0x0097, 0x0099], "C1 controls at the Windows-1252 dashes and trade mark"),
    ([0x00A0, 0x00AD], "no-break space and soft hyphen"),
    ([0x00BC, 0x00BD, 0x00BE], "vulgar fractions"),
    ([0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015], "hyphens and dashes"),
    ([0x2018, 0x2019, 0x201A, 0x201B, 0x201E, 0x201F], "single and low quotation marks"),
    # MARC-8 has these two only in its Arabic and Greek sets: Latin text
    # would have to leave its set for them, and the comparison forms read
    # them as letters where the plain quotation mark is a blank.
    ([0x201C, 0x201D], "double quotation marks"),
    ([0x2026, 0x2122], "ellipsis and trade mark sign"),
]:
    for _cp in _cps:
        NOT_EQUIVALENT[_cp] = _why


def marc8_latin_repertoire(root):
    held = set()
    for cs in ET.parse(os.path.join(root, MARC8_SOURCE)).iter("characterSet"):
        if cs.get("ISOcode") in MARC8_LATIN_SETS:
            for code in cs.iter("code"):
                for field in ("ucs", "alt"):
                    ucs = (code.findtext(field) or "").strip()
                    if ucs:
                        held.add(int(ucs, 16))
    return held


def check_rows(rows, root):
    """Every result is canonically equivalent to its character, or the
    character is listed above and MARC-8 Latin text cannot hold it; no result
    holds a control character (a delimiter or terminator above all)."""
    latin = marc8_latin_repertoire(root)
    unequal = set()
    for cp, text in rows:
        assert all(ord(ch) >= 0x20 for ch in text), hex(cp)
        if UCD.normalize("NFC", text) == UCD.normalize("NFC", chr(cp)):
            continue
        unequal.add(cp)
        assert cp in NOT_EQUIVALENT, "%04X: result not canonically equivalent" % cp
        nfd = UCD.normalize("NFD", chr(cp))
        forms = [nfd, chr(cp), UCD.normalize("NFC", nfd[:2]) + nfd[2:]]
        held = any(all(ord(ch) in latin for ch in form) for form in forms)
        assert not held, "%04X: MARC-8 holds it; keep it canonically equivalent" % cp
    assert unequal == set(NOT_EQUIVALENT), sorted(set(NOT_EQUIVALENT) - unequal)


def c_literal(text):
    out = ""
    for b in text.encode("utf-8"):
        if 0x20 <= b < 0x7F and chr(b) not in '"\\?':
            # a hexadecimal escape must not swallow a following hex digit
            if out.endswith("\"\"") or (out and out[-1] != '"' and out[-4:-2] == "\\x" and chr(b) in "0123456789abcdefABCDEF"):
                out += '" "'
            out += chr(b)
        else:
            out += "\\x%02X" % b
    return '"%s"' % out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cps = covered()
    assert len(cps) == 501, len(cps)
    rows = [(cp, decomposition(cp)) for cp in cps]
    rows += list(SUBSTITUTES.items())
    rows.sort()
    assert len(set(r[0] for r in rows)) == len(rows)
    check_rows(rows, root)
    path = os.path.join(root, "src/charsets/decomposition_table_data.cpp")
    with open(path, "w", encoding="ascii") as out:
        out.write("// GENERATED FILE - do not edit.\n")
        out.write("// Generator: tools/gen_decomposition_table.py\n")
        out.write("// Source: Python unicodedata.ucd_3_2_0 (Unicode 3.2.0 canonical decompositions)\n")
        out.write("// %d decompositions and %d substitutes, sorted by code point.\n" % (len(cps), len(SUBSTITUTES)))
        out.write('#include "charsets/decomposition_table.h"\n\nnamespace tamsel::decomposition_detail {\n\n')
        out.write("extern const Replacement kReplacements[%d] = {\n" % len(rows))
        for cp, text in rows:
            lit = c_literal(text)
            n = len(text.encode("utf-8"))
            out.write("    {0x%04X, std::string_view(%s, %d)},\n" % (cp, lit, n))
        out.write("};\n")
        out.write("extern const int kReplacementCount = %d;\n" % len(rows))
        out.write("extern const int kDecompositionCount = %d;\n\n" % len(cps))
        out.write("}  // namespace tamsel::decomposition_detail\n")


if __name__ == "__main__":
    main()
