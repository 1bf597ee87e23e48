#!/usr/bin/env python3
"""Generates src/charsets/windows_code_pages_data.cpp: the Windows code pages
1252 (Western) and 1256 (Arabic) as code points by octet, read from the C
library's iconv tables ("CP1252", "CP1256") through the iconv program.

Both pages are ASCII below 0x80 (checked here), so only the upper halves,
octets 0x80 to 0xFF, are written; windows_code_pages.h reads the lower half
as ASCII. An octet that the code page leaves unassigned (iconv refuses it) is
0 in the table; the users say what such an octet stands for.

Run from the project root:  python3 tools/gen_code_page_tables.py
"""
import subprocess

OUT = "src/charsets/windows_code_pages_data.cpp"
PAGES = [("CP1252", "kWindows1252UpperHalf"), ("CP1256", "kWindows1256UpperHalf")]


def code_point(page, octet):
    done = subprocess.run(["iconv", "-f", page, "-t", "UTF-32BE"], input=bytes([octet]),
                          capture_output=True)
    if done.returncode != 0 or len(done.stdout) != 4:
        return 0
    return int.from_bytes(done.stdout, "big")


def main():
    with open(OUT, "w", encoding="ascii", newline="\n") as out:
        out.write("// GENERATED FILE - do not edit.\n")
        out.write("// Generator: tools/gen_code_page_tables.py\n")
        out.write("// Source: the C library's iconv tables \"CP1252\" and \"CP1256\".\n")
        out.write('#include "charsets/windows_code_pages.h"\n\n')
        out.write("namespace tamsel {\n")
        for page, name in PAGES:
            lower = [code_point(page, b) for b in range(0x80)]
            if lower != list(range(0x80)):
                raise SystemExit("%s is not ASCII below 0x80" % page)
            values = [code_point(page, b) for b in range(0x80, 0x100)]
            out.write("\n// %s by octet from 0x80; 0 where the code page assigns nothing.\n" % page)
            out.write("const std::array<char32_t, 128> %s = {\n" % name)
            for row in range(0, 128, 8):
                cells = ", ".join("0x%04X" % v for v in values[row:row + 8])
                out.write("    %s,\n" % cells)
            out.write("};\n")
        out.write("\n}  // namespace tamsel\n")


if __name__ == "__main__":
    main()
