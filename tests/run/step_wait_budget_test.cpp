// The reader's waits within one step of a run count as one wait: over any
// run of steps, each with waits of any lengths between statements that
// waited for nothing, the start a wait counts from lies before its first
// try by what the step's earlier waits lasted, and a new step starts again.
#include "run/components/step_wait_budget.h"

#include <gtest/gtest.h>

#include <random>

namespace tamsel {
namespace {

using Clock = StepWaitBudget::Clock;
using std::chrono::milliseconds;

TEST(StepWaitBudget, TheWaitsOfAStepAddUpAndANewStepStartsAfresh) {
  std::mt19937 random(115);
  for (int trial = 0; trial < 200; ++trial) {
    StepWaitBudget budget;
    Clock::time_point now{};
    long long step = std::uniform_int_distribution<int>(0, 1)(random);
    const int steps = std::uniform_int_distribution<int>(1, 6)(random);
    for (int s = 0; s < steps; ++s, step += std::uniform_int_distribution<int>(1, 3)(random)) {
      milliseconds earlier{0};
      const int waits = std::uniform_int_distribution<int>(0, 5)(random);
      for (int w = 0; w < waits; ++w) {
        // Statements that waited for nothing pass between the waits.
        now += milliseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        const Clock::time_point began = budget.Begin(step, now);
        ASSERT_EQ(now - began, earlier) << "trial " << trial << ", step " << s << ", wait " << w;
        const milliseconds lasted(std::uniform_int_distribution<int>(0, 120000)(random));
        now += lasted;
        // What the wait's words say at its end: the step's waiting in all.
        ASSERT_EQ(now - began, earlier + lasted);
        budget.End(now);
        // Ended twice (the handler's own end, then the statement's) counts once.
        budget.End(now + milliseconds(500));
        earlier += lasted;
        ASSERT_EQ(budget.Waited(), earlier);
      }
    }
  }
}

TEST(StepWaitBudget, AWaitBegunInTheSameStepAfterOneGivenUpIsAlreadyAtTheLimit) {
  StepWaitBudget budget;
  const milliseconds limit{3000};
  Clock::time_point now{};
  Clock::time_point began = budget.Begin(0, now);
  now += limit;
  budget.End(now);
  // The caller passed over the given-up wait; its next statement waits a
  // slice, and then finds the limit reached.
  now += milliseconds(20);
  began = budget.Begin(0, now);
  EXPECT_GE(now + milliseconds(1000) - began, limit);
  // The first input record has a limit of its own.
  budget.End(now);
  EXPECT_EQ(now - budget.Begin(1, now), milliseconds(0));
}

}  // namespace
}  // namespace tamsel
