// Every MARC-8 record of the shared test data translates to UTF-8; broken
// escapes give markers and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "charsets/byte_translation.h"
#include "charsets/character_set_guess.h"
#include "charsets/decomposition.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/field_translator.h"
#include "charsets/latin_marc8_text.h"
#include "charsets/windows1252.h"
#include "charsets/utf8_octets.h"
#include "iso2709_fields.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::ValidUtf8;

// Tallies for one file as TranslateFile fills them: how many fields went through translation, how
// many of those still hold a "[MARC+" marker afterwards, and whether every translated field came
// out as valid UTF-8.
struct FileResult {
  int fields = 0;
  int markedFields = 0;
  bool allValidUtf8 = true;
};

// Translates every field that a record pass translates (all but 005-008).
FileResult TranslateFile(const std::string& name, bool utf8RecordsToo) {
  FileResult result;
  for (auto& record : testing::LoadRecords(name)) {
    // Records that declare UTF-8 are passed over unless utf8RecordsToo is set, so the marker
    // checks only ever see records declared as MARC-8.
    if (record.DeclaresUtf8() && !utf8RecordsToo) continue;
    // A new translator for each record, so whatever one record's fields leave in the translator
    // never reaches the next record.
    FieldTextTranslator translator;
    // Each field is taken by copy, since the translation rewrites its text in place and the loaded
    // record must stay as read.
    for (auto field : record.fields) {
      if (field.tag == "005" || field.tag == "006" || field.tag == "007" || field.tag == "008") continue;
      bool changed = false, error = false;
      translator.TranslateMarc2Utf8OneField(std::string(1, record.Format()), field.tag, field.indicators,
                                            field.text, changed, error);
      ++result.fields;
      // A field counts once however many markers it holds, so markedFields never exceeds fields.
      if (field.text.find("[MARC+") != std::string::npos) ++result.markedFields;
      if (!ValidUtf8(field.text)) result.allValidUtf8 = false;
    }
  }
  return result;
}

// Files whose MARC-8 data is itself damaged: escapes broken or missing, or
// UTF-8 octets in a record that declares MARC-8.
const std::set<std::string> kDamaged = {
    "bad_marc8_escape.mrc",  "incomplete_esc_seq.mrc",        "bad_eacc_encoding.mrc",
    "chinese_mangled_multibyte.mrc", "greekmissingcharsetchange.mrc", "utf8_without_leader_flag.mrc",
};

// The damaged files are left out here because they are expected to give markers.
TEST(SharedRecords, EveryMarc8RecordTranslatesWithoutMarkers) {
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    std::string name = entry.path().filename().string();
    if (kDamaged.count(name)) continue;
    FileResult r = TranslateFile(name, false);
    EXPECT_EQ(r.markedFields, 0) << name;
    EXPECT_TRUE(r.allValidUtf8) << name;
    ++files;
  }
  // At least 21 files must have been read, so the test cannot pass on an empty or wrong records
  // directory.
  EXPECT_GT(files, 20);
}

TEST(SharedRecords, ScriptsComeOutAsTheirCharacters) {
  // Translates every field with the given tag, always as format "B", and returns true at the first
  // one whose UTF-8 holds the needle; false when no field of the file does.
  auto find = [](const std::string& file, const std::string& tag, const std::string& needle) {
    for (auto& record : testing::LoadRecords(file)) {
      FieldTextTranslator translator;
      for (auto field : record.fields) {
        if (field.tag != tag) continue;
        bool changed = false, error = false;
        translator.TranslateMarc2Utf8OneField("B", field.tag, field.indicators, field.text, changed, error);
        if (field.text.find(needle) != std::string::npos) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(find("cyrillic_capital_e.mrc", "880", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"));  // Москва
  // This file is listed among the damaged ones, yet its 880 field must still carry these two
  // characters after translation.
  EXPECT_TRUE(find("chinese_mangled_multibyte.mrc", "880", "\xE9\x95\xBF\xE6\x98\xA5"));  // 长春
}

TEST(SharedRecords, BrokenEscapesGiveMarkersAndNeverCrash) {
  // Only these three of the damaged files must give markers; the output must still be valid UTF-8
  // even where escapes are broken.
  for (const char* name : {"bad_marc8_escape.mrc", "incomplete_esc_seq.mrc", "bad_eacc_encoding.mrc"}) {
    FileResult r = TranslateFile(name, false);
    EXPECT_GT(r.markedFields, 0) << name;
    EXPECT_TRUE(r.allValidUtf8) << name;
  }
}

TEST(SharedRecords, AnyRecordReadAsMarc8GivesValidUtf8) {
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    // With utf8RecordsToo set, records declaring UTF-8 are read as MARC-8 as well; only UTF-8
    // validity is checked, since markers are expected there.
    FileResult r = TranslateFile(entry.path().filename().string(), true);
    EXPECT_TRUE(r.allValidUtf8) << entry.path();
  }
}

// Every field of every shared file, whatever its set, through every text
// translation: nothing crashes, the conversions to UTF-8 give UTF-8 without
// escapes, and "M" and "O" translate into each other without loss.
TEST(SharedRecords, EveryFieldThroughEveryTranslation) {
  // toO and toM are set up once for the two opposite directions used in the lossless check below;
  // other is set up again for each direction value of each field.
  ByteTranslation toO, toM, other;
  int d = ByteTranslation::kM2O;
  toO.SetUpTranslation(d);
  d = ByteTranslation::kO2M;
  toM.SetUpTranslation(d);
  FieldTextTranslator translator;
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    const std::string name = entry.path().filename().string();
    const std::string data = testing::ReadFile(entry.path().string());
    (void)CharacterizeCharacterSet(data);
    for (const auto& record : testing::SplitRecords(data)) {
      for (const auto& field : record.fields) {
        SCOPED_TRACE(name + " " + field.tag);
        const std::string& text = field.text;
        translator.characterSetIn = CharacterSet::kMarc8;
        std::string latin = text;
        bool changed = false;
        TranslateMarc2Utf8LatinText(translator, latin, changed);
        // Only a pass that reports a change is checked: its output must be valid UTF-8 with no ESC
        // (0x1B) left, so no escape sequence passes through untranslated.
        if (changed) {
          EXPECT_TRUE(ValidUtf8(latin));
          EXPECT_EQ(latin.find('\x1B'), std::string::npos);
        }
        const std::string whole = Marc82Utf8(text, "V");
        EXPECT_TRUE(ValidUtf8(whole));
        // Fields holding octet BE are left out; for all others M to O and back must give exactly
        // the original octets.
        if (text.find('\xBE') == std::string::npos) {
          std::string o = text;
          toO.TranslateTextWithTable(o, changed);
          toM.TranslateTextWithTable(o, changed);
          EXPECT_EQ(o, text);
        }
        // Directions 0 to 5 run over the text both as plain text and as an 880 field; the results
        // are not compared, the loop only has to finish.
        for (int direction = 0; direction < 6; ++direction) {
          int k = direction;
          other.SetUpTranslation(k);
          std::string a = text, b = text;
          other.TranslateTextWithTable(a, changed);
          other.Translate880FieldWithTable(b, changed);
        }
        // A field without indicators gets two blanks so the translator is always handed a
        // two-character indicator string.
        std::string utf8 = text, ind = field.indicators.empty() ? std::string("  ") : field.indicators;
        bool error = false;
        // The translator is shared across all fields, so lcPattern is switched off right after
        // this call and the next field's Latin pass runs as before.
        translator.lcPattern = true;
        translator.TranslateMarc2Utf8OneField("B", field.tag, ind, utf8, changed, error);
        translator.lcPattern = false;
        EXPECT_TRUE(ValidUtf8(utf8));
        // Decomposition runs on every field, but its output is checked only when the input was
        // valid UTF-8; changed is reused here as a scratch flag.
        const std::string decomposed = DecomposeUnicodeCharactersInString(text, changed);
        if (ValidUtf8(text)) {
          EXPECT_TRUE(ValidUtf8(decomposed));
          EXPECT_TRUE(ValidUtf8(AdjustDoubleHalfDiacritics(decomposed, true)));
          EXPECT_TRUE(ValidUtf8(MsoftAscii2Marc(Utf8ToWindows1252(decomposed), true)));
        }
      }
    }
  }
}

// Greek written as references with MARC-8 accents in front of them: each
// accent lands on the letter after it ("αγορά", "Ομηρικούς").
TEST(SharedRecords, AccentsBeforeReferencesLandOnTheirLetters) {
  const auto records = testing::LoadRecords("greekmissingcharsetchange.mrc");
  // The title is taken from the second record, so at least two records are needed.
  ASSERT_GE(records.size(), 2u);
  std::string title;
  for (const auto& field : records[1].fields)
    if (field.tag == "880" && field.text.find("245-01") != std::string::npos) title = field.text;
  ASSERT_FALSE(title.empty());
  FieldTextTranslator translator;
  std::string indicators = "10";
  bool changed = false, error = false;
  translator.TranslateMarc2Utf8OneField("B", "880", indicators, title, changed, error);
  EXPECT_NE(title.find("\xCE\xB1\xCE\xB3\xCE\xBF\xCF\x81\xCE\xB1\xCC\x81 "), std::string::npos);  // αγορά
  EXPECT_NE(title.find("\xCE\x9F\xCE\xBC\xCE\xB7\xCF\x81\xCE\xB9\xCE\xBA\xCE\xBF\xCF\x85\xCC\x81\xCF\x82"),
            std::string::npos);  // Ομηρικούς
  // Rho followed by a combining acute would mean the accent was put on the letter before its
  // reference, as the rho in front of the final alpha of αγορά.
  EXPECT_EQ(title.find("\xCF\x81\xCC\x81"), std::string::npos);  // no accent on a rho
}

}  // namespace
}  // namespace tamsel
