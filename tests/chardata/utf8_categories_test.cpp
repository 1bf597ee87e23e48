/*
 * Checks the two-letter category codes that Utf8CharClass reports for its current character: fixed
 * code points across the BMP, the value for an unset or emptied object, and an empty answer for
 * octets that form no complete character. It also checks that the answer is cached until any
 * setter changes the character, the per-code counts over the BMP, and that "ZZ" marks exactly
 * those non-letter-row characters whose compatibility fold differs from them. The whole-plane
 * loops reuse one object, so each answer must follow the latest SetUtf8Char.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chardata/unicode_tables.h"
#include "chardata/utf8_char.h"
#include "test_chars.h"

namespace tamsel {
namespace {

using test_chars::Current;
using test_chars::U;

struct CategoryCase {
  std::int32_t cp;
  const char* code;
};

// An empty code means the character has no entry. These cases sit beside coded neighbours (0x0220
// next to 0x0233, 0x2047 next to 0x2048) and beyond the BMP (0x10000, 0x1F600), so both sides of
// range edges are covered.
TEST(Utf8CharCategoryTest, CodesOfBmpCharacters) {
  const CategoryCase cases[] = {
      {0x0000, "Cc"}, {0x001F, "Cc"}, {0x0020, "Zs"}, {0x005F, "Pc"}, {0x007E, "Sm"}, {0x007F, "Cc"},
      {0x0080, "Cc"}, {0x009F, "Cc"}, {0x00A0, "ZZ"}, {0x00AD, "Pd"}, {0x00B5, "ZZ"}, {0x00D7, "Sm"},
      {0x00DF, "Ll"}, {0x00E9, "Ll"}, {0x01FF, "Ll"}, {0x0200, "Lu"}, {0x0902, "Mn"}, {0x0903, "Mc"},
      {0x1DFF, ""},   {0x1E00, "Lu"}, {0x0220, ""},   {0x0221, ""},   {0x0233, "Ll"}, {0x0234, "Ll"},
      {0x024F, "Ll"}, {0x02AE, ""},   {0x034F, "Mn"}, {0x035F, "Mn"}, {0x0363, ""},   {0x038B, "Lu"},
      {0x03A2, "Lu"}, {0x03D0, "ZZ"}, {0x03F4, ""},   {0x05F5, "Po"}, {0x061E, "Po"}, {0x06DD, "Me"},
      {0x06FF, ""},   {0x07B1, "Mn"}, {0x0800, "Mn"}, {0x0900, "Mn"}, {0x0904, ""},   {0x0B83, "Mc"},
      {0x0BE6, "Nd"}, {0x0E33, "ZZ"}, {0x0E83, "Lo"}, {0x0EDC, "ZZ"}, {0x16EE, "No"}, {0x16F0, "No"}, {0x17D7, "Po"},
      {0x17DC, "Po"}, {0x180B, "Cf"}, {0x180D, "Cf"}, {0x180E, "Cf"}, {0x1878, "Lo"}, {0x18A9, "Mn"}, {0x1E9A, "ZZ"},
      {0x1E9B, "Ll"}, {0x1EFA, "Ll"}, {0x1F5A, "Lu"}, {0x1F7E, "Ll"}, {0x1F58, ""},   {0x1FBD, "ZZ"},
      {0x1FBE, "Ll"}, {0x1FFC, "Lt"}, {0x1FFF, ""},   {0x2000, "Zs"}, {0x2001, "Zs"}, {0x2002, "ZZ"},
      {0x2028, "Zl"}, {0x2029, "Zp"}, {0x2047, ""},   {0x2048, "ZZ"}, {0x20AC, "Sc"}, {0x2126, "Lu"},
      {0x212A, "Lu"}, {0x212B, "Lu"}, {0x2183, "Nl"}, {0x2329, "Ps"}, {0x232A, "Pe"}, {0x237C, "So"},
      {0x244A, "So"}, {0x244B, ""},   {0x25B6, "So"}, {0x25B7, "Sm"}, {0x25B8, "So"}, {0x2768, ""},
      {0x2776, "No"}, {0x27D0, "So"}, {0x2900, "So"}, {0x2C00, "So"}, {0x2E7F, "So"}, {0x2E9A, "So"},
      {0x2E9F, "ZZ"}, {0x2EF3, "ZZ"}, {0x2EF4, ""},   {0x2F00, "ZZ"}, {0x2FD5, "ZZ"}, {0x2FD6, ""},
      {0x2FF0, "So"}, {0x3000, "ZZ"}, {0x3005, "Lm"}, {0x3007, "Nl"}, {0x303B, ""},   {0x3094, "Lo"},
      {0x3095, ""},   {0x3099, "Mn"}, {0x3131, "ZZ"}, {0x327F, "So"}, {0x3280, "ZZ"}, {0x32B1, ""},
      {0x33FE, "ZZ"}, {0x33FF, ""},   {0x3400, "Lo"}, {0x4DB6, "Lo"}, {0x9FFF, "Lo"}, {0xA000, "Lo"},
      {0xA3B2, "Lo"}, {0xA3B3, "Lo"}, {0xA48C, "Lo"}, {0xA48D, ""},   {0xA490, "So"}, {0xA4A2, "So"},
      {0xA4C7, ""},   {0xAC00, "Lo"}, {0xD7A3, "Lo"}, {0xD7A4, ""},   {0xD800, "Cs"}, {0xDFFF, "Cs"},
      {0xE000, "Co"}, {0xF8FF, "Co"}, {0xF900, "Lo"}, {0xFA2E, "Lo"}, {0xFA30, "Lo"}, {0xFA6A, "Lo"},
      {0xFA6B, ""},   {0xFB1D, "Lo"}, {0xFB1E, "Mn"}, {0xFB1F, "Lo"}, {0xFB20, "ZZ"}, {0xFB37, "Lo"},
      {0xFB4F, "ZZ"}, {0xFCFE, "ZZ"}, {0xFCFF, "ZZ"}, {0xFD00, "ZZ"}, {0xFD3E, "Ps"}, {0xFD3F, "Pe"},
      {0xFDFC, ""},   {0xFE00, ""},   {0xFE0F, ""},   {0xFE20, "Mn"}, {0xFE23, "Mn"}, {0xFEFF, "Cf"},
      {0xFF00, ""},   {0xFF01, "ZZ"}, {0xFF5F, ""},   {0xFFF9, "Cf"}, {0xFFFB, "Cf"}, {0xFFFC, ""},
      {0xFFFD, ""},   {0xFFFE, ""},   {0xFFFF, ""},   {0x10000, ""},  {0x1F600, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Current(U(c.cp)).Utf8CharCategory(), c.code) << std::hex << c.cp;
  }
}

// An unset object and one set back to empty both report "Cc", unlike octets that form no
// character, which report "".
TEST(Utf8CharCategoryTest, NewAndEmptyCharacterAreCc) {
  Utf8CharClass c;
  EXPECT_EQ(c.Utf8CharCategory(), "Cc");
  c.SetUtf8Char("\xC3\xA9");
  c.SetUtf8Char("");
  EXPECT_EQ(c.Utf8CharCategory(), "Cc");
}

// Every lone octet from 0x80 to 0xFF, and the truncated three-octet start E2 82, must report ""
// rather than "Cc".
TEST(Utf8CharCategoryTest, KeysOfNoCharacterYieldEmpty) {
  for (int octet = 0x80; octet <= 0xFF; ++octet) {
    EXPECT_EQ(Current(std::string(1, static_cast<char>(octet))).Utf8CharCategory(), "") << octet;
  }
  EXPECT_EQ(Current("\xC9").Utf8CharCategory(), "");
  EXPECT_EQ(Current("\xE2\x82").Utf8CharCategory(), "");
}

// Each pass resets to "A" and reads Lu so the cache is filled, then one setter must drop the
// cache. The UTF-16 setter gets the two octets 00 61, the key setter 0x61 and the hex setter "61",
// and each must give Ll.
TEST(Utf8CharCategoryTest, CachedUntilTheCharacterChanges) {
  Utf8CharClass c;
  c.SetUtf8Char("A");
  EXPECT_EQ(c.Utf8CharCategory(), "Lu");
  EXPECT_EQ(c.Utf8CharCategory(), "Lu");
  for (auto set : {+[](Utf8CharClass& x) { x.SetUtf8Char("a"); },
                   +[](Utf8CharClass& x) { x.SetUcsChar(std::string("\x00\x61", 2)); },
                   +[](Utf8CharClass& x) { x.SetUtf8CharAsc(0x61); },
                   +[](Utf8CharClass& x) { x.SetUcsHex("61"); }}) {
    c.SetUtf8Char("A");
    ASSERT_EQ(c.Utf8CharCategory(), "Lu");
    set(c);
    EXPECT_EQ(c.Utf8CharCategory(), "Ll");
  }
  // An ignored one-octet UTF-16 write still re-derives the character.
  c.SetUtf8Char("A");
  ASSERT_EQ(c.Utf8CharCategory(), "Lu");
  // With the guard raised, SetUtf8Char updates the UTF-8 form but leaves the UTF-16 form at 00 41,
  // while the category becomes Nd.
  c.SetUpdateGuard(true);
  c.SetUtf8Char("1");
  c.SetUpdateGuard(false);
  ASSERT_EQ(c.Utf8CharCategory(), "Nd");
  // A cached Nd here would be wrong, because the character is rebuilt from the kept UTF-16 form 00
  // 41.
  c.SetUcsChar("x");  // UTF-16 form is still 00 41
  EXPECT_EQ(c.Utf8Char(), "A");
  EXPECT_EQ(c.Utf8CharCategory(), "Lu");
}

// Sets every BMP code point in turn, surrogates included as their three-octet UTF-8. Points with
// no entry report "", and that name is dropped before the size check.
TEST(Utf8CharCategoryTest, TableCounts) {
  std::map<std::string, int> counts;
  Utf8CharClass c;
  for (std::int32_t cp = 0; cp <= 0xFFFF; ++cp) {
    c.SetUtf8Char(U(cp));
    ++counts[std::string(c.Utf8CharCategory())];
  }
  EXPECT_EQ(counts["Nd"], 189);
  EXPECT_EQ(counts["ZZ"], 2172);
  // "Cn" is never given, because code points without an entry report "" instead.
  EXPECT_EQ(counts.count("Cn"), 0u);
  counts.erase("");
  EXPECT_EQ(counts.size(), 30u);  // 29 categories and "ZZ"
}

// Rows where the fold table has the key but the category is not ZZ count as letter rows and are
// skipped. For every other point, ZZ must appear exactly when CompatibilityFold changes the
// character.
TEST(Utf8CharCategoryTest, ZzExactlyWhereTheFoldHasAStandardRow) {
  Utf8CharClass c;
  for (std::int32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const std::string ch = U(cp);
    c.SetUtf8Char(ch);
    // FindKey looks up the packed UTF-8 key, e.g. 0xC2A0 for U+00A0.
    const bool letter_row = unicode_tables::FindKey(unicode_tables::CompatibilityFoldTable(), c.Utf8CharAsc()) &&
                            c.Utf8CharCategory() != "ZZ";
    if (letter_row) continue;
    ASSERT_EQ(c.Utf8CharCategory() == "ZZ", Utf8CharClass::CompatibilityFold(ch) != ch) << std::hex << cp;
  }
}

}  // namespace
}  // namespace tamsel
