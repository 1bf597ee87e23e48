#include "marc/segment_runs.h"

#include <algorithm>

namespace tamsel {

void SegmentRuns::Add(const Step& step) {
  const auto known = places_.find(step.From);
  if (known == places_.end()) {
    const std::size_t run = runs_.size();
    runs_.push_back({{step.From, step.To}, {0, step.Data}, {0, step.Gap}, 0});
    places_.emplace(step.From, Place{run, 0});
    places_.try_emplace(step.To, Place{run, 1});
    return;
  }
  Run& run = runs_[known->second.Run];
  // Only the end of a run goes on; a step from inside it is known already.
  if (known->second.Index - run.Dropped + 1 != run.Ends.size()) return;
  run.Ends.push_back(step.To);
  run.Data.push_back(run.Data.back() + step.Data);
  run.Gaps.push_back(run.Gaps.back() + step.Gap);
  places_.try_emplace(step.To, Place{known->second.Run, known->second.Index + 1});
}

SegmentRuns::Reach SegmentRuns::Follow(std::size_t from, std::size_t dataLeft, std::size_t gapsLeft) const {
  Reach reach;
  reach.End = from;
  for (;;) {
    const auto known = places_.find(reach.End);
    if (known == places_.end()) return reach;
    const Run& run = runs_[known->second.Run];
    const std::size_t first = known->second.Index - run.Dropped;
    // Data and gaps only grow along a run: the ends a record reaches are
    // those up to the last it reaches.
    const auto reached = [&](std::size_t k) {
      return run.Data[k] - run.Data[first] < dataLeft && run.Gaps[k] - run.Gaps[first] <= gapsLeft;
    };
    std::size_t low = first;  // reached
    std::size_t high = run.Ends.size();
    while (high - low > 1) {
      const std::size_t middle = low + (high - low) / 2;
      (reached(middle) ? low : high) = middle;
    }
    if (low == first) return reach;
    const std::size_t data = run.Data[low] - run.Data[first];
    const std::size_t gaps = run.Gaps[low] - run.Gaps[first];
    reach.End = run.Ends[low];
    reach.Data += data;
    reach.Gaps += gaps;
    reach.Segments += low - first;
    dataLeft -= data;
    gapsLeft -= gaps;
    // From the end of a run the steps may go on in another.
    if (low + 1 != run.Ends.size()) return reach;
  }
}

void SegmentRuns::Forget(std::size_t before) {
  // What is known goes once it is mostly behind, so that forgetting costs
  // no more than the looks that came to know it.
  if (before <= forgotten_ || before - forgotten_ < places_.size()) return;
  forgotten_ = before;
  if (places_.empty()) {
    runs_.clear();
    return;
  }
  std::erase_if(places_, [before](const auto& place) { return place.first < before; });
  std::vector<std::size_t> renumbered(runs_.size());
  std::vector<Run> kept;
  for (std::size_t k = 0; k < runs_.size(); ++k) {
    Run& run = runs_[k];
    if (run.Ends.back() < before) continue;
    const auto behind = static_cast<std::ptrdiff_t>(
        std::lower_bound(run.Ends.begin(), run.Ends.end(), before) - run.Ends.begin());
    run.Ends.erase(run.Ends.begin(), run.Ends.begin() + behind);
    run.Data.erase(run.Data.begin(), run.Data.begin() + behind);
    run.Gaps.erase(run.Gaps.begin(), run.Gaps.begin() + behind);
    run.Dropped += static_cast<std::size_t>(behind);
    renumbered[k] = kept.size();
    kept.push_back(std::move(run));
  }
  // Every end left lies in a run kept.
  for (auto& place : places_) place.second.Run = renumbered[place.second.Run];
  runs_ = std::move(kept);
}

void SegmentRuns::Clear() {
  runs_.clear();
  places_.clear();
  forgotten_ = 0;
}

}  // namespace tamsel
