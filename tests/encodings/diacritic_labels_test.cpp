// Diacritic labels written and read.
#include <gtest/gtest.h>

#include "shared_record_texts.h"
#include "chardata/utf8_append.h"
#include "encodings/diacritic_label_names.h"
#include "encodings/diacritic_labels.h"
#include "marc/utf8_marc_record.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

std::string Label(std::string_view name) { return "<-" + std::string(name) + "->"; }

std::string Utf8Of(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
  return s;
}

struct WriteCase {
  const char* set;
  const char* text;  // hexadecimal octets
  const char* labelled;
};

TEST(TranslateDiacriticsIntoLabels, Examples) {
  const WriteCase cases[] = {
      {"U", "61 CC 88", "a<-umlaut->"},
      {"M", "E8 61", "<-umlaut->a"},
      {"U", "C3 A4", "\xC3\xA4"},                       // precomposed: no label
      {"U", "61 5F 62", "a<-underscore (spacing)->b"},
      {"M", "5F 61", "<-underscore (spacing)->a"},
      // a character alone at the first octet is examined too
      {"U", "5F 61", "<-underscore (spacing)->a"},
      {"U", "C3 86 62", "<-AE ligature->b"},
      {"U", "E2 80 8F", "<-RTL->"},
      {"M", "E2 80 8F", "<-acute->\x80\x8F"},            // no directional labels in MARC-8
      {"U", "D7 90", "<-Hebrew letter alef->"},
      {"U", "D6 90", "\xD6\x90"},                        // U+0590 has no name
      {"U", "D9 A7", "<-Arabic digit 7->"},
      {"M", "C0", "<-degree->"},
      {"V", "90 C0", "<-degree->\xC0"},
      {"M", "E2 E8 65", "<-acute-><-umlaut->e"},
      {"U", "1F 61 20 54 69 74 6C 65", "\x1F" "a Title"},
      // in a Cyrillic or Hebrew piece of MARC-8 text nothing is a Latin mark
      {"M", "1B 28 4E 5F 1B 28 42 5F", "\x1B(N_\x1B(B<-underscore (spacing)->"},
      // G1 holds extended Cyrillic with it, up to the delimiter
      {"M", "1B 28 4E 45 E8 61 1F 62 E8 61", "\x1B(NE\xE8" "a\x1F" "b<-umlaut->a"},
      // a set named into G1 ends at the delimiter too, unless an escape just
      // before it named the set
      {"M", "1B 29 51 E8 1F 62 E8", "\x1B)Q\xE8\x1F" "b<-umlaut->"},
      {"M", "1B 29 51 E8 1B 28 42 1F 62 E8", "\x1B)Q\xE8\x1B(B\x1F" "b\xE8"},
      {"M", "1B 29 51 E8 1B 29 45 E8", "\x1B)Q\xE8\x1B)E<-umlaut->"},
      {"M", "1B 28 32 5F 1B 28 42 5F", "\x1B(2_\x1B(B<-underscore (spacing)->"},
      {"M", "1B 24 31 21 5F 21 1B 28 42", "\x1B$1!_!\x1B(B"},
      // an escape that starts no known sequence names no set
      {"M", "1B 28 1F 62 5F", "\x1B(\x1F" "b<-underscore (spacing)->"},
      {"M", "1B 29 21 45 E8 65 1B 74 5F", "\x1B)!E<-umlaut->e\x1Bt<-underscore (spacing)->"},
      {"U", "", ""},
  };
  for (const WriteCase& c : cases) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut(c.set);
    EXPECT_EQ(TranslateDiacriticsIntoLabels(r, Hex(c.text)), c.labelled) << c.set << " " << c.text;
  }
}

TEST(DiacriticLabelNames, TablesHoldTheirNames) {
  int hebrew = 0, arabic = 0;
  for (char32_t cp = 0x0590; cp <= 0x05FF; ++cp) hebrew += labels::HebrewName(cp).empty() ? 0 : 1;
  for (char32_t cp = 0x0600; cp <= 0x06FF; ++cp) arabic += labels::ArabicName(cp).empty() ? 0 : 1;
  EXPECT_EQ(hebrew, 82);
  EXPECT_EQ(arabic, 226);
  EXPECT_EQ(labels::HebrewName(0x05B6), "point sergol");
  EXPECT_EQ(labels::HebrewName(0x05C2), "sin dot");
  EXPECT_EQ(labels::ArabicName(0x0670), "letter superscirpt alef");
  EXPECT_EQ(labels::ArabicName(0x0691), "letterr rreh");
  EXPECT_EQ(labels::ArabicName(0x068A), "letter dal with dot below below");
  EXPECT_EQ(labels::ArabicName(0x06F8), " digit 8 extended");
  EXPECT_EQ(labels::ArabicName(0x0696), "letter reh with dot below and dot above");
  EXPECT_TRUE(labels::ArabicName(0x0697).empty());
  for (char32_t cp : {0x05A2, 0x05BA, 0x05F5}) EXPECT_TRUE(labels::HebrewName(cp).empty());
  EXPECT_TRUE(labels::ArabicName(0x0620).empty());
}

TEST(TranslateDiacriticsIntoLabels, OneHebrewOrArabicCharacter) {
  Utf8CharClass ch;
  const struct {
    char32_t cp;
    const char* hebrew;
    const char* arabic;
  } cases[] = {
      {0x05D0, "<-Hebrew letter alef->", "\xD7\x90"},
      {0x05B6, "<-Hebrew point sergol->", "\xD6\xB6"},
      {0x0627, "\xD8\xA7", "<-Arabic letter alef->"},
      {0x06F8, "\xDB\xB8", "<-Arabic  digit 8 extended->"},
      {0x0697, "\xDA\x97", "\xDA\x97"},
      {0x0041, "A", "A"},
      {0x1F600, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    ch.SetUtf8Char(Utf8Of(c.cp));
    EXPECT_EQ(TranslateDiacriticsIntoLabels_OneHebrewCharacter(ch), c.hebrew);
    EXPECT_EQ(TranslateDiacriticsIntoLabels_OneArabicCharacter(ch), c.arabic);
  }
  Utf8CharClass empty;
  EXPECT_EQ(TranslateDiacriticsIntoLabels_OneHebrewCharacter(empty), "");
}

struct ReadCase {
  const char* set;
  const char* text;
  const char* octets;  // hexadecimal
};

TEST(TranslateLabelsIntoDiacritics, Examples) {
  const ReadCase cases[] = {
      {"U", "<-umlaut->", "CC 88"},
      {"M", "<-umlaut->", "E8"},
      {"U", "<-O slash-><-o slash->", "C3 98 C3 B8"},
      {"M", "<-O slash-><-o slash->", "A2 B2"},
      {"M", "<-underscore (spacing)-><-underscore (non-spacing)->", "5F F6"},
      {"U", "<-Umlaut-><-umlaut ->", "3C 2D 55 6D 6C 61 75 74 2D 3E 3C 2D 75 6D 6C 61 75 74 20 2D 3E"},
      {"U", "<-RTL->x", "E2 80 8F 78"},
      {"M", "a<-RTL->b", "61 62"},
      {"U", "<-Hebrew letter alef->", "D7 90"},
      // In MARC-8 the Hebrew letter comes in its own set, between escapes.
      {"M", "<-Hebrew letter alef->", "1B 28 32 60 1B 28 42"},
      {"U", "<-Arabic letter reh with dot below and dot above->", "DA 96"},
      // an extended Arabic letter in G1, extended Latin named back after it
      {"M", "<-Arabic letter reh with dot below and dot above->", "1B 29 34 C2 1B 29 45"},
      {"U", "<-Arabic  digit 8 extended->", "DB B8"},
      {"U", "<-Arabic digit 8 extended->",
       "3C 2D 41 72 61 62 69 63 20 64 69 67 69 74 20 38 20 65 78 74 65 6E 64 65 64 2D 3E"},
      {"U", "<-acute->->", "CC 81 2D 3E"},
      {"U", "<-<-acute->->", "3C 2D CC 81 2D 3E"},
      // a deleted directional label joins the pieces of an umlaut label
      {"M", "<<-RTL->-umlaut->", "E8"},
      {"U", "<->", "3C 2D 3E"},
      {"U", "", ""},
  };
  for (const ReadCase& c : cases) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut(c.set);
    EXPECT_EQ(ToHex(TranslateLabelsIntoDiacritics(r, c.text)), c.octets) << c.set << " " << c.text;
  }
}

TEST(TranslateLabelsIntoDiacritics, HebrewLabelWithoutMarc8FormStaysText) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("M");
  // U+0591 (a cantillation mark) has no MARC-8 form.
  EXPECT_EQ(TranslateLabelsIntoDiacritics(r, "<-Hebrew accent etnahta->"), "<-Hebrew accent etnahta->");
}

TEST(TranslateLabelsIntoDiacritics, EveryLabelReadsBackToItsCharacter) {
  Utf8MarcRecordClass r;
  const labels::GeneralLabel* g = labels::GeneralLabels();
  for (std::size_t i = 0; i < labels::kGeneralLabelCount; ++i)
    EXPECT_EQ(TranslateLabelsIntoDiacritics(r, Label(g[i].name)), Utf8Of(g[i].codePoint)) << g[i].name;
  for (char32_t cp = 0x0590; cp <= 0x06FF; ++cp) {
    const std::string ch = Utf8Of(cp);
    const std::string labelled = TranslateDiacriticsIntoLabels(r, ch);
    if (labelled == ch) continue;
    EXPECT_EQ(TranslateLabelsIntoDiacritics(r, labelled), ch) << labelled;
  }
}

// Every field of every shared record: labels out and back in give the
// field's text, in UTF-8 and in MARC-8.
TEST(DiacriticLabels, SharedRecordsComeBackThroughLabels) {
  int fields = 0;
  for (const std::string& text : testing::SharedRecordTexts()) {
    for (const char* set : {"U", "M"}) {
      Utf8MarcRecordClass r;
      r.SetCharacterSetOut(set);
      r.SetMarcRecordIn(text);
      for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
        const std::string field = r.FldText();
        // Labels written by a cataloguer into the text itself would be read too.
        if (field.find("<-") != std::string::npos) continue;
        EXPECT_EQ(ToHex(TranslateLabelsIntoDiacritics(r, TranslateDiacriticsIntoLabels(r, field))), ToHex(field))
            << set << " " << r.FldTag();
        ++fields;
      }
    }
  }
  EXPECT_GT(fields, 10000);
}

}  // namespace
}  // namespace tamsel
