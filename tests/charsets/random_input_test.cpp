// Random octets through every text translation: nothing crashes, hangs or
// reads out of bounds (the test build runs under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "charsets/byte_translation.h"
#include "charsets/character_set_guess.h"
#include "charsets/decomposition.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/field_translator.h"
#include "charsets/latin_marc8_text.h"
#include "charsets/windows1252.h"

namespace tamsel {
namespace {

// Octets weighted towards the ones the translations treat specially.
std::string RandomText(std::mt19937& rng) {
  static const char kSpecial[] = "\x1B\x1F&#x;()$,-!sgbpBNQ234S1\xE2\xE8\xF0\xC1\xBE\xCD\xA0\xA1\xEF\xB8\xD7\xC3";
  std::uniform_int_distribution<int> len(0, 40), pick(0, 3), any(0, 255),
      special(0, static_cast<int>(sizeof(kSpecial)) - 2);
  std::string s;
  for (int n = len(rng); n > 0; --n)
    s.push_back(pick(rng) == 0 ? static_cast<char>(any(rng)) : kSpecial[special(rng)]);
  return s;
}

TEST(RandomInput, EveryTranslationSurvives) {
  std::mt19937 rng(20261212);
  FieldTextTranslator t;
  ByteTranslation bytes;
  for (int i = 0; i < 5000; ++i) {
    const std::string text = RandomText(rng);
    t.lcPattern = (i % 3) == 0;
    t.useDoubleWidthDiacritics = (i % 5) == 0;
    t.characterSetIn = (i % 2) ? "M" : "V";
    t.characterSetOut = (i % 4) == 1 ? "V" : "M";
    for (const char* tag : {"245", "880"}) {
      std::string field = text, ind = "15", codes;
      bool changed = false, error = false;
      t.TranslateMarc2Utf8OneField("B", tag, ind, field, changed, error);
      t.TranslateUtf82MarcOneField(codes, tag, field, changed, error);
      field = text;
      t.TranslateUtf82MarcOneField(codes, tag, field, changed, error);
    }
    bool changed = false;
    (void)DecomposeUnicodeCharactersInString(text, changed);
    (void)AdjustDoubleHalfDiacritics(text, true);
    (void)AdjustDoubleHalfDiacritics(text, false);
    (void)Marc82Utf8(text, "M");
    std::string latin = text;
    TranslateMarc2Utf8LatinText(t, latin, changed);
    std::string hex = text;
    TranslateMarc2Utf8HexNotation(hex);
    (void)TranslateMarc2Utf8OneFieldLcPattern("880", text);
    (void)Utf8ToWindows1252(text);
    (void)CharacterizeCharacterSet(text);
    int direction = i % 6;
    bytes.SetUpTranslation(direction);
    std::string b = text;
    bytes.TranslateTextWithTable(b, changed);
    b = text;
    bytes.Translate880FieldWithTable(b, changed);
  }
  SUCCEED();
}

}  // namespace
}  // namespace tamsel
