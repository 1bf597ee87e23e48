// Named characters, the MARC-8 repertoire and the structural characters.
#include <gtest/gtest.h>

#include <set>

#include "charsets/marc8_repertoire.h"
#include "charsets/marc8_to_unicode.h"
#include "charsets/named_characters.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::ToHex;

// The table's length is returned through n. Inserting all 96 stems into a set and still counting
// 96 shows that no stem appears twice.
TEST(NamedCharacters, NinetySixWithDistinctStems) {
  int n = 0;
  const NamedCharacterInfo* table = NamedCharacterTable(n);
  EXPECT_EQ(n, 96);
  std::set<std::string_view> stems;
  for (int i = 0; i < n; ++i) stems.insert(table[i].stem);
  EXPECT_EQ(stems.size(), 96u);
}

TEST(NamedCharacters, EveryMarc8FormTranslatesBackToItsCodePoint) {
  int n = 0;
  const NamedCharacterInfo* table = NamedCharacterTable(n);
  for (int i = 0; i < n; ++i) {
    const NamedCharacterInfo& e = table[i];
    std::string utf8;
    bool changed = false, error = false;
    // A one-octet MARC-8 form is read under designation "1". Any other form must be five octets
    // long: its second octet is passed as the designation and its third as the character, and the
    // outer octets are not passed to the translation.
    if (e.marc8.size() == 1) {
      TranslateMarc2Utf8OneCharacter("M", "1", e.marc8, utf8, changed, error);
    } else {
      ASSERT_EQ(e.marc8.size(), 5u) << e.stem;
      TranslateMarc2Utf8OneCharacter("M", e.marc8.substr(1, 1), e.marc8.substr(2, 1), utf8, changed, error);
    }
    EXPECT_FALSE(error) << e.stem;
    EXPECT_EQ(utf8, utf8::FromCodePoint(e.codePoint)) << e.stem;
    // A non-empty variantV is the entry's form under input set "V", and it must translate to the
    // same code point as the main form.
    if (!e.variantV.empty()) {
      TranslateMarc2Utf8OneCharacter("V", "1", e.variantV, utf8, changed, error);
      EXPECT_EQ(utf8, utf8::FromCodePoint(e.codePoint)) << e.stem;
    }
  }
}

// The same named character has different octets under "M", "V" and "O", and under "M" some come as
// an escaped sequence rather than one octet. The lowercase code "v" gives the same degree form as
// "O", not the one "V" gives.
TEST(NamedCharacters, FormsByCharacterSet) {
  EXPECT_EQ(ToHex(Utf8Umlaut()), "CC 88");
  EXPECT_EQ(ToHex(Utf8Alpha()), "CE B1");
  EXPECT_EQ(ToHex(Utf8LScript()), "E2 84 93");
  EXPECT_EQ(ToHex(Marc8Umlaut()), "E8");
  EXPECT_EQ(ToHex(Marc8Alpha("M")), "1B 67 61 1B 73");
  EXPECT_EQ(ToHex(Marc8Superscript2("M")), "1B 70 32 1B 73");
  EXPECT_EQ(ToHex(Marc8LScript("M")), "C1");
  EXPECT_EQ(ToHex(Marc8Degree("V")), "90");
  EXPECT_EQ(ToHex(Marc8LScript("V")), "A0");
  EXPECT_EQ(ToHex(Marc8Alpha("V")), "AF");
  EXPECT_EQ(ToHex(Marc8Superscript2("V")), "C2");
  EXPECT_EQ(ToHex(Marc8SubscriptParensRight("V")), "DD");
  EXPECT_EQ(ToHex(Marc8LScript("O")), "BE");
  EXPECT_EQ(ToHex(Marc8Degree("O")), "C0");
  EXPECT_EQ(ToHex(Marc8Degree("v")), "C0");
  EXPECT_EQ(ToHex(Marc8TvyerdiZnak()), "B7");
  EXPECT_EQ(ToHex(Utf8TvyerdiZnak()), "CA BA");
  // NamedCharacterForOutput chooses the form by output set code. "U" gives the UTF-8 form, while
  // "V" and "L" give one-octet MARC-8 forms.
  EXPECT_EQ(ToHex(NamedCharacterForOutput(NamedCharacter::kUmlaut, "U")), "CC 88");
  EXPECT_EQ(ToHex(NamedCharacterForOutput(NamedCharacter::kUmlaut, "V")), "E8");
  EXPECT_EQ(ToHex(NamedCharacterForOutput(NamedCharacter::kLScript, "L")), "C1");
}

TEST(NamedCharacters, StructuralAndDirectional) {
  EXPECT_EQ(MarcDelimiter(), "\x1F");
  EXPECT_EQ(Utf8EndOfField(), "\x1E");
  EXPECT_EQ(MarcEndOfRecord(), "\x1D");
  EXPECT_EQ(MarcFill(), "|");
  EXPECT_EQ(ToHex(MarcNonSortBegin()), "88");
  EXPECT_EQ(ToHex(Utf8NonSortEnd()), "C2 9C");
  EXPECT_EQ(ToHex(Utf8RightToLeftMarker()), "E2 80 8F");
  EXPECT_EQ(ToHex(Utf8DoubleWidthLigature()), "CD A1");
  EXPECT_EQ(ToHex(Marc8SpacingUnderscore()), "5F");
}

// Each code point maps to one category character, with '?' for those the test expects to have
// none. The precomposed 0x00E9 gets '?' while the combining 0x0301 gets '1', and a code point
// above the Basic Multilingual Plane, 0x1D11E, is covered as well.
TEST(Marc8Repertoire, Categories) {
  struct Case {
    char32_t cp;
    char category;
  } cases[] = {
      {'A', '1'},    {0x1F, '1'},   {0x00E9, '?'}, {0x0301, '1'}, {0x00DF, '?'}, {0x2074, '3'},
      {0x2084, '3'}, {0x00B2, '1'}, {0x0280, '?'}, {0x0425, '6'}, {0x03B6, '8'}, {0x06CA, '7'},
      {0x0314, '?'}, {0x3000, '?'}, {0x05D0, '5'}, {0xFB1E, '5'}, {0x20AC, '?'}, {0x1D11E, '?'},
      {0x02BE, '1'}, {0xFE23, '1'},
  };
  for (const auto& c : cases) EXPECT_EQ(Marc8CategoryOfCodePoint(c.cp), c.category) << std::hex << static_cast<unsigned>(c.cp);
  // The string form returns the category as a string. An empty input gives "1", the same as a
  // plain letter, and the UTF-8 octets of 0x00E9 give "?" like its code point does.
  EXPECT_EQ(Utf8CharCategoryMarc8(""), "1");
  EXPECT_EQ(Utf8CharCategoryMarc8("\xC3\xA9"), "?");
}

}  // namespace
}  // namespace tamsel
