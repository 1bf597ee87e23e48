#include "marc/segment_chain.h"

#include <algorithm>
#include <string_view>

#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"

namespace tamsel {

namespace {

constexpr std::size_t kHeaderLength = 5;

struct SegmentHeader {
  char Code = '0';
  std::size_t Length = 0;  // the header's five octets counted
  bool StartsRecord() const { return Code == '0' || Code == '1'; }
  bool EndsRecord() const { return Code == '0' || Code == '3'; }
  std::size_t DataLength() const { return Length - kHeaderLength; }
};

// The header at the start of `text`: a code "0" to "3", then four digits of
// a length that covers at least the header.
bool HeaderOf(std::string_view text, SegmentHeader& header) {
  if (text.size() < kHeaderLength || text[0] < '0' || text[0] > '3') return false;
  std::size_t length = 0;
  for (std::size_t k = 1; k < kHeaderLength; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    length = length * 10 + static_cast<std::size_t>(text[k] - '0');
  }
  if (length < kHeaderLength) return false;
  header = {text[0], length};
  return true;
}

// The first octets of a header of a segment that is not a record's first.
bool MayBeHeaderStart(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (k == 0 ? text[k] != '2' && text[k] != '3' : text[k] < '0' || text[k] > '9') return false;
  }
  return true;
}

// Every position the joiner keeps is the file's, counted from 0; the octets
// at one are read through Octets. Only what it gives the chain counts from
// the first header.
class SegmentJoiner {
 public:
  SegmentJoiner(FileLookAhead& ahead, std::size_t at, SegmentChain& chain)
      : ahead_(ahead), start_(ahead.Offset() + at), chain_(chain) {}
  SegmentChainResult Join();
  // The first segment's data stand from the start up to `next` octets ahead,
  // without a header of their own.
  SegmentChainResult JoinWithoutFirstHeader(std::size_t next);

 private:
  // The `count` octets at `at`, fewer where the file ends; valid until the
  // next look.
  std::string_view Octets(std::size_t at, std::size_t count) const;
  // Whether the header in hand may follow the first: a middle segment of
  // the record's one length, or the last, no longer.
  bool FollowsTheFirst() const;
  SegmentChainResult JoinFromHere();
  bool Append(std::string_view data);
  // The record length in the joined data; 0 while it holds fewer octets.
  std::size_t StatedLength() const;
  SegmentChainResult CutShort() const;

  FileLookAhead& ahead_;
  const std::size_t start_;  // the record's first header
  SegmentChain& chain_;
  SegmentHeader header_;     // of the segment in hand
  std::size_t length_ = 0;   // the one length of the record's segments but the last
  std::size_t pos_ = 0;      // the segment in hand's header, then the end of its data
  std::size_t joined_ = 0;   // the octets of data of the segments so far
  std::size_t checked_ = 0;  // the directory entries judged end there in the joined data
  bool startHolds_ = false;  // the joined data holds a whole leader and directory
  bool runsOn_ = false;      // the last segment is longer than the others
};

std::string_view SegmentJoiner::Octets(std::size_t at, std::size_t count) const {
  const std::size_t ahead = at - ahead_.Offset();
  const std::string_view held = ahead_.Peek(ahead + count);
  return ahead < held.size() ? held.substr(ahead) : std::string_view();
}

bool SegmentJoiner::FollowsTheFirst() const {
  if (header_.StartsRecord()) return false;
  return header_.Code == '2' ? header_.Length == length_ : header_.Length <= length_;
}

SegmentChainResult SegmentJoiner::Join() {
  pos_ = start_;
  if (!HeaderOf(Octets(pos_, kHeaderLength), header_) || !header_.StartsRecord() || header_.DataLength() == 0) {
    return SegmentChainResult::NoRecord;
  }
  length_ = header_.Length;
  return JoinFromHere();
}

SegmentChainResult SegmentJoiner::JoinWithoutFirstHeader(std::size_t next) {
  pos_ = ahead_.Offset() + next;
  const std::string_view data = Octets(start_, pos_ - start_);
  length_ = data.size() + kHeaderLength;
  ++chain_.Segments;
  chain_.Pieces.emplace_back(start_, data.size());
  if (!Append(data)) return SegmentChainResult::NoRecord;
  const std::size_t stated = StatedLength();
  if (stated == 0 || joined_ >= stated) return SegmentChainResult::NoRecord;
  if (!HeaderOf(Octets(pos_, kHeaderLength), header_) || !FollowsTheFirst()) return SegmentChainResult::NoRecord;
  return JoinFromHere();
}

// From the segment whose header is in hand on.
SegmentChainResult SegmentJoiner::JoinFromHere() {
  std::size_t before = 0;  // the data joined in front of the segment in hand
  for (;;) {
    const std::size_t wanted = header_.DataLength();
    const std::string_view data = Octets(pos_ + kHeaderLength, wanted);
    before = joined_;
    ++chain_.Segments;
    chain_.Pieces.emplace_back(pos_ + kHeaderLength, data.size());
    if (!Append(data)) return SegmentChainResult::NoRecord;
    // A segment that is not the last ends before the record does, the last
    // one not before it: told by the lengths, also of a segment the end of
    // the file cuts short.
    const std::size_t stated = StatedLength();
    if (stated != 0 && (header_.EndsRecord() ? before + wanted < stated : before + wanted >= stated)) {
      return SegmentChainResult::NoRecord;
    }
    if (data.size() < wanted) {
      // The file ends inside the record, or, when the last segment's data
      // hold the record's octets, inside what its header says is more: a
      // damaged header, no record cut short.
      if (header_.EndsRecord() && stated != 0 && before + data.size() >= stated) {
        if (startHolds_ && data[stated - 1 - before] == iso2709::kEndOfRecord) {
          chain_.RunOnFrom = pos_ + kHeaderLength + (stated - before) - start_;
        }
        return SegmentChainResult::NoRecord;
      }
      return CutShort();
    }
    pos_ += header_.Length;
    if (header_.EndsRecord()) break;
    // The next segment's header stands right where this one's data end.
    const std::string_view next = Octets(pos_, kHeaderLength);
    if (next.size() < kHeaderLength) {
      return MayBeHeaderStart(next) ? CutShort() : SegmentChainResult::NoRecord;
    }
    if (!HeaderOf(next, header_) || header_.StartsRecord()) return SegmentChainResult::NoRecord;
    // A last segment longer than the others runs on behind the record; the
    // reading is told where the record would end.
    runsOn_ = header_.Code == '3' && header_.Length > length_;
    if (!runsOn_ && !FollowsTheFirst()) return SegmentChainResult::NoRecord;
  }
  const std::size_t stated = StatedLength();
  if (!startHolds_ || joined_ < stated) return SegmentChainResult::NoRecord;
  // The terminator stands in the last segment where the record length says,
  // and nothing but fill behind it.
  const auto& [last, length] = chain_.Pieces.back();
  const std::string_view data = Octets(last, length);
  if (data[stated - 1 - before] != iso2709::kEndOfRecord) return SegmentChainResult::NoRecord;
  if (runsOn_ ||
      !std::all_of(data.begin() + static_cast<std::ptrdiff_t>(stated - before), data.end(), iso2709::IsSeparator)) {
    chain_.RunOnFrom = last + (stated - before) - start_;
    return SegmentChainResult::NoRecord;
  }
  std::string& joined = chain_.Joined;
  joined.clear();
  joined.reserve(joined_);
  for (const auto& [at, count] : chain_.Pieces) joined.append(Octets(at, count));
  chain_.RecordLength = stated;
  chain_.Extent = pos_ - start_;
  return SegmentChainResult::Record;
}

// The leader is judged as its octets come, the directory entry by entry up
// to the base address; the rest is only counted, and joined once the
// record's segments join.
bool SegmentJoiner::Append(std::string_view data) {
  joined_ += data.size();
  if (startHolds_) return true;
  std::string& joined = chain_.Joined;
  if (joined.size() < iso2709::kLeaderLength) {
    const std::size_t part = std::min(data.size(), iso2709::kLeaderLength - joined.size());
    joined.append(data.substr(0, part));
    data.remove_prefix(part);
    if (!iso2709::CouldBeginRecord(joined)) return false;
    if (joined.size() < iso2709::kLeaderLength) return true;
    checked_ = iso2709::kLeaderLength;
  }
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(12, 5)));
  joined.append(data.substr(0, std::min(data.size(), base - joined.size())));
  // The entries end at the field terminator before the base address.
  while (checked_ + iso2709::kEntryLength < base && checked_ + iso2709::kEntryLength <= joined.size()) {
    if (!iso2709::IsDirectoryEntry(std::string_view(joined).substr(checked_))) return false;
    checked_ += iso2709::kEntryLength;
  }
  if (joined.size() < base) return true;
  if (iso2709::RecordStartBase(joined) == 0) return false;
  startHolds_ = true;
  return true;
}

std::size_t SegmentJoiner::StatedLength() const {
  const std::string& joined = chain_.Joined;
  return joined.size() < 5 ? 0 : static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(0, 5)));
}

// The file ends inside the record: it is one when its leader came whole.
SegmentChainResult SegmentJoiner::CutShort() const {
  if (chain_.Joined.size() < iso2709::kLeaderLength) return SegmentChainResult::NoRecord;
  return SegmentChainResult::CutShort;
}

void Reset(SegmentChain& chain) {
  chain.Result = SegmentChainResult::NoRecord;
  chain.Extent = 0;
  chain.RecordLength = 0;
  chain.Segments = 0;
  chain.RunOnFrom = 0;
  chain.Joined.clear();
  chain.Pieces.clear();
}

}  // namespace

void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain) {
  Reset(chain);
  chain.Result = SegmentJoiner(ahead, at, chain).Join();
}

void JoinLaterSegments(FileLookAhead& ahead, std::size_t at, std::size_t next, SegmentChain& chain) {
  Reset(chain);
  chain.Result = SegmentJoiner(ahead, at, chain).JoinWithoutFirstHeader(next);
}

}  // namespace tamsel
