#pragma once
// Whether a file of records is plain or segmented, told by what it holds
// rather than by octets at fixed places, which octets in front of the first
// record would move.
#include <cstddef>

#include "marc/file_look_ahead.h"
#include "marc/segment_chain.h"

namespace tamsel {

enum class FileShape { Undecided, Plain, Segmented };

// How far past the first whole record the next ones are looked for, and
// how many of them are looked at.
inline constexpr std::size_t kShapeLook = 1 << 14;
inline constexpr std::size_t kShapeRecords = 8;

// The shape the octets ahead give, places [from, to) looked at. The first
// place where a record begins whole, and the records found whole one behind
// the other after it, decide: a record's segments that join exactly (their
// data joined give a leader, a directory and a terminator where the record
// length says), or a plain record, a leader and directory with the
// terminator where its length says. One record alone decides nothing: a few
// digits in front of a plain file can pass for a whole-record segment's
// header, and a segment whose header is damaged leaves a plain record in a
// segmented file. So the file is segmented when one of those records is of
// more than one segment, which no plain file gives, or when whole-record
// segments outnumber plain records among them; a plain file reads every
// whole-record segment too, its header passed over. The reading of a
// segmented file begins at the first record's segments found. A leader
// whose record does not end where its length says, with no record whole in
// those places, may be a segment's data (a first record cut short, longer
// than the look): the look goes on behind it, as far as its length says
// and kShapeLook beyond. Segments cut short by the end of the file are the
// last record looked at. Undecided when no record begins in those places;
// Plain when only records that do not end where their length says begin
// there. `start` gets where the reading of that shape begins: no record of
// that shape begins before it.
FileShape ShapeAhead(FileLookAhead& ahead, std::size_t from, std::size_t to,
                     SegmentChain& chain, std::size_t& start);

// The shape of the records found whole at `from` and one behind the other
// after it, separators apart, as many as the opening looks at: how the
// reading tells a file that changes shape part way, as two files joined do.
// Plain or Segmented when two or more are found and records of that shape
// outnumber those of the other (a record's segments counting as one);
// Undecided otherwise, as where a damaged segment leaves a plain record
// among segments.
FileShape ShapeOfRecordsAt(FileLookAhead& ahead, std::size_t from, SegmentChain& chain);

}  // namespace tamsel
