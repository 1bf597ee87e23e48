#include "marc/segment_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace tamsel {
namespace {

struct Random {
  std::uint32_t seed;
  std::size_t Below(std::size_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  }
};

// Steps as looks add them, from where each look's segments went: one step
// from an end at most, and many looks meeting on later ends.
std::map<std::size_t, SegmentRuns::Step> AddedSteps(SegmentRuns& runs, Random& random) {
  std::map<std::size_t, SegmentRuns::Step> steps;
  for (int look = 0; look < 100; ++look) {
    std::size_t end = random.Below(20000);
    for (std::size_t taken = random.Below(60); taken > 0; --taken) {
      auto known = steps.find(end);
      if (known == steps.end()) {
        const std::size_t gap = random.Below(4) == 0 ? random.Below(30) : 0;
        const std::size_t data = random.Below(8) == 0 ? 0 : random.Below(300);
        known = steps.emplace(end, SegmentRuns::Step{end, end + gap + 5 + data, data, gap}).first;
      }
      runs.Add(known->second);
      end = known->second.To;
    }
  }
  return steps;
}

// Following known steps from an end one by one, as a look would.
SegmentRuns::Reach Walk(const std::map<std::size_t, SegmentRuns::Step>& steps, std::size_t from,
                        std::size_t dataLeft, std::size_t gapsLeft) {
  SegmentRuns::Reach reach;
  reach.End = from;
  for (auto step = steps.find(from); step != steps.end(); step = steps.find(reach.End)) {
    if (reach.Data + step->second.Data >= dataLeft || reach.Gaps + step->second.Gap > gapsLeft) break;
    reach = {step->second.To, reach.Data + step->second.Data, reach.Gaps + step->second.Gap, reach.Segments + 1};
  }
  return reach;
}

// Following the runs from any end, for any length and gap left, reaches
// what following the steps one by one reaches, also once what lies before
// a place is forgotten.
TEST(SegmentRuns, FollowReachesWhatAWalkReaches) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    Random random{seed};
    SegmentRuns runs;
    std::map<std::size_t, SegmentRuns::Step> steps = AddedSteps(runs, random);
    for (const std::size_t before : {std::size_t{0}, std::size_t{7000}, std::size_t{15000}}) {
      runs.Forget(before);
      std::erase_if(steps, [before](const auto& step) { return step.first < before; });
      for (const auto& [from, step] : steps) {
        const std::size_t dataLeft = 1 + random.Below(8000);
        const std::size_t gapsLeft = random.Below(120);
        const SegmentRuns::Reach expected = Walk(steps, from, dataLeft, gapsLeft);
        const SegmentRuns::Reach reached = runs.Follow(from, dataLeft, gapsLeft);
        ASSERT_EQ(reached.End, expected.End) << "seed " << seed << ", from " << from;
        ASSERT_EQ(reached.Data, expected.Data) << "seed " << seed << ", from " << from;
        ASSERT_EQ(reached.Gaps, expected.Gaps) << "seed " << seed << ", from " << from;
        ASSERT_EQ(reached.Segments, expected.Segments) << "seed " << seed << ", from " << from;
      }
    }
    runs.Clear();
    EXPECT_TRUE(runs.Empty());
  }
}

}  // namespace
}  // namespace tamsel
