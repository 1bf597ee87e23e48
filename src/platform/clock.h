#pragma once
// The current date and time, their text forms and a millisecond tick counter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The value in a pattern of "yyyy", "mm", "dd", "hh", "nn" and "ss" (two-digit
// fields with leading zeros); "mm" after "hh" means minutes, as in
// "yyyy-mm-dd hh:mm:ss". Every other character is copied.
std::string FormatDateTime(const DateTimeValue& value, std::string_view pattern);

// Milliseconds from an arbitrary start; only differences mean anything.
std::int64_t TickCountMs();

}  // namespace tamsel
