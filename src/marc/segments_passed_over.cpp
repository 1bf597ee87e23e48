#include "marc/segments_passed_over.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"

namespace tamsel {

namespace {

constexpr std::size_t kHeaderLength = 5;
// How many other readings of one record's octets are tried: a record's own
// data seldom holds even one place that passes for the start of one.
constexpr std::size_t kReadingsTried = 16;

// The length of a middle ("2") or last ("3") segment whose header stands at
// the start of `text`; 0 when none does, or when it holds no data.
std::size_t LaterSegmentLength(std::string_view text) {
  if (text.size() < kHeaderLength || (text[0] != '2' && text[0] != '3')) return 0;
  std::size_t length = 0;
  for (std::size_t k = 1; k < kHeaderLength; ++k) {
    if (text[k] < '0' || text[k] > '9') return 0;
    length = length * 10 + static_cast<std::size_t>(text[k] - '0');
  }
  return length > kHeaderLength ? length : 0;
}

// The record's segments, and the octets they cover, from the first header.
class OtherReadings {
 public:
  OtherReadings(std::string_view octets, const SegmentChain& chain, std::string& joined)
      : octets_(octets), chain_(chain), joined_(joined) {
    end_ = chain.Extent - (chain.Joined.size() - chain.RecordLength);
    fillEnd_ = end_;
    while (fillEnd_ < chain.Extent && iso2709::IsSeparator(octets_[fillEnd_])) ++fillEnd_;
  }

  // Where the segments of another reading that begin at `q` end: the index
  // of the record's segment that follows them, the count of its segments
  // when they end with the record, or npos when they end otherwise.
  std::size_t Landing(std::size_t q, std::size_t& next) const {
    const std::size_t length = LaterSegmentLength(octets_.substr(q, kHeaderLength));
    if (length == 0 || q + length > chain_.Extent) return npos;
    const std::size_t after = q + length;
    // None of the record's own headers stands inside another reading's
    // segment, but in its header: it lies beside them, or has taken octets
    // of that header and of the data behind it for a header.
    const std::size_t own = FirstHeaderFrom(q + kHeaderLength);
    if (own < chain_.Pieces.size() && HeaderAt(own) < after) return npos;
    next = after;
    if (octets_[q] == '3') return after >= end_ && after <= fillEnd_ ? chain_.Pieces.size() : npos;
    while (next < chain_.Extent && iso2709::IsSeparator(octets_[next])) ++next;
    if (own < chain_.Pieces.size() && HeaderAt(own) <= next) return own;
    return npos - 1;  // goes on at `next`, if a segment begins there
  }

  // Whether the other reading whose segments begin at `q` gives a record
  // whole: the record's segments up to the one that holds `q`, that one
  // ending at `q`, the other reading's segments from there, and the
  // record's own behind them, joined, give a leader, a directory, fields
  // that end where it says and the terminator where the record length says,
  // in the last segment.
  bool GivesARecord(std::size_t q) const {
    // The segments whose data begin up to `q` stand, the last ending there,
    // whatever its header says (a header that holds `q` is none).
    const auto kept = std::upper_bound(chain_.Pieces.begin(), chain_.Pieces.end(), q,
                                       [](std::size_t at, const auto& piece) { return at < piece.first; });
    const auto cut = static_cast<std::size_t>(kept - chain_.Pieces.begin());
    if (cut == 0) return false;
    joined_.clear();
    for (std::size_t k = 0; k + 1 < cut; ++k) Append(chain_.Pieces[k].first, chain_.Pieces[k].second);
    Append(chain_.Pieces[cut - 1].first, q - chain_.Pieces[cut - 1].first);
    std::size_t last = 0;  // the data of the last segment joined
    for (std::size_t at = q;;) {
      std::size_t next = 0;
      const std::size_t landing = Landing(at, next);
      const std::size_t length = LaterSegmentLength(octets_.substr(at, kHeaderLength));
      if (landing == npos || length == 0) return false;
      last = length - kHeaderLength;
      Append(at + kHeaderLength, last);
      if (landing == chain_.Pieces.size()) break;
      if (landing < chain_.Pieces.size()) {
        for (std::size_t k = landing; k < chain_.Pieces.size(); ++k) {
          Append(chain_.Pieces[k].first, chain_.Pieces[k].second);
        }
        last = chain_.Pieces.back().second;
        break;
      }
      at = next;
    }
    if (joined_.size() < iso2709::kLeaderLength) return false;
    const auto stated = static_cast<std::size_t>(iso2709::NumberOf(std::string_view(joined_).substr(0, 5)));
    if (stated == 0 || stated > joined_.size() || joined_.size() - stated >= last) return false;
    const std::string_view record = std::string_view(joined_).substr(0, stated);
    const std::string_view own = std::string_view(chain_.Joined).substr(0, chain_.RecordLength);
    return record.back() == iso2709::kEndOfRecord && record != own && iso2709::FieldsEndWhereTheDirectorySays(record);
  }

  static constexpr std::size_t npos = std::string_view::npos;

 private:
  std::size_t HeaderAt(std::size_t k) const { return chain_.Pieces[k].first - kHeaderLength; }
  // The first of the record's segments whose header stands at `q` or after.
  std::size_t FirstHeaderFrom(std::size_t q) const {
    const auto from = std::lower_bound(chain_.Pieces.begin(), chain_.Pieces.end(), q + kHeaderLength,
                                       [](const auto& piece, std::size_t data) { return piece.first < data; });
    return static_cast<std::size_t>(from - chain_.Pieces.begin());
  }
  void Append(std::size_t at, std::size_t length) const { joined_.append(octets_.substr(at, length)); }

  std::string_view octets_;
  const SegmentChain& chain_;
  std::string& joined_;
  std::size_t end_ = 0;
  std::size_t fillEnd_ = 0;
};

}  // namespace

bool PassesOverOtherSegments(FileLookAhead& ahead, std::size_t at, const SegmentChain& chain,
                             PassedOverScratch& scratch) {
  const std::size_t extent = chain.Extent;
  const std::string_view octets = ahead.Peek(at + extent).substr(at);
  const OtherReadings readings(octets, chain, scratch.Joined);
  // The places that pass for a middle or last segment's header and are none
  // of the record's own: digits are few in a record's data, and the octets
  // of "2" and "3" among them.
  std::vector<std::size_t>& places = scratch.Places;
  places.clear();
  std::size_t own = 0;  // the next of the record's own headers
  if (extent > kHeaderLength) {
    const char* const data = octets.data();
    const std::size_t last = extent - kHeaderLength;  // the last place a header fits
    // The next "2" and the next "3" from a place on, each found by a
    // search that passes over the octets between at once.
    const auto next = [data, last](char code, std::size_t from) {
      const void* found = from <= last ? std::memchr(data + from, code, last + 1 - from) : nullptr;
      return found == nullptr ? last + 1 : static_cast<std::size_t>(static_cast<const char*>(found) - data);
    };
    std::size_t two = next('2', 1);
    std::size_t three = next('3', 1);
    while (two <= last || three <= last) {
      const std::size_t q = std::min(two, three);
      (q == two ? two : three) = next(data[q], q + 1);
      while (own < chain.Pieces.size() && chain.Pieces[own].first - kHeaderLength < q) ++own;
      if (own < chain.Pieces.size() && chain.Pieces[own].first - kHeaderLength == q) continue;
      if (LaterSegmentLength(octets.substr(q, kHeaderLength)) != 0) places.push_back(q);
    }
  }
  if (places.empty()) return false;
  // From the back: whether the segments from each place end where the
  // record's own do, so that every place is judged once, however the
  // segments from different places meet.
  std::vector<char>& lands = scratch.Lands;
  lands.assign(places.size(), 0);
  for (std::size_t k = places.size(); k-- > 0;) {
    std::size_t next = 0;
    const std::size_t landing = readings.Landing(places[k], next);
    if (landing == OtherReadings::npos) continue;
    if (landing != OtherReadings::npos - 1) {
      lands[k] = 1;
      continue;
    }
    const auto goesOn = std::lower_bound(places.begin() + static_cast<std::ptrdiff_t>(k), places.end(), next);
    lands[k] = goesOn != places.end() && *goesOn == next ? lands[static_cast<std::size_t>(goesOn - places.begin())] : 0;
  }
  // Such segments are another reading only when it gives a record whole.
  std::size_t tried = 0;
  for (std::size_t k = 0; k < places.size() && tried < kReadingsTried; ++k) {
    if (lands[k] == 0) continue;
    ++tried;
    if (readings.GivesARecord(places[k])) return true;
  }
  return false;
}

}  // namespace tamsel
