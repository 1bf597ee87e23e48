/*
 * Checks the decimal value Utf8CharClass gives to digit characters of many scripts, and its test
 * for characters outside the Roman range. Utf8CharVal with a text argument also makes that text's
 * first character current, while an empty argument reads the character already set.
 */
#include <gtest/gtest.h>

#include <string>

#include "chardata/utf8_char.h"
#include "test_chars.h"

namespace tamsel {
namespace {

using test_chars::Current;
using test_chars::U;

// Letters and characters such as 0x00B2, 0xFF15, 0x2463 and 0x1368 give 0. "12" gives 1 because
// only the first character is read. The second check confirms that the argument's first character
// became current.
TEST(Utf8CharValTest, DigitValues) {
  const struct {
    std::string text;
    int value;
  } cases[] = {
      {"7", 7},         {"0", 0},         {"9", 9},         {"A", 0},         {"12", 1},
      {U(0x0663), 3},   {U(0x06F9), 9},   {U(0x09E7), 1},   {U(0x0C6F), 9},   {U(0x0E52), 2},
      {U(0x1369), 1},   {U(0x1371), 9},   {U(0x1810), 0},   {U(0x0BE6), 0},   {U(0x0BEF), 9},
      {U(0x0F29), 9},   {U(0x1049), 9},   {U(0x17E5), 5},   {U(0x0ED3), 3},   {U(0x0D6C), 6},
      {U(0x1368), 0},   {U(0x00B2), 0},   {U(0xFF15), 0},   {U(0x2463), 0},
  };
  for (const auto& c : cases) {
    Utf8CharClass x;
    EXPECT_EQ(x.Utf8CharVal(c.text), c.value) << c.text;
    EXPECT_EQ(x.Utf8Char(), c.text.substr(0, static_cast<std::size_t>(x.Utf8CharOctets(c.text))));
  }
}

TEST(Utf8CharValTest, EmptyArgumentMeansTheCurrentCharacter) {
  Utf8CharClass c;
  EXPECT_EQ(c.Utf8CharVal(""), 0);
  c.SetUtf8Char(U(0x0665));
  EXPECT_EQ(c.Utf8CharVal(""), 5);
  EXPECT_EQ(c.Utf8Char(), U(0x0665));
  EXPECT_EQ(c.Utf8CharVal(U(0x0665)), 5);
}

// Across the BMP, each point not coded Nd must give 0 and each Nd point a value from 0 to 9. The
// 189 digits are 19 each of 1–9 (171) plus 18 zeros.
TEST(Utf8CharValTest, ExactlyTheNdCharactersHaveRangesWithTenValues) {
  Utf8CharClass c;
  int digits = 0;
  int values[10] = {};
  for (std::int32_t cp = 0; cp <= 0xFFFF; ++cp) {
    c.SetUtf8Char(U(cp));
    if (c.Utf8CharCategory() != "Nd") {
      EXPECT_EQ(c.Utf8CharVal(""), 0) << std::hex << cp;
      continue;
    }
    ++digits;
    const int value = c.Utf8CharVal("");
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 9);
    ++values[value];
  }
  EXPECT_EQ(digits, 189);
  EXPECT_EQ(values[0], 18);  // the Ethiopic range has no zero
  for (int v = 1; v <= 9; ++v) EXPECT_EQ(values[v], 19) << v;
}

// Combining marks (0x0301, 0x036F, FE20–FE23), 0x02BB and the points 2070–209F count as Roman.
// 0x0370 and up, 20A0, 2113, FE24, FE1F, 206F and 1F600 count as non-Roman. An unset object is not
// non-Roman.
TEST(Utf8CharNonRomanTest, ScriptTest) {
  const std::int32_t roman[] = {'A', 0x00E9, 0x0301, 0x02BB, 0x036F, 0x2070, 0x2074, 0x209F, 0xFE20, 0xFE23};
  const std::int32_t non_roman[] = {0x0370, 0x03B1, 0x0410, 0x05D0, 0x0627, 0x20A0, 0x2113,
                                    0x3042, 0x4E00, 0xFE24, 0x1F600, 0x206F, 0xFE1F};
  for (auto cp : roman) EXPECT_FALSE(Current(U(cp)).Utf8CharNonRoman()) << std::hex << cp;
  for (auto cp : non_roman) EXPECT_TRUE(Current(U(cp)).Utf8CharNonRoman()) << std::hex << cp;
  EXPECT_FALSE(Utf8CharClass().Utf8CharNonRoman());
}

}  // namespace
}  // namespace tamsel
