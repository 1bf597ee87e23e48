#include "marc/segment_chain.h"

#include <algorithm>
#include <cstring>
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
  SegmentJoiner(FileLookAhead& ahead, std::size_t at, SegmentChain& chain, bool anyDirectory)
      : ahead_(ahead), start_(ahead.Offset() + at), chain_(chain), anyDirectory_(anyDirectory) {}
  SegmentChainResult Join();
  // The first segment's data stand from the start up to `next` octets ahead
  // (a blank in front of it when `blank`), without a header of their own.
  SegmentChainResult JoinWithoutFirstHeader(std::size_t next, bool blank);

 private:
  // The `count` octets at `at`, fewer where the file ends; valid until the
  // next look.
  std::string_view Octets(std::size_t at, std::size_t count) const;
  SegmentChainResult JoinFromHere(bool firstHeader);
  bool Append(std::string_view data);
  // The joined data's directory does not hold; false when it must.
  bool DirectoryBroken();
  // The record length in the joined data; 0 while it holds fewer octets.
  std::size_t StatedLength() const;
  SegmentChainResult CutShort() const;
  // Whether five octets among the record's segments, not one of its
  // headers, read as a later header that another reading of them takes;
  // `behind` is where the record's terminator ends, `end` where its last
  // segment does.
  bool AnotherHeaderFits(std::size_t behind, std::size_t end) const;
  // Whether a header of the record as a writer cuts it stands inside the
  // data of segments of other lengths.
  bool WritersHeaderInside() const;

  FileLookAhead& ahead_;
  const std::size_t start_;  // the record's first header
  SegmentChain& chain_;
  const bool anyDirectory_;  // the record's directory may be damaged
  SegmentHeader header_;     // of the segment in hand
  std::size_t length_ = 0;   // the first segment's length, its header counted
  std::size_t pos_ = 0;      // the segment in hand's header, then the end of its data
  std::size_t joined_ = 0;   // the octets of data of the segments so far
  std::size_t checked_ = 0;  // the directory entries judged end there in the joined data
  bool startHolds_ = false;  // the joined data holds a whole leader and directory
  bool directoryBroken_ = false;  // its leader or directory says what no record's does
  // In front of the record's later headers: one blank in front of each or
  // of none, or, for a record passed over, as they stand.
  enum class Blank { Unknown, Always, Never, AsTheyStand };
  Blank blankBefore_ = Blank::Unknown;
};

std::string_view SegmentJoiner::Octets(std::size_t at, std::size_t count) const {
  const std::size_t ahead = at - ahead_.Offset();
  const std::string_view held = ahead_.Peek(ahead + count);
  return ahead < held.size() ? held.substr(ahead) : std::string_view();
}

SegmentChainResult SegmentJoiner::Join() {
  pos_ = start_;
  if (!HeaderOf(Octets(pos_, kHeaderLength), header_) || !header_.StartsRecord() || header_.DataLength() == 0) {
    return SegmentChainResult::NoRecord;
  }
  length_ = header_.Length;
  return JoinFromHere(true);
}

SegmentChainResult SegmentJoiner::JoinWithoutFirstHeader(std::size_t next, bool blank) {
  pos_ = ahead_.Offset() + next;
  blankBefore_ = Blank::AsTheyStand;
  const std::string_view data = Octets(start_, pos_ - start_ - (blank ? 1 : 0));
  length_ = data.size() + kHeaderLength;
  ++chain_.Segments;
  chain_.Pieces.emplace_back(start_, data.size());
  if (!Append(data)) return SegmentChainResult::NoRecord;
  const std::size_t stated = StatedLength();
  if (stated == 0 || joined_ >= stated) return SegmentChainResult::NoRecord;
  if (!HeaderOf(Octets(pos_, kHeaderLength), header_) || header_.StartsRecord()) return SegmentChainResult::NoRecord;
  return JoinFromHere(false);
}

// From the segment whose header is in hand on; `firstHeader` when the
// record's first segment has its header.
SegmentChainResult SegmentJoiner::JoinFromHere(bool firstHeader) {
  std::size_t before = 0;  // the data joined in front of the segment in hand
  // Every middle segment has the first one's length, as a writer cuts a
  // record.
  bool oneLength = true;
  bool pastTheEnd = false;  // the last header's length runs past the end of the file
  for (;;) {
    if (header_.Code == '2' && header_.Length != length_) oneLength = false;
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
      // hold the record's octets, only inside what its header says is more.
      if (!header_.EndsRecord() || stated == 0 || before + data.size() < stated) return CutShort();
      pastTheEnd = true;
      pos_ += kHeaderLength + data.size();
      break;
    }
    pos_ += header_.Length;
    if (header_.EndsRecord()) break;
    // The next segment's header stands right where this one's data end.
    // A blank may stand in front of it, as a writer puts one in front of
    // every later header of the record or of none.
    const bool blank = Octets(pos_, 1) == " ";
    if (blankBefore_ == Blank::Unknown) blankBefore_ = blank ? Blank::Always : Blank::Never;
    if (blankBefore_ != Blank::AsTheyStand && blank != (blankBefore_ == Blank::Always)) {
      return SegmentChainResult::NoRecord;
    }
    const std::size_t next = blank ? pos_ + 1 : pos_;
    const std::string_view text = Octets(next, kHeaderLength);
    if (text.size() < kHeaderLength) {
      return MayBeHeaderStart(text) ? CutShort() : SegmentChainResult::NoRecord;
    }
    if (!HeaderOf(text, header_) || header_.StartsRecord()) return SegmentChainResult::NoRecord;
    pos_ = next;
  }
  const std::size_t stated = StatedLength();
  const bool leaderWhole = chain_.Joined.size() >= iso2709::kLeaderLength;
  if (!(startHolds_ || (directoryBroken_ && leaderWhole)) || joined_ < stated) return SegmentChainResult::NoRecord;
  // The terminator stands in the last segment where the record length says.
  const auto& [last, length] = chain_.Pieces.back();
  const std::string_view data = Octets(last, length);
  const std::size_t used = stated - before;
  if (data[used - 1] != iso2709::kEndOfRecord) return SegmentChainResult::NoRecord;
  // The last segment uses no more octets than the first holds.
  if (used + kHeaderLength > length_) oneLength = false;
  // Behind the terminator, fill of separators, or what the last header
  // states more than the record holds.
  const std::string_view rest = data.substr(used);
  chain_.Overstated = pastTheEnd || !std::all_of(rest.begin(), rest.end(), iso2709::IsSeparator);
  // A record is read only where no other reading of its segments is left.
  if (firstHeader && AnotherHeaderFits(last + used, pos_)) return SegmentChainResult::NoRecord;
  std::string& joined = chain_.Joined;
  joined.clear();
  joined.reserve(joined_);
  for (const auto& [at, count] : chain_.Pieces) joined.append(Octets(at, count));
  // Segments of other lengths are the record only where nothing else is
  // left to read: the last header states exactly what the record holds, and
  // the directory accounts for every octet of the data joined.
  if (!oneLength && (directoryBroken_ || chain_.Overstated || WritersHeaderInside() ||
                     !iso2709::DirectoryAccountsForEveryOctet(std::string_view(joined).substr(0, stated)))) {
    return SegmentChainResult::NoRecord;
  }
  chain_.RecordLength = stated;
  chain_.DirectoryHolds = startHolds_;
  chain_.LastHeader = last - kHeaderLength - start_;
  chain_.Extent = (chain_.Overstated ? last + used : pos_) - start_;
  return SegmentChainResult::Record;
}

// A header damaged so that five octets of the record's data read as the
// header that makes up for it leaves the true header among the data, or
// among the octets of the header read: another reading of the segments, in
// which one header is damaged, fits them as well as the one read. Nothing
// tells the two apart, so the record is read only where no such reading is
// left. The other reading is of a record as a writer cuts it, one header's
// length damaged: its segments of one length, the last no longer, the true
// header where that length puts it, stating it, and its segment ending
// where the record's next header stands, or, as the last, ending with the
// record: where the last segment read ends, or inside the fill that one
// holds behind the terminator; anywhere behind the terminator when the
// last header read states more than the record holds, itself damaged. In
// a record of two segments any place in its second half may hold it; in a
// longer one, only the places one length puts a header.
bool SegmentJoiner::AnotherHeaderFits(std::size_t behind, std::size_t end) const {
  const auto& pieces = chain_.Pieces;
  const std::size_t count = pieces.size();
  if (count < 2) return false;
  const std::size_t blank = blankBefore_ == Blank::Always ? 1 : 0;
  const auto headerAt = [&pieces](std::size_t k) { return pieces[k].first - kHeaderLength; };
  // Whether a header stands at `at` instead of the record's header
  // `instead`, the segment in front of it `length` long with its header.
  const auto fits = [&](std::size_t at, std::size_t instead, std::size_t length) {
    if (at == headerAt(instead) || at + kHeaderLength > behind) return false;
    SegmentHeader header;
    if (!HeaderOf(Octets(at, kHeaderLength), header) || header.DataLength() == 0) return false;
    if (blank != 0 && Octets(at - 1, 1) != " ") return false;
    if (instead + 1 < count) {
      return header.Code == '2' && header.Length == length && at + length + blank == headerAt(instead + 1);
    }
    // Its segment ends with the record, where the one read does or inside
    // the fill that one holds behind the terminator.
    const std::size_t to = at + header.Length;
    return header.Code == '3' && to >= behind && behind - at <= length && (chain_.Overstated || to <= end);
  };
  if (count == 2) {
    // A last header, its first segment that long, the last no longer. Only
    // the places that begin with its code are looked at more closely.
    const std::size_t from = (behind + blank + start_ + 1) / 2;
    if (from + kHeaderLength > behind) return false;
    const std::string_view text = Octets(from, behind - from);
    for (std::size_t k = 0; k + kHeaderLength <= text.size(); ++k) {
      const auto* three = static_cast<const char*>(std::memchr(text.data() + k, '3', text.size() - k));
      if (three == nullptr) break;
      k = static_cast<std::size_t>(three - text.data());
      if (k + kHeaderLength > text.size()) break;
      SegmentHeader header;
      if (HeaderOf(text.substr(k, kHeaderLength), header) && fits(from + k, 1, from + k - blank - start_)) return true;
    }
    return false;
  }
  // The first header damaged: its segment and the next, each of the one
  // length that the later segments have.
  const std::size_t span = headerAt(2) - start_;
  if (span % 2 == 0 && span / 2 > blank + kHeaderLength) {
    const std::size_t length = span / 2 - blank;
    bool oneLength = true;
    for (std::size_t k = 2; k + 1 < count; ++k) oneLength = oneLength && headerAt(k + 1) - headerAt(k) == span / 2;
    if (oneLength && fits(start_ + span / 2, 1, length)) return true;
  }
  // A later header damaged: the next stands where the first length puts it.
  const std::size_t first = headerAt(1) - blank - start_;
  for (std::size_t k = 1; k + 1 < count; ++k) {
    if (fits(headerAt(k) + first + blank, k + 1, first)) return true;
  }
  return false;
}

// A damaged header that segments of other lengths hold together past (a
// middle one shorter, and five octets of data read as a header whose length
// makes up for it) leaves the record's true headers among the data: a
// header of a segment of the first one's length, or the last, ending with
// the record, stands where a writer's one length puts it. Segments of
// another cut put no header there, but for five octets of data that read
// exactly so.
bool SegmentJoiner::WritersHeaderInside() const {
  const auto& pieces = chain_.Pieces;
  if (pieces.size() < 2) return false;
  const std::size_t step = length_ + (blankBefore_ == Blank::Always ? 1 : 0);
  const std::size_t end = pieces.back().first + pieces.back().second;
  std::size_t piece = 1;
  for (std::size_t at = pieces[1].first - kHeaderLength + step; at + kHeaderLength <= end; at += step) {
    while (piece < pieces.size() && pieces[piece].first + pieces[piece].second < at + kHeaderLength) ++piece;
    if (piece == pieces.size()) break;
    // Only a header among the data a segment took in.
    if (at < pieces[piece].first) continue;
    if (blankBefore_ == Blank::Always && Octets(at - 1, 1) != " ") continue;
    SegmentHeader header;
    if (!HeaderOf(Octets(at, kHeaderLength), header)) continue;
    if ((header.Code == '2' && header.Length == length_) ||
        (header.Code == '3' && header.Length <= length_ && at + header.Length == end)) {
      return true;
    }
  }
  return false;
}

// The leader is judged as its octets come, the directory entry by entry up
// to the base address; the rest is only counted, and joined once the
// record's segments join. A directory that may be damaged is judged no
// further once it does not hold.
bool SegmentJoiner::Append(std::string_view data) {
  joined_ += data.size();
  if (startHolds_) return true;
  std::string& joined = chain_.Joined;
  if (joined.size() < iso2709::kLeaderLength) {
    const std::size_t part = std::min(data.size(), iso2709::kLeaderLength - joined.size());
    joined.append(data.substr(0, part));
    data.remove_prefix(part);
    if (!iso2709::CouldBeginLeader(joined)) return false;
    if (!directoryBroken_ && !iso2709::CouldBeginRecord(joined) && !DirectoryBroken()) return false;
    if (joined.size() < iso2709::kLeaderLength) return true;
    checked_ = iso2709::kLeaderLength;
  }
  if (directoryBroken_) return true;
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(12, 5)));
  joined.append(data.substr(0, std::min(data.size(), base - joined.size())));
  // The entries end at the field terminator before the base address.
  while (checked_ + iso2709::kEntryLength < base && checked_ + iso2709::kEntryLength <= joined.size()) {
    if (!iso2709::IsDirectoryEntry(std::string_view(joined).substr(checked_))) return DirectoryBroken();
    checked_ += iso2709::kEntryLength;
  }
  if (joined.size() < base) return true;
  if (iso2709::RecordStartBase(joined) == 0) return DirectoryBroken();
  startHolds_ = true;
  return true;
}

bool SegmentJoiner::DirectoryBroken() {
  directoryBroken_ = true;
  return anyDirectory_;
}

std::size_t SegmentJoiner::StatedLength() const {
  const std::string& joined = chain_.Joined;
  return joined.size() < 5 ? 0 : static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(0, 5)));
}

// The file ends inside the record: it is one when its leader came whole.
SegmentChainResult SegmentJoiner::CutShort() const {
  if (chain_.Joined.size() < iso2709::kLeaderLength || directoryBroken_) return SegmentChainResult::NoRecord;
  return SegmentChainResult::CutShort;
}

void Reset(SegmentChain& chain) {
  chain.Result = SegmentChainResult::NoRecord;
  chain.Extent = 0;
  chain.RecordLength = 0;
  chain.Segments = 0;
  chain.Overstated = false;
  chain.DirectoryHolds = false;
  chain.LastHeader = 0;
  chain.Joined.clear();
  chain.Pieces.clear();
}

}  // namespace

void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain, bool anyDirectory) {
  Reset(chain);
  chain.Result = SegmentJoiner(ahead, at, chain, anyDirectory).Join();
}

void JoinLaterSegments(FileLookAhead& ahead, std::size_t at, std::size_t next, bool blank, SegmentChain& chain) {
  Reset(chain);
  chain.Result = SegmentJoiner(ahead, at, chain, false).JoinWithoutFirstHeader(next, blank);
}

}  // namespace tamsel
