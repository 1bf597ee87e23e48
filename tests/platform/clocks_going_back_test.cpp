// The local times around a moment the clocks go back, in zones built around
// a moment a few minutes ago: east and west of UTC, an hour and half an hour
// back, the end of daylight time and a change of the standard offset. Every
// second around the change is checked against what the C library itself
// says each moment shows: the moments a local time stands for, and the
// moments that show a local time the second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "repeated_hour_zones.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

constexpr std::int64_t kHour = 3600;

DateTimeValue LocalOf(std::int64_t moment) {
  const auto t = static_cast<std::time_t>(moment);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTimeValue{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Seconds since 1970 read back as a date and time in UTC.
DateTimeValue DigitsOf(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return DateTimeValue{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

// A few minutes ago; a week before that near the turn of a year, where a
// POSIX rule is read for the year of the moment asked.
std::int64_t AChangeAFewMinutesAgo() {
  std::int64_t change = static_cast<std::int64_t>(std::time(nullptr)) - 10 * 60;
  const DateTimeValue day = DigitsOf(change);
  if ((day.month == 12 && day.day >= 29) || (day.month == 1 && day.day <= 3)) change -= 7 * 24 * kHour;
  return change;
}

// The zones going back, and each turned round: the clocks going forward.
std::vector<ZoneGoingBack> ZonesBothWays(const ScopedTempFolder& folder, std::int64_t change) {
  std::vector<ZoneGoingBack> zones = ZonesGoingBackAt(folder, change);
  const std::size_t back = zones.size();
  for (std::size_t i = 0; i < back; ++i) {
    const ZoneGoingBack& z = zones[i];
    zones.push_back(ZoneGoingBack{"forward: " + z.label,
                                  ZoneFileChangingAt(folder, "forward-" + std::to_string(i), change, z.after, z.before),
                                  z.after, z.before});
  }
  return zones;
}

TEST(ClocksGoingBack, ALocalTimeStandsForEveryMomentThatShowsIt) {
  const ScopedTempFolder folder("tamsel-clocks");
  const std::int64_t change = AChangeAFewMinutesAgo();
  for (const ZoneGoingBack& z : ZonesBothWays(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    // What every second from five hours before the change to five after
    // shows, as the C library gives it.
    std::map<std::int64_t, std::vector<std::int64_t>> shownAt;
    for (std::int64_t m = change - 5 * kHour; m <= change + 5 * kHour; ++m) {
      shownAt[SecondsOfLocalTime(LocalOf(m))].push_back(m);
    }
    ASSERT_EQ(SecondsOfLocalTime(LocalOf(change)) - change, z.after) << z.label;
    ASSERT_EQ(SecondsOfLocalTime(LocalOf(change - 1)) - (change - 1), z.before) << z.label;
    // Every local time from three hours before the change to three after,
    // those skipped included: all of its moments, and only those.
    int twice = 0;
    int never = 0;
    const std::int64_t low = change + std::min(z.before, z.after) - 3 * kHour;
    const std::int64_t high = change + std::max(z.before, z.after) + 3 * kHour;
    for (std::int64_t digits = low; digits <= high; ++digits) {
      const auto shown = shownAt.find(digits);
      const std::vector<std::int64_t> expected = shown == shownAt.end() ? std::vector<std::int64_t>{} : shown->second;
      twice += expected.size() == 2;
      never += expected.empty();
      const DateTimeValue local = DigitsOf(digits);
      ASSERT_EQ(MomentsOfLocalTime(local), expected) << z.label << ": " << Text(local);
    }
    // The stretch that comes twice going back, and the one skipped going
    // forward, is as long as the change.
    const int length = std::abs(z.before - z.after);
    EXPECT_EQ(twice, z.before > z.after ? length : 0) << z.label;
    EXPECT_EQ(never, z.before > z.after ? 0 : length) << z.label;
  }
}

TEST(ClocksGoingBack, TheSecondPassIsWhereTheClockShowsALocalTimeAgain) {
  const ScopedTempFolder folder("tamsel-clocks");
  const std::int64_t change = AChangeAFewMinutesAgo();
  for (const ZoneGoingBack& z : ZonesBothWays(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    std::map<std::int64_t, std::int64_t> firstShownAt;
    for (std::int64_t m = change - 4 * kHour; m <= change + 3 * kHour; ++m) {
      const std::int64_t digits = SecondsOfLocalTime(LocalOf(m));
      firstShownAt.emplace(digits, m);
      const bool again = firstShownAt.at(digits) != m;
      const std::optional<RepeatedStretch> stretch = SecondPassAt(m);
      ASSERT_EQ(stretch.has_value(), again) << z.label << ": " << Text(LocalOf(m)) << " at " << m - change;
      if (!stretch) continue;
      EXPECT_EQ(stretch->secondPass, change) << z.label;
      EXPECT_EQ(stretch->end, change + z.before - z.after) << z.label;
      EXPECT_EQ(Text(stretch->from), Text(LocalOf(change))) << z.label;
      EXPECT_EQ(Text(stretch->to), Text(LocalOf(change + z.before - z.after))) << z.label;
    }
  }
}

// A reading of the clock fixed at either moment of a local time that comes
// twice: that local time, the moment, and the offset then.
TEST(ClocksGoingBack, AReadingOfTheClockGivesItsMomentAndOffset) {
  const ScopedTempFolder folder("tamsel-clocks");
  const std::int64_t change = AChangeAFewMinutesAgo();
  for (const ZoneGoingBack& z : ZonesGoingBackAt(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    const std::int64_t back = z.before - z.after;
    const std::int64_t first = change - back / 2;
    const std::int64_t second = first + back;
    SetNowMomentForTesting(first);
    const ClockReading firstPass = ReadClock();
    SetNowMomentForTesting(second);
    const ClockReading secondPass = ReadClock();
    EXPECT_EQ(firstPass.local, secondPass.local) << z.label;
    EXPECT_EQ(firstPass.moment, first) << z.label;
    EXPECT_EQ(secondPass.moment, second) << z.label;
    EXPECT_EQ(firstPass.utcOffset, z.before) << z.label;
    EXPECT_EQ(secondPass.utcOffset, z.after) << z.label;
    EXPECT_EQ(NowMoment(), second) << z.label;
    // A local time fixed stands for its first moment.
    SetNowForTesting(secondPass.local);
    EXPECT_EQ(ReadClock().moment, first) << z.label;
    EXPECT_EQ(ReadClock().utcOffset, z.before) << z.label;
    SetNowForTesting(std::nullopt);
  }
}

}  // namespace
}  // namespace tamsel::testing
