// Substitutes of single characters and the decomposition of UTF-8 text.
#include <gtest/gtest.h>

#include "charsets/decomposition.h"
#include "charsets/utf8_char_marc8.h"
#include "charsets/utf8_octets.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

TEST(SubstituteUtf8Char, Replacements) {
  struct Case {
    char32_t cp;
    const char* out;  // hexadecimal; "SAME" when unchanged
  } cases[] = {
      {0x00E9, "65 CC 81"},
      {0x00C5, "41 CC 8A"},
      {0x1EA4, "41 CC 82 CC 81"},
      {0x1EAC, "41 CC 82 CC A3"},
      // a letter with horn and a tone mark keeps the letter with horn,
      // which MARC-8 holds, and is canonically the same letter
      {0x1EE2, "C6 A0 CC A3"},
      {0x1EDB, "C6 A1 CC 81"},
      {0x1EDF, "C6 A1 CC 89"},
      {0x1EE8, "C6 AF CC 81"},
      {0x1EEE, "C6 AF CC 83"},
      {0x1EF1, "C6 B0 CC A3"},
      {0x1E07, "62 CC B2"},
      {0x1E9B, "C5 BF CC 87"},
      {0x01FB, "61 CC 8A CC 81"},
      {0x01EF, "CA 92 CC 8C"},
      {0x021E, "48 CC 8C"},
      {0x0419, "D0 98 CC 86"},
      {0x1E08, "43 CC 81 CC A7"},
      {0x0132, "49 4A"},
      {0x013F, "4C C2 B7"},
      {0x0149, "27 6E"},
      {0x1E9A, "61 CA BC"},
      {0x00AD, ""},
      {0x00A0, "20"},
      {0x00BD, "20 31 2F 32 20"},
      {0x01C2, "SAME"},  // a letter, never a delimiter
      {0x2122, "5B 54 4D 5D"},
      {0x0099, "5B 54 4D 5D"},
      {0x201E, "22"},
      {0x2014, "2D 2D"},
      {0x00DF, "SAME"},  // MARC-8 holds the sharp s
      {0xE930, "E4 BA 99"},
      {0xE9A7, "E7 A7 B0"},
      {0xE9A8, "E7 B0 A7"},
      {0xE9D7, "E7 A5 A2"},
      {0xE8B1, "E3 86 8D"},
      {0xEA00, "E2 84 AC"},
      {0xEA02, "E2 89 91"},
      {0xEA03, "E2 8B 84"},
      {0x01A1, "SAME"},
      {0x0401, "SAME"},
      {0x2022, "SAME"},
      {0x20000, "SAME"},
      {0xE926, "SAME"},
      {0xE97D, "SAME"},
      {'a', "SAME"},
  };
  for (const auto& c : cases) {
    std::string in = utf8::FromCodePoint(c.cp), out;
    bool replaced = SubstituteUtf8Char(in, out);
    SCOPED_TRACE(ToHex(in));
    if (std::string(c.out) == "SAME") {
      EXPECT_FALSE(replaced);
      EXPECT_EQ(out, in);
    } else {
      EXPECT_TRUE(replaced);
      EXPECT_EQ(ToHex(out), c.out);
    }
  }
  std::string out;
  EXPECT_FALSE(SubstituteUtf8Char("", out));
  EXPECT_FALSE(SubstituteUtf8Char("\xE9", out));
  EXPECT_EQ(DecompositionTableSize(), 501);
}

TEST(SubstituteUtf8Char, CharacterObjectKeepsTheInput) {
  Utf8CharClass ch;
  std::string out;
  EXPECT_TRUE(SubstituteUtf8Char(ch, "\xC3\xA9", out));
  EXPECT_EQ(ch.Utf8Char(), "\xC3\xA9");
  EXPECT_FALSE(SubstituteUtf8Char(ch, "a", out));
  EXPECT_EQ(ch.Utf8Char(), "\xC3\xA9");
}

TEST(SubstituteUtf8Char, PrivateUseTableTextForm) {
  std::string_view t = PrivateUseTable();
  EXPECT_NE(t.find(" EEA4B0:E4BA99"), std::string_view::npos);
  EXPECT_LT(t.find(" EEA6A7:E7A7B0"), t.find(" EEA6A7:E69F83"));
}

std::string Decompose(const std::string& hex, bool* changed = nullptr) {
  bool c = false;
  std::string out = DecomposeUnicodeCharactersInString(Hex(hex), c);
  if (changed) *changed = c;
  return ToHex(out);
}

TEST(DecomposeString, Examples) {
  bool changed = false;
  EXPECT_EQ(Decompose("1F 61 C3 A9", &changed), "1F 61 65 CC 81");
  EXPECT_TRUE(changed);
  // already decomposed: unchanged, double blanks kept
  EXPECT_EQ(Decompose("65 CC 81 20 20 78", &changed), "65 CC 81 20 20 78");
  EXPECT_FALSE(changed);
  // a change collapses blank runs
  EXPECT_EQ(Decompose("61 20 20 C3 A9"), "61 20 65 CC 81");
  // double-width marks become halves around the next character
  EXPECT_EQ(Decompose("74 CD A1 73"), "74 EF B8 A0 73 EF B8 A1");
  EXPECT_EQ(Decompose("74 CD A1 73 2E"), "74 EF B8 A0 73 EF B8 A1 2E");
  EXPECT_EQ(Decompose("6E CD A0 67"), "6E EF B8 A2 67 EF B8 A3");
  // the half goes after the base of a decomposed letter
  EXPECT_EQ(Decompose("6E CD A0 C3 A9"), "6E EF B8 A2 65 EF B8 A3 CC 81");
  // marks after the double mark are passed over to the next letter
  EXPECT_EQ(Decompose("74 CD A1 CC 81 73"), "74 EF B8 A0 CC 81 73 EF B8 A1");
  // two double marks wait for the same letter
  EXPECT_EQ(Decompose("74 CD A1 CD A0 73"), "74 EF B8 A0 EF B8 A2 73 EF B8 A1 EF B8 A3");
  // on the last letter of a subfield or of the text the mark stays as keyed
  EXPECT_EQ(Decompose("61 CD A0", &changed), "61 CD A0");
  EXPECT_FALSE(changed);
  EXPECT_EQ(Decompose("1F 61 4C 69 74 CD A1 1F 62 53", &changed), "1F 61 4C 69 74 CD A1 1F 62 53");
  EXPECT_FALSE(changed);
  EXPECT_EQ(Decompose("1F 61 74 CD A0 1F 62 53"), "1F 61 74 CD A0 1F 62 53");
  EXPECT_EQ(Decompose("74 CD A1 1E"), "74 CD A1 1E");
  EXPECT_EQ(Decompose("74 CD A1 1D"), "74 CD A1 1D");
  // also with marks or a character that goes between, and beside a change
  EXPECT_EQ(Decompose("74 CD A1 CC 81 1F 62"), "74 CD A1 CC 81 1F 62");
  EXPECT_EQ(Decompose("74 CD A1 C2 AD 1F 62"), "74 CD A1 1F 62");
  EXPECT_EQ(Decompose("C3 A9 20 20 74 CD A1 CD A0"), "65 CC 81 20 74 CD A1 CD A0");
  EXPECT_EQ(Decompose("74 CD A1 73 20 74 CD A1"), "74 EF B8 A0 73 EF B8 A1 20 74 CD A1");
  // and on the last letter before the subfield's closing punctuation
  EXPECT_EQ(Decompose("1F 61 4F 74 CD A1 20 3A 1F 62 73", &changed), "1F 61 4F 74 CD A1 20 3A 1F 62 73");
  EXPECT_FALSE(changed);
  EXPECT_EQ(Decompose("1F 61 4F 74 CD A1 20 3A"), "1F 61 4F 74 CD A1 20 3A");
  EXPECT_EQ(Decompose("1F 61 4F 74 CD A1 2E 5D 1E"), "1F 61 4F 74 CD A1 2E 5D 1E");
  EXPECT_EQ(Decompose("4F 74 CD A1 CC 81 20 2F 20"), "4F 74 CD A1 CC 81 20 2F 20");
  EXPECT_EQ(Decompose("C3 A9 74 CD A1 20 3A"), "65 CC 81 74 CD A1 20 3A");
  // a letter after the punctuation still takes the right half
  EXPECT_EQ(Decompose("74 CD A1 20 3A 20 73"), "74 EF B8 A0 20 EF B8 A1 3A 20 73");
  EXPECT_EQ(Decompose("74 CD A1 2D C3 A9"), "74 EF B8 A0 2D EF B8 A1 65 CC 81");
  // the letter U+01C2 stays in its subfield
  EXPECT_EQ(Decompose("1F 61 54 68 65 20 C7 82 4B 68"), "1F 61 54 68 65 20 C7 82 4B 68");
  // Windows-1252 octets in UTF-8 text
  EXPECT_EQ(Decompose("63 61 66 E9 20 78"), "63 61 66 65 CC 81 20 78");
  EXPECT_EQ(Decompose("63 61 66 E9"), "63 61 66 65 CC 81");
  // stray continuation octets stay
  EXPECT_EQ(Decompose("61 81 62", &changed), "61 81 62");
  EXPECT_FALSE(changed);
  // a lead octet followed by another lead octet is a Windows-1252 character too
  EXPECT_EQ(Decompose("61 C3 C3 A9"), "61 41 CC 83 65 CC 81");
  EXPECT_EQ(Decompose("C3 E4 B8 80"), "41 CC 83 E4 B8 80");
  EXPECT_EQ(Decompose(""), "");
  // no-break space, soft hyphen and fractions
  EXPECT_EQ(Decompose("61 C2 A0 20 62 C2 AD 63"), "61 20 62 63");
  EXPECT_EQ(Decompose("31 C2 BD 20 78"), "31 20 31 2F 32 20 78");
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

TEST(CharacterObject, Marc8CharAndCategory) {
  Utf8CharClass ch;
  SetMarc8Char(ch, "\xE8");
  EXPECT_EQ(ch.Utf8Char(), "\xCC\x88");
  SetMarc8Char(ch, "\xC0");  // read under "V": superscript zero
  EXPECT_EQ(ch.Utf8Char(), "\xE2\x81\xB0");
  SetMarc8Char(ch, "\xBB");  // untranslatable: unchanged
  EXPECT_EQ(ch.Utf8Char(), "\xE2\x81\xB0");
  SetMarc8Char(ch, "M5`");
  EXPECT_EQ(ch.Utf8Char(), "\xD7\x90");
  EXPECT_EQ(Utf8CharCategoryMarc8(ch), "5");
  ch.SetUtf8Char("\xC3\xA9");
  EXPECT_EQ(Utf8CharCategoryMarc8(ch), "?");
  ch.SetUtf8Char("");
  EXPECT_EQ(Utf8CharCategoryMarc8(ch), "1");
}

}  // namespace
}  // namespace tamsel
