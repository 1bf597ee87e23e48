#pragma once
// The local time zone's offsets from UTC and the moments they change, as the
// C library gives them (the zone TZ names, or the system's), read once per
// stretch of time and kept for the process. A local date then costs a few
// lookups, not a conversion through the C library each time.
//
// The zone's offset at the first second of each day is read a block of
// days at a time; a day that starts with the offset the next one starts
// with has no change in it. Any other day is read an hour apart, and where
// two readings differ the second of the change is sought. An offset that
// holds for less than an hour between two readings alike, or that changes
// and changes back within a day, would go unseen (no zone's clocks do so).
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
  int before = 0;           // seconds east of UTC
  int after = 0;
};

// The offset (seconds east of UTC) at a moment (seconds since 1970 UTC).
int ZoneOffsetAt(std::int64_t moment);

// The offset at `from` and every change after it up to `to` (both moments),
// earliest first.
int ZoneOffsetChangesBetween(std::int64_t from, std::int64_t to, std::vector<ZoneOffsetChange>& changes);

}  // namespace tamsel
