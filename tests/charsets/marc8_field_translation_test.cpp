// MARC-8 field text to UTF-8.
#include <gtest/gtest.h>

#include "charsets/field_translator.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

struct Result {
  std::string text;
  std::string indicators;
  bool changed = false;
  bool error = false;
};

Result Translate(std::string field, std::string tag = "245", std::string indicators = "00",
                 bool lcPattern = false, std::string format = "B") {
  FieldTextTranslator t;
  t.lcPattern = lcPattern;
  Result r;
  r.indicators = indicators;
  t.TranslateMarc2Utf8OneField(format, tag, r.indicators, field, r.changed, r.error);
  r.text = field;
  return r;
}

TEST(Marc8FieldTranslation, BasicLatinIsUnchanged) {
  Result r = Translate("\x1F" "aPlain text :\x1F" "bsubtitle.", "500");
  EXPECT_EQ(r.text, "\x1F" "aPlain text :\x1F" "bsubtitle.");
  EXPECT_FALSE(r.changed);
  EXPECT_FALSE(r.error);
}

TEST(Marc8FieldTranslation, MarksFollowTheirBase) {
  struct Case {
    const char* marc8;
    const char* utf8;
  } cases[] = {
      {"E2 65", "65 CC 81"},
      // Two marks of one class keep their MARC-8 order.
      {"E2 E8 65", "65 CC 81 CC 88"},
      {"E8 E2 65", "65 CC 88 CC 81"},
      // Marks of different classes are ordered by class.
      {"F0 E2 63", "63 CC A7 CC 81"},
      {"E2 F0 63", "63 CC A7 CC 81"},
      {"F2 F6 63", "63 CC A3 CC B2"},
      // A mark without a base stays at the end of its subfield.
      {"61 E2", "61 CC 81"},
      {"61 E2 1F 62 63", "61 CC 81 1F 62 63"},
      // Ligature halves.
      {"EB 74 EC 73", "74 EF B8 A0 73 EF B8 A1"},
  };
  for (const Case& c : cases) {
    Result r = Translate(Hex(c.marc8), "500");
    EXPECT_EQ(ToHex(r.text), c.utf8) << c.marc8;
    EXPECT_TRUE(r.changed) << c.marc8;
    EXPECT_FALSE(r.error) << c.marc8;
  }
}

TEST(Marc8FieldTranslation, MarksBeforeAnEscapeJoinTheNextPiece) {
  // acute, then a superscript two after ESC p
  Result r = Translate(Hex("1F 61 78 E2 1B 70 32 1B 73 79"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 78 C2 B2 CC 81 79");
  // two marks before the escape keep their order
  r = Translate(Hex("1F 61 E2 E8 1B 28 42 65"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 65 CC 81 CC 88");
  // in front of a delimiter they stay with their subfield
  r = Translate(Hex("1F 61 1B 28 4E 41 1B 28 42 E2 1F 62 78"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 D0 B0 CC 81 1F 62 78");
}

TEST(Marc8FieldTranslation, EscapesToOtherSets) {
  // Greek symbols, then back to Latin
  Result r = Translate(Hex("1F 61 1B 67 61 62 63 1B 73 61"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 CE B1 CE B2 CE B3 61");
  // Cyrillic below and above 80; a delimiter returns to Latin
  r = Translate(Hex("1F 61 1B 28 4E 41 E4 1F 62 41"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 D0 B0 D0 81 1F 62 41");
  // Extended Latin as G1 through ESC ) ! E
  r = Translate(Hex("1F 61 1B 29 21 45 E2 65"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 65 CC 81");
  EXPECT_FALSE(r.error);
  // East Asian
  r = Translate(Hex("1F 61 1B 24 31 21 30 21 1B 28 42 2E"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 E4 B8 80 2E");
  // the comma form of the East Asian designation
  r = Translate(Hex("1F 61 1B 24 2C 31 21 30 21 1B 28 42"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 E4 B8 80");
  // Hebrew
  r = Translate(Hex("1F 61 1B 28 32 60 61 1B 28 42"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 D7 90 D7 91");
  // East Asian named into G1: G0 keeps Basic Latin, and ESC ) ! E gives G1
  // back to extended Latin
  r = Translate(Hex("1F 61 1B 24 29 31 A1 B0 A1 1B 29 21 45 20 74 61 69 6C"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 E4 B8 80 20 74 61 69 6C");
  EXPECT_FALSE(r.error);
  r = Translate(Hex("1F 61 1B 24 2D 31 41 A1 B0 A1 42 1B 28 42 A1 B0 A1 1B 29 21 45 E2 65"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 41 E4 B8 80 42 E4 B8 80 65 CC 81");
  EXPECT_FALSE(r.error);
  // East Asian in G0 and named into G1 as well: three octets from A1 up are
  // a character of G1
  r = Translate(Hex("1F 61 1B 24 31 21 30 21 1B 24 29 31 A1 B0 A1 21 30 21 1B 28 42 2E"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 E4 B8 80 E4 B8 80 E4 B8 80 2E");
  EXPECT_FALSE(r.error);
}

TEST(Marc8FieldTranslation, DelimiterInsideAnotherSetStaysADelimiter) {
  Result r = Translate(Hex("1F 62 1B 28 4E 1F 4B 53 4D 4F 1B 28 42 2C"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 62 1F 4B D1 81 D0 BC D0 BE 2C");
  EXPECT_FALSE(r.error);
}

TEST(Marc8FieldTranslation, Markers) {
  // An octet no table holds; the pending mark waits for the next base.
  Result r = Translate(Hex("1F 61 E2 BB 65"), "500");
  EXPECT_EQ(r.text, "\x1F" "a[MARC+BB]e\xCC\x81");
  EXPECT_TRUE(r.error);
  // East Asian text one octet short of a whole character
  r = Translate(Hex("1F 61 1B 24 31 21 30 21 21"), "880");
  EXPECT_EQ(r.text, "\x1F" "a\xE4\xB8\x80[MARC+21]");
  EXPECT_FALSE(r.error);
  // Escapes that start no known sequence are marked alone: the octets after
  // them keep their meaning in the sets in force, and never crash.
  struct Case {
    const char* marc8;
    const char* utf8;
    bool error;
  } cases[] = {
      // a delimiter, a field terminator or a record terminator after the escape
      {"1F 61 61 62 1B 1F 62 78 79 7A", "\x1F" "aab[MARC+1B]\x1F" "bxyz", true},
      {"1F 61 61 1B 1E", "\x1F" "aa[MARC+1B]\x1E", true},
      {"1F 61 61 1B 1D", "\x1F" "aa[MARC+1B]\x1D", true},
      // the escape ends the text
      {"1F 61 61 62 1B", "\x1F" "aab[MARC+1B]", true},
      {"1B", "[MARC+1B]", true},
      {"61 1B", "a[MARC+1B]", true},
      {"1B 1B 1B", "[MARC+1B][MARC+1B][MARC+1B]", true},
      {"E2 1B", "[MARC+1B]\xCC\x81", true},
      // no known sequence follows: the octets after it are read as before it
      {"1F 61 53 6F 63 69 1B 65 74 79", "\x1F" "aSoci[MARC+1B]ety", true},
      {"1F 61 53 1B 74 78 79 7A 1B 73 41", "\x1F" "aS[MARC+1B]txyzA", true},
      {"1F 61 1B 28 4E 41 1B 7A 42", "\x1F" "a\xD0\xB0[MARC+1B]\xD0\x97\xD0\xB1", true},
      // a known sequence cut short by a delimiter or by the end of the text
      {"1F 61 61 1B 28 1F 62 78", "\x1F" "aa[MARC+1B](\x1F" "bx", true},
      {"1F 61 1B 29 21 1F 62 41", "\x1F" "a[MARC+1B])!\x1F" "bA", true},
      {"1F 61 1B 24 2C 1F 62 41", "\x1F" "a[MARC+1B]$,\x1F" "bA", true},
      {"61 1B 28", "a[MARC+1B](", true},
      {"61 1B 24", "a[MARC+1B]$", true},
      // East Asian in G1 one octet short: each octet is marked alone
      {"1F 61 1B 24 29 31 A1 B0 41 A1 B0 A1", "\x1F" "a[MARC+A1][MARC+B0]A\xE4\xB8\x80", true},
      {"61 1B 24 2C", "a[MARC+1B]$,", true},
      {"61 1B 29 21", "a[MARC+1B])!", true},
      // inside another set the delimiter still starts its subfield in Latin
      {"1F 61 1B 28 4E 41 1B 1F 62 41", "\x1F" "a\xD0\xB0[MARC+1B]\x1F" "bA", true},
      {"1F 61 1B 24 31 21 30 21 1B 1F 62 41", "\x1F" "a\xE4\xB8\x80[MARC+1B]\x1F" "bA", true},
      // the G0 and G1 intermediates "," and "-" name the same sets as "(" and ")"
      {"1F 61 1B 2C 4E 41 1B 2D 51 C1 1B 2C 42 41", "\x1F" "a\xD0\xB0\xD1\x92" "A", false},
      // a whole sequence, the last character cut short: only the tail is marked
      {"1B 24 31 21", "[MARC+21]", false},
      // the blank stands outside the 94-character sets: a blank in every
      // set, never marked
      {"1F 61 53 6D 69 74 68 2C 20 48 1B 62 32 20 34 1B 73 2C 1F 64 31 39 32 30 2D",
       "\x1F" "aSmith, H\xE2\x82\x82 \xE2\x82\x84,\x1F" "d1920-", false},
      {"1F 61 1B 70 31 20 32 1B 73", "\x1F" "a\xC2\xB9 \xC2\xB2", false},
      {"1F 61 1B 67 61 20 20 62 1B 73", "\x1F" "a\xCE\xB1  \xCE\xB2", false},
      {"1F 61 1B 28 51 20 41 1B 28 42", "\x1F" "a \xD1\x92", false},
      {"1F 61 1B 29 51 C1 20 A0 C1", "\x1F" "a\xD1\x92  \xD1\x92", false},
      // one octet between East Asian characters, in G0 and (80 higher) in G1
      {"1F 61 1B 24 31 21 30 21 20 21 30 21 20 1B 28 42 2E", "\x1F" "a\xE4\xB8\x80 \xE4\xB8\x80 .", false},
      {"1F 61 1B 24 31 20 21 30 21 20", "\x1F" "a \xE4\xB8\x80 ", false},
      {"1F 61 1B 24 29 31 A1 B0 A1 A0 A1 B0 A1 20 A1 B0 A1", "\x1F" "a\xE4\xB8\x80 \xE4\xB8\x80 \xE4\xB8\x80", false},
      {"1F 61 1B 24 31 21 30 21 1B 24 29 31 A0 A1 B0 A1", "\x1F" "a\xE4\xB8\x80 \xE4\xB8\x80", false},
      // a blank inside a three-octet code is part of it
      {"1F 61 1B 24 31 21 23 20 21 30 21", "\x1F" "a\xE3\x80\x80\xE4\xB8\x80", false},
  };
  for (const Case& c : cases) {
    Result b = Translate(Hex(c.marc8), "500");
    EXPECT_EQ(ToHex(b.text), ToHex(c.utf8)) << c.marc8;
    EXPECT_EQ(b.error, c.error) << c.marc8;
    // The first marker written is the first octet not read, found where it
    // stands in the text given.
    const std::string given = Hex(c.marc8);
    const std::size_t unread = FirstMarc8OctetNotRead(given, CharacterSet::kMarc8);
    const std::size_t marker = b.text.find("[MARC+");
    ASSERT_EQ(unread == std::string::npos, marker == std::string::npos) << c.marc8;
    if (unread != std::string::npos) {
      EXPECT_EQ(ToHex(given.substr(unread, 1)), ToHex(Hex(b.text.substr(marker + 6, 2)))) << c.marc8;
    }
  }
}

// Where the first octet not read stands: after escapes and in later
// subfields, an octet the set lacks, the tail of a character cut short; and
// nothing in text that every octet of is read, whatever its sets.
TEST(Marc8FieldTranslation, FirstOctetNotRead) {
  struct Case {
    const char* marc8;
    std::size_t unread;
    CharacterSet set = CharacterSet::kMarc8;
  } cases[] = {
      {"1F 61 E2 BB 65", 3},
      {"1F 61 1B 24 31 21 30 21 21", 8},
      {"1F 61 41 1F 62 1B 28 4E 41 42 1B 28 42 1F 63 6F BB", 16},
      {"1F 61 53 6F 63 69 1B 65 74 79", 6},
      {"1F 61 64 61 1B 28 53 61 3A 1F 62 61", 8},
      {"1F 61 61 CC 80 20 6C 61", 4, CharacterSet::kMarc8VariantV},
      {"1F 61 41 42 43", std::string::npos},
      {"", std::string::npos},
      {"1F 61 1B 28 4E 41 42 1B 28 42 1F 64 62 2E 20 31 39 32 30 2E", std::string::npos},
      {"1F 61 E2 65 1B 67 61 62 1B 73 C1", std::string::npos},
      {"1F 61 1B 24 31 21 30 21 1F 62 41", std::string::npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstMarc8OctetNotRead(Hex(c.marc8), c.set), c.unread) << c.marc8;
  }
  // The translator says it of the field it translated last, and nothing
  // once it translates one that it reads whole.
  FieldTextTranslator translator;
  std::string indicators = "00", text = Hex("1F 61 BB");
  bool changed = false, error = false;
  translator.TranslateMarc2Utf8OneField("B", "245", indicators, text, changed, error);
  EXPECT_EQ(translator.FirstMarkedOctet(), 2u);
  text = Hex("1F 61 E2 65");
  translator.TranslateMarc2Utf8OneField("B", "245", indicators, text, changed, error);
  EXPECT_EQ(translator.FirstMarkedOctet(), std::string::npos);
}

TEST(Marc8FieldTranslation, NonfilingCountWithMarks) {
  // "Les " then an acute in front of the first filing letter: the count drops to 4.
  Result r = Translate("\x1F" "aLes \xE2" "etudes", "245", "15");
  EXPECT_EQ(r.indicators, "14");
  EXPECT_EQ(r.text, "\x1F" "aLes e\xCC\x81tudes");
  EXPECT_TRUE(r.changed);
  // "The " with a count of 4 keeps its indicators and is reported changed.
  r = Translate("\x1F" "aThe title", "245", "14");
  EXPECT_EQ(r.indicators, "14");
  EXPECT_EQ(r.text, "\x1F" "aThe title");
  EXPECT_TRUE(r.changed);
  // An empty $a with a count of 4: nothing moves.
  r = Translate("\x1F" "a", "245", "14");
  EXPECT_EQ(r.indicators, "14");
  EXPECT_EQ(r.text, "\x1F" "a");
  // First indicator for 130; authority format uses the second for 130.
  r = Translate("\x1F" "aLe \xE2" "ete", "130", "40");
  EXPECT_EQ(r.indicators, "30");
  r = Translate("\x1F" "aLe \xE2" "ete", "130", "04", false, "A");
  EXPECT_EQ(r.indicators, "03");
  r = Translate("\x1F" "aLe \xE2" "ete", "650", "04");
  EXPECT_EQ(r.indicators, "04");
}

TEST(Marc8FieldTranslation, NumericReferences) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x1F" "a&#x4e00;", "\x1F" "a\xE4\xB8\x80"},
      {"\x1F" "a&#X4E00;", "\x1F" "a\xE4\xB8\x80"},
      {"\x1F" "a&#1488;", "\x1F" "a\xD7\x90"},
      {"\x1F" "a&#x41 b", "\x1F" "aA b"},
      {"\x1F" "a&#X123456;", "\x1F" "a&#X123456;"},
      {"\x1F" "a&#19968;", "\x1F" "a&#19968;"},
      {"\x1F" "aAT&T; x", "\x1F" "aAT&T; x"},
      // Supplementary characters come back from the one reference of their code point.
      {"\x1F" "a&#x1d11e;", "\x1F" "a\xF0\x9D\x84\x9E"},
      // References to structural characters never become them.
      {"\x1F" "a&#x1f;b", "\x1F" "a&#x1f;b"},
      {"\x1F" "a&#x1E;", "\x1F" "a&#x1E;"},
      {"\x1F" "a&#X1d;", "\x1F" "a&#X1d;"},
      {"\x1F" "a&#31;", "\x1F" "a&#31;"},
      {"\x1F" "a&#x;", "\x1F" "a&#x;"},
      {"\x1F" "a&#xZZ;", "\x1F" "a&#xZZ;"},
      {"\x1F" "a&#xd800;", "\x1F" "a&#xd800;"},
      // A reference does not swallow text up to a far semicolon.
      {"\x1F" "aR&#x41 and more; text", "\x1F" "aR&#x41 and more; text"},
  };
  for (const Case& c : cases) {
    Result r = Translate(c.in, "500");
    EXPECT_EQ(r.text, c.out) << c.in;
    EXPECT_FALSE(r.error) << c.in;
  }
}

TEST(Marc8FieldTranslation, MarkBeforeAReferenceBelongsToItsCharacter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // rho, acute, alpha: the acute goes on the alpha
      {"\x1F" "a&#x03C1;\xE2&#x03B1;", "\x1F" "a\xCF\x81\xCE\xB1\xCC\x81"},
      // two marks, and a reference that ends the field
      {"\x1F" "a\xE2\xE8&#x03B9;", "\x1F" "a\xCE\xB9\xCC\x81\xCC\x88"},
      // references decoded after the walk carry their marks too
      {"\x1F" "a\xE2&#945;b", "\x1F" "a\xCE\xB1\xCC\x81" "b"},
      {"\x1F" "a\xE2&#X3B1;b", "\x1F" "a\xCE\xB1\xCC\x81" "b"},
      // a mark before an escape waits for the reference after it
      {"\x1F" "a\xE2\x1B(B&#945;", "\x1F" "a\xCE\xB1\xCC\x81"},
      // an ampersand that starts no reference is an ordinary base
      {"\x1F" "a\xE2& b", "\x1F" "a&\xCC\x81 b"},
  };
  for (const Case& c : cases) {
    Result r = Translate(c.in, "245");
    EXPECT_EQ(ToHex(r.text), ToHex(c.out)) << ToHex(c.in);
    EXPECT_FALSE(r.error);
  }
}

TEST(Marc8FieldTranslation, DirectionalMarksForHebrewAndArabic880) {
  const std::string rlm = "\xE2\x80\x8F", lre = "\xE2\x80\xAA", pdf = "\xE2\x80\xAC";
  const std::string alefBet = "\xD7\x90\xD7\x91";
  Result r = Translate("\x1F" "6245-01\x1F" "a\x1B(2`a\x1B(B", "880", "10", true);
  EXPECT_EQ(r.text, "\x1F" "6245-01" + rlm + "\x1F" "a" + rlm + alefBet);
  // Without Hebrew or Arabic nothing is added.
  r = Translate("\x1F" "6245-01\x1F" "aLatin", "880", "10", true);
  EXPECT_EQ(r.text, "\x1F" "6245-01\x1F" "aLatin");
  // Not for other tags.
  r = Translate("\x1F" "a\x1B(2`a\x1B(B", "245", "10", true);
  EXPECT_EQ(r.text, "\x1F" "a" + alefBet);
  // Linked to a 260: the date is embedded left to right.
  r = Translate("\x1F" "6260-02\x1F" "a\x1B(2`a\x1B(B :\x1F" "c1990.", "880", "  ", true);
  EXPECT_EQ(r.text, "\x1F" "6260-02" + rlm + "\x1F" "a" + rlm + alefBet + " :" + rlm + "\x1F" "c" + rlm + lre +
                        "1990" + pdf + ".");
}

TEST(Marc8FieldTranslation, Helpers) {
  EXPECT_EQ(ToHex(Hex2CharString("414")), "04 14");
  EXPECT_EQ(Hex2CharString(""), "");
  EXPECT_TRUE(Utf8TextContainsOnlyMarc8Characters(""));
  EXPECT_TRUE(Utf8TextContainsOnlyMarc8Characters("e\xCC\x81\xE2\x81\xB4"));
  EXPECT_FALSE(Utf8TextContainsOnlyMarc8Characters("\xC3\xA9"));
  EXPECT_FALSE(Utf8TextContainsOnlyMarc8Characters("\xD0\x90"));
  EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("2"), "g");
  EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("9"), "$1");
  EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("s"), "s");
  EXPECT_EQ(TranslateUtf82MarcShortCodeToLong(";"), ")4");

  std::string code = "(B", text = "x\x1B(Babc";
  TranslateMarc2Utf8OneFieldFindBreakAdjustCode(code, 1, text);
  EXPECT_EQ(code, "s");
  EXPECT_EQ(text, "abc");
  code = "$,";
  text = "\x1B$,1xyz";
  TranslateMarc2Utf8OneFieldFindBreakAdjustCode(code, 0, text);
  EXPECT_EQ(code, "$1");
  EXPECT_EQ(text, "xyz");
  code = "$-";
  text = "\x1B$-1";
  TranslateMarc2Utf8OneFieldFindBreakAdjustCode(code, 0, text);
  EXPECT_EQ(code, "$)1");
  EXPECT_EQ(text, "");
}

TEST(Marc8FieldTranslation, EscapeSBringsBackBothLatinSets) {
  // After Cyrillic, ESC s returns G0 to Basic Latin and G1 to extended Latin.
  Result r = Translate(Hex("1F 61 1B 28 4E 41 E4 1B 73 41 A1"), "500");
  EXPECT_EQ(ToHex(r.text), "1F 61 D0 B0 D0 81 41 C5 81");
  EXPECT_FALSE(r.error);
  // East Asian text right after a delimiter keeps the delimiter and code.
  r = Translate(Hex("1F 61 1B 24 31 1F 62 21 30 21"), "880");
  EXPECT_EQ(ToHex(r.text), "1F 61 1F 62 E4 B8 80");
  EXPECT_FALSE(r.error);
}

}  // namespace
}  // namespace tamsel
