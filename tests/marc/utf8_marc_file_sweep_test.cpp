// The file reader over the shared record files in every shape a library's
// input comes in, with damage one step from the cases its other tests name:
// the header at a sample of places (in a file's first 25 records) damaged
// in turn each way the sweeps know (lengths from -1,000 to +1,000, digits
// and codes replaced, headers cut), and a record's last segment running on
// into every kind of neighbour; and records whose data hold octets that read
// as headers, in two segments at a writer's length with the first header
// damaged, or with two headers damaged at once. bench/marc_file_sweep and
// bench/marc_file_pair_sweep run the same sweeps over every header of every
// record by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "reader_sweep.h"
#include "reader_sweep_pairs.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

using namespace sweep;

// How many places of each file's shape are damaged: the first, the last and
// those between them at even steps.
constexpr std::size_t kPlaces = 5;
// How many records of a file are swept: damage stays near where it stands,
// and a long file's first records have every neighbour a file can give.
constexpr std::size_t kRecords = 25;

std::vector<std::string> FirstRecordsOf(const std::string& path) {
  std::vector<std::string> records = RecordsOf(path);
  if (records.size() > kRecords) records.resize(kRecords);
  return records;
}

std::vector<std::size_t> SampledPlaces(std::size_t count) {
  std::vector<std::size_t> places;
  if (count == 0) return places;
  const std::size_t step = std::max<std::size_t>(1, (count - 1) / (kPlaces - 1));
  for (std::size_t at = 0; at < count; at += step) places.push_back(at);
  if (places.back() != count - 1) places.push_back(count - 1);
  return places;
}

// Every record the reader hands on is octet-equal to one of the input's or
// fails the structural check, so that the loader and the run name it: none
// is made of pieces of other records. A damaged header costs no record but
// its own: the file reads as many of the input's records as it does whole,
// less one at most, of those a reading finds again by their leader and
// directory (one whose directory is broken is read only where the reading
// stands, as it is when its file is whole).
TEST(Utf8MarcFileSweep, EveryRecordHandedOnIsOneOfTheInputWhateverHeaderIsDamaged) {
  const ScopedTempFolder folder("tamsel-sweep");
  const std::vector<Damage> damages = EveryDamage();
  // Each place sampled is damaged a few ways, in turn, so that the sample
  // holds every way across the files.
  constexpr std::size_t kWays = 6;
  std::size_t turn = 0;
  std::size_t files = 0;
  for (const std::string& path : SharedRecordFiles(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    const std::vector<std::string> records = FirstRecordsOf(path);
    if (records.empty()) continue;
    const std::set<std::string> input(records.begin(), records.end());
    for (const Shape shape : kShapes) {
      for (const char* between : {"", "\r\n"}) {
        const Built built = Build(records, shape, between);
        const Outcome whole = ReadOutcome(WriteNew(folder.Path(), "whole.mrc", built.Content), input);
        const std::string name = path + ", " + ShapeName(shape) + (*between != '\0' ? ", CR LF between" : "");
        EXPECT_EQ(whole.Phantoms, 0u) << name;
        for (const std::size_t h : SampledPlaces(built.Headers.size())) {
          for (std::size_t way = 0; way < kWays; ++way) {
            const Damage& damage = damages[turn++ % damages.size()];
            const std::optional<std::string> content = Damaged(built, built.Headers[h], damage);
            if (!content) continue;
            const Outcome outcome = ReadOutcome(WriteNew(folder.Path(), "damaged.mrc", *content), input);
            ++files;
            const std::string what = name + ", header " + std::to_string(h) + " " + DamageName(damage);
            EXPECT_EQ(outcome.Phantoms, 0u) << what;
            EXPECT_GE(outcome.Findable + 1, whole.Findable) << what;
          }
        }
      }
    }
  }
  EXPECT_GT(files, 5000u);
}

// A record whose last segment runs on (1 to 1,000 octets) is read in a
// plain part as in a segmented one, whatever follows it: another record
// plain, in segments or in one segment, junk, a plain record whose length
// is one off or that is cut short, a line end, the end of the file. Its last
// header is said unless what it takes in is a line end (fill); its
// neighbour is read as it stands, and no record handed on is none of the
// input's.
TEST(Utf8MarcFileSweep, ASegmentedRecordThatRunsOnIsReadWhateverFollowsIt) {
  const ScopedTempFolder folder("tamsel-sweep");
  std::size_t files = 0;
  for (const char* name : {"test.mrc", "chabon-loc.mrc", "field700_4_test.mrc", "selectedRecs.mrc",
                           "pride-and-prejudice-fixed.mrc"}) {
    const std::vector<std::string> records = FirstRecordsOf(std::string(TAMSEL_SHARED_DATA) + "/records/" + name);
    ASSERT_GE(records.size(), 2u) << name;
    const std::set<std::string> input(records.begin(), records.end());
    for (const std::size_t k : {std::size_t{0}, records.size() / 2, records.size() - 2, records.size() - 1}) {
      for (const bool segmentedAround : {false, true}) {
        for (const Neighbour neighbour : kNeighbours) {
          const std::string whole = RunOn(records, k, segmentedAround, neighbour, 0);
          if (whole.empty()) continue;
          const Outcome without = ReadOutcome(WriteNew(folder.Path(), "whole.mrc", whole), input);
          const std::string what = std::string(name) + ", record " + std::to_string(k) + " in a " +
                                   (segmentedAround ? "segmented" : "plain") + " part, into " +
                                   NeighbourName(neighbour);
          ASSERT_NE(std::find(without.Records.begin(), without.Records.end(), records[k]), without.Records.end())
              << what;
          for (const long more : {1L, 3L, 30L, 1000L}) {
            const std::string content = RunOn(records, k, segmentedAround, neighbour, more);
            const Outcome outcome = ReadOutcome(WriteNew(folder.Path(), "run-on.mrc", content), input);
            ++files;
            const std::string by = what + ", " + std::to_string(more) + " octets on";
            // A line end taken in behind the terminator is fill: nothing
            // is said.
            const bool fill = more <= 2 && (neighbour == Neighbour::LineEnd || neighbour == Neighbour::LineEndAtTheEnd);
            EXPECT_TRUE(outcome.Records == without.Records) << by;
            EXPECT_EQ(outcome.Stretches, without.Stretches + (fill ? 0 : 1)) << by;
            EXPECT_EQ(outcome.Phantoms, 0u) << by;
            EXPECT_EQ(outcome.Failed, without.Failed) << by;
          }
        }
      }
    }
  }
  EXPECT_GT(files, 1000u);
}

// Record `r` of `records`, holding `own`, among the two records before it
// and the two after it, all in segments of `room` octets of data (a blank
// in front of each later header when `blank`), and what the undamaged file
// reads.
struct Window {
  std::vector<std::string> records;
  Built built;
  std::set<std::string> input;
  Outcome whole;
  std::multiset<std::string> neighbours;  // the input's records it reads, but the swept one
};

Window MakeWindow(const ScopedTempFolder& folder, std::vector<std::string> records, std::size_t r,
                  const std::string& own, std::size_t room, bool blank) {
  records[r] = own;
  const std::size_t from = r < 2 ? 0 : r - 2;
  const std::size_t to = std::min(records.size(), r + 3);
  Window window;
  window.records.assign(records.begin() + static_cast<std::ptrdiff_t>(from),
                        records.begin() + static_cast<std::ptrdiff_t>(to));
  window.built = BuildAtLength(records, from, to, room, blank);
  window.input = std::set<std::string>(window.records.begin(), window.records.end());
  window.whole = ReadOutcome(WriteNew(folder.Path(), "whole.mrc", window.built.Content), window.input);
  for (const std::string& record : window.whole.Records) {
    if (window.input.count(record) != 0) window.neighbours.insert(record);
  }
  if (const auto it = window.neighbours.find(own); it != window.neighbours.end()) window.neighbours.erase(it);
  return window;
}

// How many of the records the window's undamaged file reads, but the swept
// one, `outcome` does not read.
std::size_t Lost(const Window& window, const Outcome& outcome) {
  const std::multiset<std::string> read(outcome.Records.begin(), outcome.Records.end());
  std::size_t lost = 0;
  for (auto it = window.neighbours.begin(); it != window.neighbours.end(); it = window.neighbours.upper_bound(*it)) {
    const std::size_t wanted = window.neighbours.count(*it);
    const std::size_t got = read.count(*it);
    if (got < wanted) lost += wanted - got;
  }
  return lost;
}

bool Reads(const Outcome& outcome, const std::string& record) {
  return std::find(outcome.Records.begin(), outcome.Records.end(), record) != outcome.Records.end();
}

// Whether the five octets at `at` read as the header of a later segment.
bool ReadsAsLaterHeader(const std::string& content, std::size_t at) {
  if (at + 5 > content.size() || (content[at] != '2' && content[at] != '3')) return false;
  return std::all_of(content.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     content.begin() + static_cast<std::ptrdiff_t>(at) + 5, [](char c) { return c >= '0' && c <= '9'; });
}

// The first header of record `r` in the window.
Header FirstHeaderOf(const Window& window, std::size_t r) {
  for (const Header& header : window.built.Headers) {
    if (header.Record == r) return header;
  }
  return {};
}

// A record in two segments at a writer's length, its data holding header
// digits or a blank next to the cut, or the header that fits where a
// damaged first length points: whatever its first header suffers, the
// reader hands on no record that is none of the input's, loses no other
// record, adds no record that the structural check refuses, and says the
// record as one stretch when it does not read it. The undamaged file reads
// the record, or, where its data hold the header that fits (so that the
// file is the other reading of a damaged one), says it as one stretch.
TEST(Utf8MarcFileSweep, ARecordOfTwoSegmentsIsHandedOnOnlyWhereItReadsOneWay) {
  const ScopedTempFolder folder("tamsel-sweep");
  const std::vector<Damage> damages = EveryDamage();
  std::size_t files = 0;
  std::size_t turn = 0;
  for (const char* name : {"test.mrc", "chabon-loc.mrc", "selectedRecs.mrc", "sample1.mrc"}) {
    const std::vector<std::string> records = FirstRecordsOf(std::string(TAMSEL_SHARED_DATA) + "/records/" + name);
    for (const std::size_t r : SampledPlaces(records.size())) {
      if (!Segmentable(records[r]) || records[r].size() < 2) continue;
      const std::vector<std::size_t> rooms = TwoSegmentLengths(records[r].size());
      // The shortest writer's length, the longest and one between.
      for (const std::size_t k : {std::size_t{0}, rooms.size() / 2, rooms.size() - 1}) {
        const std::size_t room = rooms[k];
        const Placed placed = PlaceOf(BuildAtLength(records, r, r + 1, room), r);
        for (const Boundary boundary : kBoundaries) {
          const std::string held = WithBoundary(records[r], placed, boundary, room);
          const Window window = MakeWindow(folder, records, r, held, room, false);
          const std::string what = std::string(name) + ", record " + std::to_string(r) + " in two segments of " +
                                   std::to_string(room) + ", " + BoundaryName(boundary);
          ASSERT_EQ(window.whole.Phantoms, 0u) << what;
          ASSERT_TRUE(Reads(window.whole, held)) << what;
          const Header first = FirstHeaderOf(window, r);
          const Placed at = PlaceOf(window.built, r);
          // A few damages each, in turn; every length that points at a
          // place that can hold the header that fits.
          for (const Damage& damage : damages) {
            const bool inTurn = (turn++ % 6) == 0;
            const std::optional<Pointed> pointed =
                damage.kind == Damage::Kind::Length ? PointedTo(window.built, at, 0, damage.value) : std::nullopt;
            const std::optional<std::string> fitting = pointed ? WithFittingHeader(held, at, *pointed) : std::nullopt;
            const std::string by = what + ", first header " + DamageName(damage);
            const std::optional<std::string> content = inTurn ? Damaged(window.built, first, damage) : std::nullopt;
            if (content) {
              const Outcome outcome = ReadOutcome(WriteNew(folder.Path(), "damaged.mrc", *content), window.input);
              ++files;
              EXPECT_EQ(outcome.Phantoms, 0u) << by;
              EXPECT_EQ(Lost(window, outcome), 0u) << by;
              EXPECT_LE(outcome.Refused, window.whole.Refused) << by;
              EXPECT_LE(outcome.Stretches, window.whole.Stretches + 1) << by;
              if (!Reads(outcome, held)) {
                EXPECT_EQ(outcome.Stretches, window.whole.Stretches + 1) << by;
              }
            }
            if (!fitting) continue;
            const Window planted = MakeWindow(folder, records, r, *fitting, room, false);
            const std::string fits = by + ", the header that fits where it points";
            EXPECT_EQ(planted.whole.Phantoms, 0u) << fits;
            if (!Reads(planted.whole, *fitting)) {
              EXPECT_EQ(planted.whole.Stretches, 1u) << fits;
            }
            const Outcome outcome = ReadOutcome(
                WriteNew(folder.Path(), "damaged.mrc", *Damaged(planted.built, first, damage)), planted.input);
            ++files;
            EXPECT_EQ(outcome.Phantoms, 0u) << fits;
            EXPECT_EQ(Lost(planted, outcome), 0u) << fits;
            EXPECT_LE(outcome.Refused, planted.whole.Refused) << fits;
            if (!Reads(outcome, *fitting)) {
              EXPECT_EQ(outcome.Stretches, 1u) << fits;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(files, 2000u);
}

// Two headers of a record damaged at once, its data holding header digits
// or a blank next to each cut, or the header that fits where the first
// damaged length points: no other record is lost, and a record that is
// none of the input's is handed on only where nothing in the file tells it
// from one a writer makes: the first damaged length points at five octets
// that read as a header, and the second damage falls on the header right
// behind the first, the one that would show the other reading; or the
// first header lost its last octet to a digit of its data, and a blank
// stands in front of the next header as if it ended them.
TEST(Utf8MarcFileSweep, TwoDamagedHeadersHandOnNoRecordThatTheFileTellsFromItsOwn) {
  const ScopedTempFolder folder("tamsel-sweep");
  std::size_t files = 0;
  std::size_t turn = 0;
  const std::vector<std::string> records = FirstRecordsOf(std::string(TAMSEL_SHARED_DATA) + "/records/test.mrc");
  for (const std::size_t r : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
    const std::vector<std::size_t> two = TwoSegmentLengths(records[r].size());
    // In two segments, also where the last header's third octet is a code
    // "3": a first header two octets long reads it and two octets of data
    // as a last header.
    const auto three = std::find_if(two.begin(), two.end(), [&](std::size_t room) {
      return HeaderText('3', static_cast<long>(records[r].size() - room + 5))[2] == '3';
    });
    ASSERT_NE(three, two.end());
    const struct {
      std::size_t room;
      bool blank;
    } lengths[] = {{200, false}, {200, true}, {two[two.size() / 2], false}, {*three, false}};
    for (const auto& length : lengths) {
      const Placed placed = PlaceOf(BuildAtLength(records, r, r + 1, length.room, length.blank), r);
      const std::vector<Damage> damages = PairDamages(length.room);
      for (const Boundary boundary : kBoundaries) {
        const std::string held = WithBoundary(records[r], placed, boundary, length.room);
        const Window window = MakeWindow(folder, records, r, held, length.room, length.blank);
        std::vector<Header> headers;
        for (const Header& header : window.built.Headers) {
          if (header.Record == r) headers.push_back(header);
        }
        const Placed at = PlaceOf(window.built, r);
        for (std::size_t i = 0; i < headers.size(); ++i) {
          for (std::size_t j = i + 1; j < headers.size(); ++j) {
            for (const Damage& a : damages) {
              const std::optional<Pointed> pointed =
                  a.kind == Damage::Kind::Length ? PointedTo(window.built, at, i, a.value) : std::nullopt;
              const std::optional<std::string> fitting = pointed ? WithFittingHeader(held, at, *pointed) : std::nullopt;
              std::optional<Window> planted;
              for (const Damage& b : damages) {
                if (turn++ % 9 != 0) continue;
                const bool plant = fitting && turn % 2 == 0;
                if (plant && !planted) planted = MakeWindow(folder, records, r, *fitting, length.room, length.blank);
                const Window& in = plant ? *planted : window;
                const std::optional<std::string> content = DamagedTwice(in.built, headers[i], a, headers[j], b);
                if (!content) continue;
                const Outcome outcome = ReadOutcome(WriteNew(folder.Path(), "damaged.mrc", *content), in.input);
                ++files;
                const std::string by = "test.mrc, record " + std::to_string(r) + " in segments of " +
                                       std::to_string(length.room) + (length.blank ? " behind blanks" : "") + ", " +
                                       BoundaryName(boundary) + (plant ? ", the header that fits planted" : "") +
                                       ", headers " + std::to_string(i) + " and " + std::to_string(j) + ": " +
                                       DamageName(a) + " and " + DamageName(b);
                EXPECT_EQ(Lost(in, outcome), 0u) << by;
                const std::optional<Pointed> to =
                    a.kind == Damage::Kind::Length ? PointedTo(in.built, at, i, a.value) : std::nullopt;
                const bool readInstead = to && ReadsAsLaterHeader(in.built.Content, to->At);
                const bool hidden = j == i + 1 && (readInstead || (a.kind == Damage::Kind::CutBack &&
                                                                   b.kind == Damage::Kind::Blank));
                if (!hidden) {
                  EXPECT_EQ(outcome.Phantoms, 0u) << by;
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(files, 2000u);
}

}  // namespace
}  // namespace tamsel
