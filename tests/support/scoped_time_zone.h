#pragma once
// Puts the process in a time zone (TZ) for the length of a test and back
// in its own afterwards; the C library reads TZ again each time.
#include <ctime>
#include <optional>

#include "scoped_environment.h"

namespace tamsel {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    tz_.emplace("TZ", zone);
    ::tzset();
  }
  ~ScopedTimeZone() {
    tz_.reset();
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnvironment> tz_;
};

}  // namespace tamsel
