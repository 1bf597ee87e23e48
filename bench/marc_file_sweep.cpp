// Every header of every shared record file damaged, one at a time, in each
// shape a file comes in (see tests/support/reader_sweep.h), read through the
// file reader: one line per file read, and the figures at the end. Run by
// hand, beside another build's (the lines compare with `join`).
//
//   marc_file_sweep [records folder] [--every N] [--changes 0,-1,1,4,1000]
//
// A line: shared file, shape, header, change of its length, then records
// read octet-equal to the input's, records that fail the structural check,
// records that pass it but are none of the input's, stretches noted, and
// "failed" when the last read ended on a failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "reader_sweep.h"
#include "scoped_temp_folder.h"

int main(int argc, char** argv) {
  using namespace tamsel::sweep;
  std::string folder = std::string(TAMSEL_SHARED_DATA) + "/records";
  std::size_t every = 1;
  std::vector<long> deltas = {0, -1, 1, 4, 1000};
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--every" && k + 1 < argc) {
      every = static_cast<std::size_t>(std::atol(argv[++k]));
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
  const tamsel::ScopedTempFolder temp("tamsel-sweep");
  std::size_t files = 0;
  std::size_t sound = 0;
  std::size_t refused = 0;
  std::size_t phantoms = 0;
  std::size_t failed = 0;
  std::size_t lostOthers = 0;
  const auto started = std::chrono::steady_clock::now();
  for (const std::string& path : SharedRecordFiles(folder)) {
    const std::vector<std::string> records = RecordsOf(path);
    if (records.empty()) continue;
    const std::set<std::string> input(records.begin(), records.end());
    const std::string name = std::filesystem::path(path).filename().string();
    for (const Shape shape : kShapes) {
      const Built built = Build(records, shape);
      for (std::size_t h = 0; h < built.Headers.size(); h += every) {
        for (const long delta : deltas) {
          if (delta == 0 && h != 0) continue;
          const std::optional<std::string> content = delta == 0 ? built.Content : Damaged(built, built.Headers[h], delta);
          if (!content) continue;
          const Outcome outcome = ReadOutcome(WriteNew(temp.Path(), "swept.mrc", *content), input);
          ++files;
          sound += outcome.Sound;
          refused += outcome.Refused;
          phantoms += outcome.Phantoms;
          failed += outcome.Failed ? 1 : 0;
          // Every record but the damaged one read.
          if (outcome.Sound + 1 < records.size()) ++lostOthers;
          std::printf("%s\t%s\t%zu\t%+ld\t%zu\t%zu\t%zu\t%zu%s\n", name.c_str(), ShapeName(shape),
                      delta == 0 ? std::size_t{0} : h, delta, outcome.Sound, outcome.Refused, outcome.Phantoms,
                      outcome.Stretches, outcome.Failed ? "\tfailed" : "");
        }
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr,
               "%zu files read in %.1f s: %zu records octet-equal to the input's, %zu refused by the structural check, "
               "%zu none of the input's; %zu files whose reading failed; %zu files that lost a record besides the "
               "damaged one\n",
               files, seconds, sound, refused, phantoms, failed, lostOthers);
  return phantoms == 0 ? 0 : 1;
}
