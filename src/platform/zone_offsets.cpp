#include "platform/zone_offsets.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tamsel {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kProbeStep = 3600;
// Days kept before what was read is dropped and read again as asked: years
// of dates a day at a time, a few hundred kilobytes.
constexpr std::size_t kDaysKept = 8192;
// The offsets at the first second of each day are read this many days at a
// time: a day whose offset at its start is that of the next day's start has
// no change in it, and is not read an hour at a time. A load's dates spread
// over decades cost a reading per block, not 25 per day.
constexpr std::int64_t kBlockDays = 32;
constexpr std::size_t kBlocksKept = 4096;
// Readings of each day of a block: a change and a change back between two
// of them, an offset that holds less than a quarter of a day, would pass
// unseen.
constexpr std::int64_t kQuarters = 4;

// Days since 1970 of a date of the proleptic Gregorian calendar.
std::int64_t DaysSince1970(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

// The local digits the C library gives the moment, less the moment: the
// zone's offset, less the leap seconds counted by then in a zone that
// counts them; its leap second itself (hh:mm:60) stands for the second
// before it, which the clock thus shows twice.
int ReadOffset(std::int64_t moment) {
  const auto t = static_cast<std::time_t>(moment);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  const std::int64_t digits = DaysSince1970(static_cast<std::int64_t>(local.tm_year) + 1900, local.tm_mon + 1,
                                            local.tm_mday) * kDay +
                              local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
  return static_cast<int>(digits - moment);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// One day of the zone: its offset at the day's first second and each change
// within the day (a change at the next day's first second counts here).
struct ZoneDay {
  int first = 0;
  std::vector<ZoneOffsetChange> changes;
};

class ZoneOffsetTable {
 public:
  // Follows TZ: another value, or one set or unset, is another zone.
  void Follow() {
    const char* tz = std::getenv("TZ");
    const std::optional<std::string> zone = tz ? std::optional<std::string>(tz) : std::nullopt;
    if (read_ && zone == zone_) return;
    zone_ = zone;
    read_ = true;
    days_.clear();
    blocks_.clear();
    lastStarts_ = nullptr;
    // The C library's own conversions read TZ again only here.
    ::tzset();
  }

  int OffsetAt(std::int64_t moment) {
    const std::int64_t index = FloorDiv(moment, kDay);
    if (const std::optional<int> steady = SteadyDay(index)) return *steady;
    const ZoneDay& day = Day(index);
    int offset = day.first;
    for (const ZoneOffsetChange& change : day.changes) {
      if (change.moment > moment) break;
      offset = change.after;
    }
    return offset;
  }

  int ChangesBetween(std::int64_t from, std::int64_t to, std::vector<ZoneOffsetChange>& out) {
    const int first = OffsetAt(from);
    for (std::int64_t d = FloorDiv(from, kDay); d <= FloorDiv(to, kDay); ++d) {
      if (SteadyDay(d)) continue;
      for (const ZoneOffsetChange& change : Day(d).changes) {
        if (change.moment > from && change.moment <= to) out.push_back(change);
      }
    }
    return first;
  }

 private:
  // The offset all through the day when its readings a quarter of a day
  // apart, and the next day's first second (which counts with the day, as
  // its changes do), all give the same one.
  std::optional<int> SteadyDay(std::int64_t index) {
    const int* quarters = Quarters(index);
    const int start = quarters[0];
    for (std::int64_t q = 1; q < kQuarters; ++q) {
      if (quarters[q] != start) return std::nullopt;
    }
    if (Quarters(index + 1)[0] != start) return std::nullopt;
    return start;
  }

  // The day's offsets at its first second and each quarter of a day on.
  const int* Quarters(std::int64_t index) {
    const std::int64_t block = FloorDiv(index, kBlockDays);
    if (lastStarts_ == nullptr || block != lastBlock_) {
      auto found = blocks_.find(block);
      if (found == blocks_.end()) {
        if (blocks_.size() >= kBlocksKept) {
          blocks_.clear();
          lastStarts_ = nullptr;
        }
        std::vector<int> readings;
        readings.reserve(kBlockDays * kQuarters);
        for (std::int64_t q = 0; q < kBlockDays * kQuarters; ++q) {
          readings.push_back(ReadOffset(block * kBlockDays * kDay + q * (kDay / kQuarters)));
        }
        found = blocks_.emplace(block, std::move(readings)).first;
      }
      lastBlock_ = block;
      lastStarts_ = &found->second;
    }
    return lastStarts_->data() + (index - block * kBlockDays) * kQuarters;
  }

  const ZoneDay& Day(std::int64_t index) {
    if (const auto found = days_.find(index); found != days_.end()) return found->second;
    if (days_.size() >= kDaysKept) days_.clear();
    return days_.emplace(index, ReadDay(index * kDay)).first->second;
  }

  // Readings an hour apart over the day and the first second of the next;
  // between two that differ, the second of each change is sought.
  static ZoneDay ReadDay(std::int64_t start) {
    ZoneDay day;
    day.first = ReadOffset(start);
    int offset = day.first;
    for (std::int64_t probe = start + kProbeStep; probe <= start + kDay; probe += kProbeStep) {
      std::int64_t from = probe - kProbeStep;
      const int end = ReadOffset(probe);
      while (end != offset) {
        // The offset is `offset` at `from` and another at `probe`: the first
        // second of another offset lies in between.
        std::int64_t low = from;
        std::int64_t high = probe;
        while (high - low > 1) {
          const std::int64_t middle = low + (high - low) / 2;
          (ReadOffset(middle) == offset ? low : high) = middle;
        }
        const int after = ReadOffset(high);
        day.changes.push_back(ZoneOffsetChange{high, offset, after});
        offset = after;
        from = high;
      }
    }
    return day;
  }

  bool read_ = false;
  std::optional<std::string> zone_;
  std::unordered_map<std::int64_t, ZoneDay> days_;
  std::unordered_map<std::int64_t, std::vector<int>> blocks_;
  // The block read last (its elements stay where they are until the map is
  // cleared, which forgets it).
  std::int64_t lastBlock_ = 0;
  const std::vector<int>* lastStarts_ = nullptr;
};

std::mutex tableMutex;
ZoneOffsetTable table;

}  // namespace

int ZoneOffsetAt(std::int64_t moment) {
  const std::lock_guard<std::mutex> lock(tableMutex);
  table.Follow();
  return table.OffsetAt(moment);
}

int ZoneOffsetChangesBetween(std::int64_t from, std::int64_t to, std::vector<ZoneOffsetChange>& changes) {
  const std::lock_guard<std::mutex> lock(tableMutex);
  table.Follow();
  return table.ChangesBetween(from, to, changes);
}

}  // namespace tamsel
