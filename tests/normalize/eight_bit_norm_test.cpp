// Catalogue form of text held in MARC-8 and its single-byte variants.
#include <gtest/gtest.h>

#include <string>

#include "normalize/norm_string.h"

namespace tamsel {
namespace {

struct EightBitCase {
  char set;
  const char* text;
  bool trim;
  const char* expected;
};

class EightBitNormTest : public ::testing::TestWithParam<EightBitCase> {};

TEST_P(EightBitNormTest, GivesTheCatalogueForm) {
  const EightBitCase& c = GetParam();
  EXPECT_EQ(NormString(c.text, c.trim, c.set), c.expected) << c.set << " " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, EightBitNormTest,
    ::testing::Values(
        EightBitCase{'M', "", false, ""}, EightBitCase{'M', "", true, ""},
        EightBitCase{'M', "(Smith)", false, " SMITH "}, EightBitCase{'M', "(Smith)", true, "SMITH"},
        // Combining acutes before their letters.
        EightBitCase{'M', "R\xE2" "esum\xE2" "e", true, "RESUME"},
        EightBitCase{'O', "R\xE2" "esum\xE2" "e", true, "RESUME"},
        EightBitCase{'V', "R\xE2" "esum\xE2" "e", true, "RESUME"},
        EightBitCase{'M', "\xB5", true, "AE"}, EightBitCase{'M', "\xA4", true, "TH"},
        EightBitCase{'V', "\xB5", true, "AE"}, EightBitCase{'V', "\xA4", true, "TH"},
        EightBitCase{'M', "\xB2" "ster \xA1\xB1 \xB3\xBA \xA6\xB6", true, "OSTER LL DD OEOE"},
        EightBitCase{'M', "\xAC\xBC\xAD\xBD\xB8", true, "OOUUI"},
        // Greek symbols behind ESC g, and the walk goes on after ESC s.
        EightBitCase{'V', "\x1Bg" "a\x1Bs" "1", true, "A1"},
        EightBitCase{'M', "\x1Bg" "abcd\x1Bs" "1", true, "ABG1"},
        EightBitCase{'O', "x\x1Bg" "b\x1F" "cy", true, "XB Y"},
        // a blank in a run of Greek symbols stays a blank, as in any set
        EightBitCase{'M', "\x1Bg" "a b\x1Bs" "1", true, "A B1"},
        EightBitCase{'M', "H\x1B" "b2 4\x1Bs" ",", true, "H2 4"},
        // Subscripts and superscripts: the escape pair leaves nothing.
        EightBitCase{'M', "H\x1B" "b2\x1Bs" "O", true, "H2O"},
        // An escape never takes a delimiter with it, in a Greek run or not.
        EightBitCase{'M', "\x1F" "aab\x1B\x1F" "bxyz", true, "AB XYZ"},
        EightBitCase{'M', "\x1Bg" "a\x1B\x1F" "bxyz", true, "A XYZ"},
        // A subfield delimiter and its code become one blank.
        EightBitCase{'M', "\x1F" "aSmith\x1F" "d1900", true, "SMITH 1900"},
        EightBitCase{'V', "\x1F" "aSmith\x1F" "d1900", true, "SMITH 1900"},
        // The degree sign and the copyright sign contribute nothing.
        EightBitCase{'M', "10\xC0" "C", true, "10C"}, EightBitCase{'V', "10\x90" "C", true, "10C"},
        EightBitCase{'O', "10\xC0" "C", true, "10C"},
        EightBitCase{'M', "a\xC3" "b", true, "AB"}, EightBitCase{'V', "a\x93" "b", true, "AB"},
        EightBitCase{'O', "a\xC3" "b", true, "AB"},
        // Script small l in each set.
        EightBitCase{'M', "\xC1", true, "L"}, EightBitCase{'O', "\xBE", true, "L"},
        EightBitCase{'V', "\xA0", true, "L"},
        // Punctuation: some kept, some dropped, the rest blank.
        EightBitCase{'M', "a#b&c+d", true, "A#B&C+D"},
        EightBitCase{'M', "o'clock [sic] a|b ^_`~", true, "OCLOCK SIC AB"},
        EightBitCase{'M', "a,b.c;d:e/f-g", true, "A B C D E F G"},
        EightBitCase{'M', "  a   b  ", false, " A B "},
        // The flat sign stays as its byte.
        EightBitCase{'M', "B\xA9", true, "B\xA9"},
        // Single-byte variant: superscripts, subscripts, Greek letters.
        EightBitCase{'V', "x\xC2 y\xD3", true, "X2 Y3"},
        EightBitCase{'V', "\xAF\xBE\xBF", true, "ABG"},
        EightBitCase{'V', "a\xCA" "b\xDB" "c", true, "A B C"},
        EightBitCase{'V', "\xB1\xB4", true, "LTH"},
        EightBitCase{'V', "a\x87" "b", true, "A B"},
        // Control bytes: a blank in "V", nothing in "M".
        EightBitCase{'V', "a\x01" "b", true, "A B"}, EightBitCase{'M', "a\x01" "b", true, "AB"}));

TEST(EightBitNorm, TrailingEscapeAndDelimiterAreSafe) {
  EXPECT_EQ(NormString("ab\x1B", true, 'M'), "AB");
  EXPECT_EQ(NormString("ab\x1F", true, 'M'), "AB");
  EXPECT_EQ(NormString("ab\x1Bg", true, 'M'), "AB");
  EXPECT_EQ(NormString("\x1Bgab\x1B", true, 'V'), "AB");
}

TEST(EightBitNorm, NeverTwoBlanksInARow) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (char set : {'M', 'O', 'V', 'L'}) {
    const std::string form = NormString(all + all, false, set);
    EXPECT_EQ(form.find("  "), std::string::npos) << set;
  }
}

}  // namespace
}  // namespace tamsel
