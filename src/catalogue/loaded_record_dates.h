#pragma once
// The dates a loaded record gives its master and history rows: the date
// entered (008/00-05) and the latest transaction (005). The catalogue's dates
// are local time (Now), as a run and the library's client write them, so that
// a run compares them with its clock in the form they were written in. No date
// after the moment of the load is ever taken: a later change would have to
// be dated after it, and the date a run writes must stay the newest of a
// record's history without standing ahead of the clock.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tamsel {

// 008/00-05 (yymmdd) as a timestamp text ("yyyy-mm-dd 00:00:00"); "" when
// it is no date. A two-digit year is 20yy unless that puts the date after
// the day of `loadMoment` (the one clock's, as the cataloguer keyed it and as
// the catalogue is dated); then it is 19yy: a date of tomorrow is of 1926,
// in any time zone.
std::string TimestampOf008(std::string_view f008, const DateTimeValue& loadMoment);

// 005 (yyyymmddhhmmss.f) as a timestamp text ("yyyy-mm-dd hh:mm:ss"); "" when
// it is no date or later than `loadMoment` (a 005 of later today too).
std::string TimestampOf005(std::string_view f005, const DateTimeValue& loadMoment);

}  // namespace tamsel
