/*
 * Exercises Utf8CharClass as one current character held in linked forms: the UTF-8 octets, a key
 * of those octets read big-endian, the big-endian UTF-16 form, and hex text of each. Each setter
 * (UTF-8, UTF-16, key, UTF-16 hex) must leave every other form in step. The exceptions pinned here
 * are a raised update guard and odd-length UTF-16 input, which leave the UTF-16 form as it was. It
 * also checks a fresh object's defaults, the normalization scheme, the octet count a lead
 * announces, a round trip for each BMP code point, and walking malformed text one character at a
 * time.
 */
#include "chardata/utf8_char.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

TEST(Utf8CharTest, NewObjectIsEmpty) {
  Utf8CharClass c;
  EXPECT_EQ(c.Utf8Char(), "");
  EXPECT_EQ(c.UcsChar(), "");
  EXPECT_EQ(c.Utf8CharAsc(), 0u);
  EXPECT_EQ(c.Utf8CharOctets(""), 0);
  EXPECT_EQ(c.UcsHex(), "");
  EXPECT_EQ(c.Utf8CharHex(), "");
  EXPECT_EQ(c.NormalizationScheme(), "V");
  EXPECT_FALSE(c.UpdateGuard());
  // The marker strings do not depend on the current character and are checked only on a fresh
  // object.
  EXPECT_EQ(c.Utf8NonSortBegin(), "\xC2\x98");
  EXPECT_EQ(c.Utf8NonSortEnd(), "\xC2\x9C");
  EXPECT_EQ(c.MarcNonSortBegin(), "\x88");
  EXPECT_EQ(c.MarcNonSortEnd(), "\x89");
  EXPECT_EQ(c.MarcDelimiter(), "\x1F");
  EXPECT_EQ(c.Utf8EndOfField(), "\x1E");
  EXPECT_EQ(c.Utf8EndOfRecord(), "\x1D");
  EXPECT_EQ(c.Utf8Fill(), "|");
  EXPECT_EQ(c.Utf8Escape(), "\x1B");
}

struct Utf8Write {
  std::string value;
  std::string utf8;
  std::uint32_t key;
  int octets;
  std::string ucs;
  std::string ucs_hex;
  std::string utf8_hex;
};

// Only the first character is kept: as many octets as its lead announces, or fewer if the text
// ends first. A lone E2 announces 3 but keeps one octet, reports 3 octets, and gets UTF-16 00 E2.
// The truncated E2 82 gets UTF-16 00 82.
TEST(Utf8CharTest, WritingUtf8KeepsEveryFormInStep) {
  const Utf8Write cases[] = {
      {"\xC3\xA9\x62\x63", "\xC3\xA9", 0xC3A9, 2, std::string("\x00\xE9", 2), "00E9", "C3A9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 0xF09F9880, 4, std::string("\xD8\x3D\xDE\x00", 4), "D83DDE00", "F09F9880"},
      {"\xE2", "\xE2", 0xE2, 3, std::string("\x00\xE2", 2), "00E2", "E2"},
      {"\x80", "\x80", 0x80, 1, std::string("\x00\x80", 2), "0080", "80"},
      {std::string(1, '\0'), std::string(1, '\0'), 0, 1, std::string(2, '\0'), "0000", "00"},
      {"\xF8", "\xF8", 0xF8, 4, std::string("\x00\xF8", 2), "00F8", "F8"},
      {"\xE2\x82", "\xE2\x82", 0xE282, 3, std::string("\x00\x82", 2), "0082", "E282"},
      {"Abc", "A", 0x41, 1, std::string("\x00\x41", 2), "0041", "41"},
  };
  for (const auto& w : cases) {
    Utf8CharClass c;
    c.SetUtf8Char(w.value);
    EXPECT_EQ(c.Utf8Char(), w.utf8) << w.utf8_hex;
    EXPECT_EQ(c.Utf8CharAsc(), w.key) << w.utf8_hex;
    EXPECT_EQ(c.Utf8CharOctets(""), w.octets) << w.utf8_hex;
    EXPECT_EQ(c.UcsChar(), w.ucs) << w.utf8_hex;
    EXPECT_EQ(c.UcsHex(), w.ucs_hex) << w.utf8_hex;
    EXPECT_EQ(c.Utf8CharHex(), w.utf8_hex) << w.utf8_hex;
  }
}

// Writing empty text resets every form: both texts empty, key 0 and octet count 0.
TEST(Utf8CharTest, WritingEmptyClearsEveryForm) {
  Utf8CharClass c;
  c.SetUtf8Char("\xC3\xA9");
  c.SetUtf8Char("");
  EXPECT_EQ(c.Utf8Char(), "");
  EXPECT_EQ(c.UcsChar(), "");
  EXPECT_EQ(c.Utf8CharAsc(), 0u);
  EXPECT_EQ(c.Utf8CharOctets(""), 0);
}

// Writing a form back through its own setter must change nothing. The euro sign's UTF-16 form
// stays 20 AC.
TEST(Utf8CharTest, WritingOwnFormsBackChangesNothing) {
  Utf8CharClass c;
  c.SetUtf8Char("\xE2\x82\xAC");
  c.SetUtf8Char(c.Utf8Char());
  EXPECT_EQ(c.Utf8Char(), "\xE2\x82\xAC");
  c.SetUcsChar(c.UcsChar());
  EXPECT_EQ(c.Utf8Char(), "\xE2\x82\xAC");
  EXPECT_EQ(c.UcsChar(), "\x20\xAC");
}

// Only the first UTF-16 unit or surrogate pair is taken, so 00 41 00 42 00 43 gives "A". The
// reported octet count equals the rebuilt UTF-8 length, e.g. 3 for key 0xE282AC.
TEST(Utf8CharTest, WritingUcsKeepsEveryFormInStep) {
  const struct {
    std::string value;
    std::string utf8;
    std::uint32_t key;
  } cases[] = {
      {std::string("\x00\xE9", 2), "\xC3\xA9", 0xC3A9},
      {"\x20\xAC", "\xE2\x82\xAC", 0xE282AC},
      {std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80", 0xF09F9880},
      {std::string("\x00\x41\x00\x42\x00\x43", 6), "A", 0x41},
  };
  for (const auto& w : cases) {
    Utf8CharClass c;
    c.SetUcsChar(w.value);
    EXPECT_EQ(c.Utf8Char(), w.utf8);
    EXPECT_EQ(c.Utf8CharAsc(), w.key);
    EXPECT_EQ(c.Utf8CharOctets(""), static_cast<int>(w.utf8.size()));
  }
  Utf8CharClass c;
  c.SetUcsChar(std::string("\x00\x41\x00\x42\x00\x43", 6));
  EXPECT_EQ(c.UcsChar(), std::string("\x00\x41", 2));
  c.SetUcsChar("");
  EXPECT_EQ(c.Utf8Char(), "");
  EXPECT_EQ(c.Utf8CharAsc(), 0u);
}

// The one-octet write is ignored, so UTF-16 stays 00 E2 from the lone E2. UTF-8 is then rebuilt
// from that form as the well-formed C3 A2 with key 0xC3A2. A three-octet odd write is ignored the
// same way.
TEST(Utf8CharTest, OddLengthUcsKeepsTheUtf16FormAndRederivesTheRest) {
  Utf8CharClass c;
  c.SetUtf8Char("\xE2");
  ASSERT_EQ(c.UcsChar(), std::string("\x00\xE2", 2));
  c.SetUcsChar("\x41");
  EXPECT_EQ(c.UcsChar(), std::string("\x00\xE2", 2));
  EXPECT_EQ(c.Utf8Char(), "\xC3\xA2");
  EXPECT_EQ(c.Utf8CharAsc(), 0xC3A2u);
  EXPECT_EQ(c.Utf8CharOctets(""), 2);
  c.SetUcsChar("\x41\x42\x43");
  EXPECT_EQ(c.Utf8Char(), "\xC3\xA2");
}

TEST(Utf8CharTest, RaisedGuardLeavesUtf16FormAlone) {
  Utf8CharClass c;
  c.SetUtf8Char("A");
  c.SetUpdateGuard(true);
  c.SetUtf8Char("\xC3\xA9");
  c.SetUpdateGuard(false);
  EXPECT_EQ(c.Utf8Char(), "\xC3\xA9");
  EXPECT_EQ(c.Utf8CharAsc(), 0xC3A9u);
  EXPECT_EQ(c.UcsChar(), std::string("\x00\x41", 2));
}

// The key is unpacked into octets, and the first character those octets begin with is kept. So
// 0x41C3 and 0x41424344 both give "A" and key 0x41, and key 0 gives one NUL octet rather than
// empty text.
TEST(Utf8CharTest, WritingKeys) {
  const struct {
    std::uint32_t key;
    std::string utf8;
    std::uint32_t kept_key;
  } cases[] = {
      {0xC3A9, "\xC3\xA9", 0xC3A9},
      {0x41, "A", 0x41},
      {0, std::string(1, '\0'), 0},
      {0xE282AC, "\xE2\x82\xAC", 0xE282AC},
      {0xF09F9880, "\xF0\x9F\x98\x80", 0xF09F9880},
      // Not one character: the first character the octets begin with.
      {0x41C3, "A", 0x41},
      {0x41424344, "A", 0x41},
  };
  for (const auto& w : cases) {
    Utf8CharClass c;
    c.SetUtf8CharAsc(w.key);
    EXPECT_EQ(c.Utf8Char(), w.utf8) << w.key;
    EXPECT_EQ(c.Utf8CharAsc(), w.kept_key) << w.key;
    EXPECT_EQ(c.UcsChar(), Utf8CharClass::Utf82Ucs(w.utf8)) << w.key;
  }
  // Key 0 counts as one octet, with two zero octets as its UTF-16 form.
  Utf8CharClass c;
  c.SetUtf8CharAsc(0);
  EXPECT_EQ(c.Utf8CharOctets(""), 1);
  EXPECT_EQ(c.UcsChar(), std::string(2, '\0'));
}

// Over an existing one-octet character, a four-octet key must also fill the surrogate pair and its
// hex text.
TEST(Utf8CharTest, FourOctetKeyKeepsEveryFormInStep) {
  Utf8CharClass c;
  c.SetUtf8Char("A");
  c.SetUtf8CharAsc(0xF09F9880);
  EXPECT_EQ(c.Utf8Char(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(c.UcsChar(), std::string("\xD8\x3D\xDE\x00", 4));
  EXPECT_EQ(c.UcsHex(), "D83DDE00");
  EXPECT_EQ(c.Utf8CharOctets(""), 4);
}

// Hex input ignores case and leading zeros, and UcsHex gives back four upper-case digits. A
// surrogate-pair hex and the bare code point 1F600 both give the same four UTF-8 octets.
TEST(Utf8CharTest, WritingUcsHex) {
  for (const char* hex : {"e9", "E9", "00E9", "0e9"}) {
    Utf8CharClass c;
    c.SetUcsHex(hex);
    EXPECT_EQ(c.Utf8Char(), "\xC3\xA9") << hex;
    EXPECT_EQ(c.UcsHex(), "00E9") << hex;
  }
  Utf8CharClass c;
  c.SetUcsHex("D83DDE00");
  EXPECT_EQ(c.Utf8Char(), "\xF0\x9F\x98\x80");
  c.SetUcsHex("1F600");
  EXPECT_EQ(c.Utf8Char(), "\xF0\x9F\x98\x80");
}

// Each case starts from "P". In these cases, a value that begins with P or p after trimming spaces
// gives P. Anything else, including empty or blank text, gives V, so the earlier P is never kept.
TEST(Utf8CharTest, NormalizationScheme) {
  const struct {
    const char* value;
    const char* scheme;
  } cases[] = {{" p ", "P"}, {"x", "V"}, {"", "V"}, {"   ", "V"}, {"v", "V"},
               {"Pattern", "P"}, {"P", "P"}, {"V", "V"}};
  for (const auto& w : cases) {
    Utf8CharClass c;
    c.SetNormalizationScheme("P");
    c.SetNormalizationScheme(w.value);
    EXPECT_EQ(c.NormalizationScheme(), w.scheme) << '"' << w.value << '"';
  }
}

// The count is read from the argument's first octet alone. Continuation octets 0x80 and 0xBF count
// 1, C3 and DF count 2, E2 counts 3, and F0, F8 and FF all count 4.
TEST(Utf8CharTest, OctetsAnnouncedByTheFirstOctet) {
  Utf8CharClass c;
  const struct {
    std::string text;
    int octets;
  } cases[] = {{"A", 1}, {"\xC3", 2}, {"\xE2", 3}, {"\xF0", 4}, {"\xF8", 4},
               {"\x80", 1}, {"\xBF", 1}, {"\xDF", 2}, {"\xFF", 4}, {"\xC3\xA9", 2}};
  for (const auto& w : cases) EXPECT_EQ(c.Utf8CharOctets(w.text), w.octets);
}

// For each BMP point, the UTF-16 form must be cp's two octets, high first. Setting each other form
// back (UTF-16, key, hex) must rebuild the same UTF-8 and UTF-16. Surrogates are included as their
// three-octet UTF-8.
TEST(Utf8CharTest, EveryBmpCodePointRoundTripsThroughEveryForm) {
  Utf8CharClass c;
  for (std::int32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const std::string utf8 = Utf8CharClass::UcsNumericToUtf8(cp);
    const std::string ucs = {static_cast<char>(cp >> 8), static_cast<char>(cp & 0xFF)};
    c.SetUtf8Char(utf8);
    ASSERT_EQ(c.UcsChar(), ucs) << cp;
    const std::uint32_t key = c.Utf8CharAsc();
    const std::string hex = c.UcsHex();

    c.SetUcsChar(ucs);
    ASSERT_EQ(c.Utf8Char(), utf8) << cp;
    ASSERT_EQ(c.Utf8CharAsc(), key) << cp;

    // Clearing first makes sure the forms come from the setter under test and not from the
    // previous step.
    c.SetUtf8Char("");
    c.SetUtf8CharAsc(key);
    ASSERT_EQ(c.Utf8Char(), utf8) << cp;
    ASSERT_EQ(c.UcsChar(), ucs) << cp;

    c.SetUtf8Char("");
    c.SetUcsHex(hex);
    ASSERT_EQ(c.Utf8Char(), utf8) << cp;
    ASSERT_EQ(c.UcsHex(), hex) << cp;
    ASSERT_EQ(Utf8CharClass::UcsHex2Utf8(hex), utf8) << cp;
  }
}

// Steps by the announced octet count of each current character. Stray 0x80 advances one octet. The
// final E2 82 is kept as two octets but announces 3, so p goes from 8 to 11, past the 10-octet
// text, and the loop ends.
TEST(Utf8CharTest, ForwardWalkAdvancesOverMalformedText) {
  // A stray continuation octet, a truncated sequence at the end.
  const std::string text = "a\x80\xC3\xA9\xF0\x9F\x98\x80\xE2\x82";
  Utf8CharClass c;
  std::vector<std::string> chars;
  for (std::size_t p = 0; p < text.size();) {
    c.SetUtf8Char(std::string_view(text).substr(p));
    chars.push_back(c.Utf8Char());
    p += static_cast<std::size_t>(c.Utf8CharOctets(""));
  }
  const std::vector<std::string> expected = {"a", "\x80", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82"};
  EXPECT_EQ(chars, expected);
}

}  // namespace
}  // namespace tamsel
