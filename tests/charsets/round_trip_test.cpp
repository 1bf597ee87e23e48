// Round trips between MARC-8 and UTF-8 over the shared records.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "charsets/decomposition.h"
#include "charsets/field_translator.h"
#include "iso2709_fields.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::ToHex;
using testing::ValidUtf8;

// Data of the translated fields (tags above 009) of every record in a file.
struct Field {
  std::string file;
  std::string format;
  std::string tag;
  std::string indicators;
  std::string text;
};

std::vector<Field> Fields(bool utf8Records) {
  const std::set<std::string> damaged = {"bad_marc8_escape.mrc", "incomplete_esc_seq.mrc", "bad_eacc_encoding.mrc",
                                         "chinese_mangled_multibyte.mrc", "greekmissingcharsetchange.mrc",
                                         "utf8_without_leader_flag.mrc"};
  std::vector<Field> fields;
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    std::string name = entry.path().filename().string();
    if (!utf8Records && damaged.count(name)) continue;
    for (auto& record : testing::LoadRecords(name)) {
      if (record.DeclaresUtf8() != utf8Records) continue;
      for (auto& f : record.fields)
        if (f.tag > "009") fields.push_back({name, std::string(1, record.Format()), f.tag, f.indicators, f.text});
    }
  }
  return fields;
}

// A subfield without text followed by another subfield is not written out.
std::string DropEmptySubfields(std::string s) {
  for (std::size_t at = s.find('\x1F'); at != std::string::npos; at = s.find('\x1F', at)) {
    if (at + 2 < s.size() && s[at + 2] == '\x1F')
      s.erase(at, 2);
    else
      ++at;
  }
  return s;
}

std::string ToUtf8(FieldTextTranslator& t, const Field& f, std::string marc8) {
  std::string ind = f.indicators;
  bool changed = false, error = false;
  t.TranslateMarc2Utf8OneField(f.format, f.tag, ind, marc8, changed, error);
  return marc8;
}

std::string ToMarc8(FieldTextTranslator& t, const Field& f, std::string utf8) {
  std::string codes;
  bool changed = false, error = false;
  t.TranslateUtf82MarcOneField(codes, f.tag, utf8, changed, error);
  return utf8;
}

TEST(RoundTrip, Marc8ToUtf8AndBack) {
  FieldTextTranslator t;
  int identical = 0;
  for (const Field& f : Fields(false)) {
    SCOPED_TRACE(f.file + " " + f.tag);
    const std::string u1 = ToUtf8(t, f, f.text);
    const std::string m1 = ToMarc8(t, f, u1);
    // Text in plain Latin MARC-8 (diacritics included) comes back octet for
    // octet; combining marks keep their MARC-8 order.
    if (f.text.find('\x1B') == std::string::npos && f.text.find("&#") == std::string::npos) {
      EXPECT_EQ(ToHex(m1), ToHex(f.text));
      ++identical;
    }
    // Escape sequences come back in their one written form: the text is the
    // same, and a second trip changes nothing.
    const std::string u2 = ToUtf8(t, f, m1);
    EXPECT_EQ(ToHex(u2), ToHex(DropEmptySubfields(u1)));
    EXPECT_EQ(ToHex(ToMarc8(t, f, u2)), ToHex(m1));
  }
  EXPECT_GT(identical, 500);
}

TEST(RoundTrip, Utf8ToMarc8AndBack) {
  FieldTextTranslator t;
  int count = 0;
  for (const Field& f : Fields(true)) {
    if (!ValidUtf8(f.text)) continue;
    SCOPED_TRACE(f.file + " " + f.tag);
    bool changed = false;
    const std::string decomposed = DecomposeUnicodeCharactersInString(f.text, changed);
    // Characters outside MARC-8 travel as references and are read back.
    EXPECT_EQ(ToHex(ToUtf8(t, f, ToMarc8(t, f, decomposed))), ToHex(decomposed));
    ++count;
  }
  EXPECT_GT(count, 5000);
}

}  // namespace
}  // namespace tamsel
