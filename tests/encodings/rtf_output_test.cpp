// RTF output of field text.
#include <gtest/gtest.h>

#include "shared_record_texts.h"
#include "unrtf_reader.h"
#include "encodings/rtf_output.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;

struct RtfCase {
  const char* in;  // hexadecimal octets of UTF-8 text
  const char* rtf;
  const char* reading = nullptr;  // hexadecimal UTF-8 octets unrtf should read, when checked
};

TEST(TranslateMarc2RTF, Examples) {
  const RtfCase cases[] = {
      {"63 61 66 65 CC 81", "cafe\\u769?"},
      {"C3 A9", "\\u233?"},
      {"1F 61 54 69 74 6C 65", "\\u8225?aTitle"},
      {"E2 80 A1 61", "\\u8225?a"},          // a double dagger in the text itself
      {"61 1F", "a\\u8225?"},               // delimiter as the last octet
      {"1F C3 61", "\\u8225?\xC3" "a"},     // a code that is not ASCII stays raw
      {"5C 7B 7D", "\\u92?\\{\\}"},
      {"1E 1D 1B", "\x1E\x1D\x1B"},
      // the upper half of plane 0 as RTF's negative numbers
      {"EF BC A1", "\\u-223?"},
      {"EF BF BD", "\\u-3?"},
      {"E7 94 B0", "\\u30000?"},
      {"E8 80 80", "\\u-32768?"},
      // outside plane 0: both surrogates
      {"F0 9F 98 80", "\\u-10179?\\u-8704?"},
      // a stray octet is the Latin-1 character of its value; a lead octet
      // without its continuation stands alone and the next octet stays
      {"81", "\\u129?"},
      {"C3 41", "\\u195?A"},
      // every octet of a sequence that is not well-formed UTF-8 is its own
      // Latin-1 character, and what follows it is read afresh
      {"F5 80 80 80", "\\u245?\\u128?\\u128?\\u128?", "C3 B5 C2 80 C2 80 C2 80"},
      {"ED A0 80", "\\u237?\\u160?\\u128?", "C3 AD C2 A0 C2 80"},      // a surrogate
      {"F8 BF BF BF", "\\u248?\\u191?\\u191?\\u191?", "C3 B8 C2 BF C2 BF C2 BF"},
      {"C0 AF 41", "\\u192?\\u175?A", "C3 80 C2 AF 41"},           // overlong
      {"E0 80 AF", "\\u224?\\u128?\\u175?", "C3 A0 C2 80 C2 AF"},
      {"F0 8F BF BF", "\\u240?\\u143?\\u191?\\u191?", "C3 B0 C2 8F C2 BF C2 BF"},
      {"F4 90 80 80", "\\u244?\\u144?\\u128?\\u128?", "C3 B4 C2 90 C2 80 C2 80"},  // above U+10FFFF
      {"FF FE 61", "\\u255?\\u254?a", "C3 BF C3 BE 61"},
      {"BF 41", "\\u191?A", "C2 BF 41"},                          // a lone continuation octet
      {"E2 82 E2 82 AC", "\\u226?\\u130?\\u8364?", "C3 A2 C2 82 E2 82 AC"},  // cut short, then the euro
      {"61 F0 9F 98", "a\\u240?\\u159?\\u152?", "61 C3 B0 C2 9F C2 98"},     // cut short by the end
      {"C3 A9 E9 C3 A9", "\\u233?\\u233?\\u233?", "C3 A9 C3 A9 C3 A9"},      // a Latin-1 octet among UTF-8
      // the edges of what is well-formed
      {"ED 9F BF", "\\u-10241?"},
      {"F4 8F BF BF", "\\u-9217?\\u-8193?"},
      {"", ""},
  };
  Utf8MarcRecordClass r;
  for (const RtfCase& c : cases) EXPECT_EQ(TranslateMarc2RTF(r, Hex(c.in)), c.rtf) << c.in;
  // unrtf, an independent reader, reads the Latin-1 characters back: all
  // checked rows in one document, a paragraph each.
  if (!testing::UnrtfInstalled()) GTEST_SKIP() << "unrtf is not installed (/usr/bin/unrtf); the RTF is not read back";
  std::string document = RtfFieldDocumentHead(10), expected;
  for (const RtfCase& c : cases) {
    if (c.reading == nullptr) continue;
    document += TranslateMarc2RTF(r, Hex(c.in)) + "\\par ";
    expected += (expected.empty() ? "" : "\n") + Hex(c.reading);
  }
  const std::optional<std::string> read = testing::UnrtfText(document + "}");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, expected);
}

TEST(TranslateMarc2RTF, BracesOnRequestBackslashesAlways) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(TranslateMarc2RTF(r, "{a}\\", false, 10, false, false), "{a}\\u92?");
  EXPECT_EQ(TranslateMarc2RTF(r, "{a}\\", false, 10, true, true), "\\{a\\}\\u92?");
}

TEST(TranslateMarc2RTF, Wrapper) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(TranslateMarc2RTF(r, "x", true, 10),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode "
            "MS;}}\\viewkind4\\uc1\\pard\\f0\\fs20 x\\par}");
  EXPECT_EQ(TranslateMarc2RTF(r, "", true, 12).find("\\fs24 \\par}") != std::string::npos, true);
  // Twice the size must fit RTF's 16-bit number.
  EXPECT_NO_THROW(TranslateMarc2RTF(r, "x", true, 16383));
  try {
    TranslateMarc2RTF(r, "x", true, 16384);
    FAIL() << "no overflow";
  } catch (const RaisedError& e) {
    EXPECT_EQ(e.Number(), 6);
  }
}

TEST(TranslateMarc2RTF, Marc8RecordGivesTheSameRtfAsUtf8) {
  Utf8MarcRecordClass marc8;
  marc8.SetCharacterSetOut("M");
  marc8.FldAdd("245", "10", "\x1F" "aCaf\xE2" "e \xC3 1999", false);
  Utf8MarcRecordClass utf8;
  utf8.FldAdd("245", "10", "\x1F" "aCafe\xCC\x81 \xC2\xA9 1999", false);
  EXPECT_EQ(TranslateMarc2RTF(marc8, marc8.FldText()), TranslateMarc2RTF(utf8, utf8.FldText()));
  EXPECT_EQ(TranslateMarc2RTF(utf8, utf8.FldText()), "\\u8225?aCafe\\u769? \\u169? 1999");
}

// The text unrtf should read from the RTF of a field: the delimiter shown
// as a double dagger.
std::string ExpectedReading(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\x1F')
      out += "\xE2\x80\xA1";
    else
      out.push_back(c);
  }
  return out;
}

// Our RTF of every field of the shared records as unrtf reads it: the
// field's text, the delimiter as a double dagger. Fields of many records go
// into one document, a paragraph each.
TEST(TranslateMarc2RTF, UnrtfReadsEveryFieldOfTheSharedRecords) {
  if (!testing::UnrtfInstalled()) GTEST_SKIP() << "unrtf is not installed (/usr/bin/unrtf); the RTF is not read back";
  int fields = 0;
  std::string document, expected;
  auto check = [&] {
    document += "}";
    const std::optional<std::string> read = testing::UnrtfText(document);
    ASSERT_TRUE(read.has_value());
    // unrtf's text shows each run of blanks as one blank.
    EXPECT_EQ(testing::BlanksCollapsed(*read), testing::BlanksCollapsed(expected));
    document = RtfFieldDocumentHead(10);
    expected.clear();
  };
  document = RtfFieldDocumentHead(10);
  int records = 0;
  for (const std::string& text : testing::SharedRecordTexts()) {
    Utf8MarcRecordClass r;
    r.SetMarcRecordIn(text);
    for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
      const std::string field = r.FldText();
      // A reader keeps no control characters, and subfield codes outside
      // ASCII or broken UTF-8 are no text.
      bool plain = !field.empty() && testing::ValidUtf8(field) && field.find("&#") == std::string::npos;
      for (std::size_t i = 0; plain && i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if ((c < 0x20 && c != 0x1F) || (c == 0x1F && i + 1 < field.size() && static_cast<unsigned char>(field[i + 1]) >= 0x80))
          plain = false;
      }
      if (!plain) continue;
      document += TranslateMarc2RTF(r, field) + "\\par ";
      expected += (expected.empty() ? "" : "\n") + ExpectedReading(field);
      ++fields;
    }
    if (++records % 40 == 0) check();
  }
  check();
  EXPECT_GT(fields, 5000);
}

}  // namespace
}  // namespace tamsel
