// Joining and splitting the double-width diacritics.
#include <gtest/gtest.h>

#include "charsets/double_width_diacritics.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

// With true, AdjustDoubleHalfDiacritics joins a left half and its matching right half into one
// double-width mark. Halves split by a delimiter, and halves of different kinds, stay as they are.
// In the third case the first left half has no right half before the second left half, so only the
// later pair joins, giving 73 CD A1 61.
TEST(DoubleWidthDiacritics, Joining) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"1F 61 74 EF B8 A0 73 EF B8 A1", "1F 61 74 CD A1 73"},
      {"1F 61 74 EF B8 A0 1F 62 73 EF B8 A1", "1F 61 74 EF B8 A0 1F 62 73 EF B8 A1"},
      {"1F 61 74 EF B8 A0 73 EF B8 A0 61 EF B8 A1", "1F 61 74 EF B8 A0 73 CD A1 61"},
      {"1F 61 74 EF B8 A0 73 EF B8 A3", "1F 61 74 EF B8 A0 73 EF B8 A3"},
      {"1F 61 6E EF B8 A2 67 EF B8 A3", "1F 61 6E CD A0 67"},
      {"74 CD A1 73", "74 CD A1 73"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(AdjustDoubleHalfDiacritics(Hex(c.in), true)), c.out) << c.in;
}

// With false, a double-width mark is split into a left half and a right half placed after the next
// letter, and any marks after the mark travel with the left half. The mark stays as keyed when it
// comes before a delimiter, at the end, or before closing punctuation on a subfield's last letter.
// Text that starts with no delimiter is left untouched.
TEST(DoubleWidthDiacritics, Splitting) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"1F 61 74 CD A1 73", "1F 61 74 EF B8 A0 73 EF B8 A1"},
      {"1F 61 74 CD A1 CC 81 73", "1F 61 74 EF B8 A0 CC 81 73 EF B8 A1"},
      {"1F 61 74 CD A1 1F 62 73", "1F 61 74 CD A1 1F 62 73"},
      {"1F 61 74 CD A1 CC 81", "1F 61 74 CD A1 CC 81"},
      {"1F 61 74 CD A1", "1F 61 74 CD A1"},
      {"74 CD A1 73", "74 CD A1 73"},
      {"1F 61 74 CD A1 73 6E CD A0 67", "1F 61 74 EF B8 A0 73 EF B8 A1 6E EF B8 A2 67 EF B8 A3"},
      // On a subfield's last letter before its closing punctuation the mark
      // stays: "Ot͡ :", "Ot͡.]", "Ot͡ ;" before a delimiter.
      {"1F 61 4F 74 CD A1 20 3A", "1F 61 4F 74 CD A1 20 3A"},
      {"1F 61 4F 74 CD A1 2E 5D 1F 62 73", "1F 61 4F 74 CD A1 2E 5D 1F 62 73"},
      {"1F 61 4F 74 CD A1 20 3B 1F 62 73", "1F 61 4F 74 CD A1 20 3B 1F 62 73"},
      {"1F 61 4F 74 CD A1 20 E2 80 94 20 2F", "1F 61 4F 74 CD A1 20 E2 80 94 20 2F"},
      // A letter or a digit after the punctuation takes the right half.
      {"1F 61 74 CD A1 20 73", "1F 61 74 EF B8 A0 20 EF B8 A1 73"},
      {"1F 61 74 CD A1 2D 73", "1F 61 74 EF B8 A0 2D EF B8 A1 73"},
      {"1F 61 74 CD A1 20 32", "1F 61 74 EF B8 A0 20 EF B8 A1 32"},
      {"1F 61 74 CD A1 20 D1 81", "1F 61 74 EF B8 A0 20 EF B8 A1 D1 81"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(AdjustDoubleHalfDiacritics(Hex(c.in), false)), c.out) << c.in;
}

// EF B8 A0 pairs only with EF B8 A1, and EF B8 A2 only with EF B8 A3; a left half of one kind with
// a right half of the other is left as two halves.
TEST(DoubleWidthDiacritics, HalvesOfDifferentKindsNeverJoin) {
  for (const char* text : {"1F 61 74 EF B8 A0 73 EF B8 A3", "1F 61 6E EF B8 A2 67 EF B8 A1"})
    EXPECT_EQ(ToHex(AdjustDoubleHalfDiacritics(Hex(text), true)), text);
}

}  // namespace
}  // namespace tamsel
