// One UTF-8 character to MARC-8.
#include <gtest/gtest.h>

#include "charsets/utf8_to_marc8.h"
#include "charsets/utf8_octets.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

// One row: the output set letter, the code point, the expected MARC-8 octets in hex (empty when
// the character gives no octets, "ERROR" when it has no form), and the code the call must write
// into its table argument.
struct Case {
  const char* set;
  char32_t cp;
  const char* marc8;  // hexadecimal; "ERROR" when there is no form
  const char* code;
};

TEST(Utf8ToMarc8, OneCharacter) {
  const Case cases[] = {
      {"M", 'A', "41", "1"},
      {"M", 0x1F, "1F", "1"},
      {"M", 0x1B, "1B", "1"},
      {"M", 0x09, "ERROR", "1"},
      {"M", 0x7F, "ERROR", "1"},
      {"M", 0x200F, "", "1"},
      {"M", 0x200E, "", "1"},
      {"M", 0x00A9, "C3", "1"},
      {"V", 0x00A9, "93", "1"},
      {"M", 0x2113, "C1", "1"},
      {"V", 0x2113, "A0", "1"},
      {"O", 0x2113, "BE", "1"},
      {"M", 0x03B1, "61", "8"},
      {"V", 0x03B1, "AF", "1"},
      {"V", 0x03B4, "65", "8"},
      {"M", 0x0439, "4A", "6"},
      {"M", 0x0451, "C4", ":"},
      {"M", 0x0401, "E4", ":"},
      {"M", 0x046A, "F3", ":"},
      {"M", 0x06A9, "D8", ";"},
      {"M", 0x2079, "39", "4"},
      {"M", 0x2089, "39", "3"},
      {"M", 0x03E1, "7E", "8"},
      {"M", 0x0301, "E2", "1"},
      {"M", 0x201C, "7A", "7"},
      {"M", 0x02BE, "AE", "1"},
      {"M", 0x02BC, "AE", "1"},
      {"M", 0x2020, "ERROR", "1"},  // no MARC-8 set holds it
      {"M", 0x05BE, "2D", "5"},
      {"M", 0x00AB, "30", "8"},
      {"M", 0x00DF, "C7", "1"},
      {"M", 0x20AC, "C8", "1"},
      {"M", 0x3000, "21 23 20", "9"},
      {"M", 0x4E00, "21 30 21", "9"},
      {"M", 0x212C4, "21 75 59", "9"},
      {"M", 0x00E9, "ERROR", "1"},
      {"M", 0x2603, "ERROR", "1"},
      {"M", 0x1D11E, "ERROR", "1"},
  };
  for (const Case& c : cases) {
    // table and marc8 start with values no row expects, so each check shows the call really
    // overwrote them; for error rows only the table is compared.
    std::string table = "x", marc8 = "keep";
    bool changed = false, error = false;
    std::string utf8 = utf8::FromCodePoint(c.cp);
    TranslateUtf82MarcOneCharacter(c.set, table, utf8, marc8, changed, error);
    SCOPED_TRACE(std::string(c.set) + " " + ToHex(utf8));
    EXPECT_EQ(table, c.code);
    if (std::string(c.marc8) == "ERROR") {
      EXPECT_TRUE(error);
      EXPECT_FALSE(changed);
    } else {
      EXPECT_FALSE(error);
      EXPECT_EQ(ToHex(marc8), c.marc8);
      // changed must be set exactly when the output octets differ from the UTF-8 input; for 'A',
      // 0x1F and 0x1B they match and changed stays false.
      EXPECT_EQ(changed, marc8 != utf8);
    }
  }
}

TEST(Utf8ToMarc8, MalformedInputIsAnError) {
  // Each input is a lead octet without all its continuation octets; "E4 B8", for one, lacks the
  // third octet of a three-octet sequence.
  for (const char* bad : {"E9", "C3", "E4 B8", "F0 9D 84"}) {
    std::string table, marc8;
    bool changed = false, error = false;
    TranslateUtf82MarcOneCharacter("M", table, Hex(bad), marc8, changed, error);
    EXPECT_TRUE(error) << bad;
  }
}

// The main table's entry count is pinned at 468, so adding or removing an entry fails this test.
TEST(Utf8ToMarc8, MainTableSize) { EXPECT_EQ(Utf8ToMarc8TableSize(), 468); }

}  // namespace
}  // namespace tamsel
