#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (separate from the test build) and
# runs each briefly on a corpus seeded from the shared records. The runs use
# a fixed seed and a fixed number of inputs, so that CI is reproducible;
# TAMSEL_FUZZ_SECONDS runs them for that long with a random seed instead.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TAMSEL_FUZZ_BUILD:-build/fuzz}
seconds=${TAMSEL_FUZZ_SECONDS:-}
records=${TAMSEL_SHARED_DATA:-../shared/data}/records

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAMSEL_FUZZ=ON -DTAMSEL_TESTS=OFF -DTAMSEL_SANITIZE=OFF >/dev/null
cmake --build "$build" --parallel --target fuzz_record_input fuzz_marc_file fuzz_marcxml_input fuzz_rtf_input

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/records" "$work/marcxml" "$work/rtf"
cp "$records"/*.mrc "$work/files/"
# Single records for the record input: split the files at each terminator.
# Files in segmented form for the file reader.
python3 - "$records" "$work/records" "$work/files" "$work/marcxml" <<'PY'
import os, sys
from xml.sax.saxutils import escape, quoteattr
src, dst, files, marcxml = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]


def as_marcxml(record):
    """A MARCXML text of one ISO 2709 record (well-formed ones only)."""
    try:
        text = record.decode('utf-8')
        base = int(text[12:17])
        directory = text[24:base - 1]
        out = ['<collection xmlns="http://www.loc.gov/MARC21/slim"><record><leader>%s</leader>' % escape(text[:24])]
        data = record[base:]
        for i in range(0, len(directory) - 11, 12):
            tag, length, start = directory[i:i + 3], int(directory[i + 3:i + 7]), int(directory[i + 7:i + 12])
            field = data[start:start + length - 1].decode('utf-8')
            if tag.startswith('00'):
                out.append('<controlfield tag=%s>%s</controlfield>' % (quoteattr(tag), escape(field)))
                continue
            parts = field.split('\x1f')
            out.append('<datafield tag=%s ind1=%s ind2=%s>' % (quoteattr(tag), quoteattr(parts[0][:1] or ' '),
                                                               quoteattr(parts[0][1:2] or ' ')))
            for sf in parts[1:]:
                if sf:
                    out.append('<subfield code=%s>%s</subfield>' % (quoteattr(sf[0]), escape(sf[1:])))
            out.append('</datafield>')
        out.append('</record></collection>')
        return ''.join(out).encode('utf-8')
    except (ValueError, UnicodeDecodeError):
        return None
n = 0
for name in sorted(os.listdir(src)):
    data = open(os.path.join(src, name), 'rb').read()
    for piece in data.split(b'\x1d'):
        if piece.strip():
            n += 1
            open(os.path.join(dst, '%04d' % n), 'wb').write(piece + b'\x1d')
            xml = as_marcxml(piece + b'\x1d')
            if xml is not None:
                open(os.path.join(marcxml, '%04d' % n), 'wb').write(xml)
segmented = b''
headers = []
for record in open(os.path.join(src, 'test.mrc'), 'rb').read().split(b'\x1d')[:-1]:
    record += b'\x1d'
    pieces = [record[i:i + 200] for i in range(0, len(record), 200)]
    for k, piece in enumerate(pieces):
        code = b'0' if len(pieces) == 1 else b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
        headers.append(len(segmented))
        segmented += code + b'%04d' % (len(piece) + 5) + piece
open(os.path.join(files, 'segmented.seg'), 'wb').write(segmented)
# The same with faults the reader passes over: a non-digit in a segment
# length, a stray line between two segments, a byte-order mark in front.
damaged = bytearray(segmented)
damaged[headers[len(headers) // 2] + 2] = ord('x')
damaged = b'\xef\xbb\xbf' + damaged[:headers[1]] + b'junk\n' + damaged[headers[1]:]
open(os.path.join(files, 'segmented-faults.seg'), 'wb').write(bytes(damaged))
# Segments of 37 octets with a damaged middle header: the data behind it
# holds octets that pass for headers.
small = b''
small_headers = []
for record in open(os.path.join(src, 'greekmissingcharsetchange.mrc'), 'rb').read().split(b'\x1d')[:-1]:
    record += b'\x1d'
    pieces = [record[i:i + 37] for i in range(0, len(record), 37)]
    for k, piece in enumerate(pieces):
        code = b'0' if len(pieces) == 1 else b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
        small_headers.append(len(small))
        small += code + b'%04d' % (len(piece) + 5) + piece
small = bytearray(small)
small[small_headers[3] + 2] = ord('x')
open(os.path.join(files, 'segmented-small.seg'), 'wb').write(bytes(small))
# Segments of 2,000 octets, so that most records are one whole-record
# segment and one is longer, with the second record's header code 9: its data
# is a plain record among segments.
large = b''
large_headers = []
for record in open(os.path.join(src, 'selectedRecs.mrc'), 'rb').read().split(b'\x1d')[:-1]:
    record += b'\x1d'
    pieces = [record[i:i + 1995] for i in range(0, len(record), 1995)]
    large_headers.append(len(large))
    for k, piece in enumerate(pieces):
        code = b'0' if len(pieces) == 1 else b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
        large += code + b'%04d' % (len(piece) + 5) + piece
large = bytearray(large)
large[large_headers[1]] = ord('9')
open(os.path.join(files, 'segmented-2000.seg'), 'wb').write(bytes(large))
# The fourth record cut short inside its second segment, the next of
# three segments or more following at once; and the segments joined to a
# plain file, as two files joined.
pride = open(os.path.join(src, 'pride-and-prejudice-fixed.mrc'), 'rb').read()
records, at = [], 0
while at < len(pride) and len(records) < 12:
    length = int(pride[at:at + 5])
    records.append(pride[at:at + length])
    at += length
spans = []
cut = b''
for record in records:
    pieces = [record[i:i + 200] for i in range(0, len(record), 200)]
    spans.append(len(cut))
    for k, piece in enumerate(pieces):
        code = b'0' if len(pieces) == 1 else b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
        cut += code + b'%04d' % (len(piece) + 5) + piece
    cut += b' '
open(os.path.join(files, 'segmented-cut.seg'), 'wb').write(cut[:spans[3] + 290] + cut[spans[4] - 1:])
open(os.path.join(files, 'two-shapes.seg'), 'wb').write(cut + b''.join(records))
# Shapes alternating, each segment's length running on two octets into the
# plain record behind it; and more octets than the first look at a file
# holds in front of two plain records and segments.
alternating = b''
for k, record in enumerate(records):
    alternating += record if k % 2 else b'0' + b'%04d' % (len(record) + 7) + record
open(os.path.join(files, 'runs-on.seg'), 'wb').write(alternating)
# A record whose second header says 1,000 octets too many and one whose
# middle header says one too few: their segments hold together only over
# other segments' headers and stray octets. Plain records with one in
# segments whose last runs on over three octets of junk, and a last segment
# whose length runs one octet past the end of the file.
tight = b''
tight_spans = []
for record in records:
    pieces = [record[i:i + 200] for i in range(0, len(record), 200)]
    tight_spans.append([])
    for k, piece in enumerate(pieces):
        code = b'0' if len(pieces) == 1 else b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
        tight_spans[-1].append(len(tight))
        tight += code + b'%04d' % (len(piece) + 5) + piece
tight = bytearray(tight)
for record, change in ((1, 1000), (5, -1)):
    at = tight_spans[record][1]
    tight[at + 1:at + 5] = b'%04d' % (int(tight[at + 1:at + 5]) + change)
open(os.path.join(files, 'pieces.seg'), 'wb').write(bytes(tight))
last = records[3]
pieces = [last[i:i + 200] for i in range(0, len(last), 200)]
runs = b''.join(records[:3])
for k, piece in enumerate(pieces):
    code = b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
    runs += code + b'%04d' % (len(piece) + (7 if k == len(pieces) - 1 else 5)) + piece
runs += b'xyz' + b''.join(records[4:6])
pieces = [records[6][i:i + 200] for i in range(0, len(records[6]), 200)]
for k, piece in enumerate(pieces):
    code = b'1' if k == 0 else b'3' if k == len(pieces) - 1 else b'2'
    runs += code + b'%04d' % (len(piece) + (6 if k == len(pieces) - 1 else 5)) + piece
open(os.path.join(files, 'runs-on-plain.seg'), 'wb').write(runs)
open(os.path.join(files, 'long-front.seg'), 'wb').write(b'x' * 17000 + records[0] + records[1] + cut[spans[2]:])
# Segment headers and leaders in front of records: each first segment's
# record would take the middle segments of the one before it.
leader = b'99999nam a2299997 a 4500'
chained = b'10029' + leader + (b'20034' + b'10029' + leader) * 120
open(os.path.join(files, 'chained-headers.seg'), 'wb').write(chained + open(os.path.join(src, 'test.mrc'), 'rb').read())
PY

# RTF as our writer and a word processor write it, and cut short.
printf '%s' '{\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial Unicode MS;}}\viewkind4\uc1\pard\f0\fs20 \u8225?aCaf\u233? \u-10179?\u-8704? \{x\}\par}' >"$work/rtf/ours"
printf '%s' '{\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset178 Arial;}}\pard\f0\fs22 \'"'"'c7\'"'"'e1 {\b x} \u1488?\par}' >"$work/rtf/processor"
printf '%s' '\fs20 a\u12' >"$work/rtf/cut"
export ASAN_OPTIONS=detect_leaks=1
# Runs one target; on a finding, prints the report and the offending input.
fuzz() {
  local target=$1
  shift
  if "$build/fuzz/$target" "$@" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" \
      >"$work/$target.log" 2>&1; then
    tail -n 12 "$work/$target.log"
    return 0
  fi
  grep -v -E '^(#|")' "$work/$target.log" | tail -n 80
  for found in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* "$work"/slow-unit-*; do
    [ -e "$found" ] || continue
    echo "== $found ($(wc -c <"$found") octets), first octets:"
    od -A d -c "$found" | head -n 30
  done
  return 1
}
if [ -n "$seconds" ]; then
  budget=(-max_total_time="$seconds")
else
  budget=(-seed=20261212 -runs=10000 -reload=0)
fi
fuzz fuzz_record_input "${budget[@]}" -max_len=200000 "$work/records"
fuzz fuzz_marc_file "${budget[@]}" -max_len=400000 "$work/files"
fuzz fuzz_marcxml_input "${budget[@]}" -max_len=200000 "$work/marcxml"
fuzz fuzz_rtf_input "${budget[@]}" -max_len=4096 "$work/rtf"
