#pragma once
// The segments of one record in a segmented file, told by what they hold:
// each segment a header (a code "0" to "3" and four digits of length that
// count the header's five octets) and its data; a record's segments run
// "0" alone, or "1", any "2"s and "3". They join exactly: each later header
// stands where the data of the segment before it end, behind one blank in
// front of every later header of the record or of none, and the data joined
// give a leader, a directory and a record terminator where the record
// length says, in the last segment. Nothing else is passed over to make
// them hold together, so the record they give is the one the file holds
// behind its headers:
// - as a writer cuts a record, every segment but the last has the first
//   one's length and the last uses no more; a header whose length is
//   damaged breaks that. Segments of other lengths are the record only
//   where the last header states exactly what the record holds, its
//   directory accounts for every octet of the data joined, and no header
//   stands among those data where the first one's length puts a header
//   (one of that length, or the last, ending with the record): a damaged
//   header and five octets of data read as one that makes up for it would
//   leave the true header there.
// - a last header may state more than the record holds (a run-on): the
//   record ends with its terminator, and the chain says so.
// - the segments read one way only: no five octets among them read as the
//   header of another reading in which one header is damaged, standing as
//   a writer's one length puts a header, or, in a record of two segments,
//   anywhere in its second half, and ending its segment where the next
//   header read stands or with the record (anywhere behind the terminator
//   where the last header read runs on). Nothing tells which header is the
//   damaged one, so such a record is no record that the file is known to
//   hold, whatever its fields look like.
// Judged in the octets ahead of the file reader, without passing over them.
//
// A look costs a few octets where no leader stands behind a first header,
// and walks no further than the record's headers where one does: a first
// header, code "0" or "1", among them ends the walk. A record joined is
// looked over once more for the other reading: its second half in a record
// of two segments, a few places in a longer one.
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
  // The last header states more octets than the record holds, and they are
  // not fill, or run past the end of the file: the Extent ends with the
  // record's terminator.
  bool Overstated = false;
  // The record's leader and directory hold (of a Record: else only its
  // leader looks like one, and its segments are of one length).
  bool DirectoryHolds = false;
  std::size_t LastHeader = 0;    // where the last segment's header stands, from the first header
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
void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain, bool anyDirectory = false);

// Looks at a record whose first segment's header is damaged or cut, to
// pass it over whole: its data stand `at` octets ahead, from the leader on,
// up to `next`, where the header of its second segment stands (behind a
// blank when `blank`), and give the segments' one length. Judged as
// JoinSegments judges a record's segments from there on, but that a blank
// may stand in front of any later header, or not; the Extent counts from
// `at`.
void JoinLaterSegments(FileLookAhead& ahead, std::size_t at, std::size_t next, bool blank, SegmentChain& chain);

}  // namespace tamsel
