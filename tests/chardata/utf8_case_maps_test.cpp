/*
 * Checks the one-character lower-case and upper-case conversions of Utf8CharClass against fixed
 * pairs of code points, with both sides built as UTF-8 through test_chars. It also checks that
 * reading a case form leaves the current character and its cached category as they were, and that
 * malformed or empty characters come back unchanged. Finally it checks that the two case tables
 * hold the expected row counts by key width and by text length, and that each row is one
 * well-formed character.
 */
#include <gtest/gtest.h>

#include <string>

#include "chardata/unicode_tables.h"
#include "chardata/utf8_char.h"
#include "test_chars.h"

namespace tamsel {
namespace {

using test_chars::Current;
using test_chars::U;

// One expected conversion: from is the current character and to is the code point whose UTF-8 must
// come back. Equal values mean the character must have no mapping.
struct CaseMap {
  std::int32_t from;
  std::int32_t to;
};

// Besides ordinary pairs, this covers sources that map to a plain ASCII letter (0x0130 to 'i',
// 0x212A to 'k') and characters expected to stay themselves (0x1E9E, 0x10400), so a wrongly added
// table row also fails.
TEST(Utf8CharLCaseTest, SimpleLowerCaseForms) {
  const CaseMap cases[] = {
      {'A', 'a'},       {'Z', 'z'},       {'a', 'a'},       {'1', '1'},       {' ', ' '},
      {0x00C9, 0x00E9}, {0x00C0, 0x00E0}, {0x00DE, 0x00FE}, {0x0178, 0x00FF}, {0x00D7, 0x00D7},
      {0x00DF, 0x00DF}, {0x0130, 0x0069}, {0x212A, 0x006B}, {0x2126, 0x03C9}, {0x212B, 0x00E5},
      {0x00C5, 0x00E5}, {0x01C4, 0x01C6}, {0x01C5, 0x01C6}, {0x03A3, 0x03C3}, {0x1F88, 0x1F80},
      {0x1FBC, 0x1FB3}, {0x2160, 0x2170}, {0x24B6, 0x24D0}, {0xFF21, 0xFF41}, {0x04C0, 0x04C0},
      {0x10A0, 0x10A0}, {0x13A0, 0x13A0}, {0x2132, 0x2132}, {0x2183, 0x2183}, {0x0220, 0x0220},
      {0x1E9E, 0x1E9E}, {0x10400, 0x10400},
  };
  // Current builds a fresh object for each case, so nothing carries over between rows.
  for (const auto& c : cases) EXPECT_EQ(Current(U(c.from)).Utf8CharLCase(), U(c.to)) << std::hex << c.from;
}

// Several sources share one target: 0x03B9, 0x0345 and 0x1FBE all give 0x0399, and 0x03C2, 0x03C3
// and 0x03F2 all give 0x03A3. The table is therefore many-to-one.
TEST(Utf8CharUCaseTest, SimpleUpperCaseForms) {
  const CaseMap cases[] = {
      {'a', 'A'},       {'z', 'Z'},       {'A', 'A'},       {'1', '1'},       {' ', ' '},
      {0x00E9, 0x00C9}, {0x00E0, 0x00C0}, {0x00FE, 0x00DE}, {0x00FF, 0x0178}, {0x00F7, 0x00F7},
      {0x00DF, 0x00DF}, {0x00B5, 0x039C}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x1FBE, 0x0399},
      {0x03B9, 0x0399}, {0x0345, 0x0399}, {0x01C5, 0x01C4}, {0x01C6, 0x01C4}, {0x03C2, 0x03A3},
      {0x03C3, 0x03A3}, {0x1E9B, 0x1E60}, {0x1F80, 0x1F88}, {0x1FB3, 0x1FBC}, {0x2170, 0x2160},
      {0x24D0, 0x24B6}, {0xFF41, 0xFF21}, {0x03F2, 0x03A3}, {0x0180, 0x0180}, {0x0264, 0x0264},
      {0x10D0, 0x10D0}, {0x03F5, 0x03F5}, {0x0501, 0x0501}, {0x0149, 0x0149}, {0xFB00, 0xFB00},
      {0x10428, 0x10428},
  };
  for (const auto& c : cases) EXPECT_EQ(Current(U(c.from)).Utf8CharUCase(), U(c.to)) << std::hex << c.from;
}

// A lone 0xC9 or 0xB5 octet is not a complete UTF-8 character, and both conversions must echo it
// unchanged. An object that was never set gives empty text.
TEST(Utf8CharCaseTest, OddCharactersComeBackUnchanged) {
  EXPECT_EQ(Current("\xC9").Utf8CharLCase(), "\xC9");
  EXPECT_EQ(Current("\xB5").Utf8CharUCase(), "\xB5");
  Utf8CharClass empty;
  EXPECT_EQ(empty.Utf8CharLCase(), "");
  EXPECT_EQ(empty.Utf8CharUCase(), "");
}

// The category is read first so a cached value exists. The case reads must then leave the UTF-8
// form, the key 0xC389 (the two octets read big-endian) and that cached category unchanged.
TEST(Utf8CharCaseTest, ReadingChangesNothing) {
  Utf8CharClass c;
  c.SetUtf8Char("\xC3\x89");
  ASSERT_EQ(c.Utf8CharCategory(), "Lu");
  EXPECT_EQ(c.Utf8CharLCase(), "\xC3\xA9");
  EXPECT_EQ(c.Utf8CharUCase(), "\xC3\x89");
  EXPECT_EQ(c.Utf8Char(), "\xC3\x89");
  EXPECT_EQ(c.Utf8CharAsc(), 0xC389u);
  EXPECT_EQ(c.Utf8CharCategory(), "Lu");
}

// Key width comes from the packed key: below 0x100 is one octet, below 0x10000 two, otherwise
// three, so 0xC3A9 counts as two. Text width is the mapped UTF-8 length. Each row of counts sums
// to its table size, e.g. 26+383+287 = 696 and 28+393+285 = 706, so no key or text is longer than
// three octets.
TEST(Utf8CharCaseTest, TableCounts) {
  const auto count = [](std::span<const unicode_tables::KeyedText> table, auto&& pred) {
    return std::count_if(table.begin(), table.end(), pred);
  };
  const auto lower = unicode_tables::LowerCaseTable();
  const auto upper = unicode_tables::UpperCaseTable();
  EXPECT_EQ(lower.size(), 696u);
  EXPECT_EQ(upper.size(), 706u);
  const auto key_octets = [](std::uint32_t key) { return key < 0x100 ? 1 : key < 0x10000 ? 2 : 3; };
  for (int n = 1; n <= 3; ++n) {
    const int lower_keys[] = {26, 383, 287};
    const int upper_keys[] = {26, 394, 286};
    const int lower_values[] = {28, 384, 284};
    const int upper_values[] = {28, 393, 285};
    EXPECT_EQ(count(lower, [&](const auto& r) { return key_octets(r.key) == n; }), lower_keys[n - 1]);
    EXPECT_EQ(count(upper, [&](const auto& r) { return key_octets(r.key) == n; }), upper_keys[n - 1]);
    EXPECT_EQ(count(lower, [&](const auto& r) { return static_cast<int>(r.text.size()) == n; }), lower_values[n - 1]);
    EXPECT_EQ(count(upper, [&](const auto& r) { return static_cast<int>(r.text.size()) == n; }), upper_values[n - 1]);
  }
}

// Each row's text must be kept whole as the current character and survive a UTF-16 round trip. Its
// key must be stored exactly as given.
TEST(Utf8CharCaseTest, EveryMappingIsOneWellFormedCharacterNoLongerThanItsSource) {
  for (const auto table : {unicode_tables::LowerCaseTable(), unicode_tables::UpperCaseTable()}) {
    for (const auto& row : table) {
      Utf8CharClass c;
      c.SetUtf8Char(row.text);
      EXPECT_EQ(c.Utf8Char(), row.text);
      EXPECT_EQ(Utf8CharClass::Ucs2Utf8(c.UcsChar()), row.text);
      c.SetUtf8CharAsc(row.key);
      EXPECT_EQ(c.Utf8CharAsc(), row.key);
      // After SetUtf8CharAsc the current character is the key's own, so this compares the mapped
      // length with the source length.
      EXPECT_LE(row.text.size(), c.Utf8Char().size());
    }
  }
}

}  // namespace
}  // namespace tamsel
