#pragma once
// The start of a run as text ("2024-01-02 03:04:05") and as the stamp that
// every output file name carries ("20240102.030405"), and the run's start
// and end as the summary report gives them.
#include <string>
#include <string_view>

#include "platform/clock.h"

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
// as RunTimeText gives it, and, where the clocks changed during the run or
// either time is one that comes twice, each with its offset from UTC, the
// end with words naming the change ("2026-12-14 15:52:39 (UTC+09:00; the
// clocks went back 1 hour during the run)").
struct RunTimeTexts {
  std::string start;
  std::string end;
};
RunTimeTexts RunStartAndEndTexts(const ClockReading& start, const ClockReading& end);

}  // namespace tamsel
