// Every header of every record of every shared record file damaged, one at
// a time and every way the sweeps know (see tests/support/reader_sweep.h),
// in each shape a file comes in, read through the file reader: one line per
// file read, and the figures at the end. Each record is read among its
// neighbours (the two before it), at the end of the file and before other
// records (the two after it, or, behind a file's last, the first two of
// test.mrc). Run by hand, in the release build, beside another build's (the
// lines compare with `join` on their first seven fields).
//
//   marc_file_sweep [records folder] [--every N] [--part K/N] [--file NAME] [--also FILE]
//   marc_file_sweep [records folder] [--every N] --run-ons
//
// --every N sweeps every Nth record; --part K/N only the Kth of every N of
// those (from 0), so that N runs share a long file; --file sweeps one file of the folder
// only; --also adds a file from elsewhere (the demo's input). The second
// form writes each record of each file in segments whose last runs on (1 to
// 1,000 octets) into each kind of neighbour, in a plain part and in a
// segmented one, and tells whether the record was read.
//
// A line: file, shape, record, header of that record, damage, place, then
// records read octet-equal to the input's, records that fail the structural
// check, records that pass it but are none of the input's, stretches noted,
// whether the damaged record was read, how many of its neighbours that the
// undamaged file gives were not read, and "failed" when the last read ended
// on a failure. A line whose damage is "none" is the undamaged file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "reader_sweep.h"
#include "scoped_temp_folder.h"
#include "sweep_options.h"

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
  SweepOptions options;
  bool runOns = false;
  for (int k = 1; k < argc; ++k) {
    if (std::string(argv[k]) == "--run-ons") {
      runOns = true;
    } else {
      options.Take(argc, argv, k);
    }
  }
  options.Settle();
  const std::string& folder = options.folder;
  if (runOns) return RunOns(folder, options.every);
  const tamsel::ScopedTempFolder temp("tamsel-sweep");
  std::vector<std::string> trailer = RecordsOf(folder + "/test.mrc");
  trailer.resize(std::min<std::size_t>(trailer.size(), 2));
  const std::vector<Damage> damages = EveryDamage();
  std::size_t files = 0;
  std::size_t sound = 0;
  std::size_t refused = 0;
  std::size_t phantoms = 0;
  std::size_t failed = 0;
  std::size_t damagedRead = 0;
  std::size_t lostOthers = 0;
  const auto started = std::chrono::steady_clock::now();
  for (const std::string& path : options.Paths()) {
    const std::vector<std::string> records = RecordsOf(path);
    if (records.empty()) continue;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const Shape shape : kShapes) {
      for (const char* between : {"", "\r\n"}) {
        const std::string shapeName =
            std::string(ShapeName(shape)) + (*between != '\0' ? ", CR LF between records" : "");
        for (const std::size_t r : options.Records(records.size())) {
          const std::size_t from = r < 2 ? 0 : r - 2;
          for (const bool atTheEnd : {true, false}) {
            const std::size_t to = atTheEnd ? r + 1 : std::min(records.size(), r + 3);
            const std::vector<std::string> after = !atTheEnd && to == r + 1 ? trailer : std::vector<std::string>{};
            const Built built = BuildWindow(records, from, to, shape, between, after);
            std::vector<std::string> window(records.begin() + static_cast<std::ptrdiff_t>(from),
                                            records.begin() + static_cast<std::ptrdiff_t>(to));
            window.insert(window.end(), after.begin(), after.end());
            const std::set<std::string> input(window.begin(), window.end());
            const char* place = atTheEnd ? "at the end" : "before others";
            const Outcome whole = ReadOutcome(WriteNew(temp.Path(), "whole.mrc", built.Content), input);
            // The neighbours the undamaged file gives, each as often as it gives it.
            std::multiset<std::string> neighbours;
            for (const std::string& record : whole.Records) {
              if (input.count(record) != 0) neighbours.insert(record);
            }
            if (const auto own = neighbours.find(records[r]); own != neighbours.end()) neighbours.erase(own);
            std::printf("%s\t%s\t%zu\t-\tnone\t%s\t%zu\t%zu\t%zu\t%zu\t-\t-%s\n", name.c_str(), shapeName.c_str(), r,
                        place, whole.Sound, whole.Refused, whole.Phantoms, whole.Stretches,
                        whole.Failed ? "\tfailed" : "");
            std::size_t h = 0;
            for (const Header& header : built.Headers) {
              if (header.Record != r) continue;
              for (const Damage& damage : damages) {
                const std::optional<std::string> content = Damaged(built, header, damage);
                if (!content) continue;
                const Outcome outcome = ReadOutcome(WriteNew(temp.Path(), "swept.mrc", *content), input);
                std::multiset<std::string> read(outcome.Records.begin(), outcome.Records.end());
                // Read as often as the window holds it: the damaged record too.
                const auto copies = static_cast<std::size_t>(std::count(window.begin(), window.end(), records[r]));
                const bool own = read.count(records[r]) >= copies;
                std::size_t lost = 0;
                for (auto it = neighbours.begin(); it != neighbours.end(); it = neighbours.upper_bound(*it)) {
                  const std::size_t wanted = neighbours.count(*it);
                  const std::size_t got = read.count(*it);
                  if (got < wanted) lost += wanted - got;
                }
                ++files;
                sound += outcome.Sound;
                refused += outcome.Refused;
                phantoms += outcome.Phantoms;
                failed += outcome.Failed ? 1 : 0;
                damagedRead += own ? 1 : 0;
                lostOthers += lost != 0 ? 1 : 0;
                std::printf("%s\t%s\t%zu\t%zu\t%s\t%s\t%zu\t%zu\t%zu\t%zu\t%s\t%zu%s\n", name.c_str(),
                            shapeName.c_str(), r, h, DamageName(damage).c_str(), place, outcome.Sound,
                            outcome.Refused, outcome.Phantoms, outcome.Stretches, own ? "read" : "not read", lost,
                            outcome.Failed ? "\tfailed" : "");
              }
              ++h;
            }
          }
        }
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr,
               "%zu damaged files read in %.1f s: %zu records octet-equal to the input's, %zu refused by the "
               "structural check, %zu none of the input's; %zu files whose reading failed; %zu whose damaged "
               "record was read; %zu that lost a record besides the damaged one\n",
               files, seconds, sound, refused, phantoms, failed, damagedRead, lostOthers);
  return phantoms == 0 ? 0 : 1;
}
