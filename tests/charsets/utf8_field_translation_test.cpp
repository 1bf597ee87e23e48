// UTF-8 field text to MARC-8, and back.
#include <gtest/gtest.h>

#include "charsets/decomposition.h"
#include "charsets/field_translator.h"
#include "charsets/utf8_octets.h"
#include "lc_marc8_reader.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

struct Out {
  std::string text;
  std::string setCodes;
  bool changed = false;
  bool error = false;
};

Out ToMarc8(const std::string& utf8, const std::string& tag = "245", const std::string& set = "M") {
  FieldTextTranslator t;
  t.characterSetOut = CharacterSetOfLetter(set).value();
  Out o;
  o.text = utf8;
  t.TranslateUtf82MarcOneField(o.setCodes, tag, o.text, o.changed, o.error);
  return o;
}

TEST(Utf8FieldTranslation, BasicLatinIsUnchanged) {
  Out o = ToMarc8("\x1F" "aPlain :\x1F" "bsub.");
  EXPECT_EQ(o.text, "\x1F" "aPlain :\x1F" "bsub.");
  EXPECT_FALSE(o.changed);
  EXPECT_EQ(o.text.find('\x1B'), std::string::npos);
}

TEST(Utf8FieldTranslation, MarksGoInFrontOfTheirBase) {
  EXPECT_EQ(ToHex(ToMarc8(Hex("65 CC 81")).text), "E2 65");
  EXPECT_EQ(ToHex(ToMarc8(Hex("65 CC 81 CC 88")).text), "E2 E8 65");
  EXPECT_EQ(ToHex(ToMarc8(Hex("65 CC 88 CC 81")).text), "E8 E2 65");
  EXPECT_EQ(ToHex(ToMarc8(Hex("63 CC A7 CC 81")).text), "F0 E2 63");
  EXPECT_EQ(ToHex(ToMarc8(Hex("63 CC A3 CC B2")).text), "F2 F6 63");
  Out o = ToMarc8(Hex("65 CC 81"));
  EXPECT_TRUE(o.changed);
}

TEST(Utf8FieldTranslation, EscapesWhereTheSetChanges) {
  // H, subscript two, O
  EXPECT_EQ(ToHex(ToMarc8(Hex("48 E2 82 82 4F")).text), "48 1B 62 32 1B 28 42 4F");
  // a non-880 field ending in a superscript closes with ESC s
  EXPECT_EQ(ToHex(ToMarc8(Hex("48 C2 B2")).text), "48 1B 70 32 1B 73");
  // Cyrillic subfield
  EXPECT_EQ(ToHex(ToMarc8(Hex("1F 61 D0 B0 D0 B1")).text), "1F 61 1B 28 4E 41 42 1B 28 42");
  // extended Cyrillic capital IO is a letter, not a mark (named into G1,
  // which holds extended Latin again after it)
  EXPECT_EQ(ToHex(ToMarc8(Hex("1F 61 D0 81")).text), "1F 61 1B 29 51 E4 1B 29 45");
  // East Asian
  EXPECT_EQ(ToHex(ToMarc8(Hex("1F 61 E4 B8 80 2E")).text), "1F 61 1B 24 31 21 30 21 1B 28 42 2E");
}

TEST(Utf8FieldTranslation, CharactersWithoutMarc8FormBecomeReferences) {
  Out o = ToMarc8(Hex("1F 61 E2 98 83"));
  EXPECT_EQ(o.text, "\x1F" "a&#x2603;");
  EXPECT_TRUE(o.error);
  EXPECT_TRUE(o.changed);
  // a following mark goes in front of the reference of its character, which
  // is where the way back looks for it
  o = ToMarc8(Hex("1F 61 61 E2 98 83 CC 81"));
  EXPECT_EQ(ToHex(o.text), ToHex("\x1F" "aa\xE2" "&#x2603;"));
  // beyond the Basic Multilingual Plane: one reference of the code point
  o = ToMarc8(Hex("1F 61 F0 9D 84 9E"));
  EXPECT_EQ(o.text, "\x1F" "a&#x1d11e;");
  // a precomposed letter has no MARC-8 form
  o = ToMarc8(Hex("1F 61 C3 A9"));
  EXPECT_EQ(o.text, "\x1F" "a&#x00e9;");
  // nor has the letter U+01C2, however like a delimiter it looks
  o = ToMarc8(Hex("1F 61 54 68 65 20 C7 82 4B 68 1F 63 58 2E"));
  EXPECT_EQ(o.text, "\x1F" "aThe &#x01c2;Kh\x1F" "cX.");
  // an escape in the text would begin an escape sequence
  o = ToMarc8(Hex("1F 61 61 1B 28 4E 62 1F 62 1B"));
  EXPECT_EQ(o.text, "\x1F" "aa&#x001b;(Nb\x1F" "b&#x001b;");
  EXPECT_TRUE(o.error);
}

TEST(Utf8FieldTranslation, EmptySubfields) {
  Out o = ToMarc8("\x1F" "a\x1F" "bxyz");
  EXPECT_EQ(o.text, "\x1F" "bxyz");
  EXPECT_FALSE(o.changed);
  o = ToMarc8("\x1F" "axyz\x1F" "b");
  EXPECT_EQ(o.text, "\x1F" "axyz\x1F" "b");
}

TEST(Utf8FieldTranslation, Hebrew880) {
  const std::string hebrew = "\xD7\x90\xD7\x91";  // alef bet
  Out o = ToMarc8("\x1F" "6245-01\x1F" "a" + hebrew + ". ", "880");
  EXPECT_EQ(o.text, "\x1F" "6245-01/(2/r\x1F" "a\x1B(2`a. \x1B(B");
  EXPECT_EQ(o.setCodes, " 1  5 ");
  // an old script part of $6 is replaced
  o = ToMarc8("\x1F" "6245-01/(N\x1F" "a" + hebrew, "880");
  EXPECT_EQ(o.text, "\x1F" "6245-01/(2/r\x1F" "a\x1B(2`a\x1B(B");
  // without script characters the $6 stays
  o = ToMarc8("\x1F" "6245-01/(N\x1F" "aLatin", "880");
  EXPECT_EQ(o.text, "\x1F" "6245-01/(N\x1F" "aLatin");
}

TEST(Utf8FieldTranslation, ArabicAndCyrillic880Punctuation) {
  const std::string alef = "\xD8\xA7", beh = "\xD8\xA8";
  // the blank stays Arabic, the year goes back to Latin
  Out o = ToMarc8("\x1F" "a" + alef + beh + " 1990", "880");
  EXPECT_EQ(o.text, "\x1F" "a\x1B(3GH \x1B(B" "1990");
  // a single comma keeps its own escape
  o = ToMarc8("\x1F" "a" + alef + "," + beh, "880");
  EXPECT_EQ(o.text, "\x1F" "a\x1B(3G\x1B(B,\x1B(3H\x1B(B");
  // Cyrillic, " - ", Cyrillic needs no escape around " - "
  const std::string a = "\xD0\xB0";
  o = ToMarc8("\x1F" "a" + a + " - " + a, "880");
  EXPECT_EQ(o.text, "\x1F" "a\x1B(NA - A\x1B(B");
}

TEST(Utf8FieldTranslation, VariantOutput) {
  EXPECT_EQ(ToHex(ToMarc8(Hex("1F 61 C2 A9"), "245", "V").text), "1F 61 93");
  EXPECT_EQ(ToHex(ToMarc8(Hex("1F 61 C2 A9"), "245", "M").text), "1F 61 C3");
  EXPECT_EQ(ToHex(ToMarc8(Hex("48 E2 82 82 4F"), "245", "V").text), "48 D2 4F");
  EXPECT_EQ(ToHex(ToMarc8(Hex("E2 84 93"), "245", "O").text), "BE");
}

TEST(Utf8FieldTranslation, RoundTripsThroughMarc8) {
  const char* texts[] = {
      "\x1F" "aCaf\xC3\xA9",  // decomposed below before the trip
      "\x1F" "ae\xCC\x81\xCC\x88 c\xCC\xA7\xCC\x81 x\xCC\xA3\xCC\xB2",
      "\x1F" "a\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 :\x1F" "b\xD0\x81",
      "\x1F" "aH\xE2\x82\x82O \xC2\xB2 \xCE\xB1\xCE\xB2",
      "\x1F" "a\xE4\xB8\x80\xE4\xB8\x81 ; x",
      "\x1F" "a\xE2\x98\x83 snow",
      "\x1F" "a\xF0\x9D\x84\x9E clef",
  };
  for (const char* text : texts) {
    std::string utf8 = text;
    if (utf8 == "\x1F" "aCaf\xC3\xA9") utf8 = "\x1F" "aCafe\xCC\x81";
    FieldTextTranslator t;
    std::string codes, marc8 = utf8;
    bool changed = false, error = false;
    t.TranslateUtf82MarcOneField(codes, "500", marc8, changed, error);
    std::string ind = "  ", back = marc8;
    bool c2 = false, e2 = false;
    t.TranslateMarc2Utf8OneField("B", "500", ind, back, c2, e2);
    EXPECT_EQ(ToHex(back), ToHex(utf8)) << ToHex(marc8);
  }
}

TEST(Utf8FieldTranslation, MarksWithoutABaseStayAfterTheSubfieldCode) {
  struct Case {
    const char* utf8;
    const char* marc8;
  } cases[] = {
      {"1F 61 CC 81", "1F 61 E2"},
      {"1F 61 CC 81 1F 62 63", "1F 61 E2 1F 62 63"},
      {"1F 61 CC 81 62", "1F 61 E2 62"},
      {"1F 61 CC 81 D0 B0", "1F 61 E2 1B 28 4E 41 1B 28 42"},
      {"1F 61 78 1F 62 CC 88 CC 81", "1F 61 78 1F 62 E8 E2"},
  };
  for (const auto& c : cases) {
    Out o = ToMarc8(Hex(c.utf8), "500");
    EXPECT_EQ(ToHex(o.text), c.marc8) << c.utf8;
    EXPECT_FALSE(o.error) << c.utf8;
  }
  // A MARC-8 subfield that ends in a mark comes back octet for octet.
  for (const char* marc8 : {"1F 61 E2 1F 62 63", "1F 61 E2 E8", "1F 61 63 1F 62 F0"}) {
    FieldTextTranslator t;
    std::string text = Hex(marc8), ind = "  ", codes;
    bool changed = false, error = false;
    t.TranslateMarc2Utf8OneField("B", "500", ind, text, changed, error);
    t.TranslateUtf82MarcOneField(codes, "500", text, changed, error);
    EXPECT_EQ(ToHex(text), marc8);
  }
}

TEST(Utf8FieldTranslation, ExtendedSetsLeaveG1ToLatinAgain) {
  // Extended Cyrillic and Arabic are named in G1: what follows them, in the
  // subfield or the next, reads its upper half as extended Latin again.
  struct Case {
    const char* utf8;
    const char* marc8;
  } cases[] = {
      {"1F 61 D1 91 1F 62 65 CC 81", "1F 61 1B 29 51 C4 1B 29 45 1F 62 E2 65"},
      {"1F 61 78 D1 91 65 CC 81", "1F 61 78 1B 29 51 C4 1B 29 45 E2 65"},
      {"1F 61 D0 B0 D1 91", "1F 61 1B 28 4E 41 1B 29 51 C4 1B 29 45 1B 28 42"},
      {"1F 61 DA A9 C5 81", "1F 61 1B 29 34 D8 1B 29 45 A1"},
      // after East Asian text G0 reads one octet a character again
      {"1F 61 E4 B8 80 D1 91", "1F 61 1B 24 31 21 30 21 1B 28 42 1B 29 51 C4 1B 29 45"},
  };
  for (const auto& c : cases) {
    FieldTextTranslator t;
    std::string text = Hex(c.utf8), codes, ind = "  ";
    bool changed = false, error = false;
    t.TranslateUtf82MarcOneField(codes, "500", text, changed, error);
    EXPECT_EQ(ToHex(text), c.marc8) << c.utf8;
    t.TranslateMarc2Utf8OneField("B", "500", ind, text, changed, error);
    EXPECT_EQ(ToHex(text), c.utf8);
    EXPECT_FALSE(error) << c.utf8;
  }
}

TEST(Utf8FieldTranslation, VietnameseLettersWithHornAndToneMark) {
  // Decomposed, the letter with horn stays whole (MARC-8 AC, BC, AD, BD)
  // and its tone mark goes in front of it; the code tables and this program
  // read the same letter back.
  struct Case {
    char32_t letter;
    const char* marc8;
  } cases[] = {
      {0x1EDA, "E2 AC"}, {0x1EDB, "E2 BC"}, {0x1EDC, "E1 AC"}, {0x1EDD, "E1 BC"}, {0x1EDE, "E0 AC"},
      {0x1EDF, "E0 BC"}, {0x1EE0, "E4 AC"}, {0x1EE1, "E4 BC"}, {0x1EE2, "F2 AC"}, {0x1EE3, "F2 BC"},
      {0x1EE8, "E2 AD"}, {0x1EE9, "E2 BD"}, {0x1EEA, "E1 AD"}, {0x1EEB, "E1 BD"}, {0x1EEC, "E0 AD"},
      {0x1EED, "E0 BD"}, {0x1EEE, "E4 AD"}, {0x1EEF, "E4 BD"}, {0x1EF0, "F2 AD"}, {0x1EF1, "F2 BD"},
  };
  for (const auto& c : cases) {
    bool decomposed = false;
    const std::string utf8 = DecomposeUnicodeCharactersInString("\x1F" "a" + utf8::FromCodePoint(c.letter) + ".",
                                                                decomposed);
    EXPECT_TRUE(decomposed);
    Out o = ToMarc8(utf8, "100");
    EXPECT_EQ(ToHex(o.text), "1F 61 " + std::string(c.marc8) + " 2E") << ToHex(utf8);
    EXPECT_FALSE(o.error);
    EXPECT_EQ(ToHex(testing::ReadMarc8WithLcTables(o.text)), ToHex(utf8));
    FieldTextTranslator t;
    std::string back = o.text, ind = "  ";
    bool changed = false, error = false;
    t.TranslateMarc2Utf8OneField("B", "100", ind, back, changed, error);
    EXPECT_EQ(ToHex(back), ToHex(utf8));
  }
}

TEST(Utf8FieldTranslation, ScriptPunctuationStaysLatinIn880) {
  // Hebrew reads 22, 27 and 2D as gershayim, geresh and maqaf; Arabic reads
  // 25, 2A, 2C, 3B and 3F as its own signs: Latin ones keep their escapes.
  const std::string alef = "\xD7\x90", bet = "\xD7\x91";
  const std::string arAlef = "\xD8\xA7", arBeh = "\xD8\xA8";
  for (const std::string& utf8 : {"\x1F" "a" + alef + " - " + bet, "\x1F" "a" + alef + " \"" + bet + "\"",
                                  "\x1F" "a" + arAlef + ", " + arBeh, "\x1F" "a" + arAlef + " ?",
                                  "\x1F" "a" + alef + ". " + bet}) {
    FieldTextTranslator t;
    std::string text = utf8, codes, ind = "  ";
    bool changed = false, error = false;
    t.TranslateUtf82MarcOneField(codes, "880", text, changed, error);
    t.TranslateMarc2Utf8OneField("B", "880", ind, text, changed, error);
    EXPECT_EQ(ToHex(text), ToHex(utf8));
  }
  Out o = ToMarc8("\x1F" "a" + alef + " - " + bet, "880");
  EXPECT_EQ(o.text, "\x1F" "a\x1B(2`\x1B(B - \x1B(2a\x1B(B");
}

}  // namespace
}  // namespace tamsel
