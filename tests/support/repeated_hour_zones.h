#pragma once
// Time zones whose clocks go back at a moment a test chooses (most often a
// few minutes ago, so that the zone holds whatever second the test runs
// in): the end of daylight time as a POSIX rule, east and west of UTC, an
// hour or half an hour back; and a change of the standard offset (no
// daylight time on either side), which no POSIX rule can say, as a zone file
// of the test's own. TZ takes either: the rule, or the file's path.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "scoped_temp_folder.h"

namespace tamsel::testing {

// A POSIX offset: hours (and minutes, seconds) west of UTC.
inline std::string PosixOffset(int secondsEast) {
  const int west = -secondsEast;
  const int size = std::abs(west);
  std::string text = (west < 0 ? "-" : "") + std::to_string(size / 3600);
  if (size % 3600 != 0) {
    text += ":" + std::string(size / 60 % 60 < 10 ? "0" : "") + std::to_string(size / 60 % 60);
    if (size % 60 != 0) text += ":" + std::string(size % 60 < 10 ? "0" : "") + std::to_string(size % 60);
  }
  return text;
}

// A rule whose daylight time (`daylightEast` seconds east of UTC) ends at
// `change` for standard time (`standardEast`), this year and every year;
// it began some two months before (or, early in the year, the year
// before). Days are counted from 0, leap days included.
inline std::string RuleGoingBackAt(std::int64_t change, int standardEast, int daylightEast) {
  // The end is written in daylight local time, the start in standard time.
  const std::time_t daylightDigits = static_cast<std::time_t>(change + daylightEast);
  std::tm end{};
  gmtime_r(&daylightDigits, &end);
  const int startDay = end.tm_yday >= 60 ? end.tm_yday - 60 : end.tm_yday + 200;
  const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
  return "XST" + PosixOffset(standardEast) + "XDT" + PosixOffset(daylightEast) + "," + std::to_string(startDay) +
         "/0," + std::to_string(end.tm_yday) + "/" + two(end.tm_hour) + ":" + two(end.tm_min) + ":" +
         two(end.tm_sec);
}

// A zone file (TZif, version 1) in `folder` whose offset is `before`
// seconds east of UTC up to `change` and `after` from then on, both
// standard time; its path, for TZ.
inline std::string ZoneFileChangingAt(const ScopedTempFolder& folder, const std::string& name, std::int64_t change,
                                      int before, int after) {
  std::string data = "TZif";
  data.append(16, '\0');  // version 1, then reserved
  const auto add32 = [&data](std::int64_t value) {
    const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  // UT/local and standard/wall indicators, leap seconds, transitions,
  // types, characters of the abbreviations.
  for (const std::int64_t count : {0, 0, 0, 1, 2, 8}) add32(count);
  add32(change);
  data.push_back('\1');
  add32(before);
  data += std::string("\0\0", 2);
  add32(after);
  data += std::string("\0\4", 2);
  data += std::string("XST\0YST\0", 8);
  const std::string path = folder.PathOf(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
  return path;
}

// One zone going back at `change`: TZ's value, and the offsets (seconds
// east of UTC) before and after.
struct ZoneGoingBack {
  std::string label;
  std::string tz;
  int before = 0;
  int after = 0;
};

// East and west of UTC, an hour and half an hour back, the end of daylight
// time and a change of the standard offset, each going back at `change`.
inline std::vector<ZoneGoingBack> ZonesGoingBackAt(const ScopedTempFolder& folder, std::int64_t change) {
  const auto rule = [change](const char* label, int standard, int daylight) {
    return ZoneGoingBack{label, RuleGoingBackAt(change, standard, daylight), daylight, standard};
  };
  const auto file = [&folder, change](const char* label, const char* name, int before, int after) {
    return ZoneGoingBack{label, ZoneFileChangingAt(folder, name, change, before, after), before, after};
  };
  return {
      rule("east, daylight time ends (UTC+10 to +9)", 9 * 3600, 10 * 3600),
      rule("west, daylight time ends (UTC-4 to -5)", -5 * 3600, -4 * 3600),
      rule("east, half an hour back (UTC+11 to +10:30)", 10 * 3600 + 1800, 11 * 3600),
      rule("west, half an hour back (UTC-2:30 to -3)", -3 * 3600, -2 * 3600 - 1800),
      file("east, standard offset back (UTC+4 to +3)", "east-standard", 4 * 3600, 3 * 3600),
      file("west, standard offset back (UTC-3 to -4)", "west-standard", -3 * 3600, -4 * 3600),
  };
}

}  // namespace tamsel::testing
