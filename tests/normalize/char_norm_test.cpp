// The per-character rules, each given the category that the character data
// reports for the character.
#include "normalize/char_norm.h"

#include <gtest/gtest.h>

#include <string>

#include "chardata/utf8_char.h"
#include "normalize/norm_string.h"

namespace tamsel {
namespace {

std::string Utf8Of(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return s;
}

struct CharCase {
  std::uint32_t cp;
  const char* category;
  const char* expected;  // nullptr: the character itself
};

class CharNormTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharNormTest, GivesItsForm) {
  const CharCase& c = GetParam();
  const std::string own = Utf8Of(c.cp);
  const std::string expected = c.expected == nullptr ? own : std::string(c.expected);
  EXPECT_EQ(std::string(CharNormOfKey(KeyOfCodePoint(c.cp), c.category, own, false, false)),
            expected)
      << std::hex << "U+" << c.cp;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CharNormTest,
    ::testing::Values(
        // Letters: decomposed e with acute, capitals, special letters.
        CharCase{'e', "Ll", "E"}, CharCase{0x0301, "Mn", ""}, CharCase{'Q', "Lu", nullptr},
        CharCase{0x0100, "Lu", "A"}, CharCase{0x00C6, "Lu", "AE"}, CharCase{0x00E6, "Ll", "AE"},
        CharCase{0x00DF, "Ll", "SS"}, CharCase{0x00F0, "Ll", "D"}, CharCase{0x00FE, "Ll", "TH"},
        CharCase{0x0131, "Ll", "I"}, CharCase{0x0153, "Ll", "OE"}, CharCase{0x01B0, "Ll", "U"},
        CharCase{0x014A, "Lu", "NG"}, CharCase{0x01A2, "Lu", "OI"}, CharCase{0x01A6, "Lu", "YR"},
        CharCase{0x018F, "Lu", ""}, CharCase{0x01B7, "Lu", ""},
        // Precomposed letters give their base letter, in both cases.
        CharCase{0x00E9, "Ll", "E"}, CharCase{0x00C9, "Lu", "E"}, CharCase{0x0101, "Ll", "A"},
        CharCase{0x00C5, "Lu", "A"}, CharCase{0x1EA1, "Ll", "A"}, CharCase{0x1E00, "Lu", "A"},
        CharCase{0x022A, "Lu", "O"}, CharCase{0x01D5, "Lu", "U"}, CharCase{0x01FC, "Lu", "AE"},
        CharCase{0x212B, "Lu", "A"}, CharCase{0x212A, "Lu", "K"},
        CharCase{0x1F00, "Ll", "\xCE\x91"}, CharCase{0x1F88, "Lt", "\xCE\x91"},
        // A small letter compares like its capital, and the reverse.
        CharCase{0x0127, "Ll", "H"}, CharCase{0x0167, "Ll", "T"}, CharCase{0x014B, "Ll", "NG"},
        CharCase{0x0253, "Ll", "B"}, CharCase{0x00D0, "Lu", "D"}, CharCase{0x0259, "Ll", ""},
        // Greek.
        CharCase{0x03B1, "Ll", "\xCE\x91"}, CharCase{0x03C2, "Ll", "\xCE\xA3"},
        CharCase{0x03AC, "Ll", "\xCE\x91"}, CharCase{0x0390, "Ll", "\xCE\x99"},
        CharCase{0x03B0, "Ll", "\xCE\xA5"}, CharCase{0x0386, "Lu", "\xCE\x91"},
        CharCase{0x03AB, "Lu", "\xCE\xA5"}, CharCase{0x03D3, "Lu", "\xCE\xA5"},
        CharCase{0x03DB, "Ll", "\xCE\xA3"}, CharCase{0x03DA, "Lu", nullptr},
        CharCase{0x03E3, "Ll", "\xCF\xA2"}, CharCase{0x03D7, "Ll", nullptr},
        CharCase{0x03F3, "Ll", nullptr}, CharCase{0x0391, "Lu", nullptr},
        CharCase{0x2126, "Lu", "\xCE\xA9"},
        // Cyrillic and Armenian.
        CharCase{0x0451, "Ll", "\xD0\x95"}, CharCase{0x0401, "Lu", "\xD0\x95"},
        CharCase{0x0439, "Ll", "\xD0\x98"}, CharCase{0x0419, "Lu", "\xD0\x98"},
        CharCase{0x047D, "Ll", "\xD1\xA0"}, CharCase{0x047C, "Lu", "\xD1\xA0"},
        CharCase{0x0430, "Ll", "\xD0\x90"}, CharCase{0x0452, "Ll", "\xD0\x82"},
        CharCase{0x04E9, "Ll", "\xD3\xA8"}, CharCase{0x0410, "Lu", nullptr},
        CharCase{0x0561, "Ll", "\xD4\xB1"},
        // Georgian capitals go; small Georgian letters have no case.
        CharCase{0x10A0, "Lu", ""}, CharCase{0x10D0, "Lo", nullptr},
        // Spaces.
        CharCase{' ', "Zs", " "}, CharCase{0x2000, "Zs", " "}, CharCase{0x200B, "Zs", " "},
        CharCase{0x00A0, "ZZ", ""}, CharCase{0x3000, "ZZ", ""},
        // Punctuation and symbols.
        CharCase{'-', "Pd", " "}, CharCase{0x2013, "Pd", nullptr}, CharCase{0x2014, "Pd", nullptr},
        CharCase{0x2019, "Pf", nullptr}, CharCase{'_', "Pc", " "}, CharCase{0x203F, "Pc", nullptr},
        CharCase{'$', "Sc", " "}, CharCase{0x00A3, "Sc", " "}, CharCase{0x266D, "So", nullptr},
        CharCase{0x266F, "Sm", nullptr}, CharCase{0x00B0, "So", "0"}, CharCase{0x00A9, "So", " "},
        CharCase{0x2117, "So", " "}, CharCase{0x00B2, "ZZ", "2"}, CharCase{0x2079, "ZZ", "9"},
        CharCase{0x2070, "ZZ", "0"}, CharCase{0x2084, "ZZ", "4"}, CharCase{0x208A, "ZZ", " "},
        CharCase{0x207D, "ZZ", " "}, CharCase{0x2113, "ZZ", "L"}, CharCase{0x00BD, "ZZ", ""},
        CharCase{0xFB01, "ZZ", ""}, CharCase{'\'', "Po", ""}, CharCase{'[', "Ps", ""},
        CharCase{']', "Pe", ""}, CharCase{'|', "Sm", ""}, CharCase{0x2228, "Sm", ""},
        CharCase{0x00B7, "Po", ""}, CharCase{'(', "Ps", " "}, CharCase{'{', "Ps", " "},
        CharCase{')', "Pe", " "}, CharCase{0x3009, "Pe", " "}, CharCase{0x3008, "Ps", " "},
        CharCase{'#', "Po", nullptr}, CharCase{'&', "Po", nullptr}, CharCase{'+', "Sm", nullptr},
        CharCase{'=', "Sm", " "}, CharCase{'^', "Sk", " "}, CharCase{'`', "Sk", " "},
        CharCase{0x02B9, "Sk", ""}, CharCase{0x02BA, "Sk", ""}, CharCase{0x02DC, "Sk", nullptr},
        CharCase{'!', "Po", " "}, CharCase{0x00BF, "Po", " "}, CharCase{0x00A7, "Po", nullptr},
        CharCase{0x02BC, "Lm", ""}, CharCase{0x1E, "Cc", ""}, CharCase{0x200E, "Cf", ""},
        // Digits of other scripts, letters without case, marks.
        CharCase{0x0661, "Nd", nullptr}, CharCase{0x05D0, "Lo", nullptr},
        CharCase{0x4E00, "Lo", nullptr}, CharCase{0x0903, "Mc", nullptr},
        CharCase{0x20DD, "Me", nullptr}, CharCase{0x2160, "Nl", nullptr},
        // Private use, surrogates, unlisted code points.
        CharCase{0xE000, "Co", ""}, CharCase{0xD800, "Cs", ""}, CharCase{0x0378, "", ""}));

// The same rules reached through the character object, which looks the
// category up itself; the text walk agrees with it character by character.
struct ObjectCase {
  std::uint32_t cp;
  const char* expected;  // nullptr: the character itself
};

class CharNormOfObjectTest : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(CharNormOfObjectTest, GivesItsForm) {
  const ObjectCase& c = GetParam();
  const std::string own = Utf8Of(c.cp);
  const std::string expected = c.expected == nullptr ? own : std::string(c.expected);
  Utf8CharClass object;
  object.SetUtf8Char(own);
  EXPECT_EQ(Utf8CharNorm(object, "V"), expected) << std::hex << "U+" << c.cp;
  EXPECT_EQ(NormString("X" + own + "X", false), "X" + expected + "X") << std::hex << "U+" << c.cp;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CharNormOfObjectTest,
    ::testing::Values(
        // Decomposed and precomposed letters; both cases of a letter agree.
        ObjectCase{'e', "E"}, ObjectCase{0x0301, ""}, ObjectCase{0x00E9, "E"},
        ObjectCase{0x00C9, "E"}, ObjectCase{0x0100, "A"}, ObjectCase{0x0101, "A"},
        ObjectCase{0x00C6, "AE"}, ObjectCase{0x00E6, "AE"}, ObjectCase{0x00DF, "SS"},
        ObjectCase{0x00D0, "D"}, ObjectCase{0x00F0, "D"},
        // Cyrillic, Greek, Armenian, Georgian.
        ObjectCase{0x0451, "\xD0\x95"}, ObjectCase{0x0401, "\xD0\x95"},
        ObjectCase{0x0439, "\xD0\x98"}, ObjectCase{0x0419, "\xD0\x98"},
        ObjectCase{0x047D, "\xD1\xA0"}, ObjectCase{0x047C, "\xD1\xA0"},
        ObjectCase{0x03C2, "\xCE\xA3"}, ObjectCase{0x03DB, "\xCE\xA3"},
        ObjectCase{0x03DA, nullptr}, ObjectCase{0x0561, "\xD4\xB1"}, ObjectCase{0x10A0, ""},
        ObjectCase{0x10D0, nullptr},
        // Spaces: "Zs" a blank, compatibility spaces nothing.
        ObjectCase{' ', " "}, ObjectCase{0x2000, " "}, ObjectCase{0x200B, " "},
        ObjectCase{0x00A0, ""}, ObjectCase{0x3000, ""}, ObjectCase{0x1E, ""},
        // Dashes, quotation marks, signs and symbols.
        ObjectCase{'-', " "}, ObjectCase{0x2013, nullptr}, ObjectCase{0x2014, nullptr},
        ObjectCase{0x2019, nullptr}, ObjectCase{'$', " "}, ObjectCase{0x00A3, " "},
        ObjectCase{0x266D, nullptr}, ObjectCase{0x266F, nullptr}, ObjectCase{0x00B0, "0"},
        ObjectCase{0x00B2, "2"}, ObjectCase{0x208A, " "}, ObjectCase{0x2113, "L"},
        ObjectCase{0x00BD, ""}, ObjectCase{0xFB01, ""}, ObjectCase{'\'', ""}, ObjectCase{'[', ""},
        ObjectCase{']', ""}, ObjectCase{'|', ""}, ObjectCase{0x00B7, ""}, ObjectCase{'(', " "},
        ObjectCase{'{', " "}, ObjectCase{'#', nullptr}, ObjectCase{'&', nullptr},
        ObjectCase{'+', nullptr},
        // Digits of other scripts, letters without case, marks.
        ObjectCase{0x0661, nullptr}, ObjectCase{0x05D0, nullptr}, ObjectCase{0x0627, nullptr},
        ObjectCase{0x4E00, nullptr}, ObjectCase{0x0903, nullptr},
        // Private use, surrogate, unassigned.
        ObjectCase{0xE000, ""}, ObjectCase{0xD800, ""}, ObjectCase{0x0378, ""}));

TEST(CharNormOfObject, CharacterAboveTheBasicPlaneGivesNothing) {
  Utf8CharClass object;
  object.SetUtf8Char("\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8CharNorm(object, "V"), "");
  EXPECT_EQ(NormString("x\xF0\x9F\x98\x80x", false), "XX");
}

TEST(CharNormSchemes, AtSignFollowsTheFormBeingBuilt) {
  EXPECT_EQ(CharNormOfKey('@', "Po", "@", false, false), " ");
  EXPECT_EQ(CharNormOfKey('@', "Po", "@", true, false), "@");
  EXPECT_EQ(CharNormOfKey('@', "Po", "@", false, true), " ");
}

TEST(CharNormSchemes, DelimiterFollowsTheObjectScheme) {
  EXPECT_EQ(CharNormOfKey(0x1F, "Cc", "\x1F", false, false), "");
  EXPECT_EQ(CharNormOfKey(0x1F, "Cc", "\x1F", true, false), "");
  EXPECT_EQ(CharNormOfKey(0x1F, "Cc", "\x1F", false, true), "\x1F");
  EXPECT_EQ(CharNormOfKey(0x1E, "Cc", "\x1E", false, true), "");
}

TEST(CharNormSchemes, EmptyCharacterGivesNothing) {
  EXPECT_EQ(CharNormOfKey(0, "", "", false, false), "");
  EXPECT_EQ(CharNormOfKey(0xF09F9880, "", "\xF0\x9F\x98\x80", false, false), "");
}

// Through the character object: its key, its category and its scheme.
TEST(Utf8CharNormOfObject, ReadsTheCurrentCharacter) {
  Utf8CharClass c;
  c.SetUtf8Char("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Utf8CharNorm(c, "V"), "E");
  c.SetUtf8Char("\xCC\x81");
  EXPECT_EQ(Utf8CharNorm(c, "V"), "");
  c.SetUtf8Char("@");
  EXPECT_EQ(Utf8CharNorm(c, "V"), " ");
  EXPECT_EQ(Utf8CharNorm(c, "P"), "@");
  EXPECT_EQ(Utf8CharNorm(c, "p"), " ");
  c.SetUtf8Char("\x1F");
  EXPECT_EQ(Utf8CharNorm(c, "P"), "");
  c.SetNormalizationScheme("P");
  EXPECT_EQ(Utf8CharNorm(c, "V"), "\x1F");
  EXPECT_EQ(c.Utf8Char(), "\x1F");
  c.SetUtf8Char("");
  EXPECT_EQ(Utf8CharNorm(c, "V"), "");
}

// The ASCII characters take the same form on the fast path of a text walk
// as one by one through the character object.
TEST(Utf8CharNormOfObject, AsciiWalkAgreesWithTheObject) {
  Utf8CharClass c;
  for (int b = 1; b < 128; ++b) {
    const std::string one(1, static_cast<char>(b));
    c.SetUtf8Char(one);
    std::string viaObject = Utf8CharNorm(c, "V");
    EXPECT_EQ(NormString("x" + one + "x", false), "X" + viaObject + "X") << b;
  }
}

// Characters of two octets, which the text walk takes from a table built
// once, take the same form there as one by one.
TEST(Utf8CharNormOfObject, TwoOctetWalkAgreesWithTheObject) {
  Utf8CharClass c;
  for (std::uint32_t cp = 0x80; cp < 0x800; ++cp) {
    const std::string one = Utf8Of(cp);
    c.SetUtf8Char(one);
    EXPECT_EQ(NormString("x" + one + "x", false), "X" + Utf8CharNorm(c, "V") + "X") << cp;
  }
}

// The text walk writes forms in place, sized by the text: no character of
// the Basic Multilingual Plane has a form longer than its own octets.
TEST(Utf8CharNormOfObject, NoFormIsLongerThanItsCharacter) {
  Utf8CharClass c;
  for (const bool naco : {false, true}) {
    c.SetNormalizationScheme(naco ? "P" : "V");
    for (std::uint32_t cp = 1; cp < 0x10000; ++cp) {
      const std::string one = Utf8Of(cp);
      c.SetUtf8Char(one);
      EXPECT_LE(Utf8CharNorm(c, naco ? "P" : "V").size(), one.size()) << std::hex << cp;
    }
  }
}

}  // namespace
}  // namespace tamsel
