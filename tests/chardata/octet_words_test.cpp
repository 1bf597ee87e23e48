// The eight-at-a-time tests answer as an octet-by-octet scan would, for
// every octet value in every position and for words mixing many of them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "chardata/octets.h"

namespace tamsel {
namespace {

struct ByteWise {
  bool delOrHigh = false;
  bool below29 = false;
  bool below1F = false;
  bool ampersand = false;
};

ByteWise Scan(const std::array<char, 8>& octets) {
  ByteWise out;
  for (const char c : octets) {
    const auto v = static_cast<unsigned char>(c);
    out.delOrHigh |= v >= 0x7F;
    out.below29 |= v < 29;
    out.below1F |= v < 0x1F;
    out.ampersand |= v == '&';
  }
  return out;
}

void ExpectSameAsScan(const std::array<char, 8>& octets) {
  const std::uint64_t word = LoadOctetWord(octets.data());
  const ByteWise expected = Scan(octets);
  EXPECT_EQ(OctetWordHasDelOrHigh(word), expected.delOrHigh);
  EXPECT_EQ(OctetWordHasBelow(word, 29), expected.below29);
  EXPECT_EQ(OctetWordHasBelow(word, 0x1F), expected.below1F);
  EXPECT_EQ(OctetWordHas(word, '&'), expected.ampersand);
}

TEST(OctetWords, EveryOctetInEveryPositionAmongPlainLetters) {
  for (int position = 0; position < 8; ++position) {
    for (int value = 0; value < 256; ++value) {
      std::array<char, 8> octets;
      octets.fill('m');
      octets[static_cast<std::size_t>(position)] = static_cast<char>(value);
      SCOPED_TRACE(testing::Message() << "position " << position << " value " << value);
      ExpectSameAsScan(octets);
    }
  }
}

// Borrows and carries between neighbouring octets must not change the answer.
TEST(OctetWords, RandomWordsAgreeWithTheScan) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<int> ascii(0, 127);  // words without a high octet too
  for (int i = 0; i < 200000; ++i) {
    std::array<char, 8> octets;
    for (char& c : octets) c = static_cast<char>(i % 2 == 0 ? any(random) : ascii(random));
    ExpectSameAsScan(octets);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tamsel
