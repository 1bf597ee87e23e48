#pragma once
// The time zone whose clock the program keeps, and whether the system can
// read it as a zone at all. The C library takes any TZ it cannot read (a
// name misspelt, "London", an empty value) silently as UTC, and so would
// date everything hours off; the program names the zone it keeps, and a
// run or a load does not start in one the system cannot read.
//
// TZ names a zone file (":" before it or not; a relative name under TZDIR
// or the system's zone folder, as the C library looks it up) or is a POSIX
// rule (posix_zone_rule.h). Where TZ is not set, the zone is the system's
// (/etc/localtime), named by the zone file it links to.
#include <string>

namespace tamsel {

struct TimeZoneInUse {
  // What TZ holds ("Europe/London", a file's path, a POSIX rule); for the
  // system's zone, the zone its file links to ("Etc/UTC"), or the file.
  std::string name;
  bool fromTz = false;
  // Why the system cannot read it as a zone; "" when it can.
  std::string fault;
};

// Looked at afresh each time (TZ and the files as they stand now).
TimeZoneInUse TimeZoneOfTheClock();

// The zone as the summary names it: "time zone Europe/London", "the
// system's time zone, Etc/UTC".
std::string TimeZoneWords(const TimeZoneInUse& zone);

// Why the program keeps no clock it can name, ending with what to do, for
// a caller to say before what it did not do; "" when the zone is read.
std::string UnknownTimeZoneText(const TimeZoneInUse& zone);

}  // namespace tamsel
