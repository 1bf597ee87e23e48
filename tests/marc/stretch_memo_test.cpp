#include "marc/stretch_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tamsel {
namespace {

// Places of a few kinds: none, sparse and dense ones, one at the very start.
std::vector<bool> Places(std::size_t size, unsigned every, std::uint32_t seed) {
  std::vector<bool> places(size);
  for (std::size_t k = 0; k < size; ++k) {
    seed = seed * 1103515245u + 12345u;
    places[k] = every != 0 && (seed >> 16) % every == 0;
  }
  return places;
}

// Searches from many places, in no order and over stretches that overlap,
// give what a plain search gives, and ask about each place once.
TEST(StretchMemo, FindsWhatAPlainSearchFindsAskingEachPlaceOnce) {
  constexpr std::size_t kSize = 5000;
  for (const unsigned every : {0u, 1u, 3u, 50u, 2000u}) {
    const std::vector<bool> places = Places(kSize, every, 20240101 + every);
    std::vector<int> asked(kSize + 700);
    StretchMemo memo;
    std::uint32_t seed = 7;
    for (int search = 0; search < 3000; ++search) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t from = (seed >> 8) % kSize;
      seed = seed * 1103515245u + 12345u;
      const std::size_t to = from + (seed >> 8) % 700;
      std::size_t expected = from;
      while (expected < to && expected < kSize && !places[expected]) ++expected;
      const std::size_t found = memo.Next(from, to, [&](std::size_t at) {
        ++asked.at(at);
        return at >= kSize || places[at];
      });
      ASSERT_EQ(found, expected) << "every " << every << ", from " << from << " to " << to;
    }
    for (std::size_t k = 0; k < kSize; ++k) {
      // A place found is asked about again by the next search that reaches it.
      if (!places[k]) {
        ASSERT_LE(asked[k], 1) << "every " << every << ", place " << k;
      }
    }
  }
}

TEST(StretchMemo, ForgetsOnlyWhatLiesBefore) {
  StretchMemo memo;
  int asked = 0;
  const auto none = [&asked](std::size_t) {
    ++asked;
    return false;
  };
  EXPECT_EQ(memo.Next(100, 200, none), 200u);
  EXPECT_EQ(asked, 100);
  // A stretch that runs past the place forgotten before is kept whole.
  memo.Forget(150);
  EXPECT_EQ(memo.Next(100, 200, none), 200u);
  EXPECT_EQ(asked, 100);
  memo.Forget(200);
  EXPECT_EQ(memo.Next(100, 200, none), 200u);
  EXPECT_EQ(asked, 200);
  memo.Clear();
  EXPECT_EQ(memo.Next(190, 200, none), 200u);
  EXPECT_EQ(asked, 210);
}

}  // namespace
}  // namespace tamsel
