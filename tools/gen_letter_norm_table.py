#!/usr/bin/env python3
"""Writes src/normalize/letter_norm_table.cpp: the comparison form of every
cased letter (categories Ll, Lu, Lt) whose form is not the default of its
category (Ll: nothing; Lu and Lt: the letter itself).

Sources: ../shared/data/unicode/UnicodeData.txt and DerivedAge.txt (simple
case mappings, which characters Unicode 3.0 assigns) and Python's
unicodedata.ucd_3_2_0 (general categories and decompositions).

The letter rules are the fixed lists below; on top of them:
  - a precomposed letter (one with a canonical decomposition) takes the form
    of its base letter, as its decomposed spelling does;
  - a small letter that the lists leave out takes the form of its capital,
    and a capital that the lists drop takes the form of its small letter,
    so that both cases of a letter compare alike.

Usage: python3 tools/gen_letter_norm_table.py [--report]
"""
import os
import sys
import unicodedata

UCD = unicodedata.ucd_3_2_0
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.path.join(ROOT, '..', 'shared', 'data', 'unicode')
OUT = os.path.join(ROOT, 'src', 'normalize', 'letter_norm_table.cpp')

UNCHANGED = None   # the letter's own octets
EMPTY = ''


def read_age30():
    """Code points that Unicode 3.0 (or earlier) assigns."""
    assigned = set()
    with open(os.path.join(DATA, 'DerivedAge.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#')[0].strip()
            if not line:
                continue
            rng, age = [x.strip() for x in line.split(';')]
            major, minor = (int(x) for x in age.split('.')[:2])
            if (major, minor) > (3, 0):
                continue
            if '..' in rng:
                a, b = (int(x, 16) for x in rng.split('..'))
            else:
                a = b = int(rng, 16)
            assigned.update(range(a, b + 1))
    return assigned


def read_case():
    upper, lower = {}, {}
    with open(os.path.join(DATA, 'UnicodeData.txt'), encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split(';')
            cp = int(fields[0], 16)
            if fields[12]:
                upper[cp] = int(fields[12], 16)
            if fields[13]:
                lower[cp] = int(fields[13], 16)
    return upper, lower


AGE30 = read_age30()
UPPER, LOWER = read_case()


def category(cp):
    if cp not in AGE30 or cp in (0xFFFE, 0xFFFF) or cp > 0xFFFF:
        return ''
    ch = chr(cp)
    if UCD.decomposition(ch).startswith('<'):
        return 'ZZ'
    return UCD.category(ch)


def canonical_base(cp):
    """First character of the full canonical decomposition, or None."""
    d = UCD.decomposition(chr(cp))
    if not d or d.startswith('<'):
        return None
    first = int(d.split()[0], 16)
    deeper = canonical_base(first)
    return deeper if deeper is not None else first


def simple_upper(cp):
    u = UPPER.get(cp)
    return u if u is not None and u in AGE30 else None


def simple_lower(cp):
    lo = LOWER.get(cp)
    return lo if lo is not None and lo in AGE30 else None


# Latin small letters with forms of their own.
LOWER_SPECIAL = {
    0xDF: 'SS', 0xE6: 'AE', 0xF0: 'D', 0xF8: 'O', 0xFE: 'TH', 0x111: 'D',
    0x131: 'I', 0x138: 'K', 0x142: 'L', 0x153: 'OE', 0x1A1: 'O', 0x1B0: 'U',
}

# Latin Extended-A and -B capitals by form.
UPPER_LATIN_EXT = {
    'A': 'ĀĂĄǍǞǠǺȀȂȦ', 'AE': 'ǢǼ', 'B': 'ƁƂ', 'C': 'ĆĈĊČƇ', 'D': 'ĎĐƉƊƋ',
    'E': 'ĒĔĖĘĚƎƐȄȆȨ', 'F': 'Ƒ', 'G': 'ĜĞĠĢƓǤǦǴ', 'H': 'ĤĦȞ',
    'I': 'ĨĪĬĮİƗǏȈȊ', 'J': 'Ĵ', 'K': 'ĶƘǨ', 'L': 'ĹĻĽŁ', 'M': 'Ɯ',
    'N': 'ŃŅŇƝǸ', 'NG': 'Ŋ', 'O': 'ŌŎŐƆƟƠǑǪǬǾȌȎ', 'OE': 'Œ', 'OI': 'Ƣ',
    'P': 'Ƥ', 'R': 'ŔŖŘȐȒ', 'S': 'ŚŜŞŠȘ', 'T': 'ŢŤŦƬƮȚ',
    'U': 'ŨŪŬŮŰŲƯǓǕǗǙǛȔȖ', 'V': 'Ʋ', 'W': 'Ŵ', 'Y': 'ŶŸƳ', 'YR': 'Ʀ',
    'Z': 'ŹŻŽƵȤ', EMPTY: 'ƄƏƔƖƧƩƱƷƸƼǮǶǷȜȢȪȬȮȰȲ',
}

# Cyrillic letters with a diacritic: base capital <- small letters, capitals.
CYRILLIC_DIACRITIC = {
    0x410: ('ӑӓ', 'ӐӒ'), 0x413: ('ѓ', 'Ѓ'), 0x415: ('ѐёӗ', 'ЀЁӖ'),
    0x416: ('ӂӝ', 'ӁӜ'), 0x417: ('ӟ', 'Ӟ'), 0x418: ('йѝӣӥ', 'ЙЍӢӤ'),
    0x41A: ('ќ', 'Ќ'), 0x41E: ('ӧ', 'Ӧ'), 0x423: ('ўӯӱӳ', 'ЎӮӰӲ'),
    0x427: ('ӵ', 'Ӵ'), 0x42B: ('ӹ', 'Ӹ'), 0x42D: ('ӭ', 'Ӭ'),
    0x406: ('ї', 'Ї'), 0x460: ('ѽ', 'Ѽ'), 0x474: ('ѷ', 'Ѷ'),
    0x4D8: ('ӛ', 'Ӛ'), 0x4E8: ('ӫ', 'Ӫ'),
}
CYR_BASE = {}
for base, (smalls, caps) in CYRILLIC_DIACRITIC.items():
    for ch in smalls + caps:
        CYR_BASE[ord(ch)] = chr(base)
LATIN_EXT_UPPER = {}
for form, chars in UPPER_LATIN_EXT.items():
    for ch in chars:
        LATIN_EXT_UPPER[ord(ch)] = form


def greek_plain_capital(cp):
    base = canonical_base(cp)
    base = base if base is not None else cp
    if base == 0x3C2:
        return chr(0x3A3)
    return chr(simple_upper(base) or base)


def listed_lower(cp):
    """Form of a small letter by the fixed lists; EMPTY when not listed."""
    if 0x61 <= cp <= 0x7A:
        return chr(cp - 0x20)
    if cp in LOWER_SPECIAL:
        return LOWER_SPECIAL[cp]
    if cp == 0x390 or 0x3AC <= cp <= 0x3CE:
        return greek_plain_capital(cp)
    if 0x3D7 <= cp <= 0x3F3:
        if cp == 0x3DB:
            return chr(0x3A3)
        if cp in (0x3D7, 0x3F3):
            return UNCHANGED
        if cp in (0x3DD, 0x3DF, 0x3E1) or cp in range(0x3E3, 0x3F0, 2):
            return chr(simple_upper(cp))
        return EMPTY
    if 0x430 <= cp <= 0x4F9:
        if cp in CYR_BASE:
            return CYR_BASE[cp]
        u = simple_upper(cp)
        return chr(u) if u is not None else EMPTY
    if 0x561 <= cp <= 0x586:
        return chr(cp - 0x30)
    return EMPTY


def listed_upper(cp):
    """Form of a capital by the fixed lists; UNCHANGED when not listed."""
    if cp == 0xC6:
        return 'AE'
    if cp == 0xD8:
        return 'O'
    if cp == 0xDE:
        return 'TH'
    if 0xC0 <= cp <= 0xDD:
        return EMPTY
    if cp in LATIN_EXT_UPPER:
        return LATIN_EXT_UPPER[cp]
    if cp in (0x386, 0x388, 0x389, 0x38A, 0x38C, 0x38E, 0x38F, 0x3AA, 0x3AB):
        return greek_plain_capital(cp)
    if cp in (0x3D3, 0x3D4):
        return chr(0x3A5)
    if cp in CYR_BASE:
        return CYR_BASE[cp]
    if 0x10A0 <= cp <= 0x10C5 or 0x1E00 <= cp <= 0x1EF8 \
            or 0x1F08 <= cp <= 0x1FFB or cp in (0x2126, 0x212A, 0x212B):
        return EMPTY
    return UNCHANGED


def listed(cp):
    cat = category(cp)
    if cat == 'Ll':
        return listed_lower(cp)
    if cat == 'Lu':
        return listed_upper(cp)
    if cat == 'Lt':
        return UNCHANGED
    raise ValueError(hex(cp))


def is_replacement(form):
    return form is not UNCHANGED and form != EMPTY


def form_of(cp, seen=()):
    """The form after the two amendments."""
    cat = category(cp)
    if cat not in ('Ll', 'Lu', 'Lt'):
        return None  # not a cased letter: the caller keeps its own rule
    f = listed(cp)
    if is_replacement(f):
        return f
    base = canonical_base(cp)
    if base is not None and base != cp and category(base) in ('Ll', 'Lu', 'Lt'):
        f = form_of(base, seen + (cp,))
        return chr(base) if f is UNCHANGED else f
    if base is not None and category(base) not in ('Ll', 'Lu', 'Lt'):
        # base without case (a compatibility character, for instance):
        # it contributes what its own rule gives, here nothing
        return EMPTY
    if cat == 'Ll' and f == EMPTY:
        u = simple_upper(cp)
        if u is not None and u not in seen and category(u) == 'Lu':
            g = listed(u)
            if base is None and canonical_base(u) is None and is_replacement(g):
                return g
    if cat == 'Lu' and f == EMPTY:
        lo = simple_lower(cp)
        if lo is not None and category(lo) == 'Ll' and canonical_base(lo) is None:
            g = listed(lo)
            if is_replacement(g):
                return g
    return f


def key(cp):
    return int.from_bytes(chr(cp).encode('utf-8'), 'big')


def c_string(form):
    if form is UNCHANGED:
        return 'nullptr'
    return '"' + ''.join('\\x%02X' % b for b in form.encode('utf-8')) + '"'


def main():
    report = '--report' in sys.argv
    rows = []
    for cp in range(0x10000):
        cat = category(cp)
        if cat not in ('Ll', 'Lu', 'Lt'):
            continue
        f = form_of(cp)
        plain = listed(cp)
        if report and f != plain:
            print('U+%04X %s %s: listed %r, now %r' % (cp, cat, chr(cp), plain, f))
        default = EMPTY if cat == 'Ll' else UNCHANGED
        if f != default:
            rows.append((key(cp), cp, cat, f))
    rows.sort()
    tag = {'Ll': "'l'", 'Lu': "'u'", 'Lt': "'t'"}
    with open(OUT, 'w', encoding='utf-8') as out:
        out.write('// Generated by tools/gen_letter_norm_table.py from\n')
        out.write('// ../shared/data/unicode/UnicodeData.txt, DerivedAge.txt and Python\'s\n')
        out.write('// unicodedata.ucd_3_2_0. Do not edit; run the script again.\n')
        out.write('#include "normalize/letter_norm_table.h"\n\n')
        out.write('namespace tamsel::letter_norm {\n\n')
        out.write('const LetterNormEntry kTable[] = {\n')
        for k, cp, cat, f in rows:
            out.write('    {0x%X, %s, %s},  // U+%04X\n' % (k, tag[cat], c_string(f), cp))
        out.write('};\n\n')
        out.write('const std::size_t kTableSize = sizeof(kTable) / sizeof(kTable[0]);\n\n')
        out.write('}  // namespace tamsel::letter_norm\n')
    print('%d entries written to %s' % (len(rows), os.path.relpath(OUT, ROOT)))


if __name__ == '__main__':
    main()
