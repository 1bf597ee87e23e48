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
#include "marc/segment_runs.h"
#include "marc/stretch_memo.h"

namespace tamsel {

enum class SegmentChainResult {
  NoRecord,  // no record's segments begin there
  Record,    // a record's segments, holding together
  CutShort,  // a record's segments, as far as the file goes: it ends first, inside the record
};

struct SegmentChain {
  SegmentChainResult Result = SegmentChainResult::NoRecord;
  std::size_t Extent = 0;        // octets from the first header through the last segment
  std::size_t RecordLength = 0;  // the record: the first octets of Joined
  std::size_t Segments = 0;      // how many were joined
  std::string Joined;            // the segments' data, joined (of a Record; else no more than its leader and directory)
  // Each segment's data, as (offset from the first header, length), of a
  // Record.
  std::vector<std::pair<std::size_t, std::size_t>> Pieces;
  // The last segment's length runs past the end of the file, and its data
  // there hold the rest of the record, terminator and all (of a Record).
  bool LastHeaderPastTheEnd = false;
  // Octets between two segments of the record that are no segment (a stray
  // line), as (offset from the first header, length).
  std::vector<std::pair<std::size_t, std::size_t>> Gaps;
};

class SegmentLooks;

// Looks at the segments whose first header stands `at` octets ahead. Between
// two segments of one record it passes over separators and octets that are
// no segment, 4 KiB at most, when a segment that fits the record follows
// among the first few places there that pass for a segment's header; a
// place where another record's first segment may begin ends the look there.
// A look costs a few octets where no record begins; where one may, it costs
// the leader and directory, and a few octets for each segment that no
// earlier look followed: segments that an earlier one followed are passed
// over at once. The record's octets are joined only once they hold
// together. Reuses `chain`'s memory.
void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentLooks& looks, SegmentChain& chain);

// What the looks at one file's segments have found, kept so that no look
// does again what an earlier one did: a place judged, or a segment followed
// as part of records that did not hold together, costs the looks once,
// wherever records begin. What is kept is told by the octets alone, never
// by the record that looked, so a look gives what it would give without it.
// Positions are the file's, counted from 0.
class SegmentLooks {
 public:
  // For a new file.
  void Clear();
  // Drops what is known of places before `before`, which no look reaches.
  void Forget(std::size_t before);

 private:
  friend class SegmentJoiner;
  friend void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentLooks& looks, SegmentChain& chain);
  StretchMemo separators_;  // stretches of separators
  StretchMemo headers_;     // stretches where no segment's header may stand after stray octets
  SegmentRuns runs_;        // steps between segments that any record takes alike
  // The look in hand: its data's (position, length), and its steps that
  // any record takes alike, kept once it ends as no record.
  std::vector<std::pair<std::size_t, std::size_t>> pieces_;
  std::vector<SegmentRuns::Step> steps_;
  std::size_t forgotten_ = 0;
};

}  // namespace tamsel
