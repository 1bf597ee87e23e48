// Every MARC-8 record of the shared test data translates to UTF-8; broken
// escapes give markers and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "charsets/field_translator.h"
#include "charsets/utf8_octets.h"
#include "iso2709_fields.h"

namespace tamsel {
namespace {

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

struct FileResult {
  int fields = 0;
  int markedFields = 0;
  bool allValidUtf8 = true;
};

// Translates every field that a record pass translates (all but 005-008).
FileResult TranslateFile(const std::string& name, bool utf8RecordsToo) {
  FileResult result;
  for (auto& record : testing::LoadRecords(name)) {
    if (record.DeclaresUtf8() && !utf8RecordsToo) continue;
    FieldTextTranslator translator;
    for (auto field : record.fields) {
      if (field.tag == "005" || field.tag == "006" || field.tag == "007" || field.tag == "008") continue;
      bool changed = false, error = false;
      translator.TranslateMarc2Utf8OneField(std::string(1, record.Format()), field.tag, field.indicators,
                                            field.text, changed, error);
      ++result.fields;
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
  EXPECT_GT(files, 20);
}

TEST(SharedRecords, ScriptsComeOutAsTheirCharacters) {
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
  EXPECT_TRUE(find("chinese_mangled_multibyte.mrc", "880", "\xE9\x95\xBF\xE6\x98\xA5"));  // 长春
}

TEST(SharedRecords, BrokenEscapesGiveMarkersAndNeverCrash) {
  for (const char* name : {"bad_marc8_escape.mrc", "incomplete_esc_seq.mrc", "bad_eacc_encoding.mrc"}) {
    FileResult r = TranslateFile(name, false);
    EXPECT_GT(r.markedFields, 0) << name;
    EXPECT_TRUE(r.allValidUtf8) << name;
  }
}

TEST(SharedRecords, AnyRecordReadAsMarc8GivesValidUtf8) {
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    FileResult r = TranslateFile(entry.path().filename().string(), true);
    EXPECT_TRUE(r.allValidUtf8) << entry.path();
  }
}

}  // namespace
}  // namespace tamsel
