#pragma once
// The segments of one record in a segmented file, told by what they hold:
// each segment a header (a code "0" to "3" and four digits of length that
// count the header's five octets) and its data; a record's segments run
// "0" alone, or "1", any "2"s and "3", as a writer cuts a record: every
// segment but the last of one length, the last no longer. They join
// exactly: each header stands where the data of the segment before it end,
// nothing between them, and the data joined give a leader, a directory and
// a record terminator where the record length says, in the last segment,
// whose data end there (fill of separators apart). Nothing is passed over
// to make them hold together, and a header whose length is damaged breaks
// the record's one length, so the record they give is the one the file
// holds behind its headers. Judged in the octets ahead of the file reader,
// without passing over them.
//
// A middle segment's header is reached by one record's first header at
// most: records whose segments meet share their length and the places of
// their headers, and the later one's first header, code "1", stands among
// the earlier one's, which breaks it. So the looks cost linear time in the
// length of the file, whatever it holds.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "marc/file_look_ahead.h"

namespace tamsel {

enum class SegmentChainResult {
  NoRecord,  // no record's segments begin there, or they do not join exactly
  Record,    // a record's segments, joined exactly
  CutShort,  // a record's segments, as far as the file goes: it ends first, inside the record
};

struct SegmentChain {
  SegmentChainResult Result = SegmentChainResult::NoRecord;
  std::size_t Extent = 0;        // octets from the first header through the last segment
  std::size_t RecordLength = 0;  // the record: the first octets of Joined
  std::size_t Segments = 0;      // how many were joined
  // Of segments that join but for the last one's length, which runs on
  // behind the record's terminator: octets from the first header through the
  // terminator. 0 otherwise.
  std::size_t RunOnFrom = 0;
  std::string Joined;            // the segments' data, joined (of a Record; else no more than its leader and directory)
  // Each segment's data, as (file position, length): memory reused from one
  // look to the next.
  std::vector<std::pair<std::size_t, std::size_t>> Pieces;
};

// Looks at the segments whose first header stands `at` octets ahead. A look
// costs a few octets where no record begins; where one may, it costs the
// leader and directory, and a few octets for each further segment. The
// record's octets are joined only once its segments join. Reuses `chain`'s
// memory.
void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain);

// Looks at a record whose first segment's header is damaged or cut: its
// data stand `at` octets ahead, from the leader on, up to `next`, where the
// header of its second segment stands, and give the segments' one length.
// Judged as JoinSegments judges a record's segments from there on; the
// Extent counts from `at`.
void JoinLaterSegments(FileLookAhead& ahead, std::size_t at, std::size_t next, SegmentChain& chain);

}  // namespace tamsel
