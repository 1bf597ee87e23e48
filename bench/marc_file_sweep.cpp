// Every header of every shared record file damaged, one at a time, in each
// shape a file comes in (see tests/support/reader_sweep.h), read through the
// file reader: one line per file read, and the figures at the end. Run by
// hand, beside another build's (the lines compare with `join`).
//
//   marc_file_sweep [records folder] [--every N] [--changes -1,1,4,1000]
//   marc_file_sweep [records folder] [--every N] --run-ons
//
// The second form writes each record of each file in segments whose last
// runs on (1 to 1,000 octets) into each kind of neighbour, in a plain part
// and in a segmented one, and tells whether the record was read.
//
// A line: shared file, shape, header, change of its length (+0: the file
// undamaged, once for each shape), then records read octet-equal to the
// input's, records that fail the structural check, records that pass it but
// are none of the input's, stretches noted, and "failed" when the last read
// ended on a failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "reader_sweep.h"
#include "scoped_temp_folder.h"

namespace {

// Every record of every shared file in segments whose last runs on into
// each kind of neighbour, in a plain part and in a segmented one.
int RunOns(const std::string& folder, std::size_t every) {
  using namespace tamsel::sweep;
  const tamsel::ScopedTempFolder temp("tamsel-sweep");
  std::size_t files = 0;
  std::size_t lost = 0;
  std::size_t differ = 0;
  std::size_t phantoms = 0;
  std::size_t sound = 0;
  const auto started = std::chrono::steady_clock::now();
  for (const std::string& path : SharedRecordFiles(folder)) {
    const std::vector<std::string> records = RecordsOf(path);
    const std::set<std::string> input(records.begin(), records.end());
    const std::string name = std::filesystem::path(path).filename().string();
    for (std::size_t k = 0; k < records.size(); k += every) {
      for (const bool segmentedAround : {false, true}) {
        for (const Neighbour neighbour : kNeighbours) {
          // A record that its segments do not give whole (a damaged one of
          // the shared files) is not read when they do not run on either.
          const std::string whole = RunOn(records, k, segmentedAround, neighbour, 0);
          if (whole.empty()) continue;
          const Outcome wholeOutcome = ReadOutcome(WriteNew(temp.Path(), "run-on.mrc", whole), input);
          const bool readWhole = std::find(wholeOutcome.Records.begin(), wholeOutcome.Records.end(), records[k]) !=
                                 wholeOutcome.Records.end();
          for (const long more : {1, 2, 3, 4, 5, 30, 1000}) {
            const std::string content = RunOn(records, k, segmentedAround, neighbour, more);
            if (content.empty()) continue;
            const Outcome outcome = ReadOutcome(WriteNew(temp.Path(), "run-on.mrc", content), input);
            const bool read = !readWhole ||
                std::find(outcome.Records.begin(), outcome.Records.end(), records[k]) != outcome.Records.end();
            ++files;
            lost += read ? 0 : 1;
            // The records read are those the file gives when the segment
            // does not run on: its neighbour is read as it stands.
            const bool same = outcome.Records == wholeOutcome.Records;
            differ += same ? 0 : 1;
            phantoms += outcome.Phantoms;
            sound += outcome.Sound;
            std::printf("%s\t%s part, into %s\t%zu\t%+ld\t%zu\t%zu\t%zu\t%zu\t%s\t%s%s\n", name.c_str(),
                        segmentedAround ? "segmented" : "plain", NeighbourName(neighbour), k, more, outcome.Sound,
                        outcome.Refused, outcome.Phantoms, outcome.Stretches, read ? "read" : "lost",
                        same ? "as without" : "otherwise", outcome.Failed ? "\tfailed" : "");
          }
        }
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr,
               "%zu files read in %.1f s: %zu records octet-equal to the input's, %zu none of the input's; %zu "
               "records whose segments run on lost (of those read when they do not); %zu files whose records differ "
               "from those read when the segment does not run on\n",
               files, seconds, sound, phantoms, lost, differ);
  return phantoms == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tamsel::sweep;
  std::string folder = std::string(TAMSEL_SHARED_DATA) + "/records";
  std::size_t every = 1;
  std::vector<long> deltas = {-1, 1, 4, 1000};
  bool runOns = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--every" && k + 1 < argc) {
      every = static_cast<std::size_t>(std::atol(argv[++k]));
    } else if (arg == "--run-ons") {
      runOns = true;
    } else if (arg == "--changes" && k + 1 < argc) {
      deltas.clear();
      for (const char* p = argv[++k]; *p != '\0';) {
        char* end = nullptr;
        deltas.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else {
      folder = arg;
    }
  }
  if (runOns) return RunOns(folder, every);
  const tamsel::ScopedTempFolder temp("tamsel-sweep");
  std::size_t files = 0;
  std::size_t sound = 0;
  std::size_t refused = 0;
  std::size_t phantoms = 0;
  std::size_t failed = 0;
  std::size_t lostOthers = 0;
  const auto started = std::chrono::steady_clock::now();
  // One file read: its line and its share of the figures. `whole` is what
  // the undamaged file of that shape gives.
  const auto read = [&](const std::string& name, const std::string& shape, std::size_t header, long delta,
                        const std::string& content, const std::set<std::string>& input, std::size_t whole) {
    const Outcome outcome = ReadOutcome(WriteNew(temp.Path(), "swept.mrc", content), input);
    ++files;
    sound += outcome.Sound;
    refused += outcome.Refused;
    phantoms += outcome.Phantoms;
    failed += outcome.Failed ? 1 : 0;
    // A damaged header costs its own record at most.
    if (outcome.Sound + 1 < whole) ++lostOthers;
    std::printf("%s\t%s\t%zu\t%+ld\t%zu\t%zu\t%zu\t%zu%s\n", name.c_str(), shape.c_str(), header, delta,
                outcome.Sound, outcome.Refused, outcome.Phantoms, outcome.Stretches, outcome.Failed ? "\tfailed" : "");
    return outcome.Sound;
  };
  for (const std::string& path : SharedRecordFiles(folder)) {
    const std::vector<std::string> records = RecordsOf(path);
    if (records.empty()) continue;
    const std::set<std::string> input(records.begin(), records.end());
    const std::string name = std::filesystem::path(path).filename().string();
    for (const Shape shape : kShapes) {
      for (const char* between : {"", "\r\n"}) {
        const Built built = Build(records, shape, between);
        const std::string shapeName =
            std::string(ShapeName(shape)) + (*between != '\0' ? ", CR LF between records" : "");
        const std::size_t whole = read(name, shapeName, 0, 0, built.Content, input, 0);
        for (std::size_t h = 0; h < built.Headers.size(); h += every) {
          for (const long delta : deltas) {
            if (delta == 0) continue;
            const std::optional<std::string> content = Damaged(built, built.Headers[h], delta);
            if (content) read(name, shapeName, h, delta, *content, input, whole);
          }
        }
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr,
               "%zu files read in %.1f s: %zu records octet-equal to the input's, %zu refused by the structural check, "
               "%zu none of the input's; %zu files whose reading failed; %zu damaged files that lost a record besides "
               "the damaged one\n",
               files, seconds, sound, refused, phantoms, failed, lostOthers);
  return phantoms == 0 ? 0 : 1;
}
