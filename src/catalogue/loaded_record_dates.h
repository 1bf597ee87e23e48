#pragma once
// The dates a loaded record gives its master and history rows: the date
// entered (008/00-05) and the latest transaction (005). No date after the
// load is ever taken: a later change would have to be dated after it, and
// the date a run writes must stay the newest of a record's history without
// standing ahead of the clock.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tamsel {

// 008/00-05 (yymmdd) as a timestamp text ("yyyy-mm-dd 00:00:00"); "" when
// it is no date. A two-digit year is 20yy unless that puts the date after
// `today`; then it is 19yy.
std::string TimestampOf008(std::string_view f008, const DateTimeValue& today);

// 005 (yyyymmddhhmmss.f) as a timestamp text ("yyyy-mm-dd hh:mm:ss"); "" when
// it is no date or later than `now` (a 005 of later today too).
std::string TimestampOf005(std::string_view f005, const DateTimeValue& now);

}  // namespace tamsel
