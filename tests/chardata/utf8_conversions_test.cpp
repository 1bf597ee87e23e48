/*
 * Checks the static conversions of Utf8CharClass, which work without a current character: UTF-16
 * to UTF-8 and back, the big-endian key of UTF-8 octets, UTF-16 hex text and code point numbers to
 * UTF-8, one octet to and from two hex digits, and finding the lead octet at or before a position.
 * Each table pins the result for short, long, malformed and empty input. Two loops check round
 * trips over every code point outside the surrogates and over every octet value.
 */
#include <gtest/gtest.h>

#include <string>

#include "chardata/utf8_char.h"

namespace tamsel {
namespace {

using C = Utf8CharClass;

struct Case {
  std::string in;
  std::string out;
};

// Output length follows the value: up to 07FF gives two octets, up to FFFF three, and a
// high-then-low surrogate pair four. A lone D800 is encoded as three octets. Odd-length input is
// not converted: one octet comes back as is, and 3 or 5 octets give their first two octets
// unchanged.
TEST(Ucs2Utf8Test, ConvertsByLength) {
  const Case cases[] = {
      {std::string("\x00\x41", 2), "A"},
      {std::string("\x00\x00", 2), std::string(1, '\0')},
      {std::string("\x00\xE9", 2), "\xC3\xA9"},
      {"\x07\xFF", "\xDF\xBF"},
      {std::string("\x08\x00", 2), "\xE0\xA0\x80"},
      {"\x20\xAC", "\xE2\x82\xAC"},
      {"\xFF\xFF", "\xEF\xBF\xBF"},
      {std::string("\xD8\x00", 2), "\xED\xA0\x80"},
      {std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80"},
      {"\xDB\xFF\xDF\xFF", "\xF4\x8F\xBF\xBF"},
      {"\x41", "\x41"},
      {std::string("\x00\x41\x42", 3), std::string("\x00\x41", 2)},
      {std::string("\x00\x41\x00\x42\x00", 5), std::string("\x00\x41", 2)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(C::Ucs2Utf8(c.in), c.out) << testing::PrintToString(c.in);
}

// Only the first character is converted, so "ABCDE" gives just the unit for A. A lone lead octet
// such as C3 or E9 becomes 00 C3 or 00 E9.
TEST(Utf82UcsTest, ConvertsByLength) {
  const Case cases[] = {
      {"A", std::string("\x00\x41", 2)},
      {"\xC3\xA9", std::string("\x00\xE9", 2)},
      {"\xE2\x82\xAC", "\x20\xAC"},
      {"\xF0\x9F\x98\x80", std::string("\xD8\x3D\xDE\x00", 4)},
      {"\xF1\x80\x80\x80", std::string("\xD8\xC0\xDC\x00", 4)},
      {"\xF4\x8F\xBF\xBF", "\xDB\xFF\xDF\xFF"},
      {"\xC3", std::string("\x00\xC3", 2)},
      // Malformed four-octet sequences still give a pair: plane 0 counts as
      // plane 16, planes above 16 wrap round.
      {"\xF0\x80\x80\x80", std::string("\xDB\xC0\xDC\x00", 4)},
      {"\xF7\xBF\xBF\xBF", "\xDB\xBF\xDF\xFF"},
      {"\xE9", std::string("\x00\xE9", 2)},
      {"ABCDE", "A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(C::Utf82Ucs(c.in), c.out) << testing::PrintToString(c.in);
}

// Covers all code points from 0 to 0x10FFFF except D800–DFFF, and requires Ucs2Utf8 to undo
// Utf82Ucs on each one.
TEST(Utf82UcsTest, RoundTripsEveryCodePointOutsideTheSurrogates) {
  for (std::int32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = C::UcsNumericToUtf8(cp);
    ASSERT_EQ(C::Ucs2Utf8(C::Utf82Ucs(utf8)), utf8) << cp;
  }
}

// Only the last four octets fit the 32-bit key, so a leading 'A' before a four-octet character
// drops out.
TEST(Utf8AscTest, ReadsLastFourOctetsBigEndian) {
  EXPECT_EQ(C::Utf8Asc(""), 0u);
  EXPECT_EQ(C::Utf8Asc("A"), 0x41u);
  EXPECT_EQ(C::Utf8Asc("\xC3\xA9"), 0xC3A9u);
  EXPECT_EQ(C::Utf8Asc("\xF0\x9F\x98\x80"), 0xF09F9880u);
  EXPECT_EQ(C::Utf8Asc("\x41\xF0\x9F\x98\x80"), 0xF09F9880u);
}

// Up to four digits form one UTF-16 unit and eight form a surrogate pair. Digits are read up to
// the first non-hex character, so "1G" gives 0x01 and "G1" gives 0.
TEST(UcsHex2Utf8Test, ReadsHexadecimalUtf16Text) {
  const Case cases[] = {
      {"e9", "\xC3\xA9"},
      {"E9", "\xC3\xA9"},
      {"0E9", "\xC3\xA9"},
      {"00E9", "\xC3\xA9"},
      {"9", "\x09"},
      {"3A9", "\xCE\xA9"},
      {"0098", "\xC2\x98"},
      {"20ac", "\xE2\x82\xAC"},
      {"D83DDE00", "\xF0\x9F\x98\x80"},
      {"d83dde00", "\xF0\x9F\x98\x80"},
      {"", ""},
      // Nine digits or more: the first four only.
      {"20AC12345", "\xE2\x82\xAC"},
      // Digits that are no number: what the pair begins with.
      {"G1", std::string(1, '\0')},
      {"1G", "\x01"},
  };
  for (const auto& c : cases) EXPECT_EQ(C::UcsHex2Utf8(c.in), c.out) << c.in;
}

// Five or six digits, or eight that are not a surrogate pair, are read as a code point when it is
// in range: "20AC5" gives U+20AC5 as four octets, and "020AC" gives U+20AC. "110000" is past
// 10FFFF and falls back to its first four digits, 1100, which give E1 84 80.
TEST(UcsHex2Utf8Test, CodePointsBeyondTheBmpGiveTheirOwnUtf8) {
  const Case cases[] = {
      {"1F600", "\xF0\x9F\x98\x80"},
      {"01F600", "\xF0\x9F\x98\x80"},
      {"10FFFF", "\xF4\x8F\xBF\xBF"},
      {"0001F600", "\xF0\x9F\x98\x80"},
      {"020AC", "\xE2\x82\xAC"},
      {"20AC5", "\xF0\xA0\xAB\x85"},
      // Not a code point: the first four digits, as before.
      {"110000", "\xE1\x84\x80"},
      {"20ACX", "\xE2\x82\xAC"},
  };
  for (const auto& c : cases) EXPECT_EQ(C::UcsHex2Utf8(c.in), c.out) << c.in;
}

// -1 gives the same three octets as 0xFFFF.
TEST(UcsNumericToUtf8Test, ConvertsCodePointNumbers) {
  EXPECT_EQ(C::UcsNumericToUtf8(65), "A");
  EXPECT_EQ(C::UcsNumericToUtf8(233), "\xC3\xA9");
  EXPECT_EQ(C::UcsNumericToUtf8(8205), "\xE2\x80\x8D");
  EXPECT_EQ(C::UcsNumericToUtf8(8736), "\xE2\x88\xA0");
  EXPECT_EQ(C::UcsNumericToUtf8(0), std::string(1, '\0'));
  EXPECT_EQ(C::UcsNumericToUtf8(-1), "\xEF\xBF\xBF");
  EXPECT_EQ(C::UcsNumericToUtf8(0xFFFF), "\xEF\xBF\xBF");
  EXPECT_EQ(C::UcsNumericToUtf8(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(C::UcsNumericToUtf8(0x10000), "\xF0\x90\x80\x80");
  EXPECT_EQ(C::UcsNumericToUtf8(0x10FFFF), "\xF4\x8F\xBF\xBF");
}

// Only the first octet is read, and empty input gives empty output.
TEST(Char2HexTest, GivesFirstOctetAsTwoDigits) {
  EXPECT_EQ(C::Char2Hex("\x0A"), "0A");
  EXPECT_EQ(C::Char2Hex("\xE9"), "E9");
  EXPECT_EQ(C::Char2Hex("\xC3\xA9"), "C3");
  EXPECT_EQ(C::Char2Hex(std::string(1, '\0')), "00");
  EXPECT_EQ(C::Char2Hex(""), "");
}

// Only the last two characters are read, so "&HE9" and "1E9" both give E9. A non-hex character in
// that pair still yields an octet: "G1" gives F1.
TEST(Hex2CharTest, ReadsLastTwoDigits) {
  const Case cases[] = {
      {"41", "A"},       {"9", "\x09"},     {"e9", "\xE9"},  {"E9", "\xE9"},
      {"&HE9", "\xE9"},  {"1E9", "\xE9"},   {"G1", "\xF1"},  {"FF", "\xFF"},
      {"ff", "\xFF"},    {"aB", "\xAB"},    {"", ""},        {"00", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(C::Hex2Char(c.in), c.out) << c.in;
}

// Covers all 256 octet values, NUL and high octets included.
TEST(Hex2CharTest, InvertsChar2HexForEveryOctet) {
  for (int octet = 0; octet < 256; ++octet) {
    const std::string one(1, static_cast<char>(octet));
    EXPECT_EQ(C::Hex2Char(C::Char2Hex(one)), one);
  }
}

// Positions count from 1 over a(1) C3(2) A9(3) E2(4) 82(5) AC(6). The search steps back over
// continuation octets to the lead, so 3 gives 2 and 5 gives 4. Position 0 gives 1, 99 is held to
// the last octet and gives 4, and -3 comes back unchanged. Empty text gives 0, and text of only
// continuation octets stops at 1.
TEST(Utf8CharFindFirstOctetTest, FindsTheLeadOctet) {
  const std::string text = "\x61\xC3\xA9\xE2\x82\xAC";
  const struct {
    int pos;
    int lead;
  } cases[] = {{3, 2}, {6, 4}, {5, 4}, {4, 4}, {2, 2}, {1, 1}, {0, 1}, {99, 4}, {-3, -3}};
  for (const auto& c : cases) EXPECT_EQ(C::Utf8CharFindFirstOctet(text, c.pos), c.lead) << c.pos;
  EXPECT_EQ(C::Utf8CharFindFirstOctet("", 3), 0);
  EXPECT_EQ(C::Utf8CharFindFirstOctet("\x80\x80\x80", 3), 1);
}

}  // namespace
}  // namespace tamsel
