// The file reader over the shared record files in every shape a library's
// input comes in, with damage one step from the cases its other tests name:
// the header at a sample of places (in a file's first 25 records) damaged
// in turn each way the sweeps know (lengths from -1,000 to +1,000, digits
// and codes replaced, headers cut), and a record's last segment running on
// into every kind of neighbour. bench/marc_file_sweep runs the same sweeps
// over every header of every record, each record at the end of a file and
// before others, by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "reader_sweep.h"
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

}  // namespace
}  // namespace tamsel
