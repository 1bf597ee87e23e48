#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/zone_offsets.h"

namespace tamsel {
namespace {

std::optional<DateTimeValue> fixedNow;
std::optional<std::int64_t> fixedMoment;
// How far a test has stepped the clock it fixed (StepNowForTesting): the
// time elapsed is the clock's time less these.
std::int64_t testSteps = 0;

// Seconds since 1970 read back as a date and time, in UTC.
DateTimeValue DateTimeOfSeconds(std::int64_t value);

// The zone's offset from UTC as the zone states it (leap seconds aside).
int StatedOffsetAt(std::int64_t moment) {
  const auto t = static_cast<std::time_t>(moment);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

// The one rule: a moment's local time is its digits at the zone's offset
// then, as the zone table keeps it.
DateTimeValue LocalTimeOf(std::int64_t moment) { return DateTimeOfSeconds(moment + ZoneOffsetAt(moment)); }

ClockReading ReadingOf(std::int64_t moment) { return ClockReading{LocalTimeOf(moment), moment, StatedOffsetAt(moment)}; }

std::int64_t Milliseconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

DateTimeValue DateTimeOfSeconds(std::int64_t value) {
  using namespace std::chrono;
  const sys_seconds when{seconds{value}};
  const sys_days day = floor<days>(when);
  const year_month_day ymd{day};
  const hh_mm_ss time{when - day};
  return DateTimeValue{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                       static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + (value / 10) % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

DateTimeValue Now() {
  if (fixedNow) return *fixedNow;
  if (fixedMoment) return LocalTimeOf(*fixedMoment);
  return LocalTimeOf(static_cast<std::int64_t>(std::time(nullptr)));
}

void SetNowForTesting(std::optional<DateTimeValue> fixed) {
  fixedNow = fixed;
  fixedMoment.reset();
  testSteps = 0;
}

ClockReading ReadClock() {
  if (fixedNow) {
    // The first moment of the local time fixed; for one the clocks skipped,
    // the moment its digits give at the offset before the skip.
    const std::vector<std::int64_t> moments = MomentsOfLocalTime(*fixedNow);
    const std::int64_t local = SecondsOfLocalTime(*fixedNow);
    const std::int64_t moment =
        moments.empty() ? local - ZoneOffsetAt(local - kWidestUtcOffsetSeconds) : moments.front();
    return ClockReading{*fixedNow, moment, StatedOffsetAt(moment)};
  }
  if (fixedMoment) return ReadingOf(*fixedMoment);
  return ReadingOf(static_cast<std::int64_t>(std::time(nullptr)));
}

std::int64_t NowMoment() {
  if (fixedMoment && !fixedNow) return *fixedMoment;
  if (!fixedNow) return static_cast<std::int64_t>(std::time(nullptr));
  return ReadClock().moment;
}

void SetNowMomentForTesting(std::optional<std::int64_t> moment) {
  fixedMoment = moment;
  fixedNow.reset();
  testSteps = 0;
}

void StepNowForTesting(std::int64_t seconds) {
  if (!fixedMoment) fixedMoment = NowMoment();
  fixedNow.reset();
  *fixedMoment += seconds;
  testSteps += seconds;
}

ClockTicks ReadClockTicks() {
  if (fixedNow || fixedMoment) {
    // A clock a test fixed: moved by the test as time passing, unless
    // stepped.
    const std::int64_t moment = NowMoment();
    return ClockTicks{moment * 1000, (moment - testSteps) * 1000};
  }
  // The time since the machine started, its sleep included: a machine
  // woken from sleep finds its clock ahead by the sleep, and no step.
  return ClockTicks{Milliseconds(CLOCK_REALTIME), Milliseconds(CLOCK_BOOTTIME)};
}

std::int64_t SecondsOfLocalTime(const DateTimeValue& local) {
  using namespace std::chrono;
  const sys_days day = year{local.year} / month{static_cast<unsigned>(local.month)} /
                       std::chrono::day{static_cast<unsigned>(local.day)};
  return (day + hours{local.hour} + minutes{local.minute} + seconds{local.second}).time_since_epoch().count();
}

DateTimeValue LocalTimeOfMoment(std::int64_t moment) { return LocalTimeOf(moment); }

std::vector<std::int64_t> MomentsOfLocalTime(const DateTimeValue& local) {
  // A moment stands for the local time when the zone's offset then is the
  // difference between the two; every offset the zone has around the local
  // time is tried.
  const std::int64_t digits = SecondsOfLocalTime(local);
  std::vector<ZoneOffsetChange> changes;
  const int first =
      ZoneOffsetChangesBetween(digits - kWidestUtcOffsetSeconds, digits + kWidestUtcOffsetSeconds, changes);
  std::vector<std::int64_t> moments;
  const auto tryOffset = [&](int offset) {
    const std::int64_t moment = digits - offset;
    if (std::find(moments.begin(), moments.end(), moment) != moments.end()) return;
    if (ZoneOffsetAt(moment) == offset) moments.push_back(moment);
  };
  tryOffset(first);
  for (const ZoneOffsetChange& change : changes) tryOffset(change.after);
  std::sort(moments.begin(), moments.end());
  return moments;
}

ShownTime ShownLocalTime(const DateTimeValue& local) {
  const std::int64_t digits = SecondsOfLocalTime(local);
  std::vector<ZoneOffsetChange> changes;
  const int first =
      ZoneOffsetChangesBetween(digits - kWidestUtcOffsetSeconds, digits + kWidestUtcOffsetSeconds, changes);
  // No change around it: one offset, one moment.
  if (changes.empty()) return ShownTime{local, digits - first};
  // A change forward skips the local times from its moment at the offset
  // before up to, not including, its moment at the offset after.
  for (const ZoneOffsetChange& change : changes) {
    if (change.after > change.before && digits >= change.moment + change.before &&
        digits < change.moment + change.after) {
      return ShownTime{DateTimeOfSeconds(change.moment + change.after), change.moment};
    }
  }
  const std::vector<std::int64_t> moments = MomentsOfLocalTime(local);
  // None at all only for a zone read wrongly: its digits at the offset before.
  return ShownTime{local, moments.empty() ? digits - first : moments.front()};
}

std::optional<RepeatedStretch> SecondPassAt(std::int64_t moment) {
  std::vector<ZoneOffsetChange> changes;
  ZoneOffsetChangesBetween(moment - 2 * kWidestUtcOffsetSeconds, moment, changes);
  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    const std::int64_t back = change->before - change->after;
    if (back > 0 && moment < change->moment + back) {
      return RepeatedStretch{DateTimeOfSeconds(change->moment + change->after),
                             DateTimeOfSeconds(change->moment + change->before), change->moment,
                             change->moment + back};
    }
  }
  return std::nullopt;
}

std::string FormatDateTime(const DateTimeValue& value, std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 4);
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      const std::string year = std::to_string(value.year);
      if (year.size() < 4) out.append(4 - year.size(), '0');
      out += year;
      afterHour = false;
      i += 4;
    } else if (rest.starts_with("mm")) {
      AppendTwoDigits(out, afterHour ? value.minute : value.month);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("dd")) {
      AppendTwoDigits(out, value.day);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("hh")) {
      AppendTwoDigits(out, value.hour);
      afterHour = true;
      i += 2;
    } else if (rest.starts_with("nn")) {
      AppendTwoDigits(out, value.minute);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("ss")) {
      AppendTwoDigits(out, value.second);
      afterHour = false;
      i += 2;
    } else {
      out.push_back(pattern[i]);
      ++i;
    }
  }
  return out;
}

std::int64_t TickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tamsel
