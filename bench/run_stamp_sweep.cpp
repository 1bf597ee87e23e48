// The report names of runs started on every second of each stretch the
// clocks repeat as they go back, and of the half hour either side, in zones
// from UTC-12 to UTC+14 (tests/support/date_rule_neighbours.h): how many
// pairs of runs sort by name against the order they started in, and how
// many names two runs share. Run by hand, beside another build's (it uses
// only RunStampAt and the clock's test setting, which every build has).
//
//   run_stamp_sweep [--minutes]
//
// With --minutes, only runs on whole minutes (as a scheduler starts them),
// from the start of the first pass to the end of the second.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "date_rule_neighbours.h"
#include "platform/clock.h"
#include "run/state/run_stamp.h"

namespace {

// Pairs out of order in `names` (each run's name, in start order), counted
// while merge-sorting a copy.
long long Inversions(std::vector<std::string>& names, std::size_t from, std::size_t to,
                     std::vector<std::string>& spare) {
  if (to - from < 2) return 0;
  const std::size_t middle = from + (to - from) / 2;
  long long count = Inversions(names, from, middle, spare) + Inversions(names, middle, to, spare);
  std::size_t left = from;
  std::size_t right = middle;
  spare.clear();
  while (left < middle || right < to) {
    if (right == to || (left < middle && names[left] <= names[right])) {
      spare.push_back(names[left++]);
    } else {
      count += static_cast<long long>(middle - left);
      spare.push_back(names[right++]);
    }
  }
  std::copy(spare.begin(), spare.end(), names.begin() + static_cast<std::ptrdiff_t>(from));
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const bool minutes = argc > 1 && std::strcmp(argv[1], "--minutes") == 0;
  long long runs = 0;
  long long outOfOrder = 0;
  long long shared = 0;
  for (const tamsel::testing::DateRuleZone& zone : tamsel::testing::DateRuleZones()) {
    setenv("TZ", zone.tz, 1);
    tzset();
    for (const tamsel::testing::ClockChange& change : tamsel::testing::ClockChangesOfYear(zone.year)) {
      if (change.after >= change.before) continue;
      const std::int64_t back = change.before - change.after;
      std::vector<std::string> names;
      const std::int64_t from = minutes ? change.moment - back : change.moment - back - 1800;
      const std::int64_t to = minutes ? change.moment + back : change.moment + back + 1800 - 1;
      for (std::int64_t m = from; m <= to; ++m) {
        if (minutes && tamsel::testing::DigitsAt(m) % 60 != 0) continue;
        tamsel::SetNowMomentForTesting(m);
        names.push_back("TAMSEL." + tamsel::RunStampAt(tamsel::ReadClock()) + ".Report.txt");
      }
      std::vector<std::string> sorted = names;
      std::sort(sorted.begin(), sorted.end());
      const long long same = static_cast<long long>(sorted.size()) -
                             static_cast<long long>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
      std::vector<std::string> spare;
      const long long inverted = Inversions(names, 0, names.size(), spare);
      std::printf("%-22s %s: %zu runs, %lld pairs out of start order, %lld names shared\n", zone.tz,
                  tamsel::testing::DigitsText(tamsel::testing::DigitsAt(change.moment - 1)).c_str(), names.size(),
                  inverted, same);
      runs += static_cast<long long>(names.size());
      outOfOrder += inverted;
      shared += same;
    }
  }
  tamsel::SetNowMomentForTesting(std::nullopt);
  std::printf("all: %lld runs, %lld pairs out of start order, %lld names shared\n", runs, outOfOrder, shared);
  return outOfOrder == 0 && shared == 0 ? 0 : 1;
}
