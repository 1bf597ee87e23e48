#pragma once
// The local time zone's offsets and the moments they change, as the C
// library gives them (the zone TZ names, or the system's), read once per
// stretch of time and kept for the process. A local date then costs a few
// lookups, not a conversion through the C library each time.
//
// An offset here is what turns a moment into the local digits the C
// library gives it: local digits = moment + offset. In most zones it is
// the offset from UTC; in a zone that counts leap seconds in its moments
// (right/...), it is that offset less the leap seconds counted by then, and
// each leap second is a change of one second back (its hh:mm:60 is shown as
// hh:mm:59, the second before it). So moments and local times are turned
// into one another by one rule in every zone.
//
// The zone's offset at the first second of each day and each quarter of a
// day on is read a block of days at a time; a day whose readings all give
// the offset the next one starts with has no change in it. Any other day
// is read an hour apart, and where two readings differ the second of the
// change is sought. An offset that holds for less than a quarter of a day
// between two readings alike, where the day's readings cannot see it, or
// for less than an hour, would go unseen (no zone's clocks do so, nor a
// POSIX rule whose daylight and standard time each last a quarter of a day
// at least).
// A change of TZ is followed: what was read of the zone before is dropped.
#include <cstdint>
#include <vector>

namespace tamsel {

// No zone is further from UTC than this (POSIX rules reach 24:59:59), so a
// local time stands for moments no further than this from its own digits
// read as UTC.
inline constexpr std::int64_t kWidestUtcOffsetSeconds = 26 * 3600;

struct ZoneOffsetChange {
  std::int64_t moment = 0;  // the first second of the new offset
  int before = 0;           // seconds east
  int after = 0;
};

// The offset (seconds east) at a moment (seconds since 1970, as the C
// library counts them).
int ZoneOffsetAt(std::int64_t moment);

// The offset at `from` and every change after it up to `to` (both moments),
// earliest first.
int ZoneOffsetChangesBetween(std::int64_t from, std::int64_t to, std::vector<ZoneOffsetChange>& changes);

}  // namespace tamsel
