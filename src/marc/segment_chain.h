#pragma once
// The segments of one record in a segmented file, told by what they hold:
// each segment a header (a code "0" to "3" and four digits of length that
// count the header's five octets) and its data; a record's segments run
// "0" alone, or "1", any "2"s and "3", and their data joined give a leader,
// a directory and a record terminator where the record length says. Judged
// in the octets ahead of the file reader, without passing over them.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "marc/file_look_ahead.h"

namespace tamsel {

enum class SegmentChainResult {
  NoRecord,  // no record's segments begin there
  Record,    // a record's segments, holding together
  CutShort,  // a record's segments, as far as the file goes: it ends first
};

struct SegmentChain {
  SegmentChainResult Result = SegmentChainResult::NoRecord;
  std::size_t Extent = 0;        // octets from the first header through the last segment
  std::size_t RecordLength = 0;  // the record: the first octets of Joined
  std::size_t Segments = 0;      // how many were joined
  std::string Joined;            // the segments' data, joined
  // Octets between two segments of the record that are no segment (a stray
  // line), as (offset from the first header, length).
  std::vector<std::pair<std::size_t, std::size_t>> Gaps;
};

// Looks at the segments whose first header stands `at` octets ahead. Between
// two segments of one record it passes over separators and octets that are
// no segment, 4 KiB at most, when a segment that fits the record follows; a
// place where another record's first segment may begin ends the look there.
// A look costs a few octets where no record begins; the record's octets
// are joined only once its leader and directory hold. Reuses `chain`'s
// memory.
void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain);

}  // namespace tamsel
