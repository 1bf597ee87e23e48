#pragma once
// The current date and time, their text forms and a millisecond tick counter.
//
// The model of the clock: a moment is seconds since 1970 as the C library
// counts them (in a zone that counts leap seconds, right/..., those are
// counted too); a local time is the date and time the zone's clock shows.
// These hold in every zone the system reads, by one rule:
// - LocalTimeOfMoment(m) is the local time the C library gives m, a leap
//   second (hh:mm:60) read as the second before it: no local time with a
//   60th second is ever given, and so none is ever written;
// - MomentsOfLocalTime(t) is every moment whose local time is t, earliest
//   first: none where the clocks skip t, two or more where they show it
//   again (the clocks going back; the second before a leap second);
// - ShownLocalTime(t) is t and its first moment where the clock shows t,
//   else the first local time after t that it shows, at the moment it
//   does;
// - SecondPassAt(m) holds exactly when the clock at m shows a local time
//   it showed before;
// - ReadClock() gives a moment and its local time by that rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct DateTimeValue {
  int year = 1970;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
};

// The local date and time now (or the fixed value a test has set): the one
// clock of the program. The catalogue's dates (a replaced record's 005, its
// master row and history row, a load's dates and what stands "ahead of the
// clock") follow it, as the library's own cataloguing client dates the
// catalogue in local time, so that a load, a run and the client on one site
// agree; report names and lines follow it too.
DateTimeValue Now();

// Fixes what Now() returns, so that file names and report lines made from it
// can be tested; nullopt returns to the real clock.
void SetNowForTesting(std::optional<DateTimeValue> fixed);

// The moment now, in seconds since 1970 UTC: the real clock's, or that of
// the local time a test has fixed (its first moment, where it has two).
std::int64_t NowMoment();

// Fixes the clock at a moment (seconds since 1970 UTC): Now() is its local
// date and time in the time zone (TZ) of the moment it is asked. A local
// time that comes twice, as the clocks go back, is thus fixed at either of
// its moments. nullopt returns to the real clock.
void SetNowMomentForTesting(std::optional<std::int64_t> moment);

// Steps the clock a test fixed by `seconds` (back when negative), as a
// person or a time service sets a computer's clock: unlike a moment fixed
// anew, no time passes (ReadClockTicks). Fixes the clock now if it was not.
void StepNowForTesting(std::int64_t seconds);

// One reading of the clock: the local date and time that Now() gives, the
// moment that NowMoment() gives, and the zone's offset from UTC then (as
// the zone states it, leap seconds aside).
struct ClockReading {
  DateTimeValue local;
  std::int64_t moment = 0;
  int utcOffset = 0;  // seconds east of UTC
};
ClockReading ReadClock();

// The clock's time and the time elapsed, in milliseconds from arbitrary
// starts: where the two move apart between two readings, the clock was
// set back or forward. For a clock a test fixed, a moment fixed anew is
// time passing, a step (StepNowForTesting) is not.
struct ClockTicks {
  std::int64_t clockMs = 0;
  std::int64_t elapsedMs = 0;
};
ClockTicks ReadClockTicks();

// The moments that a local date and time stands for, earliest first: one,
// two in the hour that repeats when the clocks go back (for a change of the
// zone's standard offset as for the end of daylight time), none in the hour
// skipped when they go forward. Read from the zone's offsets around it,
// which are kept for the process: cheap enough for every date read.
std::vector<std::int64_t> MomentsOfLocalTime(const DateTimeValue& local);

// The local date and time of a moment (seconds since 1970 UTC).
DateTimeValue LocalTimeOfMoment(std::int64_t moment);

// A local date and time as the zone's clock shows it, and the first moment
// it does. A time the clock shows stands for itself; one it skips, as the
// clocks go forward, for the time it shows instead, the first after it (the
// time it went forward to): every date the catalogue is given is one its
// clock shows, in the order the dates came, so that a program turning its
// dates into moments finds one for each.
struct ShownTime {
  DateTimeValue local;
  std::int64_t moment = 0;
};
ShownTime ShownLocalTime(const DateTimeValue& local);

// The local times that come twice because the clocks went back: from `from`
// up to, not including, `to` (the time the clocks showed as they went back,
// which comes once). Their first pass ends at `secondPass`, the moment of
// the change; their second pass ends at `end`.
struct RepeatedStretch {
  DateTimeValue from;
  DateTimeValue to;
  std::int64_t secondPass = 0;
  std::int64_t end = 0;
};

// The repeated stretch whose second pass holds the moment: the clock then
// shows a local time that it showed before.
std::optional<RepeatedStretch> SecondPassAt(std::int64_t moment);

// The local date and time read as UTC, in seconds since 1970: what its
// digits say, whatever the zone; a moment only in UTC.
std::int64_t SecondsOfLocalTime(const DateTimeValue& local);

// The value in a pattern of "yyyy", "mm", "dd", "hh", "nn" and "ss" (two-digit
// fields with leading zeros); "mm" after "hh" means minutes, as in
// "yyyy-mm-dd hh:mm:ss". Every other character is copied.
std::string FormatDateTime(const DateTimeValue& value, std::string_view pattern);

// Milliseconds from an arbitrary start; only differences mean anything.
std::int64_t TickCountMs();

}  // namespace tamsel
