// Extended Cyrillic and extended Arabic letters written to MARC-8 are read
// as the same letters by this program and by a reader built only from the
// Library of Congress code tables, in every place a field can hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charsets/field_translator.h"
#include "charsets/utf8_octets.h"
#include "lc_marc8_reader.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

struct Written {
  std::string marc8;
  std::string setCodes;
  bool error = false;
};

Written ToMarc8(const std::string& utf8, const std::string& tag) {
  FieldTextTranslator t;
  t.characterSetOut = CharacterSet::kMarc8;
  Written w;
  w.marc8 = utf8;
  bool changed = false;
  t.TranslateUtf82MarcOneField(w.setCodes, tag, w.marc8, changed, w.error);
  return w;
}

std::string ReadBack(const std::string& marc8, const std::string& tag) {
  FieldTextTranslator t;
  std::string text = marc8, ind = "  ";
  bool changed = false, error = false;
  t.TranslateMarc2Utf8OneField("B", tag, ind, text, changed, error);
  EXPECT_FALSE(error) << ToHex(marc8);
  return text;
}

// The letters of an extended set (its marks left to the mark tests).
std::vector<std::string> LettersOf(char set) {
  std::vector<std::string> letters;
  for (const auto& e : testing::ReadLcMarc8Entries())
    if (e.set == set && !e.code.combining && e.code.ucs > 0x7F) letters.push_back(utf8::FromCodePoint(e.code.ucs));
  return letters;
}

struct Placement {
  const char* name;
  const char* tag;
  std::string before, after;
};

void ExpectEveryLetterReadBack(char set, const std::string& basicLetter) {
  const std::string eAcute = "e\xCC\x81", lStroke = "\xC5\x82", uUmlaut = "u\xCC\x88";
  const std::vector<Placement> placements = {
      {"alone", "500", "\x1F" "a", ""},
      {"after its basic set", "500", "\x1F" "a" + basicLetter, basicLetter + " " + basicLetter},
      {"between Latin with diacritics", "500", "\x1F" "aCaf" + eAcute + " ", " " + lStroke + uUmlaut + "\x1F" "b" + eAcute},
      {"in an 880 field", "880", "\x1F" "6245-01\x1F" "a" + basicLetter, " - " + basicLetter + ", 1990\x1F" "b" + eAcute},
      {"in an 880 field between Latin", "880", "\x1F" "6245-01\x1F" "a" + lStroke, eAcute},
  };
  const std::vector<std::string> letters = LettersOf(set);
  ASSERT_GT(letters.size(), 30u);
  for (const std::string& letter : letters) {
    for (const Placement& p : placements) {
      const std::string utf8 = p.before + letter + p.after;
      const Written w = ToMarc8(utf8, p.tag);
      EXPECT_FALSE(w.error) << p.name << " " << ToHex(letter);
      std::string expected = utf8;
      if (std::string(p.tag) == "880") {
        // The writer adds the script of the first script letter to $6.
        const std::string marc8Six = w.marc8.substr(0, w.marc8.find('\x1F', 1));
        expected.replace(0, std::string("\x1F" "6245-01").size(), marc8Six);
      }
      EXPECT_EQ(ToHex(ReadBack(w.marc8, p.tag)), ToHex(expected)) << p.name << " " << ToHex(w.marc8);
      EXPECT_EQ(ToHex(testing::ReadMarc8WithLcTables(w.marc8)), ToHex(expected)) << p.name << " " << ToHex(w.marc8);
    }
  }
}

TEST(ExtendedSetsToMarc8, EveryExtendedCyrillicLetterIsReadBackByEveryReader) {
  ExpectEveryLetterReadBack('Q', "\xD0\xB0");  // basic Cyrillic a
}

TEST(ExtendedSetsToMarc8, EveryExtendedArabicLetterIsReadBackByEveryReader) {
  ExpectEveryLetterReadBack('4', "\xD8\xA8");  // basic Arabic beh
}

TEST(ExtendedSetsToMarc8, LettersAreWrittenInG1WithTheirOwnOctets) {
  struct Case {
    const char* utf8;
    const char* tag;
    const char* marc8;
  } cases[] = {
      // dje alone: named into G1, extended Latin named back after it
      {"1F 61 D1 92", "500", "1F 61 1B 29 51 C1 1B 29 45"},
      // veh (Persian) alone
      {"1F 61 DA A4", "500", "1F 61 1B 29 34 D3 1B 29 45"},
      // basic Cyrillic a, dje, a: G0 stays Cyrillic around the G1 letter
      {"1F 61 D0 B0 D1 92 D0 B0", "500", "1F 61 1B 28 4E 41 1B 29 51 C1 1B 29 45 41 1B 28 42"},
      // dje between Latin with diacritics: extended Latin back in G1 before
      // the acute
      {"1F 61 78 D1 92 65 CC 81", "500", "1F 61 78 1B 29 51 C1 1B 29 45 E2 65"},
      // two extended letters share one designation
      {"1F 61 D1 92 D1 93", "500", "1F 61 1B 29 51 C1 C2 1B 29 45"},
      // after East Asian text G0 gives up its three-octet reading first
      {"1F 61 E4 B8 80 D1 91", "500", "1F 61 1B 24 31 21 30 21 1B 28 42 1B 29 51 C4 1B 29 45"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(ToMarc8(Hex(c.utf8), c.tag).marc8), c.marc8) << c.utf8;
}

TEST(ExtendedSetsToMarc8, TheEarlierFormIsStillRead) {
  // Written before: the basic set named into G0 brought the extended one
  // into G1.
  EXPECT_EQ(ToHex(ReadBack(Hex("1F 61 1B 28 4E C1 1B 28 42 E2 65"), "500")), "1F 61 D1 92 65 CC 81");
  EXPECT_EQ(ToHex(ReadBack(Hex("1F 61 1B 28 33 D3 1B 28 42"), "500")), "1F 61 DA A4");
  // ESC ) ! E names extended Latin too
  EXPECT_EQ(ToHex(ReadBack(Hex("1F 61 1B 29 51 C1 1B 29 21 45 E2 65"), "500")), "1F 61 D1 92 65 CC 81");
}

TEST(ExtendedSetsToMarc8, TheIndependentReaderReadsTheTablesAsPublished) {
  // The reader of the tests itself: a G0 escape leaves G1 as it was.
  EXPECT_EQ(ToHex(testing::ReadMarc8WithLcTables(Hex("1B 28 4E C1 1B 28 42"))), "E2 84 93");
  EXPECT_EQ(ToHex(testing::ReadMarc8WithLcTables(Hex("1B 28 51 41"))), "D1 92");
  EXPECT_EQ(ToHex(testing::ReadMarc8WithLcTables(Hex("E2 65 1F 62 1B 29 34 D3 1F 63 C1"))), "65 CC 81 1F 62 DA A4 1F 63 E2 84 93");
}

}  // namespace
}  // namespace tamsel
