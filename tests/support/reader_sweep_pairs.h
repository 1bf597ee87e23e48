#pragma once
// Damage where a record's segments may be read two ways: records whose data
// hold octets that read as segment headers (a code "2" or "3" and four
// digits, or a blank) next to every cut between segments and at the places
// a damaged length points to, written in segments at a writer's length (a
// record in two segments at every length that cuts it in two), with its
// first header damaged or two of its headers damaged at once. The reader's
// tests sample these; bench/marc_file_pair_sweep runs them whole, beside
// another build of the reader (see reader_sweep.h for the rule they hold).
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader_sweep.h"

namespace tamsel::sweep {

// Whether the `count` octets of `record` at `at` are field data that can be
// replaced without changing the record's structure: behind the directory,
// before the record terminator, and no terminator, delimiter or subfield
// code among them.
inline bool Replaceable(std::string_view record, std::size_t at, std::size_t count) {
  if (record.size() < iso2709::kLeaderLength) return false;
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(record.substr(12, 5)));
  if (at < base || at + count >= record.size()) return false;
  for (std::size_t k = at; k < at + count; ++k) {
    const char c = record[k];
    if (c == iso2709::kEndOfField || c == iso2709::kDelimiter || c == iso2709::kEndOfRecord ||
        record[k - 1] == iso2709::kDelimiter) {
      return false;
    }
  }
  return true;
}

// Five octets that read as a segment's header: its code and its length,
// the header counted; "" when the length does not fit four digits.
inline std::string HeaderText(char code, long length) {
  if (length < 0 || length > 9999) return {};
  const std::string digits = std::to_string(length);
  return std::string(1, code) + std::string(4 - digits.size(), '0') + digits;
}

// The record `record` of a window written at one writer's length: where
// its segments stand in the content, and where each segment's data begin
// in the record.
struct Placed {
  std::vector<std::size_t> Headers;  // in the content
  std::vector<std::size_t> Offsets;  // in the record, of each segment's data
  std::size_t End = 0;               // in the content, behind its last segment
  bool Blank = false;                // a blank stands in front of each later header
};

inline Placed PlaceOf(const Built& built, std::size_t record) {
  Placed placed;
  std::size_t offset = 0;
  for (const Header& header : built.Headers) {
    if (header.Record != record || !header.Segment) continue;
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(built.Content.substr(header.At + 1, 4)));
    if (!placed.Headers.empty() && header.At > 0 && built.Content[header.At - 1] == ' ') placed.Blank = true;
    placed.Headers.push_back(header.At);
    placed.Offsets.push_back(offset);
    offset += length - 5;
    placed.End = header.At + length;
  }
  return placed;
}

// The records from `from` to `to` in segments of `room` octets of data, a
// blank in front of each later header when `blank`; headers keep the index
// of their record in `records`.
inline Built BuildAtLength(const std::vector<std::string>& records, std::size_t from, std::size_t to,
                           std::size_t room, bool blank = false) {
  Built built;
  for (std::size_t r = from; r < to; ++r) {
    if (Segmentable(records[r]) && records[r].size() <= room * 9999) {
      AppendSegmented(built, records[r], room, r, {}, blank);
    } else {
      built.Headers.push_back({built.Content.size(), false, r});
      built.Content += records[r];
    }
  }
  return built;
}

// The writer's lengths that cut a record of `size` octets in two segments:
// from half its length (the last segment no longer than the first) to one
// octet short of it.
inline std::vector<std::size_t> TwoSegmentLengths(std::size_t size) {
  std::vector<std::size_t> rooms;
  for (std::size_t room = (size + 1) / 2; room < size && room + 5 <= 9999; ++room) rooms.push_back(room);
  return rooms;
}

// What a record's data hold next to the cuts between its segments.
enum class Boundary {
  None,
  DigitsBefore,  // a code "2" and the writer's length, ending where each later header stands
  DigitsAfter,   // a code "3" and the writer's length, right behind each later header
  BlankBefore,   // a blank, the last octet of each segment but the last
};

inline constexpr Boundary kBoundaries[] = {Boundary::None, Boundary::DigitsBefore, Boundary::DigitsAfter,
                                           Boundary::BlankBefore};

inline const char* BoundaryName(Boundary boundary) {
  switch (boundary) {
    case Boundary::None: return "as it is";
    case Boundary::DigitsBefore: return "header digits before each cut";
    case Boundary::DigitsAfter: return "header digits after each cut";
    case Boundary::BlankBefore: return "a blank before each cut";
  }
  return "";
}

// `record`, placed as `placed` says, its data holding `boundary` next to
// each cut where its octets can be replaced; the digits state the writer's
// length.
inline std::string WithBoundary(std::string record, const Placed& placed, Boundary boundary, std::size_t room) {
  for (std::size_t k = 1; k < placed.Offsets.size(); ++k) {
    const std::size_t cut = placed.Offsets[k];
    std::string octets;
    std::size_t at = cut;
    switch (boundary) {
      case Boundary::None: return record;
      case Boundary::DigitsBefore:
        octets = HeaderText('2', static_cast<long>(room + 5));
        at = cut - 5;
        break;
      case Boundary::DigitsAfter:
        octets = HeaderText('3', static_cast<long>(room + 5));
        break;
      case Boundary::BlankBefore:
        octets = " ";
        at = cut - 1;
        break;
    }
    if (!octets.empty() && cut >= octets.size() && Replaceable(record, at, octets.size())) {
      record.replace(at, octets.size(), octets);
    }
  }
  return record;
}

// Where the next header is looked for when `header`'s length is `delta`
// octets longer, in the content, and which of the record's headers it
// stands for; none when the length does not fit.
struct Pointed {
  std::size_t At = 0;
  std::size_t Instead = 0;  // index into Placed::Headers
};

inline std::optional<Pointed> PointedTo(const Built& built, const Placed& placed, std::size_t index, long delta) {
  if (index + 1 >= placed.Headers.size()) return std::nullopt;
  const std::size_t at = placed.Headers[index];
  const long length = iso2709::NumberOf(built.Content.substr(at + 1, 4)) + delta;
  if (length < 5 || length > 9999) return std::nullopt;
  return Pointed{at + static_cast<std::size_t>(length) + (placed.Blank ? 1 : 0), index + 1};
}

// `record` with the header that fits planted where `pointed` says: a last
// header that ends its segment with the record, or a middle one whose
// segment ends where the header after the one it stands for stands. None
// when those octets are not the record's data or cannot be replaced.
inline std::optional<std::string> WithFittingHeader(std::string record, const Placed& placed, const Pointed& pointed) {
  // The segment whose data hold the place, and the place in the record.
  std::size_t segment = placed.Headers.size();
  for (std::size_t k = 0; k < placed.Headers.size(); ++k) {
    if (pointed.At >= placed.Headers[k] + 5) segment = k;
  }
  if (segment == placed.Headers.size()) return std::nullopt;
  const std::size_t offset = placed.Offsets[segment] + (pointed.At - placed.Headers[segment] - 5);
  const std::size_t next = pointed.Instead + 1;
  const bool last = next >= placed.Headers.size();
  const std::size_t to = last ? placed.End : placed.Headers[next] - (placed.Blank ? 1 : 0);
  if (to <= pointed.At + 5) return std::nullopt;
  const std::string octets = HeaderText(last ? '3' : '2', static_cast<long>(to - pointed.At));
  if (octets.empty() || !Replaceable(record, offset, octets.size())) return std::nullopt;
  // The segment's data must hold all five octets.
  const std::size_t dataEnd = segment + 1 < placed.Headers.size()
                                  ? placed.Headers[segment + 1] - (placed.Blank ? 1 : 0)
                                  : placed.End;
  if (pointed.At + 5 > dataEnd) return std::nullopt;
  record.replace(offset, octets.size(), octets);
  return record;
}

// The ways two headers of a record are damaged at once, for a writer's
// length of `room` octets of data: lengths one to ten octets off, a
// segment's length and twice it, the last digit replaced, a code put in,
// octets cut at the front or the back, a blank put in front.
inline std::vector<Damage> PairDamages(std::size_t room) {
  std::vector<Damage> damages;
  const auto segment = static_cast<long>(room + 5);
  for (const long delta : {1L, 2L, 3L, 4L, 5L, 6L, 8L, 10L, 11L, segment - 1, segment, 2 * segment}) {
    damages.push_back({Damage::Kind::Length, delta});
    damages.push_back({Damage::Kind::Length, -delta});
  }
  damages.push_back({Damage::Kind::Digit, 4});
  for (const char code : {'0', '1', '2', '3', '9'}) damages.push_back({Damage::Kind::Code, code});
  for (const long cut : {1L, 2L, 5L}) damages.push_back({Damage::Kind::CutFront, cut});
  for (const long cut : {1L, 2L, 4L}) damages.push_back({Damage::Kind::CutBack, cut});
  damages.push_back({Damage::Kind::Blank, 1});
  return damages;
}

// The content with two headers damaged, the later one first, so that the
// place of the earlier one holds; none when either damage does not apply.
inline std::optional<std::string> DamagedTwice(const Built& built, const Header& first, const Damage& firstDamage,
                                               const Header& second, const Damage& secondDamage) {
  const std::optional<std::string> once = Damaged(built.Content, second, secondDamage);
  if (!once) return std::nullopt;
  return Damaged(*once, first, firstDamage);
}

}  // namespace tamsel::sweep
