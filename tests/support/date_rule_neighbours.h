#pragma once
// Neighbours of the date rule of a load and a run, and what the rule says of
// each, worked out from the C library alone (localtime_r of the zone TZ
// names): every date written is a local time the zone's clock shows, no
// later than the moment it is written at; a change a record carries that is
// not after the load is kept, with the creation no later than it, whatever
// its 008 holds; a two-digit year is that of the three centuries around the
// load that puts the date no more than two days after the load's day (or in
// the load's own year), the latest such.
//
// Shared by the loader's tests (a sample) and bench/run_stamp_sweep;
// bench/date_rule_loads.py goes through the whole sweep by hand, with the
// same zones and neighbours.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamsel::testing {

// Zones from UTC-12 to UTC+14 (TZ values of the system's zone files and
// POSIX rules): daylight time an hour and half an hour, 30- and 45-minute
// offsets, two hours (Troll), standard offsets changed (Volgograd, Caracas),
// clocks changed at midnight (Santiago, Sao Paulo, Tehran) and across it (a
// POSIX rule), none at all; zones that count leap seconds (right/...), one of
// them in the year of a leap second.
// `year` is one in which the zone's clocks changed (or any, for none).
struct DateRuleZone {
  const char* tz;
  int year;
};

inline const std::vector<DateRuleZone>& DateRuleZones() {
  static const std::vector<DateRuleZone> zones = {
      {"<-12>12", 2026},
      {"Pacific/Pago_Pago", 2026},
      {"America/Los_Angeles", 2026},
      {"America/New_York", 2026},
      {"America/Caracas", 2016},
      {"America/St_Johns", 2026},
      {"America/Santiago", 2026},
      {"America/Sao_Paulo", 2018},
      {"Europe/London", 2026},
      {"Antarctica/Troll", 2026},
      {"Europe/Volgograd", 2018},
      {"Europe/Volgograd", 2020},
      {"Asia/Tehran", 2021},
      {"Asia/Kathmandu", 2026},
      {"Australia/Adelaide", 2026},
      {"Australia/Lord_Howe", 2026},
      {"Pacific/Chatham", 2026},
      {"Pacific/Kiritimati", 2026},
      // Daylight time (UTC+10) from New Year's Day to 00:30 on 15 December,
      // back to 23:30 the day before: a second pass across midnight.
      {"XST-9XDT-10,J1/0,J349/00:30:00", 2026},
      {"right/Europe/London", 2026},
      {"right/America/Santiago", 2026},
      {"right/Australia/Lord_Howe", 2026},
      {"right/UTC", 2016},
  };
  return zones;
}

struct ClockChange {
  std::int64_t moment = 0;  // the first second of the new offset
  int before = 0;           // seconds east of UTC
  int after = 0;
};

// A date and time of the proleptic Gregorian calendar and its digits
// (seconds since 1970 read as UTC), counted here: the C library's timegm
// and gmtime count leap seconds too in a zone that counts them (right/...).
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

inline std::int64_t DigitsOfCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  using namespace std::chrono;
  const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)};
  return (date + hours{hour} + minutes{minute} + seconds{second}).time_since_epoch().count();
}

inline CivilTime CivilOfDigits(std::int64_t digits) {
  using namespace std::chrono;
  const sys_seconds when{seconds{digits}};
  const sys_days date = floor<days>(when);
  const year_month_day ymd{date};
  const hh_mm_ss time{when - date};
  return CivilTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                   static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// The local time the C library gives a moment, as its digits, a leap
// second (hh:mm:60, in a zone that counts them) read as the second before
// it: no clock shows a 60th second to a date written.
inline std::int64_t DigitsAt(std::int64_t moment) {
  const auto t = static_cast<std::time_t>(moment);
  std::tm local{};
  localtime_r(&t, &local);
  return DigitsOfCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec > 59 ? 59 : local.tm_sec);
}

// What turns the moment into those digits: the zone's offset from UTC, less
// the leap seconds counted by then in a zone that counts them.
inline int OffsetAt(std::int64_t moment) { return static_cast<int>(DigitsAt(moment) - moment); }

// The changes of the zone TZ names between two moments: readings ten
// minutes apart, the second of each change sought between two that differ.
inline std::vector<ClockChange> ClockChangesBetween(std::int64_t from, std::int64_t to) {
  std::vector<ClockChange> changes;
  int offset = OffsetAt(from);
  for (std::int64_t probe = from + 600; probe <= to; probe += 600) {
    const int next = OffsetAt(probe);
    if (next == offset) continue;
    std::int64_t low = probe - 600;
    std::int64_t high = probe;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (OffsetAt(middle) == offset ? low : high) = middle;
    }
    changes.push_back({high, offset, OffsetAt(high)});
    offset = OffsetAt(high);
  }
  return changes;
}

// Digits of a date and time; a moment too, in a zone without leap seconds.
inline std::int64_t UtcMoment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DigitsOfCivil(year, month, day, hour, minute, second);
}

inline std::vector<ClockChange> ClockChangesOfYear(int year) {
  return ClockChangesBetween(UtcMoment(year, 1, 1) - 86400, UtcMoment(year + 1, 1, 1) + 86400);
}

// Digits (seconds since 1970, read as UTC) as "yyyy-mm-dd hh:mm:ss", and
// the 14 digits of a 005.
inline std::string DigitsText(std::int64_t digits, const char* format = "%Y-%m-%d %H:%M:%S") {
  const CivilTime c = CivilOfDigits(digits);
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  char text[64];
  std::strftime(text, sizeof text, format, &tm);
  return text;
}

inline std::optional<std::int64_t> TextDigits(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) {
    return std::nullopt;
  }
  return DigitsOfCivil(y, mo, d, h, mi, s);
}

// What the zone's clock does with local times, by brute force, kept for
// each local time asked once.
class ZoneClock {
 public:
  // The earliest moment at which the clock shows the local time (digits),
  // none when it never does.
  std::optional<std::int64_t> EarliestShowing(std::int64_t digits) {
    const auto known = earliest_.find(digits);
    if (known != earliest_.end()) return known->second;
    std::optional<std::int64_t> found;
    // Every offset the zone has within a day and more of it.
    std::vector<int> offsets;
    for (std::int64_t probe = digits - 27 * 3600; probe <= digits + 27 * 3600; probe += 900) {
      const int offset = OffsetAt(probe);
      if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end()) offsets.push_back(offset);
    }
    for (const int offset : offsets) {
      const std::int64_t moment = digits - offset;
      if (DigitsAt(moment) == digits && (!found || moment < *found)) found = moment;
    }
    earliest_.emplace(digits, found);
    return found;
  }

  // The local time the rule dates one at: itself where the clock shows it;
  // where it is skipped, the first the clock shows after it, at the moment
  // the clock jumps over it. Digits, and that moment.
  std::pair<std::int64_t, std::int64_t> Shown(std::int64_t digits) {
    if (const std::optional<std::int64_t> moment = EarliestShowing(digits)) return {digits, *moment};
    // The moment the clock jumps: the first whose digits are past `digits`,
    // within the day around.
    std::int64_t low = digits - 27 * 3600;
    std::int64_t high = digits + 27 * 3600;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (DigitsAt(middle) > digits ? high : low) = middle;
    }
    return {DigitsAt(high), high};
  }

 private:
  std::unordered_map<std::int64_t, std::optional<std::int64_t>> earliest_;
};

// Days since 1970 of a date of the proleptic Gregorian calendar, and
// whether the day is one of its month.
inline std::int64_t DayOf(int year, int month, int day) {
  return UtcMoment(year, month, day) / 86400;
}
inline bool IsDay(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const CivilTime c = CivilOfDigits(UtcMoment(year, month, day));
  return c.day == day && c.month == month;
}

// What a load at `load` (a moment) must give a record of that 008 and 005:
// its creation and its last change ("" for none).
struct ExpectedDates {
  std::string created;
  std::string changed;
};

inline ExpectedDates ExpectedLoadedDates(ZoneClock& clock, const std::string& f008, const std::string& f005,
                                         std::int64_t load) {
  const std::int64_t loadDigits = DigitsAt(load);
  const std::string loadText = DigitsText(loadDigits);
  ExpectedDates expected;
  // The change: a 005 of 14 digits that is a date and time.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (f005.size() >= 14 && f005.find_first_not_of("0123456789") >= 14 &&
      std::sscanf(f005.c_str(), "%4d%2d%2d%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) == 6 && y >= 1000 &&
      IsDay(y, mo, d) && h < 24 && mi < 60 && s < 60) {
    const auto [digits, moment] = clock.Shown(UtcMoment(y, mo, d, h, mi, s));
    if (moment <= load) expected.changed = DigitsText(digits);
  }
  // The date entered.
  std::string entered;
  int yy = 0, month = 0, day = 0;
  if (f008.size() >= 6 && f008.find_first_not_of("0123456789") >= 6 &&
      std::sscanf(f008.c_str(), "%2d%2d%2d", &yy, &month, &day) == 3) {
    const CivilTime today = CivilOfDigits(loadDigits);
    const int loadYear = today.year;
    const std::int64_t latest = DayOf(loadYear, today.month, today.day) + 2;
    const int century = loadYear - loadYear % 100;
    std::optional<int> year;
    for (const int candidate : {century - 100 + yy, century + yy, century + 100 + yy}) {
      if (!IsDay(candidate, month, day)) continue;
      if (candidate == loadYear || DayOf(candidate, month, day) <= latest) year = candidate;
    }
    if (year) {
      const std::int64_t digits = clock.Shown(UtcMoment(*year, month, day)).first;
      entered = digits > loadDigits ? loadText : DigitsText(digits);
    }
  }
  expected.created = entered.empty() ? loadText : entered;
  if (!expected.changed.empty() && expected.changed < expected.created) expected.created = expected.changed;
  return expected;
}

// The 008s of a load's neighbours: every day within four days of the
// load's local day, and 008s that give no date (damaged, blank, missing).
inline std::vector<std::string> Neighbour008s(std::int64_t load) {
  std::vector<std::string> fields;
  for (int days = -4; days <= 4; ++days) {
    fields.push_back(DigitsText(DigitsAt(load) + days * 86400, "%y%m%d") + "s2020    xxu           000 0 eng d");
  }
  for (const char* none : {"310231s2020    xxu", "      s2020", "99o101", ""}) fields.push_back(none);
  return fields;
}

// The 005s: before, at and after the load, a day and years before, the
// local times of the zone's changes near the load (the repeated and the
// skipped stretches, their edges and middles), none, and damaged ones.
inline std::vector<std::string> Neighbour005s(std::int64_t load, const std::vector<ClockChange>& changes) {
  std::vector<std::int64_t> digits;
  const std::int64_t at = DigitsAt(load);
  for (const std::int64_t d : {at - 86400, at - 61, at - 1, at, at + 1, at + 59, at + 3600}) digits.push_back(d);
  digits.push_back(UtcMoment(2020, 5, 5, 10, 10, 10));
  for (const ClockChange& change : changes) {
    if (change.moment < load - 3 * 86400 || change.moment > load + 3 * 86400) continue;
    const std::int64_t low = change.moment + std::min(change.before, change.after);
    const std::int64_t high = change.moment + std::max(change.before, change.after);
    for (const std::int64_t d : {low - 1, low, (low + high) / 2, high - 1, high}) digits.push_back(d);
  }
  std::vector<std::string> fields;
  for (const std::int64_t d : digits) fields.push_back(DigitsText(d, "%Y%m%d%H%M%S") + ".0");
  for (const char* none : {"", "20260231101010.0", "2026-01-01", "20261301000000.0"}) fields.push_back(none);
  return fields;
}

// The moments of loads around each change of the clocks (`around` seconds
// either side, every `step`), and across the ends of a year and a century
// in local time.
inline std::vector<std::int64_t> NeighbourLoads(const std::vector<ClockChange>& changes, int year, int around,
                                                int step) {
  std::vector<std::int64_t> loads;
  for (const ClockChange& change : changes) {
    for (std::int64_t m = change.moment - around; m <= change.moment + around; m += step) loads.push_back(m);
  }
  // The local midnight of New Year and of a century's end, and the two
  // days before (the agency's "tomorrow" and "the day after").
  for (const int newYear : {year + 1, 2000, 2100}) {
    for (const std::int64_t before : {0, 86400, 2 * 86400}) {
      const std::int64_t midnight = UtcMoment(newYear, 1, 1) - before;
      const std::int64_t moment = midnight - OffsetAt(midnight);
      for (std::int64_t m = moment - around; m <= moment + around; m += step) loads.push_back(m);
    }
  }
  return loads;
}

}  // namespace tamsel::testing
