#include "platform/clock_watch.h"

#include <algorithm>
#include <cstdlib>

namespace tamsel {

ClockReading ClockWatch::Read() {
  const ClockTicks ticks = ReadClockTicks();
  const ClockReading reading = ReadClock();
  if (read_) {
    const std::int64_t elapsed = ticks.elapsedMs - lastTicks_.elapsedMs;
    const std::int64_t drift = (ticks.clockMs - lastTicks_.clockMs) - elapsed;
    if (std::llabs(drift) >= kStepNoticedMs) {
      // Before a step back the clock ran on from the last reading for the
      // time that passed: it showed that much at least.
      if (drift < 0) latestShown_ = std::max(latestShown_, last_.moment + elapsed / 1000);
      const std::int64_t seconds = (drift + (drift < 0 ? -500 : 500)) / 1000;
      steps_.push_back(ClockStep{seconds, last_.local, reading.local, place_});
    }
  }
  latestShown_ = read_ ? std::max(latestShown_, reading.moment) : reading.moment;
  read_ = true;
  last_ = reading;
  lastTicks_ = ticks;
  return reading;
}

}  // namespace tamsel
