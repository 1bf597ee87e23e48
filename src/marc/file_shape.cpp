#include "marc/file_shape.h"

#include <string>
#include <string_view>

#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"

namespace tamsel {

namespace {

constexpr std::size_t npos = std::string::npos;

struct WholeRecord {
  std::size_t At = npos;
  bool Segmented = false;
  bool ManySegments = false;
  std::size_t End = 0;  // octets ahead, past it
};

std::string_view Ahead(FileLookAhead& ahead, std::size_t at, std::size_t count) {
  const std::string_view held = ahead.Peek(at + count);
  return at < held.size() ? held.substr(at) : std::string_view();
}

// The first place in [from, to) where a record begins whole. A plain record
// cut short by the end of the file counts; so do a record's segments cut
// short when there are two or more, or when `cutSegments`. `leaderAt` gets
// the first place where a plain record's leader and directory stand, whole
// or not, unless it has one.
WholeRecord FirstWholeRecord(FileLookAhead& ahead, std::size_t from, std::size_t to, bool cutSegments,
                             SegmentChain& chain, std::size_t& leaderAt) {
  // The places are looked at in the octets ahead as one piece, taken again
  // after each longer look.
  std::string_view window = ahead.Peek(to + iso2709::kLeaderLength);
  for (std::size_t at = from; at < to; ++at) {
    if (at + iso2709::kLeaderLength > window.size()) break;  // the file ends: no record begins in what is left
    // A segment's header and a leader begin with a digit.
    if (window[at] < '0' || window[at] > '9') continue;
    if (window[at] == '0' || window[at] == '1') {
      JoinSegments(ahead, at, chain);
      const bool whole = chain.Result == SegmentChainResult::Record;
      const bool cut = chain.Result == SegmentChainResult::CutShort;
      if (whole || (cut && (cutSegments || chain.Segments > 1))) {
        return {at, true, chain.Segments > 1, at + chain.Extent};
      }
      window = ahead.Peek(to + iso2709::kLeaderLength);
    }
    const std::string_view leader = window.substr(at, iso2709::kLeaderLength);
    if (!iso2709::LooksLikeLeader(leader)) continue;
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(leader.substr(0, 5)));
    const auto base = static_cast<std::size_t>(iso2709::NumberOf(leader.substr(12, 5)));
    const bool starts = iso2709::RecordStartBase(Ahead(ahead, at, base)) != 0;
    if (starts) {
      if (leaderAt == npos) leaderAt = at;
      const std::string_view record = Ahead(ahead, at, length);
      if (record.size() < length || record[length - 1] == iso2709::kEndOfRecord) return {at, false, false, at + length};
    }
    window = ahead.Peek(to + iso2709::kLeaderLength);
  }
  return {};
}

}  // namespace

FileShape ShapeAhead(FileLookAhead& ahead, std::size_t from, std::size_t to,
                     SegmentChain& chain, std::size_t& start) {
  std::size_t leaderAt = npos;
  // A lone first segment whose length runs past the end of the file is
  // rather a few digits in front of a plain file shorter than they say.
  WholeRecord record = FirstWholeRecord(ahead, from, to, false, chain, leaderAt);
  if (record.At == npos && leaderAt != npos) {
    // A leader whose record does not end where its length says is a plain
    // record damaged, or the data of a segment in a file of segments whose
    // first record is cut short: the records behind it tell. The look goes
    // on where it ended.
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(Ahead(ahead, leaderAt, 5)));
    std::size_t ignored = npos;
    record = FirstWholeRecord(ahead, to, leaderAt + length + kShapeLook, false, chain, ignored);
  }
  start = leaderAt != npos ? leaderAt : record.At;
  if (record.At == npos) return leaderAt != npos ? FileShape::Plain : FileShape::Undecided;
  std::size_t firstSegments = npos;
  std::size_t wholeSegments = 0;
  std::size_t plainRecords = 0;
  bool manySegments = false;
  const std::size_t limit = record.End + kShapeLook;
  for (std::size_t found = 0; record.At != npos && found <= kShapeRecords; ++found) {
    if (record.Segmented && firstSegments == npos) firstSegments = record.At;
    manySegments = manySegments || record.ManySegments;
    ++(record.Segmented ? wholeSegments : plainRecords);
    // Segments cut short by the end of the file are the last record.
    if (found == kShapeRecords || record.End <= record.At) break;
    std::size_t ignored = npos;
    record = FirstWholeRecord(ahead, record.End, limit, true, chain, ignored);
  }
  if (!manySegments && wholeSegments <= plainRecords) return FileShape::Plain;
  start = firstSegments;
  return FileShape::Segmented;
}

FileShape ShapeOfRecordsAt(FileLookAhead& ahead, std::size_t from, SegmentChain& chain) {
  std::size_t segmented = 0;
  std::size_t plain = 0;
  std::size_t at = from;
  for (std::size_t found = 0; found <= kShapeRecords; ++found) {
    // Separators between two records, no more than the opening passes over.
    const std::size_t limit = at + kShapeLook;
    for (std::string_view next = Ahead(ahead, at, 1); at < limit && !next.empty() && iso2709::IsSeparator(next[0]);
         next = Ahead(ahead, at, 1)) {
      ++at;
    }
    std::size_t ignored = npos;
    const WholeRecord record = FirstWholeRecord(ahead, at, at + 1, false, chain, ignored);
    if (record.At == npos) break;
    ++(record.Segmented ? segmented : plain);
    if (record.End <= at) break;  // segments cut short by the end of the file
    at = record.End;
  }
  if (segmented + plain < 2 || segmented == plain) return FileShape::Undecided;
  return segmented > plain ? FileShape::Segmented : FileShape::Plain;
}

}  // namespace tamsel
