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
// How many places that pass for a segment's header a look among stray
// octets tries: a stray line holds few, and each try costs the look.
constexpr std::size_t kStrayHeaderTries = 8;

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

}  // namespace

void SegmentLooks::Clear() {
  separators_.Clear();
  headers_.Clear();
  runs_.Clear();
  forgotten_ = 0;
}

void SegmentLooks::Forget(std::size_t before) {
  // Looks at many places from one position of the reader forget once.
  if (before <= forgotten_) return;
  forgotten_ = before;
  separators_.Forget(before);
  headers_.Forget(before);
  runs_.Forget(before);
}

// Every position the joiner keeps is the file's, counted from 0, as the
// looks' memory keeps them; the octets at one are read through Octets. Only
// what it gives the chain counts from the first header.
class SegmentJoiner {
 public:
  SegmentJoiner(FileLookAhead& ahead, std::size_t at, SegmentLooks& looks, SegmentChain& chain, bool followRuns)
      : ahead_(ahead), start_(ahead.Offset() + at), looks_(looks), chain_(chain), followRuns_(followRuns) {}
  SegmentChainResult Join();
  // Segments were passed over along runs an earlier look followed.
  bool FollowedRuns() const { return followedRuns_; }

 private:
  enum class Next { Found, Broken, FileEnds };
  // What a place among stray octets may be.
  enum class Place { Nothing, RecordStart, Segment };
  // The `count` octets at `at`, fewer where the file ends; valid until the
  // next look.
  std::string_view Octets(std::size_t at, std::size_t count) const;
  bool Append(std::string_view data);
  void FollowRuns();
  Next NextSegment();
  Place PlaceAt(std::size_t at);
  bool Fits(std::size_t at, const SegmentHeader& header);
  bool FitsLengths(std::size_t at, const SegmentHeader& header);
  bool MayBeginRecord(std::size_t at, const SegmentHeader& header);
  void Take(std::size_t direct, std::size_t at, const SegmentHeader& header, bool asAnyRecord);
  // The record length in the joined data; 0 while it holds fewer octets.
  std::size_t StatedLength() const;
  SegmentChainResult CutShort() const;
  void JoinData();

  FileLookAhead& ahead_;
  const std::size_t start_;  // the record's first header
  SegmentLooks& looks_;
  SegmentChain& chain_;
  const bool followRuns_;
  SegmentHeader header_;  // of the segment in hand
  std::size_t pos_ = 0;   // that segment's header, then the end of its data
  std::size_t gapsUsed_ = 0;
  std::size_t joined_ = 0;   // the octets of data of the segments so far
  std::size_t checked_ = 0;  // the directory entries judged end there in the joined data
  bool startHolds_ = false;  // the joined data holds a whole leader and directory
  bool followedRuns_ = false;
  // The step to the segment in hand, when any record would take it.
  SegmentRuns::Step step_;
  bool stepAsAnyRecord_ = false;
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
  std::size_t before = 0;
  for (;;) {
    const std::size_t wanted = header_.DataLength();
    const std::string_view data = Octets(pos_ + kHeaderLength, wanted);
    const bool whole = data.size() == wanted;
    if (stepAsAnyRecord_ && whole && header_.Code == '2') {
      step_.To = pos_ + header_.Length;
      step_.Data = wanted;
      looks_.steps_.push_back(step_);
    }
    before = joined_;
    ++chain_.Segments;
    looks_.pieces_.emplace_back(pos_ + kHeaderLength, data.size());
    if (!Append(data)) return SegmentChainResult::NoRecord;
    // A segment that is not the last ends before the record does, the last
    // one not before it: told by the lengths, also of a segment the end of
    // the file cuts short.
    const std::size_t stated = StatedLength();
    if (stated != 0 && (header_.EndsRecord() ? before + wanted < stated : before + wanted >= stated)) {
      return SegmentChainResult::NoRecord;
    }
    if (!whole) {
      // A last segment whose length runs past the end of the file, its
      // data holding the rest of the record and its terminator, holds the
      // record whole: only its header is damaged.
      if (!header_.EndsRecord() || !startHolds_ || stated <= before || before + data.size() < stated ||
          data[stated - 1 - before] != iso2709::kEndOfRecord) {
        return CutShort();
      }
      chain_.LastHeaderPastTheEnd = true;
      pos_ += kHeaderLength + data.size();
      break;
    }
    pos_ += header_.Length;
    if (header_.EndsRecord()) break;
    FollowRuns();
    const Next next = NextSegment();
    if (next == Next::Broken) return SegmentChainResult::NoRecord;
    if (next == Next::FileEnds) return CutShort();
  }
  const std::size_t stated = StatedLength();
  if (!startHolds_ || joined_ < stated) return SegmentChainResult::NoRecord;
  // The terminator stands in the last segment, which reaches the stated
  // length and the one before it does not.
  const auto& [last, length] = looks_.pieces_.back();
  if (Octets(last, length)[stated - 1 - before] != iso2709::kEndOfRecord) return SegmentChainResult::NoRecord;
  JoinData();
  chain_.RecordLength = stated;
  chain_.Extent = pos_ - start_;
  return SegmentChainResult::Record;
}

// The leader is judged as its octets come, the directory entry by entry up
// to the base address; the rest is only counted, and joined once the
// record's segments hold together.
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

void SegmentJoiner::JoinData() {
  std::string& joined = chain_.Joined;
  joined.clear();
  joined.reserve(joined_);
  for (const auto& [at, length] : looks_.pieces_) {
    joined.append(Octets(at, length));
    chain_.Pieces.emplace_back(at - start_, length);
  }
}

// Once the leader and directory hold, only the record's length and the gap
// it has left decide which segments it takes: those that an earlier look
// followed it takes at once, as far as they fit.
void SegmentJoiner::FollowRuns() {
  if (!followRuns_ || !startHolds_ || looks_.runs_.Empty()) return;
  const SegmentRuns::Reach reach = looks_.runs_.Follow(pos_, StatedLength() - joined_, kGapAllowance - gapsUsed_);
  if (reach.Segments == 0) return;
  pos_ = reach.End;
  joined_ += reach.Data;
  gapsUsed_ += reach.Gaps;
  chain_.Segments += reach.Segments;
  followedRuns_ = true;
}

SegmentJoiner::Next SegmentJoiner::NextSegment() {
  stepAsAnyRecord_ = false;
  const std::size_t room = kGapAllowance - gapsUsed_;
  // Places where the next header may begin: pos_ to pos_ + room.
  const std::size_t held = Octets(pos_, room + kHeaderLength).size();
  const bool fileEnds = held < room + kHeaderLength;
  // Mostly the next header follows right away.
  const auto notSeparator = [this](std::size_t at) { return !iso2709::IsSeparator(Octets(at, 1)[0]); };
  const std::size_t direct = held > 0 && notSeparator(pos_)
                                 ? pos_
                                 : looks_.separators_.Next(pos_, pos_ + std::min(held, room + 1), notSeparator);
  const std::size_t stray = direct - pos_;  // where octets that are not separators begin
  if (stray > room) return Next::Broken;
  // The file ends inside the record only where nothing but separators and
  // the start of a header follow its segment.
  if (stray + kHeaderLength > held) {
    return fileEnds && MayBeHeaderStart(Octets(direct, kHeaderLength)) ? Next::FileEnds : Next::Broken;
  }
  // Whether a record of any length would have passed over what this one
  // passed over on the way to the segment it takes.
  bool asAnyRecord = true;
  SegmentHeader next;
  if (HeaderOf(Octets(direct, kHeaderLength), next)) {
    if (next.StartsRecord()) {
      if (MayBeginRecord(direct, next)) return Next::Broken;
    } else if (Fits(direct, next)) {
      Take(direct, direct, next, true);
      return Next::Found;
    } else {
      asAnyRecord = false;
    }
  }
  // Stray octets: the first places behind them that pass for a header decide.
  std::size_t from = direct + 1;
  for (std::size_t tries = 0; tries < kStrayHeaderTries; ++tries) {
    const std::size_t found =
        looks_.headers_.Next(from, pos_ + room + 1, [this](std::size_t at) { return PlaceAt(at) != Place::Nothing; });
    if (found > pos_ + room || !HeaderOf(Octets(found, kHeaderLength), next)) return Next::Broken;
    if (next.StartsRecord()) return Next::Broken;
    if (FitsLengths(found, next)) {
      Take(direct, found, next, asAnyRecord);
      return Next::Found;
    }
    asAnyRecord = false;
    from = found + 1;
  }
  return Next::Broken;
}

// The segment whose header stands `at` goes on the record; what stands
// between the first octet that is no separator, `direct`, and it is a gap.
void SegmentJoiner::Take(std::size_t direct, std::size_t at, const SegmentHeader& header, bool asAnyRecord) {
  if (at > direct) chain_.Gaps.emplace_back(direct - start_, at - direct);
  step_.From = pos_;
  step_.Gap = at - pos_;
  stepAsAnyRecord_ = asAnyRecord;
  gapsUsed_ += at - pos_;
  pos_ = at;
  header_ = header;
}

// Among stray octets a record's first segment ends the look; a segment
// that may go on a record is whole, and a middle one is followed by another
// segment's header. Told by the octets alone, so that a place is judged once
// for every look.
SegmentJoiner::Place SegmentJoiner::PlaceAt(std::size_t at) {
  SegmentHeader header;
  if (!HeaderOf(Octets(at, kHeaderLength), header)) return Place::Nothing;
  if (header.StartsRecord()) return MayBeginRecord(at, header) ? Place::RecordStart : Place::Nothing;
  if (Octets(at + kHeaderLength, header.DataLength()).size() < header.DataLength()) return Place::Nothing;
  if (header.Code == '3') return Place::Segment;
  const std::string_view after = Octets(at + header.Length, kNextHeaderLook + kHeaderLength);
  std::size_t k = 0;
  while (k < after.size() && k < kNextHeaderLook && iso2709::IsSeparator(after[k])) ++k;
  SegmentHeader next;
  return k == after.size() || (HeaderOf(after.substr(k), next) && !next.StartsRecord()) ? Place::Segment
                                                                                       : Place::Nothing;
}

// A segment right behind the last (separators apart) that goes on the
// record; one whose data the end of the file cuts short is taken too: the
// record is cut short.
bool SegmentJoiner::Fits(std::size_t at, const SegmentHeader& header) {
  const std::size_t stated = StatedLength();
  if (stated != 0 && header.Code == '2' && joined_ + header.DataLength() >= stated) return false;
  if (Octets(at + kHeaderLength, header.DataLength()).size() < header.DataLength()) {
    return stated == 0 || header.Code == '2' || joined_ + header.DataLength() >= stated;
  }
  return FitsLengths(at, header);
}

// A middle segment ends before the record does, the last one holds the
// record's terminator where its length says. The segment's data is whole.
bool SegmentJoiner::FitsLengths(std::size_t at, const SegmentHeader& header) {
  const std::size_t length = header.DataLength();
  const std::size_t stated = StatedLength();
  if (stated == 0) return true;
  if (header.Code == '2') return joined_ + length < stated;
  return joined_ + length >= stated &&
         Octets(at + kHeaderLength, length)[stated - 1 - joined_] == iso2709::kEndOfRecord;
}

// A header of a record's first segment whose data begins like a leader.
bool SegmentJoiner::MayBeginRecord(std::size_t at, const SegmentHeader& header) {
  const std::size_t length = std::min(header.DataLength(), iso2709::kLeaderLength);
  return length > 0 && iso2709::CouldBeginRecord(Octets(at + kHeaderLength, length));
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

void JoinSegments(FileLookAhead& ahead, std::size_t at, SegmentLooks& looks, SegmentChain& chain) {
  looks.Forget(ahead.Offset());
  // A record whose segments were passed over along runs is looked at again
  // segment by segment, for its data and the gaps between them.
  for (const bool followRuns : {true, false}) {
    chain.Result = SegmentChainResult::NoRecord;
    chain.Extent = 0;
    chain.RecordLength = 0;
    chain.Segments = 0;
    chain.Joined.clear();
    chain.Pieces.clear();
    chain.LastHeaderPastTheEnd = false;
    chain.Gaps.clear();
    looks.pieces_.clear();
    looks.steps_.clear();
    SegmentJoiner joiner(ahead, at, looks, chain, followRuns);
    chain.Result = joiner.Join();
    if (chain.Result != SegmentChainResult::Record || !joiner.FollowedRuns()) break;
  }
  if (chain.Result == SegmentChainResult::Record) return;
  // Records begun elsewhere whose segments meet these take them at once.
  for (const SegmentRuns::Step& step : looks.steps_) looks.runs_.Add(step);
}

}  // namespace tamsel
