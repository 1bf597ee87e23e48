// Moments and local times are turned into one another by one rule in every
// zone the system knows: every zone file of the system's zone folder (those
// that count leap seconds, right/..., among them) and POSIX rules made along
// their own dimensions. Checked against the C library alone, at every
// change a zone file holds (its transitions and leap seconds, read from the
// file), at every change a rule makes in two years, and at moments spread
// over 1970 to 2037:
// - the local time of a moment is the C library's, a leap second (hh:mm:60)
//   read as the second before it: no local time with a 60th second;
// - the moments of a local time are every moment showing it, and only those;
// - a local time is shown as itself where the clock shows it, else as the
//   first time after it that the clock shows, at that moment;
// - the clock shows a local time again exactly where SecondPassAt says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "date_rule_neighbours.h"
#include "scoped_time_zone.h"
#include "zone_file_events.h"

namespace tamsel::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers, one zone file in this many (the rest in the release
// build's run).
constexpr std::size_t kZoneStride = 9;
#else
constexpr std::size_t kZoneStride = 1;
#endif

// The C library's local time of a moment, a leap second read as the second
// before it, as digits (seconds since 1970 read as UTC). The digits are
// counted here, not by timegm and gmtime, which in a zone that counts leap
// seconds count them too.
std::int64_t Digits(std::int64_t moment) { return DigitsAt(moment); }

DateTimeValue ValueOf(std::int64_t digits) {
  const CivilTime c = CivilOfDigits(digits);
  return DateTimeValue{c.year, c.month, c.day, c.hour, c.minute, c.second};
}

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

// Checks the rule around the changes at `events` (moments) and at
// `spread`; counts what it checked. The expected moments of a local time
// are found among the offsets the zone has at and around those changes.
class RuleChecker {
 public:
  explicit RuleChecker(std::string label) : label_(std::move(label)) {}

  void AroundChanges(const std::vector<std::int64_t>& events) {
    for (const std::int64_t event : events) {
      for (std::int64_t m = event - 3; m <= event + 3; ++m) {
        Moment(m);
        const std::int64_t before = Digits(m - 1) - (m - 1);
        const std::int64_t after = Digits(m) - m;
        if (before == after) continue;
        ++changes_;
        // Local times at and around both ends of the stretch the change
        // repeats or skips, and its middle.
        std::vector<std::int64_t> offsets{before, after};
        for (const std::int64_t near : {m - 30 * 3600, m - 3600, m + 3600, m + 30 * 3600}) {
          offsets.push_back(Digits(near) - near);
        }
        for (const std::int64_t other : events) {
          if (other > m - 30 * 3600 && other < m + 30 * 3600) {
            offsets.push_back(Digits(other - 1) - (other - 1));
            offsets.push_back(Digits(other) - other);
          }
        }
        const std::int64_t low = m + std::min(before, after);
        const std::int64_t high = m + std::max(before, after);
        for (const std::int64_t d : {low - 2, low - 1, low, low + 1, (low + high) / 2, high - 2, high - 1, high,
                                     high + 1}) {
          Local(d, offsets);
        }
        // The clock shows a local time again from the change back for the
        // length of the change.
        for (const std::int64_t k : {m - 1, m, m + (before - after) - 1, m + (before - after)}) SecondPass(k, events);
      }
    }
  }

  void Moment(std::int64_t m) {
    const DateTimeValue local = LocalTimeOfMoment(m);
    ++moments_;
    ASSERT_EQ(Text(local), Text(ValueOf(Digits(m)))) << label_ << " at " << m;
    ASSERT_LE(local.second, 59) << label_ << " at " << m;
    const std::vector<std::int64_t> moments = MomentsOfLocalTime(local);
    ASSERT_TRUE(std::find(moments.begin(), moments.end(), m) != moments.end())
        << label_ << ": " << Text(local) << " at " << m << " has not that moment";
  }

  void Local(std::int64_t digits, std::vector<std::int64_t> offsets) {
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<std::int64_t> expected;
    for (const std::int64_t offset : offsets) {
      if (Digits(digits - offset) == digits) expected.push_back(digits - offset);
    }
    std::sort(expected.begin(), expected.end());
    const DateTimeValue local = ValueOf(digits);
    ++locals_;
    ASSERT_EQ(MomentsOfLocalTime(local), expected) << label_ << ": " << Text(local);
    const ShownTime shown = ShownLocalTime(local);
    if (!expected.empty()) {
      EXPECT_EQ(Text(shown.local), Text(local)) << label_;
      EXPECT_EQ(shown.moment, expected.front()) << label_ << ": " << Text(local);
      return;
    }
    // Skipped: the first time after it the clock shows, at the moment it
    // first does, and the second before that moment showed a time before it.
    ++skipped_;
    EXPECT_GT(SecondsOfLocalTime(shown.local), digits) << label_ << ": " << Text(local);
    EXPECT_EQ(Digits(shown.moment), SecondsOfLocalTime(shown.local)) << label_ << ": " << Text(local);
    EXPECT_LT(Digits(shown.moment - 1), digits) << label_ << ": " << Text(local);
  }

  void SecondPass(std::int64_t m, const std::vector<std::int64_t>& events) {
    // Again: an earlier moment within the day around showed this local
    // time or a later one. Between two changes the clock runs on, so the
    // latest it showed before is that of the second before m or before a
    // change.
    const std::int64_t digits = Digits(m);
    bool again = Digits(m - 1) >= digits;
    for (const std::int64_t event : events) {
      if (event <= m && event > m - 26 * 3600) again = again || Digits(event - 1) >= digits;
    }
    EXPECT_EQ(SecondPassAt(m).has_value(), again) << label_ << ": " << Text(ValueOf(digits)) << " at " << m;
  }

  long changes_ = 0;
  long moments_ = 0;
  long locals_ = 0;
  long skipped_ = 0;

 private:
  std::string label_;
};

TEST(OneClockRule, HoldsInEveryZoneFileOfTheSystem) {
  const std::vector<std::string> files = SystemZoneFiles();
  ASSERT_GT(files.size(), 300u);
  std::mt19937_64 random(20260329);
  long zones = 0;
  long leapZones = 0;
  long leapSeconds = 0;
  RuleChecker total("all");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const bool leaps = files[i].find("/right/") != std::string::npos;
    // The leap-second zones of London and UTC always.
    const bool always = files[i].ends_with("right/Europe/London") || files[i].ends_with("right/UTC");
    if (i % kZoneStride != 0 && !always) continue;
    const ZoneFileEvents events = ReadZoneFileEvents(files[i]);
    if (!events.read) continue;
    const ScopedTimeZone zone(files[i].c_str());
    RuleChecker check(files[i]);
    std::vector<std::int64_t> within;
    for (const std::int64_t t : events.transitions) {
      if (t > 0 && t < 2145916800) within.push_back(t);  // 1970 to 2037
    }
    within.insert(within.end(), events.leapSeconds.begin(), events.leapSeconds.end());
    std::sort(within.begin(), within.end());
    check.AroundChanges(within);
    std::uniform_int_distribution<std::int64_t> spread(0, 2145916800);
    for (int k = 0; k < 20; ++k) check.Moment(spread(random));
    if (::testing::Test::HasFatalFailure()) return;
    ++zones;
    leapZones += leaps;
    leapSeconds += leaps ? static_cast<long>(events.leapSeconds.size()) : 0;
    total.changes_ += check.changes_;
    total.skipped_ += check.skipped_;
    total.locals_ += check.locals_;
  }
  EXPECT_GT(zones, static_cast<long>(files.size() / kZoneStride) - 2);
  EXPECT_GE(leapZones, 2);
  EXPECT_GE(leapSeconds, 2 * 27);
  EXPECT_GT(total.changes_, 1000);
  EXPECT_GT(total.skipped_, 100);
}

// A right/ zone's leap second: 23:59:60 UTC on 31 December 2016 is shown as
// 23:59:59 again; the clocks going forward in London in 2026, 27 leap
// seconds on, skip 01:00:00 to 01:59:59 as anywhere else.
TEST(OneClockRule, ALeapSecondIsTheSecondBeforeItShownAgain) {
  {
    const ScopedTimeZone zone("right/UTC");
    // 1483228800 less the 26 leap seconds before it is 23:59:34; the leap
    // second is 1483228826.
    EXPECT_EQ(Text(LocalTimeOfMoment(1483228825)), "2016-12-31 23:59:59");
    EXPECT_EQ(Text(LocalTimeOfMoment(1483228826)), "2016-12-31 23:59:59");
    EXPECT_EQ(Text(LocalTimeOfMoment(1483228827)), "2017-01-01 00:00:00");
    EXPECT_EQ(MomentsOfLocalTime(DateTimeValue{2016, 12, 31, 23, 59, 59}),
              (std::vector<std::int64_t>{1483228825, 1483228826}));
    EXPECT_TRUE(SecondPassAt(1483228826).has_value());
    EXPECT_FALSE(SecondPassAt(1483228827).has_value());
    SetNowMomentForTesting(1483228826);
    EXPECT_EQ(Text(ReadClock().local), "2016-12-31 23:59:59");
    EXPECT_EQ(ReadClock().utcOffset, 0);
    SetNowForTesting(std::nullopt);
  }
  {
    const ScopedTimeZone zone("right/Europe/London");
    // 2026-03-29 01:00:00 UTC is 1774746000 without leap seconds, 27 later
    // with them.
    const std::int64_t change = 1774746000 + 27;
    EXPECT_EQ(Text(LocalTimeOfMoment(change - 1)), "2026-03-29 00:59:59");
    EXPECT_EQ(Text(LocalTimeOfMoment(change)), "2026-03-29 02:00:00");
    const ShownTime skipped = ShownLocalTime(DateTimeValue{2026, 3, 29, 1, 0, 10});
    EXPECT_EQ(Text(skipped.local), "2026-03-29 02:00:00");
    EXPECT_EQ(skipped.moment, change);
    const ShownTime real = ShownLocalTime(DateTimeValue{2026, 3, 29, 2, 0, 10});
    EXPECT_EQ(Text(real.local), "2026-03-29 02:00:10");
    EXPECT_EQ(real.moment, change + 10);
    EXPECT_TRUE(MomentsOfLocalTime(DateTimeValue{2026, 3, 29, 1, 0, 0}).empty());
    SetNowMomentForTesting(change);
    EXPECT_EQ(ReadClock().utcOffset, 3600);
    SetNowForTesting(std::nullopt);
  }
}

// A POSIX rule is its offsets, its names and its two changes; made along
// each: east and west, whole, half and quarter hours, daylight time an hour,
// half an hour and two hours ahead (and behind, as some zones keep it), the
// days as Jn, n and Mm.w.d, the times of day from -1 hour to 167 hours.
std::vector<std::string> PosixRules() {
  std::vector<std::string> rules;
  const char* const days[][2] = {{"M3.5.0", "M10.5.0"}, {"J60", "J300"}, {"59", "299"}, {"M10.1.0", "M4.1.0"},
                                 {"M3.2.0", "M11.1.0"},  {"J1", "J365"}};
  const char* const times[][2] = {{"", ""}, {"/1", "/2"}, {"/0", "/24"}, {"/-1", "/25"}, {"/23:59:59", "/167"},
                                  {"/00:30:00", "/-0:30"}};
  const char* const standard[] = {"<-12>12", "XST5", "XST-1", "<+0530>-5:30", "<+0845>-8:45", "<+14>-14", "XST0"};
  const char* const daylight[] = {"XDT", "<+1>-1:30", "XDT-2", "XDT+1"};
  std::size_t k = 0;
  for (const char* s : standard) {
    for (const char* d : daylight) {
      const auto& day = days[k % std::size(days)];
      const auto& time = times[(k / std::size(days)) % std::size(times)];
      ++k;
      rules.push_back(std::string(s) + d + "," + day[0] + time[0] + "," + day[1] + time[1]);
    }
    rules.push_back(s);
  }
  return rules;
}

TEST(OneClockRule, HoldsInPosixRules) {
  long changes = 0;
  for (const std::string& rule : PosixRules()) {
    const ScopedTimeZone zone(rule.c_str());
    // The rule's changes in 2026 and 2027: readings an hour apart, the
    // second sought between two that differ.
    std::vector<std::int64_t> events;
    const std::int64_t from = 1767225600 - 2 * 86400;  // 2026
    for (std::int64_t m = from; m < from + 2 * 366 * 86400; m += 3600) {
      if (Digits(m) - m == Digits(m + 3600) - (m + 3600)) continue;
      std::int64_t low = m;
      std::int64_t high = m + 3600;
      while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (Digits(middle) - middle == Digits(m) - m ? low : high) = middle;
      }
      events.push_back(high);
    }
    RuleChecker check(rule);
    check.AroundChanges(events);
    if (::testing::Test::HasFatalFailure()) return;
    changes += check.changes_;
  }
  EXPECT_GT(changes, 80);
}

}  // namespace
}  // namespace tamsel::testing
