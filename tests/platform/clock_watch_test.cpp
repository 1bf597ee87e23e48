// The watch over a run's clock: a step of the computer's clock (set back or
// forward) between two readings is kept with where it was met; time passing
// (a clock fixed anew by a test, the zone's own changes) is none. Sizes
// along their own dimension, either side of the two seconds that make a
// step.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock_watch.h"
#include "scoped_time_zone.h"

namespace tamsel {
namespace {

class ClockWatchTest : public ::testing::Test {
 protected:
  void TearDown() override { SetNowForTesting(std::nullopt); }
};

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

constexpr std::int64_t kNoonUtc = 1781524800;  // 15 June 2026

TEST_F(ClockWatchTest, AStepOfTwoSecondsOrMoreIsKeptWhereItWasMet) {
  const ScopedTimeZone zone("Europe/London");
  for (const std::int64_t size : {-86400LL, -3600LL, -61LL, -3LL, -2LL, -1LL, 1LL, 2LL, 59LL, 3600LL, 90000LL}) {
    SetNowMomentForTesting(kNoonUtc);
    ClockWatch watch;
    watch.SetPlace("before input record 1");
    watch.Read();
    // Time passing: the clock fixed anew, an hour on.
    SetNowMomentForTesting(kNoonUtc + 3600);
    watch.SetPlace("before input record 2");
    EXPECT_EQ(watch.Read().moment, kNoonUtc + 3600);
    StepNowForTesting(size);
    watch.SetPlace("before input record 3");
    const ClockReading after = watch.Read();
    EXPECT_EQ(after.moment, kNoonUtc + 3600 + size);
    const bool step = size <= -2 || size >= 2;
    ASSERT_EQ(watch.Steps().size(), step ? 1u : 0u) << size;
    EXPECT_EQ(watch.LatestShown(), kNoonUtc + 3600 + (size > 0 ? size : 0)) << size;
    if (!step) continue;
    const ClockStep& met = watch.Steps().front();
    EXPECT_EQ(met.seconds, size);
    EXPECT_EQ(met.place, "before input record 3");
    EXPECT_EQ(Text(met.before), "2026-06-15 14:00:00");
    EXPECT_EQ(Text(met.after), Text(after.local));
    // Read again with nothing moved: no second step.
    watch.Read();
    EXPECT_EQ(watch.Steps().size(), 1u);
  }
}

// The zone's clocks going forward or back are no step: the moment runs on.
TEST_F(ClockWatchTest, TheZonesOwnChangesAreNoStep) {
  const ScopedTimeZone zone("Europe/London");
  ClockWatch watch;
  const std::int64_t goingBack = 1792890000;  // 25 October 2026, 01:00 UTC
  for (std::int64_t m = goingBack - 3; m <= goingBack + 3; ++m) {
    SetNowMomentForTesting(m);
    watch.Read();
  }
  EXPECT_TRUE(watch.Steps().empty());
  EXPECT_EQ(watch.LatestShown(), goingBack + 3);
}

// Steps back and forth: each kept in its order; the latest time shown is
// that before the clock went back.
TEST_F(ClockWatchTest, StepsAreKeptInTheirOrder) {
  const ScopedTimeZone zone("right/UTC");
  SetNowMomentForTesting(kNoonUtc);
  ClockWatch watch;
  watch.Read();
  StepNowForTesting(-7200);
  watch.SetPlace("a");
  watch.Read();
  StepNowForTesting(3600);
  watch.SetPlace("b");
  watch.Read();
  ASSERT_EQ(watch.Steps().size(), 2u);
  EXPECT_EQ(watch.Steps()[0].seconds, -7200);
  EXPECT_EQ(watch.Steps()[0].place, "a");
  EXPECT_EQ(watch.Steps()[1].seconds, 3600);
  EXPECT_EQ(watch.Steps()[1].place, "b");
  EXPECT_EQ(watch.LatestShown(), kNoonUtc);
}

}  // namespace
}  // namespace tamsel
