#pragma once
// The start of a run as text ("2024-01-02 03:04:05") and as the stamp that
// every output file name carries ("20240102.030405"), and the run's start
// and end as the summary report gives them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/clock_watch.h"

namespace tamsel {

std::string RunTimeText(const DateTimeValue& time);

// The digits of the date, a point, the digits of the time (15 characters).
std::string RunStampOf(std::string_view runStartText);

// The stamp of a run started at the clock's reading: RunStampOf its local
// time (15 characters). While the clock shows local times the second time
// since the clocks went back, the stamp of the last second of their first
// pass, "_", the run's own stamp and the zone's offset from UTC
// ("20261025.015959_20261025.013000+0000"): the names of runs sort in the
// order the runs started, those of the second pass after every name of the
// first and before those of the time after the stretch, and never meet
// another run's.
std::string RunStampAt(const ClockReading& start);

// The offset from UTC in hours and minutes (and seconds, if any), east
// positive: "+0900", "-0430".
std::string UtcOffsetDigits(int secondsEast);

// The run's start and end as the summary report gives them: each local time
// as RunTimeText gives it, with its offset from UTC and the zone
// (TimeZoneWords), the end with words naming a change of the zone's clocks
// during the run and each step of the computer's clock, where it was met
// ("2026-12-14 15:52:39 (UTC+09:00, time zone Asia/Tokyo; this computer's
// clock was set back 1 hour before input record 405, from ...)").
struct RunTimeTexts {
  std::string start;
  std::string end;
};
RunTimeTexts RunStartAndEndTexts(const ClockReading& start, const ClockReading& end, std::string_view zoneWords,
                                 const std::vector<ClockStep>& steps);

// A step of the computer's clock in words: "this computer's clock was set
// back 1 hour before input record 405".
std::string ClockStepWords(const ClockStep& step);

}  // namespace tamsel
