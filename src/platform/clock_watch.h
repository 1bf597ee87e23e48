#pragma once
// Watches the clock through a run: each reading is compared with the one
// before, and where the clock moved more or less than the time that passed
// (by two seconds or more), the computer's clock itself was set back or
// forward between the two (by hand, or by a time service), which is kept
// with the place the caller was at. The zone's own changes (daylight time)
// are no step: the moment runs on through them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace tamsel {

struct ClockStep {
  std::int64_t seconds = 0;  // back when negative
  DateTimeValue before;      // the local time of the reading before the step
  DateTimeValue after;       // and of the reading that met it
  std::string place;         // where the caller was when it met it
};

class ClockWatch {
 public:
  // Differences of this much or more are steps; less is the clock's own
  // grain and the time between reading the clock and the ticks.
  static constexpr std::int64_t kStepNoticedMs = 2000;

  // Reads the clock (ReadClock) and keeps a step met since the last reading.
  ClockReading Read();

  // Where the caller is, for the steps met from now on ("before input
  // record 405").
  void SetPlace(std::string place) { place_ = std::move(place); }

  const std::vector<ClockStep>& Steps() const { return steps_; }

  // The latest moment the clock has shown (as far as the readings tell):
  // after a step back, later than it shows now.
  std::int64_t LatestShown() const { return latestShown_; }

 private:
  bool read_ = false;
  ClockReading last_;
  ClockTicks lastTicks_;
  std::int64_t latestShown_ = 0;
  std::string place_;
  std::vector<ClockStep> steps_;
};

}  // namespace tamsel
