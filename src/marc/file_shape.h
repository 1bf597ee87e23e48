#pragma once
// Whether a file of records is plain or segmented, told by what it holds
// rather than by octets at fixed places, which octets in front of the first
// record would move.
#include <cstddef>

#include "marc/file_look_ahead.h"
#include "marc/segment_chain.h"

namespace tamsel {

enum class FileShape { Undecided, Plain, Segmented };

// How far past the first whole record the next one is looked for.
inline constexpr std::size_t kShapeLook = 1 << 14;

// The shape the octets ahead give, places [from, to) looked at. The first
// place where a record begins whole decides: a record's segments that hold
// together (their data joined give a leader, a directory and a terminator
// where the record length says), or a plain record, a leader and directory
// with the terminator where its length says. A whole-record segment is
// taken for one only when the next whole record is segments too: a few
// digits in front of a plain file can pass for its header. A plain record
// followed by a record's segments that hold together is the data of a
// segment whose header is damaged: the file is segmented, and its reading
// begins at those segments. Undecided when
// no record begins in those places; Plain when only records that do not
// end where their length says begin there. `start` gets where the reading
// of that shape begins: no record of that shape begins before it.
FileShape ShapeAhead(FileLookAhead& ahead, std::size_t from, std::size_t to, SegmentChain& chain,
                     std::size_t& start);

}  // namespace tamsel
