#pragma once
// Files of real records in the shapes a library's input comes in (plain,
// segmented, both in turn), with one header damaged, and what the file
// reader hands on from them, told against the records the file holds. The
// reader's tests sample these sweeps; bench/marc_file_sweep runs them whole,
// beside another build of the reader.
//
// The rule they hold the reader to: every record it hands on is octet-equal
// to a record of the input, or fails the structural check, so that the
// loader and the run name it rather than take it (a plain record cut short
// is handed on so); none is made of pieces of other records.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"

namespace tamsel::sweep {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records a plain file gives, as the reader reads it.
inline std::vector<std::string> RecordsOf(const std::string& path) {
  Utf8MarcFileClass file;
  file.OpenFile(path);
  std::vector<std::string> records;
  std::string record;
  while (file.ReadNextRecord(record)) records.push_back(record);
  return records;
}

// The shared record files, in name order.
inline std::vector<std::string> SharedRecordFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".mrc") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

enum class Shape {
  Plain,
  Segments37,           // segments of at most 37 octets of data
  Segments200,          // segments of at most 200 octets of data
  WholeSegments,        // each record one segment
  InTurnPlainFirst,     // one record plain, the next in segments of 200, and so on
  InTurnSegmentedFirst, // the other way round
  VaryingSegments,      // segments of 200, 37, 120 and 64 octets of data in turn
  BlankBeforeSegments   // segments of 200, a blank in front of each header
};

inline const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Plain: return "plain";
    case Shape::Segments37: return "segments of 37";
    case Shape::Segments200: return "segments of 200";
    case Shape::WholeSegments: return "whole-record segments";
    case Shape::InTurnPlainFirst: return "in turn, plain first";
    case Shape::InTurnSegmentedFirst: return "in turn, segmented first";
    case Shape::VaryingSegments: return "segments of varying lengths";
    case Shape::BlankBeforeSegments: return "segments of 200, a blank before each";
  }
  return "";
}

inline constexpr Shape kShapes[] = {Shape::Plain,           Shape::Segments37,           Shape::Segments200,
                                    Shape::WholeSegments,   Shape::InTurnPlainFirst,     Shape::InTurnSegmentedFirst,
                                    Shape::VaryingSegments, Shape::BlankBeforeSegments};

// Where a length stands that a header's damage changes: a segment header's
// four digits behind its code, or a plain record's five in its leader.
struct Header {
  std::size_t At = 0;  // the header's first octet
  bool Segment = true;
  std::size_t Record = 0;  // the record it belongs to
};

struct Built {
  std::string Content;
  std::vector<Header> Headers;
};

// `record` in segments of at most `room` octets of data, headers noted:
// each segment the next of `rooms` in turn when it is given, and a blank in
// front of each header when `blank`.
inline void AppendSegmented(Built& built, const std::string& record, std::size_t room, std::size_t index,
                            const std::vector<std::size_t>& rooms = {}, bool blank = false) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0, k = 0; at < record.size() || pieces.empty(); ++k) {
    const std::size_t size = rooms.empty() ? room : rooms[k % rooms.size()];
    pieces.push_back(record.substr(at, size));
    at += size;
  }
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (blank && !built.Content.empty()) built.Content += ' ';
    built.Headers.push_back({built.Content.size(), true, index});
    const std::string& piece = pieces[k];
    built.Content += pieces.size() == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces.size() ? '3' : '2';
    const std::string length = std::to_string(piece.size() + 5);
    built.Content += std::string(4 - length.size(), '0') + length + piece;
  }
}

// The lengths of data of the segments of varying lengths, in turn.
inline const std::vector<std::size_t>& VaryingRooms() {
  static const std::vector<std::size_t> rooms = {200, 37, 120, 64};
  return rooms;
}

inline bool Segmentable(const std::string& record) {
  return record.size() + 5 <= 9999 * 200 && iso2709::NumberOf(record.substr(0, 5)) == static_cast<long>(record.size());
}

// The records in `shape`, `between` behind each. A record whose leader does
// not state its length (a plain file's reader mends it) or too long for a
// whole-record segment stays plain in a segmented shape.
inline Built Build(const std::vector<std::string>& records, Shape shape, const std::string& between = {}) {
  Built built;
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (r != 0) built.Content += between;
    const std::string& record = records[r];
    bool segmented = shape == Shape::Segments37 || shape == Shape::Segments200 || shape == Shape::WholeSegments ||
                     shape == Shape::VaryingSegments || shape == Shape::BlankBeforeSegments ||
                     (shape == Shape::InTurnPlainFirst && r % 2 == 1) ||
                     (shape == Shape::InTurnSegmentedFirst && r % 2 == 0);
    const std::size_t room = shape == Shape::WholeSegments ? 9994 : shape == Shape::Segments37 ? 37 : 200;
    if (segmented && (!Segmentable(record) || record.size() > room * 9999)) segmented = false;
    if (shape == Shape::WholeSegments && record.size() > 9994) segmented = false;
    if (segmented) {
      AppendSegmented(built, record, room, r, shape == Shape::VaryingSegments ? VaryingRooms() : std::vector<std::size_t>{},
                      shape == Shape::BlankBeforeSegments);
    } else {
      built.Headers.push_back({built.Content.size(), false, r});
      built.Content += record;
    }
  }
  return built;
}

// One way a header is damaged: its length made longer or shorter, one of
// its length's digits or its segment code replaced, octets of it cut away
// at its front or its back, or a blank put in front of it.
struct Damage {
  enum class Kind { Length, Digit, Code, CutFront, CutBack, Blank };
  Kind kind = Kind::Length;
  long value = 0;  // octets longer, the digit replaced (1 to 4), the code put in, octets cut
};

inline std::string DamageName(const Damage& damage) {
  const std::string value = std::to_string(damage.value);
  switch (damage.kind) {
    case Damage::Kind::Length: return (damage.value > 0 ? "+" : "") + value;
    case Damage::Kind::Digit: return "digit " + value + " replaced";
    case Damage::Kind::Code: return std::string("code ") + static_cast<char>(damage.value);
    case Damage::Kind::CutFront: return "cut " + value + " at the front";
    case Damage::Kind::CutBack: return "cut " + value + " at the back";
    case Damage::Kind::Blank: return "a blank in front";
  }
  return "";
}

// Every way the sweeps damage a header: lengths from -1,000 to +1,000
// (every one up to 10 octets, the lengths of the segments they are built
// of, and steps between), each digit of the length replaced by a letter,
// the code replaced by every other, one to five octets cut away, and a
// blank put in front.
inline std::vector<Damage> EveryDamage() {
  std::vector<Damage> damages;
  for (const long delta : {1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L, 9L, 10L, 15L, 20L, 25L, 30L, 36L, 37L, 38L, 40L, 42L, 50L,
                           75L, 100L, 199L, 200L, 201L, 205L, 300L, 500L, 1000L}) {
    damages.push_back({Damage::Kind::Length, delta});
    damages.push_back({Damage::Kind::Length, -delta});
  }
  for (long digit = 1; digit <= 4; ++digit) damages.push_back({Damage::Kind::Digit, digit});
  for (const char code : {'0', '1', '2', '3', '9'}) damages.push_back({Damage::Kind::Code, code});
  for (long cut = 1; cut <= 5; ++cut) damages.push_back({Damage::Kind::CutFront, cut});
  for (long cut = 1; cut <= 4; ++cut) damages.push_back({Damage::Kind::CutBack, cut});
  damages.push_back({Damage::Kind::Blank, 1});
  return damages;
}

// `content` (a Built's, or one damaged at a later header) with `header`
// damaged so; none when the damage changes nothing or does not apply (a
// length that does not fit its digits; a code, a cut or a blank at a plain
// record's leader).
inline std::optional<std::string> Damaged(std::string content, const Header& header, const Damage& damage) {
  const std::size_t at = header.Segment ? header.At + 1 : header.At;
  switch (damage.kind) {
    case Damage::Kind::Length: {
      const std::size_t width = header.Segment ? 4 : 5;
      const long length = iso2709::NumberOf(content.substr(at, width)) + damage.value;
      const std::string digits = std::to_string(length);
      if (length < 0 || digits.size() > width) return std::nullopt;
      content.replace(at, width, std::string(width - digits.size(), '0') + digits);
      return content;
    }
    case Damage::Kind::Digit:
      content[at + static_cast<std::size_t>(damage.value) - 1] = 'x';
      return content;
    case Damage::Kind::Code:
      if (!header.Segment || content[header.At] == static_cast<char>(damage.value)) return std::nullopt;
      content[header.At] = static_cast<char>(damage.value);
      return content;
    case Damage::Kind::CutFront:
      if (!header.Segment) return std::nullopt;
      content.erase(header.At, static_cast<std::size_t>(damage.value));
      return content;
    case Damage::Kind::CutBack:
      if (!header.Segment) return std::nullopt;
      content.erase(header.At + 5 - static_cast<std::size_t>(damage.value), static_cast<std::size_t>(damage.value));
      return content;
    case Damage::Kind::Blank:
      if (!header.Segment) return std::nullopt;
      content.insert(header.At, 1, ' ');
      return content;
  }
  return std::nullopt;
}

inline std::optional<std::string> Damaged(const Built& built, const Header& header, const Damage& damage) {
  return Damaged(built.Content, header, damage);
}

// The content with the length that `header` states made `delta` octets
// longer; none when the length would not fit its digits.
inline std::optional<std::string> Damaged(const Built& built, const Header& header, long delta) {
  return Damaged(built.Content, header, Damage{Damage::Kind::Length, delta});
}

// Records `from` to `to` of `records` in `shape`, `between` behind each,
// then `trailer`'s records in that shape: a neighbourhood of records in
// which one header is damaged, at the end of a file or before other
// records. Headers keep the index of their record in `records` (the
// trailer's count on from `to`).
inline Built BuildWindow(const std::vector<std::string>& records, std::size_t from, std::size_t to, Shape shape,
                         const std::string& between, const std::vector<std::string>& trailer = {}) {
  std::vector<std::string> window(records.begin() + static_cast<std::ptrdiff_t>(from),
                                  records.begin() + static_cast<std::ptrdiff_t>(to));
  window.insert(window.end(), trailer.begin(), trailer.end());
  Built built = Build(window, shape, between);
  for (Header& header : built.Headers) header.Record += from;
  return built;
}

// What follows a record whose last segment runs on.
enum class Neighbour {
  PlainRecord,
  SegmentedRecord,       // in segments of 200
  OneSegmentRecord,      // five digits in front of a plain record
  Junk,                  // three octets, then a plain record
  LongerLeaderLength,    // a plain record whose leader says one octet more
  ShorterLeaderLength,   // and one less
  CutPlainRecord,        // half a plain record, then a plain record
  LineEnd,               // CR LF, then a plain record
  EndOfFile,             // nothing: the record is the file's last
  LineEndAtTheEnd,       // CR LF, the file's last octets
  JunkAtTheEnd,          // three octets, the file's last
};

inline constexpr Neighbour kNeighbours[] = {
    Neighbour::PlainRecord,     Neighbour::SegmentedRecord,     Neighbour::OneSegmentRecord, Neighbour::Junk,
    Neighbour::LongerLeaderLength, Neighbour::ShorterLeaderLength, Neighbour::CutPlainRecord, Neighbour::LineEnd,
    Neighbour::EndOfFile,       Neighbour::LineEndAtTheEnd,     Neighbour::JunkAtTheEnd};

inline const char* NeighbourName(Neighbour neighbour) {
  switch (neighbour) {
    case Neighbour::PlainRecord: return "a plain record";
    case Neighbour::SegmentedRecord: return "a record in segments";
    case Neighbour::OneSegmentRecord: return "a record in one segment";
    case Neighbour::Junk: return "three octets of junk";
    case Neighbour::LongerLeaderLength: return "a plain record whose length says one octet more";
    case Neighbour::ShorterLeaderLength: return "a plain record whose length says one octet less";
    case Neighbour::CutPlainRecord: return "a plain record cut short";
    case Neighbour::LineEnd: return "CR LF";
    case Neighbour::EndOfFile: return "the end of the file";
    case Neighbour::LineEndAtTheEnd: return "CR LF at the end of the file";
    case Neighbour::JunkAtTheEnd: return "three octets of junk at the end of the file";
  }
  return "";
}

inline bool AtTheEnd(Neighbour neighbour) {
  return neighbour == Neighbour::EndOfFile || neighbour == Neighbour::LineEndAtTheEnd ||
         neighbour == Neighbour::JunkAtTheEnd;
}

inline std::string WithLength(std::string record, long length) {
  const std::string digits = std::to_string(length);
  record.replace(0, 5, std::string(5 - std::min<std::size_t>(5, digits.size()), '0') + digits);
  return record;
}

// A file of `records` whose record `k` stands in segments (of 200 octets,
// or 37 when it is shorter) in a part plain or segmented (`around`), its last
// segment's length `more` octets too long, and `neighbour` behind it: the
// next record (the file's last records are left out when the neighbour is
// the end of the file). Empty when record `k` cannot be segmented or has no
// next record.
inline std::string RunOn(const std::vector<std::string>& records, std::size_t k, bool segmentedAround,
                         Neighbour neighbour, long more) {
  if (k >= records.size() || !Segmentable(records[k])) return {};
  if (!AtTheEnd(neighbour) && k + 1 >= records.size()) return {};
  Built built;
  const auto part = [&built, &records, segmentedAround](std::size_t from, std::size_t to) {
    for (std::size_t r = from; r < to; ++r) {
      if (segmentedAround && Segmentable(records[r])) {
        AppendSegmented(built, records[r], 200, r);
      } else {
        built.Content += records[r];
      }
    }
  };
  part(0, k);
  const std::size_t headers = built.Headers.size();
  AppendSegmented(built, records[k], records[k].size() > 200 ? 200 : 37, k);
  if (built.Headers.size() - headers < 2) return {};
  const std::optional<std::string> longer = Damaged(built, built.Headers.back(), more);
  if (!longer) return {};
  built.Content = *longer;
  if (AtTheEnd(neighbour)) {
    if (neighbour == Neighbour::LineEndAtTheEnd) built.Content += "\r\n";
    if (neighbour == Neighbour::JunkAtTheEnd) built.Content += "xyz";
    return built.Content;
  }
  const std::string& next = records[k + 1];
  const auto size = static_cast<long>(next.size());
  std::size_t rest = k + 2;
  switch (neighbour) {
    case Neighbour::PlainRecord: built.Content += next; break;
    case Neighbour::SegmentedRecord:
      if (!Segmentable(next)) return {};
      AppendSegmented(built, next, 200, k + 1);
      break;
    case Neighbour::OneSegmentRecord:
      if (!Segmentable(next) || next.size() > 9994) return {};
      AppendSegmented(built, next, 9994, k + 1);
      break;
    case Neighbour::Junk: built.Content += "xyz" + next; break;
    case Neighbour::LongerLeaderLength: built.Content += WithLength(next, size + 1); break;
    case Neighbour::ShorterLeaderLength: built.Content += WithLength(next, size - 1); break;
    case Neighbour::CutPlainRecord: built.Content += next.substr(0, next.size() / 2); break;
    case Neighbour::LineEnd: built.Content += "\r\n" + next; break;
    default: rest = k + 1; break;
  }
  part(rest, records.size());
  return built.Content;
}

// What the reader handed on from one file, told against the input's records.
struct Outcome {
  std::size_t Sound = 0;      // records octet-equal to one of the input
  // Of those, the ones whose leader and directory hold: the records a
  // reading that passed over damage can find again by their start.
  std::size_t Findable = 0;
  std::size_t Refused = 0;    // records that fail the structural check
  std::size_t Phantoms = 0;   // records that pass it but are no record of the input
  std::size_t Stretches = 0;  // stretches noted
  bool Failed = false;        // the last read ended on a failure
  std::vector<std::string> PhantomTexts;
  std::vector<std::string> Records;
  std::vector<SkippedStretch> Noted;
};

inline Outcome ReadOutcome(const std::string& path, const std::set<std::string>& input) {
  Outcome outcome;
  Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  for (;;) {
    const bool more = file.ReadNextRecord(record);
    outcome.Stretches += file.SkippedStretches().size();
    outcome.Noted.insert(outcome.Noted.end(), file.SkippedStretches().begin(), file.SkippedStretches().end());
    if (!more) break;
    outcome.Records.push_back(record);
    if (input.count(record) != 0) {
      ++outcome.Sound;
      if (iso2709::RecordStartBase(record) != 0) ++outcome.Findable;
    } else if (!iso2709::StructureError(record).empty()) {
      ++outcome.Refused;
    } else {
      ++outcome.Phantoms;
      outcome.PhantomTexts.push_back(record);
    }
  }
  outcome.Failed = file.ReadFailed();
  return outcome;
}

// Writes `content` to a file of that name in the sweep's own folder, made
// new each time (the one of the last read goes first: a file cut short and
// written again would be flushed to the disk on every close).
inline std::string WriteNew(const std::filesystem::path& folder, const std::string& name, const std::string& content) {
  const std::string path = (folder / name).string();
  std::filesystem::remove(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return path;
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
  return path;
}

}  // namespace tamsel::sweep
