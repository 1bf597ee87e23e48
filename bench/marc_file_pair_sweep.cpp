// Where a damaged header leaves two readings of a record's segments (see
// tests/support/reader_sweep_pairs.h), read through the file reader: one
// line per file read, and the figures at the end. Run by hand, in the
// release build, beside another build's (the lines compare with `join` on
// their first eight fields).
//
//   marc_file_pair_sweep --first [records folder] [--every N] [--lengths-every N] [--part K/N] [--file NAME] [--also FILE]
//   marc_file_pair_sweep --pairs [records folder] [--every N] [--part K/N] [--file NAME] [--also FILE]
//
// --first writes each record in two segments at every writer's length
// that cuts it in two (every Nth with --lengths-every), among its
// neighbours (the two records before it and the two after it, at that
// length), its data holding header digits or a blank next to the cut, or
// the header that fits where a damaged length points to, and damages its
// first header every way the sweeps know. --pairs writes each record in
// segments of 37, 200 and 1,000 octets, of 200 with a blank in front of
// each later header, and in two segments at the shortest, a middle and the
// longest writer's length, and damages every two of its headers, every way
// of PairDamages each, its data holding the same octets, and the header
// that fits where the first damaged length points to. --every N sweeps
// every Nth record; --part K/N only the Kth of every N of those (from 0).
//
// A line: file, shape, record, what its data hold, the headers damaged, the
// damages, then whether the undamaged file reads the record, records read
// octet-equal to the input's, records that fail the structural check,
// records that pass it but are none of the input's, stretches noted,
// whether the damaged record was read, and how many of its neighbours that
// the undamaged file gives were not read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "reader_sweep.h"
#include "reader_sweep_pairs.h"
#include "scoped_temp_folder.h"
#include "sweep_options.h"

namespace {

using namespace tamsel::sweep;

struct Totals {
  std::size_t files = 0;
  std::size_t phantoms = 0;
  std::size_t refused = 0;       // more records failing the structural check than the undamaged file gives
  std::size_t damagedRead = 0;
  std::size_t lostOthers = 0;    // files that lost a neighbour the undamaged file gives
  std::size_t soundLost = 0;     // undamaged files that do not read the record
  std::size_t soundFiles = 0;
  std::size_t fittingLost = 0;   // of those, the ones whose record holds the header that fits
  std::size_t fittingFiles = 0;
  std::size_t moreStretches = 0; // files naming more than one stretch besides the undamaged file's
};

// One window of records at one writer's length, the swept record's data
// holding what the sweep put in: the undamaged file's reading, kept for the
// damages that follow.
struct Window {
  std::string name;   // the shape
  std::string holds;  // what the record's data hold
  Built built;
  std::vector<std::string> records;  // the window's, the swept one as planted
  std::set<std::string> input;
  std::string own;
  Outcome whole;
  std::multiset<std::string> neighbours;  // those the undamaged file gives, but the swept record
  bool fitting = false;                   // the record holds the header that fits where a damage points
  bool read = false;                      // the undamaged file reads the record
};

class Sweep {
 public:
  explicit Sweep(const tamsel::ScopedTempFolder& temp) : temp_(temp) {}

  // Reads the undamaged window.
  void Prepare(Window& window) {
    window.input = std::set<std::string>(window.records.begin(), window.records.end());
    window.whole = ReadOutcome(WriteNew(temp_.Path(), "whole.mrc", window.built.Content), window.input);
    window.neighbours.clear();
    for (const std::string& record : window.whole.Records) {
      if (window.input.count(record) != 0) window.neighbours.insert(record);
    }
    window.read = window.neighbours.count(window.own) != 0;
    if (const auto own = window.neighbours.find(window.own); own != window.neighbours.end()) {
      window.neighbours.erase(own);
    }
    ++(window.fitting ? totals_.fittingFiles : totals_.soundFiles);
    (window.fitting ? totals_.fittingLost : totals_.soundLost) += window.read ? 0 : 1;
  }

  void Read(const Window& window, const std::string& file, std::size_t record, const std::string& headers,
            const std::string& damages, const std::string& content) {
    const Outcome outcome = ReadOutcome(WriteNew(temp_.Path(), "swept.mrc", content), window.input);
    std::multiset<std::string> read(outcome.Records.begin(), outcome.Records.end());
    const auto copies = static_cast<std::size_t>(std::count(window.records.begin(), window.records.end(), window.own));
    const bool own = read.count(window.own) >= copies;
    std::size_t lost = 0;
    for (auto it = window.neighbours.begin(); it != window.neighbours.end(); it = window.neighbours.upper_bound(*it)) {
      const std::size_t wanted = window.neighbours.count(*it);
      const std::size_t got = read.count(*it);
      if (got < wanted) lost += wanted - got;
    }
    ++totals_.files;
    totals_.phantoms += outcome.Phantoms;
    totals_.refused += outcome.Refused > window.whole.Refused ? 1 : 0;
    totals_.damagedRead += own ? 1 : 0;
    totals_.lostOthers += lost != 0 ? 1 : 0;
    totals_.moreStretches += outcome.Stretches > window.whole.Stretches + 1 ? 1 : 0;
    std::printf("%s\t%s\t%zu\t%s\t%s\t%s\t%s\t%zu\t%zu\t%zu\t%zu\t%s\t%zu\n", file.c_str(), window.name.c_str(), record,
                window.holds.c_str(), headers.c_str(), damages.c_str(), window.read ? "whole read" : "whole not read",
                outcome.Sound, outcome.Refused, outcome.Phantoms, outcome.Stretches, own ? "read" : "not read", lost);
  }

  const Totals& totals() const { return totals_; }

 private:
  const tamsel::ScopedTempFolder& temp_;
  Totals totals_;
};

// The records of the window around record `r`, record `r` replaced by `own`.
std::vector<std::string> WindowRecords(const std::vector<std::string>& records, std::size_t from, std::size_t to,
                                       std::size_t r, const std::string& own) {
  std::vector<std::string> window(records.begin() + static_cast<std::ptrdiff_t>(from),
                                  records.begin() + static_cast<std::ptrdiff_t>(to));
  window[r - from] = own;
  return window;
}

// The window around record `r` at a writer's length, its record holding `own`.
Window MakeWindow(const std::vector<std::string>& records, std::size_t r, const std::string& own, std::size_t room,
                  bool blank, const std::string& name, const std::string& holds) {
  const std::size_t from = r < 2 ? 0 : r - 2;
  const std::size_t to = std::min(records.size(), r + 3);
  Window window;
  window.name = name;
  window.holds = holds;
  window.records = WindowRecords(records, from, to, r, own);
  window.own = own;
  // Headers keep the index of their record in the window; counted on from `from`.
  std::vector<std::string> all(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(to));
  all[r] = own;
  window.built = BuildAtLength(all, from, to, room, blank);
  return window;
}

// The record's first header damaged every way, in two segments at each
// writer's length.
void First(Sweep& sweep, const std::string& name, const std::vector<std::string>& records, std::size_t r,
           std::size_t lengthsEvery) {
  const std::string& record = records[r];
  if (!Segmentable(record)) return;
  const std::vector<std::size_t> rooms = TwoSegmentLengths(record.size());
  const std::vector<Damage> damages = EveryDamage();
  for (std::size_t k = 0; k < rooms.size(); k += lengthsEvery) {
    const std::size_t room = rooms[k];
    const std::string shape = "two segments of " + std::to_string(room);
    const Built plain = BuildAtLength(records, r, r + 1, room);
    const Placed placed = PlaceOf(plain, r);
    if (placed.Headers.size() != 2) continue;
    for (const Boundary boundary : kBoundaries) {
      const std::string held = WithBoundary(record, placed, boundary, room);
      if (boundary != Boundary::None && held == record) continue;
      Window window = MakeWindow(records, r, held, room, false, shape, BoundaryName(boundary));
      sweep.Prepare(window);
      const Placed at = PlaceOf(window.built, r);
      std::size_t h = 0;
      while (window.built.Headers[h].Record != r) ++h;
      const Header first = window.built.Headers[h];
      for (const Damage& damage : damages) {
        const std::optional<std::string> content = Damaged(window.built, first, damage);
        if (!content) continue;
        sweep.Read(window, name, r, "0", DamageName(damage), *content);
        // The header that fits planted where the damaged length points to.
        if (damage.kind != Damage::Kind::Length) continue;
        const std::optional<Pointed> pointed = PointedTo(window.built, at, 0, damage.value);
        if (!pointed) continue;
        const std::optional<std::string> fitting = WithFittingHeader(held, at, *pointed);
        if (!fitting) continue;
        Window planted = MakeWindow(records, r, *fitting, room, false, shape,
                                    std::string(BoundaryName(boundary)) + ", the header that fits where it points");
        planted.fitting = true;
        sweep.Prepare(planted);
        const std::optional<std::string> damaged = Damaged(planted.built, first, damage);
        if (damaged) sweep.Read(planted, name, r, "0", DamageName(damage), *damaged);
      }
    }
  }
}

// Every two of the record's headers damaged, every way each, in each shape.
void Pairs(Sweep& sweep, const std::string& name, const std::vector<std::string>& records, std::size_t r) {
  const std::string& record = records[r];
  if (!Segmentable(record)) return;
  struct Length {
    std::size_t room;
    bool blank;
    std::string shape;
  };
  std::vector<Length> lengths = {{37, false, "segments of 37"},
                                 {200, false, "segments of 200"},
                                 {1000, false, "segments of 1000"},
                                 {200, true, "segments of 200, a blank before each"}};
  const std::vector<std::size_t> two = TwoSegmentLengths(record.size());
  if (!two.empty()) {
    for (const std::size_t room : {two.front(), two[two.size() / 2], two.back()}) {
      lengths.push_back({room, false, "two segments of " + std::to_string(room)});
    }
  }
  for (const Length& length : lengths) {
    const Built plain = BuildAtLength(records, r, r + 1, length.room, length.blank);
    const Placed placed = PlaceOf(plain, r);
    if (placed.Headers.size() < 2) continue;
    const std::vector<Damage> damages = PairDamages(length.room);
    for (const Boundary boundary : kBoundaries) {
      const std::string held = WithBoundary(record, placed, boundary, length.room);
      if (boundary != Boundary::None && held == record) continue;
      Window window = MakeWindow(records, r, held, length.room, length.blank, length.shape, BoundaryName(boundary));
      sweep.Prepare(window);
      std::vector<Header> headers;
      for (const Header& header : window.built.Headers) {
        if (header.Record == r) headers.push_back(header);
      }
      const Placed at = PlaceOf(window.built, r);
      for (std::size_t i = 0; i < headers.size(); ++i) {
        for (std::size_t j = i + 1; j < headers.size(); ++j) {
          const std::string which = std::to_string(i) + "," + std::to_string(j);
          for (const Damage& a : damages) {
            // The header that fits where the first damaged length points to.
            std::optional<Window> planted;
            if (a.kind == Damage::Kind::Length) {
              const std::optional<Pointed> pointed = PointedTo(window.built, at, i, a.value);
              const std::optional<std::string> fitting =
                  pointed ? WithFittingHeader(held, at, *pointed) : std::nullopt;
              if (fitting) {
                planted = MakeWindow(records, r, *fitting, length.room, length.blank, length.shape,
                                     std::string(BoundaryName(boundary)) + ", the header that fits where it points");
                planted->fitting = true;
                sweep.Prepare(*planted);
              }
            }
            for (const Damage& b : damages) {
              const std::string both = DamageName(a) + " and " + DamageName(b);
              const std::optional<std::string> content = DamagedTwice(window.built, headers[i], a, headers[j], b);
              if (content) sweep.Read(window, name, r, which, both, *content);
              if (!planted) continue;
              const std::optional<std::string> fitted =
                  DamagedTwice(planted->built, headers[i], a, headers[j], b);
              if (fitted) sweep.Read(*planted, name, r, which, both, *fitted);
            }
          }
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  SweepOptions options;
  std::size_t lengthsEvery = 1;
  bool pairs = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--lengths-every" && k + 1 < argc) {
      lengthsEvery = std::max<std::size_t>(1, static_cast<std::size_t>(std::atol(argv[++k])));
    } else if (arg == "--first" || arg == "--pairs") {
      pairs = arg == "--pairs";
    } else {
      options.Take(argc, argv, k);
    }
  }
  options.Settle();
  const tamsel::ScopedTempFolder temp("tamsel-pair-sweep");
  Sweep sweep(temp);
  const auto started = std::chrono::steady_clock::now();
  for (const std::string& path : options.Paths()) {
    const std::vector<std::string> records = RecordsOf(path);
    const std::string name = std::filesystem::path(path).filename().string();
    for (const std::size_t r : options.Records(records.size())) {
      if (pairs) {
        Pairs(sweep, name, records, r);
      } else {
        First(sweep, name, records, r, lengthsEvery);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Totals& totals = sweep.totals();
  std::fprintf(stderr,
               "%zu damaged files read in %.1f s: %zu records none of the input's; %zu files with more records "
               "refused by the structural check than undamaged; %zu whose damaged record was read; %zu that lost a "
               "record besides the damaged one; %zu naming more than one stretch more than undamaged; %zu of %zu "
               "undamaged files that do not read the record, and %zu of %zu whose record holds the header that "
               "fits\n",
               totals.files, seconds, totals.phantoms, totals.refused, totals.damagedRead, totals.lostOthers,
               totals.moreStretches, totals.soundLost, totals.soundFiles, totals.fittingLost, totals.fittingFiles);
  return totals.phantoms == 0 ? 0 : 1;
}
