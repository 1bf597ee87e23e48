#pragma once
// The dates a loaded record gives its master and history rows: the date
// entered (008/00-05) and the latest transaction (005). The catalogue's dates
// are local time (Now), as a run and the library's client write them, so that
// a run compares them with its clock in the form they were written in. No date
// after the moment of the load is ever taken: a later change would have to
// be dated after it, and the date a run writes must stay the newest of a
// record's history without standing ahead of the clock. Every date is a
// local time the clock shows (ShownLocalTime): one it skips as the clocks
// go forward (a 005, or the midnight of a date entered) is dated at the
// time they went forward to.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tamsel {

// The moment of a load: the local date and time the one clock shows, and
// the moment it is (seconds since 1970 UTC), which tells the two passes of
// the hour that repeats when the clocks go back apart.
struct LoadMoment {
  DateTimeValue local;
  std::int64_t moment = 0;
};

// The clock now, read once.
LoadMoment LoadMomentNow();

// 008/00-05 (yymmdd) as a timestamp text ("yyyy-mm-dd 00:00:00"); "" when
// it is no date. A two-digit year is that of the three centuries around
// the load (the load's, the one before and the one after) that puts the
// date no more than two days after the load's day, the latest such (an
// agency east of the library keys its own today, up to a day ahead, in the
// next century too as the century turns; a clock a little fast at
// midnight), or the load's own year (`261231` loaded in March 2026);
// `500101` is 1 January 1950. A date entered after the moment of the load,
// as those few are, gives that moment: nothing is dated ahead of the clock.
std::string TimestampOf008(std::string_view f008, const LoadMoment& load);

// 005 (yyyymmddhhmmss.f) as a timestamp text ("yyyy-mm-dd hh:mm:ss"); "" when
// it is no date or after the moment of the load (later today too). A local
// time of the hour that repeats stands for either of its moments: it is
// after the load only when its earlier moment is, so that a change made in
// the first pass of that hour and loaded in the second keeps its date.
std::string TimestampOf005(std::string_view f005, const LoadMoment& load);

// The dates of a bibliographic or authority record's rows: its creation
// (the master's CREATE_DATE and the history's row of action 1) and its last
// change (UPDATE_DATE and the row of action 2), as timestamp texts.
struct LoadedRecordDates {
  std::string created;
  std::string changed;  // "" for no change
};

// The dates a record's 008 and 005 give, loaded at `load`: the change is
// the 005 when it is not after the load, whatever the 008 holds; the
// creation is the date entered, or the moment of the load when the 008
// gives none, and no later than the change.
LoadedRecordDates DatesOfLoadedRecord(std::string_view f008, std::string_view f005, const LoadMoment& load);

}  // namespace tamsel
