#pragma once
// The reader's waits for other sessions within one step of a run (its
// setting up, or the work on one input record) count as one wait: the
// limit holds for them together, and the words that give a wait up name
// their total. A statement whose wait was given up may be passed over by
// its caller; the next statement of the step then waits no longer than the
// slice that shows the limit is reached.
//
// Invariant: the start that Begin returns lies before the wait's first try
// by exactly what the step's earlier waits lasted, so "now - start" is the
// step's waiting in all; a new step starts from nothing.
#include <chrono>

namespace tamsel {

class StepWaitBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // A wait begins in `step`, its first try sent at `sent`: the start from
  // which its limit and its words count.
  Clock::time_point Begin(long long step, Clock::time_point sent) {
    if (step != step_) {
      step_ = step;
      waited_ = Clock::duration::zero();
    }
    sent_ = sent;
    waiting_ = true;
    return sent - waited_;
  }

  // The wait begun last is over at `now`, whatever ended it.
  void End(Clock::time_point now) {
    if (!waiting_) return;
    waiting_ = false;
    if (now > sent_) waited_ += now - sent_;
  }

  // What the step's waits that are over lasted.
  Clock::duration Waited() const { return waited_; }

 private:
  long long step_ = -1;
  Clock::duration waited_{};
  Clock::time_point sent_{};
  bool waiting_ = false;
};

}  // namespace tamsel
