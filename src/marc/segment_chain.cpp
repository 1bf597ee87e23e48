#include "marc/segment_chain.h"

#include <algorithm>
#include <string_view>

#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"

namespace tamsel {

namespace {

constexpr std::size_t kHeaderLength = 5;
// How many octets may stand between two segments of one record, separators
// and stray octets together; it also bounds what one look costs.
constexpr std::size_t kGapAllowance = 1 << 12;
// How far behind a middle segment met after stray octets the next header
// must stand.
constexpr std::size_t kNextHeaderLook = 64;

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

// The `count` octets `at` octets ahead, fewer where the file ends; valid
// until the next look.
std::string_view Ahead(FileLookAhead& ahead, std::size_t at, std::size_t count) {
  const std::string_view held = ahead.Peek(at + count);
  return at < held.size() ? held.substr(at) : std::string_view();
}

class Joiner {
 public:
  Joiner(FileLookAhead& ahead, std::size_t at, SegmentChain& chain) : ahead_(ahead), at_(at), chain_(chain) {}
  SegmentChainResult Join();

 private:
  enum class Next { Found, Broken, FileEnds };
  bool Append(std::string_view data);
  Next NextSegment();
  bool Fits(std::size_t at, const SegmentHeader& header, bool afterStrayOctets);
  bool MayBeginRecord(std::size_t at, const SegmentHeader& header);
  // The record length in the joined data; 0 while it holds fewer octets.
  std::size_t StatedLength() const;
  SegmentChainResult CutShort() const;

  FileLookAhead& ahead_;
  const std::size_t at_;
  SegmentChain& chain_;
  SegmentHeader header_;  // of the segment in hand
  std::size_t pos_ = 0;   // octets ahead: that segment's header, then the end of its data
  std::size_t gapsUsed_ = 0;
  bool startHolds_ = false;  // the joined data holds a whole leader and directory
};

SegmentChainResult Joiner::Join() {
  pos_ = at_;
  if (!HeaderOf(Ahead(ahead_, pos_, kHeaderLength), header_) || !header_.StartsRecord() ||
      header_.DataLength() == 0) {
    return SegmentChainResult::NoRecord;
  }
  for (;;) {
    const std::size_t wanted = header_.DataLength();
    const std::string_view data = Ahead(ahead_, pos_ + kHeaderLength, wanted);
    const bool whole = data.size() == wanted;
    const std::size_t before = chain_.Joined.size();
    ++chain_.Segments;
    if (!Append(data)) return SegmentChainResult::NoRecord;
    // A segment that is not the last ends before the record does, the last
    // one not before it: told by the lengths, also of a segment the end of
    // the file cuts short.
    const std::size_t stated = StatedLength();
    if (stated != 0 && (header_.EndsRecord() ? before + wanted < stated : before + wanted >= stated)) {
      return SegmentChainResult::NoRecord;
    }
    if (!whole) return CutShort();
    pos_ += header_.Length;
    if (header_.EndsRecord()) break;
    const Next next = NextSegment();
    if (next == Next::Broken) return SegmentChainResult::NoRecord;
    if (next == Next::FileEnds) return CutShort();
  }
  const std::size_t stated = StatedLength();
  if (!startHolds_ || chain_.Joined.size() < stated || chain_.Joined[stated - 1] != iso2709::kEndOfRecord) {
    return SegmentChainResult::NoRecord;
  }
  chain_.RecordLength = stated;
  chain_.Extent = pos_ - at_;
  return SegmentChainResult::Record;
}

// The leader is judged as its octets come, the directory once the base
// address is reached; only then is the rest copied.
bool Joiner::Append(std::string_view data) {
  std::string& joined = chain_.Joined;
  if (joined.size() < iso2709::kLeaderLength) {
    const std::size_t part = std::min(data.size(), iso2709::kLeaderLength - joined.size());
    joined.append(data.substr(0, part));
    data.remove_prefix(part);
    if (!iso2709::CouldBeginRecord(joined)) return false;
  }
  if (!startHolds_ && joined.size() >= iso2709::kLeaderLength) {
    const auto base = static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(12, 5)));
    if (joined.size() + data.size() < base) {
      joined.append(data);
      return true;
    }
    const std::size_t part = base - joined.size();
    joined.append(data.substr(0, part));
    data.remove_prefix(part);
    if (iso2709::RecordStartBase(joined) == 0) return false;
    startHolds_ = true;
  }
  joined.append(data);
  return true;
}

Joiner::Next Joiner::NextSegment() {
  const std::size_t room = kGapAllowance - gapsUsed_;
  std::string_view view = Ahead(ahead_, pos_, room + kHeaderLength);
  const bool fileEnds = view.size() < room + kHeaderLength;
  std::size_t stray = 0;  // where octets that are not separators begin
  while (stray < view.size() && stray <= room && iso2709::IsSeparator(view[stray])) ++stray;
  for (std::size_t k = stray; k <= room; ++k) {
    // The file ends inside the record only where nothing but separators
    // and the start of a header follow its segment: a look that passed
    // over stray octets to the end found no segment.
    if (k + kHeaderLength > view.size()) {
      return fileEnds && k == stray && MayBeHeaderStart(view.substr(k)) ? Next::FileEnds : Next::Broken;
    }
    SegmentHeader next;
    if (!HeaderOf(view.substr(k), next)) continue;
    if (next.StartsRecord()) {
      if (MayBeginRecord(pos_ + k, next)) return Next::Broken;
    } else if (Fits(pos_ + k, next, k > stray)) {
      if (k > stray) chain_.Gaps.emplace_back(pos_ + stray - at_, k - stray);
      gapsUsed_ += k;
      pos_ += k;
      header_ = next;
      return Next::Found;
    }
    view = Ahead(ahead_, pos_, room + kHeaderLength);  // the looks above may have moved it
  }
  return Next::Broken;
}

// A segment that goes on the record: a middle one ends before the record
// does, the last one holds the record's terminator where its length says.
// A middle segment met after stray octets is taken only when another
// segment's header follows it. One right where it belongs whose data the
// end of the file cuts short is taken too: the record is cut short.
bool Joiner::Fits(std::size_t at, const SegmentHeader& header, bool afterStrayOctets) {
  const std::size_t length = header.DataLength();
  const std::size_t joined = chain_.Joined.size();
  const std::size_t stated = StatedLength();
  if (stated != 0 && header.Code == '2' && joined + length >= stated) return false;
  if (stated != 0 && header.Code == '3' && joined + length < stated) return false;
  const std::string_view data = Ahead(ahead_, at + kHeaderLength, length);
  if (data.size() < length) return !afterStrayOctets;
  if (stated != 0 && header.Code == '3' && data[stated - 1 - joined] != iso2709::kEndOfRecord) return false;
  if (!afterStrayOctets || header.Code == '3') return true;
  const std::string_view after = Ahead(ahead_, at + header.Length, kNextHeaderLook + kHeaderLength);
  std::size_t k = 0;
  while (k < after.size() && k < kNextHeaderLook && iso2709::IsSeparator(after[k])) ++k;
  SegmentHeader next;
  return k == after.size() || (HeaderOf(after.substr(k), next) && !next.StartsRecord());
}

// A header of a record's first segment whose data begins like a leader.
bool Joiner::MayBeginRecord(std::size_t at, const SegmentHeader& header) {
  const std::size_t length = std::min(header.DataLength(), iso2709::kLeaderLength);
  return length > 0 && iso2709::CouldBeginRecord(Ahead(ahead_, at + kHeaderLength, length));
}

std::size_t Joiner::StatedLength() const {
  const std::string& joined = chain_.Joined;
  return joined.size() < 5 ? 0 : static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined).substr(0, 5)));
}

// The file ends inside the record: it is one when its leader came whole.
SegmentChainResult Joiner::CutShort() const {
  if (chain_.Joined.size() < iso2709::kLeaderLength) return SegmentChainResult::NoRecord;
  return SegmentChainResult::CutShort;
}

}  // namespace

void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentChain& chain) {
  chain.Result = SegmentChainResult::NoRecord;
  chain.Extent = 0;
  chain.RecordLength = 0;
  chain.Segments = 0;
  chain.Joined.clear();
  chain.Gaps.clear();
  chain.Result = Joiner(ahead, at, chain).Join();
}

}  // namespace tamsel
