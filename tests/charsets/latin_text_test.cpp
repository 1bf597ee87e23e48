// Whole-text conversions of Latin MARC-8 to UTF-8.
#include <gtest/gtest.h>

#include "charsets/field_translator.h"
#include "charsets/latin_marc8_text.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

std::string Latin(const std::string& hex, const char* set = "M", bool* changedOut = nullptr) {
  FieldTextTranslator t;
  t.characterSetIn = CharacterSetOfLetter(set).value();
  std::string text = Hex(hex);
  bool changed = false;
  TranslateMarc2Utf8LatinText(t, text, changed);
  if (changedOut) *changedOut = changed;
  return ToHex(text);
}

TEST(LatinText, MarksFollowTheirBaseInOrder) {
  EXPECT_EQ(Latin("E2 65"), "65 CC 81");
  EXPECT_EQ(Latin("E2 E8 65"), "65 CC 81 CC 88");
  EXPECT_EQ(Latin("61 E2"), "61 CC 81");
  // an octet that is dropped still places the marks
  EXPECT_EQ(Latin("E2 80 65"), "CC 81 65");
}

TEST(LatinText, VariantsChooseTheUpperHalf) {
  EXPECT_EQ(Latin("A8"), "C2 B7");
  EXPECT_EQ(Latin("C1", "M"), "E2 84 93");
  EXPECT_EQ(Latin("C1", "O"), "E2 84 93");
  EXPECT_EQ(Latin("C1", "V"), "C2 B9");
  EXPECT_EQ(Latin("BE", "O"), "E2 84 93");
  EXPECT_EQ(Latin("BE", "V"), "CE B2");
  EXPECT_EQ(Latin("E2 41 BE", "M"), "41 CC 81");
  EXPECT_EQ(Latin("88 41 89"), "C2 98 41 C2 9C");
  // sharp s and euro sign are MARC-8 characters
  EXPECT_EQ(Latin("C7 C8", "M"), "C3 9F E2 82 AC");
  EXPECT_EQ(Latin("C7 C8", "O"), "C3 9F E2 82 AC");
  EXPECT_EQ(Latin("C7 C8", "V"), "E2 81 B7 E2 81 B8");
}

TEST(LatinText, EscapeSequences) {
  EXPECT_EQ(Latin("1B 67 61 1B 73"), "CE B1");
  EXPECT_EQ(Latin("1B 70 32 1B 73"), "C2 B2");
  EXPECT_EQ(Latin("1B 62 1B 73 78 79 7A"), "78 79 7A");
  // Latin text after ESC ( B goes on being read
  EXPECT_EQ(Latin("1B 28 4E 61 1B 28 42 E2 65"), "D0 90 65 CC 81");
  // a text whose only escape is ESC s loses it: no raw escape stays
  bool changed = false;
  EXPECT_EQ(Latin("61 1B 73 62", "M", &changed), "61 62");
  EXPECT_TRUE(changed);
  EXPECT_EQ(Latin("61 1B"), "61");
  // an escape that starts no known sequence is dropped alone: the delimiter
  // after it, and the text after an unknown one, stay
  EXPECT_EQ(Latin("1F 61 61 62 1B 1F 62 78 79 7A"), "1F 61 61 62 1F 62 78 79 7A");
  EXPECT_EQ(Latin("61 1B 28 1F 62 E2 65"), "61 28 1F 62 65 CC 81");
  EXPECT_EQ(Latin("53 1B 74 78 1B 1E"), "53 74 78 1E");
  // East Asian and Hebrew runs are translated, not dropped
  EXPECT_EQ(Latin("1B 24 31 21 30 21 1B 28 42 2E"), "E4 B8 80 2E");
  EXPECT_EQ(Latin("1B 28 32 60 1B 28 42"), "D7 90");
  // Extended Cyrillic and Arabic named into G1: G0 keeps its set, and
  // ESC ) E brings extended Latin back; the earlier form is still read.
  EXPECT_EQ(Latin("1B 28 4E 41 1B 29 51 C1 41 1B 29 45 1B 28 42 E2 65"), "D0 B0 D1 92 D0 B0 65 CC 81");
  EXPECT_EQ(Latin("78 1B 29 34 D3 1B 29 45 E2 65"), "78 DA A4 65 CC 81");
  EXPECT_EQ(Latin("1B 28 4E C1 1B 28 42 E2 65"), "D1 92 65 CC 81");
  // East Asian named into G1: three octets from A1 up, Latin below 80 and
  // again above once ESC ) ! E names extended Latin
  EXPECT_EQ(Latin("1F 61 1B 24 29 31 A1 B0 A1 1B 29 21 45 20 74 61 69 6C"), "1F 61 E4 B8 80 20 74 61 69 6C");
  EXPECT_EQ(Latin("1B 24 2D 31 41 A1 B0 A1 42 1B 29 21 45 E2 65"), "41 E4 B8 80 42 65 CC 81");
  // a delimiter ends a run in another set and returns to Latin
  EXPECT_EQ(Latin("1F 61 1B 28 4E 41 1F 62 41"), "1F 61 D0 B0 1F 62 41");
  EXPECT_EQ(Latin("1F 61 1B 67 61 62 1F 62 78 79 7A"), "1F 61 CE B1 CE B2 1F 62 78 79 7A");
  // and marks before it stay in their subfield
  EXPECT_EQ(Latin("1F 61 78 E2 1F 62 79"), "1F 61 78 CC 81 1F 62 79");
  EXPECT_EQ(Latin("1F 61 78 E2 1B 73 1F 62 79"), "1F 61 78 CC 81 1F 62 79");
}

TEST(LatinText, UnchangedTextIsLeftAlone) {
  bool changed = false;
  EXPECT_EQ(Latin("41 42", "M", &changed), "41 42");
  EXPECT_FALSE(changed);
}

TEST(Marc82Utf8, Examples) {
  struct Case {
    const char* in;
    const char* set;
    const char* out;
  } cases[] = {
      {"", "M", ""},
      {"61 E2 65", "M", "61 65 CC 81"},
      {"61 E2 E5 65", "M", "61 65 CC 81 CC 84"},
      {"61 E2", "M", "61 CC 81"},
      {"1B 70 32 1B 73", "M", "C2 B2"},
      {"1B 62 32 1B 73", "M", "E2 82 82"},
      {"1B 67 63 1B 73", "M", "CE B3"},
      {"E8 1B 70 32 1B 73", "M", "C2 B2 CC 88"},
      {"C0", "M", "C2 B0"},
      {"C0", "V", "E2 81 B0"},
      {"C9", "M", "E2 81 B9"},
      // nonfiling marks and joiners as the named characters give them
      {"88", "M", "C2 98"},
      {"89", "M", "C2 9C"},
      {"8D", "M", "E2 80 8D"},
      {"8E", "M", "E2 80 8C"},
      // sharp s and euro sign, superscripts only in "V"
      {"C7", "M", "C3 9F"},
      {"C8", "M", "E2 82 AC"},
      {"C7", "V", "E2 81 B7"},
      // other sets are dropped; Latin after ESC ( B is kept
      {"1B 28 4E 61 62 1B 28 42 63", "M", "63"},
      {"1B 73", "M", ""},
      {"61 1B", "M", "61"},
      {"BB CE", "M", ""},
      // an escape that starts no known sequence is dropped alone
      {"61 1B 1F 62 63", "M", "61 1F 62 63"},
      {"61 1B 74 E2 65", "M", "61 74 65 CC 81"},
      // a delimiter ends a run of superscripts, subscripts or Greek symbols
      {"1B 70 32 1B 1F 33 1B 73 61", "M", "C2 B2 1F 33 61"},
      {"1F 61 1B 67 61 62 1F 62 78 79 7A", "M", "1F 61 CE B1 CE B2 1F 62 78 79 7A"},
      {"1F 61 1B 62 32 1F 63 33", "M", "1F 61 E2 82 82 1F 63 33"},
      // a mark before a delimiter stays in its subfield, escape or none
      {"1F 61 78 E2 1F 62 79", "M", "1F 61 78 CC 81 1F 62 79"},
      {"1F 61 78 E2 1B 73 1F 62 79", "M", "1F 61 78 CC 81 1F 62 79"},
      {"1F 61 E2 1B 1F 62 79", "M", "1F 61 CC 81 1F 62 79"},
      // a set named into G1 leaves the text below 80 as it was: East Asian
      // and extended Cyrillic are not converted, the Latin around them is
      {"1F 61 1B 24 29 31 A1 B0 A1 1B 29 21 45 20 74 61 69 6C", "M", "1F 61 20 74 61 69 6C"},
      {"61 1B 29 51 C1 62 1B 29 45 E2 65", "M", "61 62 65 CC 81"},
      {"1B 24 31 21 30 21 1B 28 42 2E", "M", "2E"},
      // extended Latin above 80 goes on inside a run of superscripts
      {"1B 70 32 E2 33 1B 73", "M", "C2 B2 C2 B3 CC 81"},
      // and a blank is a blank in each of them
      {"48 1B 62 32 20 34 1B 73", "M", "48 E2 82 82 20 E2 82 84"},
      {"1B 67 61 20 62 1B 73", "V", "CE B1 20 CE B2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(Marc82Utf8(Hex(c.in), c.set)), c.out) << c.in << " " << c.set;
}

// The roads from MARC-8 to UTF-8 read escapes, delimiters and marks alike:
// the field translation, the Latin text and, where it converts the sets at
// all (Latin, Greek symbols, subscripts, superscripts), Marc82Utf8.
TEST(Marc8Roads, AgreeOnDelimitersMarksAndSetsNamedIntoG1) {
  struct Case {
    const char* in;
    bool wholeConverts;  // Marc82Utf8 holds every set of the text
  } cases[] = {
      {"1F 61 1B 67 61 62 1F 62 78 79 7A", true},
      {"1F 61 1B 70 32 E2 33 1B 73 1F 62 61", true},
      {"1F 61 1B 62 32 1F 63 33 E8 1B 70 31 1B 73", true},
      {"1F 61 78 E2 1F 62 79", true},
      {"1F 61 78 E2 1B 73 1F 62 79", true},
      {"1F 61 78 E2 E8 1B 28 42 1F 62 79", true},
      {"1F 61 1B 29 21 45 E2 65 1F 62 E9 73", true},
      {"1F 61 1B 24 29 31 A1 B0 A1 1B 29 21 45 20 74 61 69 6C", false},
      {"1F 61 1B 24 2D 31 41 A1 B0 A1 42 1B 28 42 A1 B0 A1 1B 29 21 45 E2 65", false},
      {"1F 61 1B 28 4E 41 1F 62 41 E2 1F 63 42", false},
      {"1F 61 1B 24 31 21 30 21 1F 62 41", false},
      // a set named into G1 with no escape after it ends at the delimiter
      {"1F 61 1B 29 51 C1 1F 62 C1", false},
      // a set named straight before a delimiter holds into its subfield
      {"1F 61 1B 28 4E 1F 62 41 1F 63 42", false},
      {"1F 61 1B 67 1F 62 61 62 1F 63 61", true},
      {"1F 61 1B 29 51 C1 1B 28 42 1F 62 C1 1F 63 C1", false},
      // a blank is a blank in every set
      {"1F 61 53 6D 69 74 68 2C 20 48 1B 62 32 20 34 1B 73 2C 1F 64 31 39 32 30 2D", true},
      {"1F 61 1B 67 61 20 62 1B 73 20 1B 70 31 20 32 1B 73", true},
      {"1F 61 1B 24 31 21 30 21 20 21 30 21 1B 28 42 2E", false},
      {"1F 61 1B 24 29 31 A1 B0 A1 A0 A1 B0 A1 1B 29 45 20", false},
      {"1F 61 1B 28 53 61 20 62 1B 28 42", false},
  };
  for (const Case& c : cases) {
    FieldTextTranslator t;
    std::string field = Hex(c.in), indicators = "  ";
    bool changed = false, error = false;
    t.TranslateMarc2Utf8OneField("B", "500", indicators, field, changed, error);
    EXPECT_FALSE(error) << c.in;
    EXPECT_EQ(Latin(c.in), ToHex(field)) << c.in;
    if (c.wholeConverts) {
      EXPECT_EQ(ToHex(Marc82Utf8(Hex(c.in), "M")), ToHex(field)) << c.in;
    }
  }
}

TEST(LatinText, OctetsWithoutACharacterNeverStay) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"41 BB", "41"}, {"41 FC 42", "41 42"}, {"80 41", "41"}, {"41 AF BF", "41"}, {"E2 FF 65", "65 CC 81"},
  };
  for (const auto& c : cases) {
    bool changed = false;
    EXPECT_EQ(Latin(c.in, "M", &changed), c.out) << c.in;
    EXPECT_TRUE(changed) << c.in;
  }
}

}  // namespace
}  // namespace tamsel
