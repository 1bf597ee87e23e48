/*
 * Checks NormalizeCallNumber against exact expected forms, with one parameterized suite per family
 * of type codes and a few plain tests for limits and character sets. Expected strings use readable
 * marks that Octets converts, so blanks and delimiters are compared octet for octet, including how
 * many blanks there are and where. The type code, passed as text, picks the form. The Generic
 * suite shows that other codes, including an empty one or " 1" with a leading blank, give a
 * trimmed, upper-cased form with runs of blanks collapsed to one. The later tests feed UTF-8 and
 * 8-bit text to show how letters, marks and digits of other scripts are handled.
 */
#include "normalize/call_number.h"

#include <gtest/gtest.h>

#include <string>

#include "readable_text.h"

namespace tamsel {
namespace {

using testing_text::Octets;

struct CallNumberCase {
  const char* type;
  const char* callNumber;
  const char* expected;  // · blank, ␟ delimiter
};

class CallNumberFormTest : public ::testing::TestWithParam<CallNumberCase> {};

TEST_P(CallNumberFormTest, GivesExactForm) {
  const auto& c = GetParam();
  // Octets is applied to the input as well, so cases may use the same readable marks in the call
  // number.
  EXPECT_EQ(NormalizeCallNumber(Octets(c.callNumber), c.type), Octets(c.expected))
      << "type " << c.type << ", call number \"" << c.callNumber << "\"";
}

// "41.5" and "1.5" are padded to three digits before the point, but "41.5 B", "1.5 B" and a bare
// "41" stay as they are. A leading letter is upper-cased and set apart. An apostrophe and a
// trailing period vanish. Empty or blank text gives an empty form.
INSTANTIATE_TEST_SUITE_P(Dewey, CallNumberFormTest, ::testing::Values(
    CallNumberCase{"1", "41.5", "041.5"},
    CallNumberCase{"1", "41 B", "041·B"},
    CallNumberCase{"1", "41.5 B", "41.5·B"},
    CallNumberCase{"1", "41", "41"},
    CallNumberCase{"1", "b41.5", "B·041.5"},
    CallNumberCase{"D", "B41.5", "B·041.5"},
    CallNumberCase{"1", "330.9/73", "330.9·/·73"},
    CallNumberCase{"1", "621.3820285 A123", "621.3820285·A·123"},
    CallNumberCase{"1", "005.13'3 J", "005.133·J"},
    CallNumberCase{"1", "813.54.", "813.54"},
    CallNumberCase{"1", "1.5 B", "1.5·B"},
    CallNumberCase{"1", "1.5", "001.5"},
    CallNumberCase{"1", "8 A--B", "008·A·-·-·B"},
    CallNumberCase{"1", "", ""},
    CallNumberCase{"1", "  ", ""},
    CallNumberCase{"1", "ABC", "ABC"}));

// Parts sit in fixed-width fields with the delimiter between stem and suffix. Empty text still
// gives the bare "··␟·" frame. In "A 123456:1" only the last four digits, "3456", are kept.
INSTANTIATE_TEST_SUITE_P(Sudoc, CallNumberFormTest, ::testing::Values(
    CallNumberCase{"3", "I 19.3:2183", "I···19·····3··␟·2183"},
    CallNumberCase{"3", "HE 20.3152:D 56/2", "HE···20··3152··␟·D·56·2"},
    CallNumberCase{"3", "PREX 2.8:993-94", "PREX····2·····8··␟··993···94"},
    CallNumberCase{"3", "Y 4.AG 8/1:S.HRG.103-45", "Y····4··AG····8·····1··␟·S·.HRG·.103···45"},
    CallNumberCase{"3", "A 1.38:12345", "A····1····38··␟·12345"},
    CallNumberCase{"S", "Y 4", "Y····4··␟·"},
    CallNumberCase{"3", "A 123456:1", "A·3456··␟·1"},
    CallNumberCase{"3", "A 1:1 2 B", "A····1··␟·12·B"},
    CallNumberCase{"3", "", "··␟·"}));

INSTANTIATE_TEST_SUITE_P(Generic, CallNumberFormTest, ::testing::Values(
    CallNumberCase{"8", "  abc   def  ", "ABC·DEF"},
    CallNumberCase{"c", "  abc   def  ", "ABC·DEF"},
    CallNumberCase{"", "  abc   def  ", "ABC·DEF"},
    CallNumberCase{"d", "  abc   def  ", "ABC·DEF"},
    CallNumberCase{" 1", "41.5", "41.5"},
    CallNumberCase{"8", "", ""}));

// Class letters and the class number are aligned in fixed widths, with the Cutter parts after
// them. A point inside the class number is dropped, so "76.73" becomes "7673".
INSTANTIATE_TEST_SUITE_P(LcAndNlm, CallNumberFormTest, ::testing::Values(
    CallNumberCase{"0", "QA76", "QA···76"},
    CallNumberCase{"0", "QA76.73 .C15 1985", "QA···7673··········C·15···1985"},
    CallNumberCase{"0", "QA76.73.C15 1985", "QA···7673··········C·15···1985"},
    CallNumberCase{"0", "E184 .A1 B3 1990", "E··184············A·1···B·3···1990"},
    CallNumberCase{"0", "PS3545.I345 Z46 1985", "PS·3545············I·345···Z·46···1985"},
    CallNumberCase{"0", "HF5549.5.T7 M37 2001", "HF·55495···········T·7···M·37···2001"},
    CallNumberCase{"0", "KF26.5 .H34 1990-1991", "KF···265···········H·34···1990·1991"},
    CallNumberCase{"0", "QA1 .A1 1985-86", "QA····1············A·1···1985···86"},
    CallNumberCase{"0", "QA1 .A1 B2-C3", "QA····1············A·1···B····2·C·3"},
    CallNumberCase{"0", "QA76 .A1 B2-C3, 1990", "QA···76············A·1···B····2·C·3,···1990"},
    CallNumberCase{"0", "DS123 1999", "DS··123·······1999"},
    CallNumberCase{"0", "DS123 1999-2000", "DS··123············1999···2000"},
    CallNumberCase{"0", "QA76.9.D3 H33 1994 v.2", "QA···769···········D·3···H·33···1994···V·.2"},
    CallNumberCase{"0", "ML410.B4 A4 1990, suppl.", "ML··410············B·4···A·4···1990·,···SUPPL"},
    CallNumberCase{"0", "PN1995.9.S4 S45 1990 (pt. 1)", "PN·19959···········S·4···S·45···1990···(·PT···1·)"},
    CallNumberCase{"0", "QA123456789012", "QA·1234567890···12"},
    CallNumberCase{"0", "12.5 A1", "125···············A·1"},
    CallNumberCase{"2", "W1 JO843M", "W····1············JO·843·M"},
    // A slash after a hyphen-joined part goes; elsewhere it is a blank,
    // unless the form already ends with one.
    CallNumberCase{"0", "QA76 .A1 B2-C3/D4", "QA···76············A·1···B····2·C·3D·4"},
    CallNumberCase{"0", "QA76 .A1/B2", "QA···76············A·1·B·2"},
    CallNumberCase{"0", "QA76 .A1 /B2", "QA···76············A·1···B·2"},
    // "[" stands alone; "]" closes with a blank before and after it.
    CallNumberCase{"0", "QA76 .A1 [1990]", "QA···76············A·1···[·1990·]"},
    // Five or more digits, or a decimal point after five or more, get no
    // alignment blanks.
    CallNumberCase{"0", "KF12345", "KF·12345"},
    CallNumberCase{"0", "KF12345.6", "KF·123456"},
    CallNumberCase{"0", "KF12.345", "KF···12345"},
    CallNumberCase{"L", "QA.", "QA"},
    CallNumberCase{"N", "...", ""},
    CallNumberCase{"0", "", ""}));

// The head of two class letters is 19 wide: a second number of 18 digits
// still fits, one of 19 cannot be placed and the form fails.
TEST(CallNumberLcTest, SecondNumberAsWideAsTheHeadFails) {
  // eighteen is one less than the 19-wide head, and nineteen matches it exactly.
  const std::string eighteen(18, '7');
  const std::string nineteen(19, '7');
  // Nothing of the head is left beside a number of its width less one.
  EXPECT_EQ(NormalizeCallNumber("QA1234567890" + eighteen, "0"), eighteen);
  // A second number as wide as the head cannot be placed, so the whole form fails and comes back
  // empty.
  EXPECT_EQ(NormalizeCallNumber("QA1234567890" + nineteen, "0"), "");
  EXPECT_EQ(NormalizeCallNumber("QA1 " + nineteen, "0"), "");
}

// 40000 digits make each structured form give empty text, while the generic form returns the text
// unchanged.
TEST(CallNumberLimitsTest, OverlongCallNumbersGiveEmptyTextWithoutCrashing) {
  const std::string huge(40000, '1');
  EXPECT_EQ(NormalizeCallNumber(huge, "1"), "");
  EXPECT_EQ(NormalizeCallNumber(huge, "3"), "");
  EXPECT_EQ(NormalizeCallNumber(huge, "0"), "");
  EXPECT_EQ(NormalizeCallNumber(huge, "8"), huge);
}

// Characters beyond ASCII: digits of other scripts count as digits where the
// forms ask for a decimal digit, never where they ask for 0-9.
TEST(CallNumberCharacterSetTest, Utf8CharactersAreReadWhole) {
  const std::string arabicFourOne = "\xD9\xA4\xD9\xA1";  // U+0664 U+0661
  // The ASCII "41.5" is padded to "041.5", but these two-octet digits are kept as written, while
  // "b" is still split off before them.
  EXPECT_EQ(NormalizeCallNumber(arabicFourOne + ".5", "1"), arabicFourOne + ".5");
  EXPECT_EQ(NormalizeCallNumber("b" + arabicFourOne, "1"), "B " + arabicFourOne);
  // The generic form upper-cases é to É as a whole two-octet character.
  EXPECT_EQ(NormalizeCallNumber("caf\xC3\xA9", "8"), "CAF\xC3\x89");
  // In the Sudoc form the leading é vanishes. Passing 'M' as the third argument does not change
  // this result.
  EXPECT_EQ(NormalizeCallNumber("\xC3\xA9 1:2", "3"), Octets("1··␟·2"));
  EXPECT_EQ(NormalizeCallNumber("\xC3\xA9 1:2", "3", 'M'), Octets("1··␟·2"));
}

// Letters beyond ASCII take their catalogue form; marks vanish.
TEST(CallNumberCharacterSetTest, Utf8LettersTakeTheirCatalogueForm) {
  // The string literal is split so that the \xA9 escape does not also swallow the hex digits that
  // follow. Precomposed é becomes a separate letter part "E".
  EXPECT_EQ(NormalizeCallNumber("\xC3\xA9" "41", "1"), Octets("E·41"));
  EXPECT_EQ(NormalizeCallNumber("QA76.\xC3\x89" "5", "0"), Octets("QA···76············E·5"));
  // The combining acute after the e vanishes, leaving a plain "E".
  EXPECT_EQ(NormalizeCallNumber("QA76 .A1e\xCC\x81", "0"), Octets("QA···76············A·1·E"));
}

TEST(CallNumberCharacterSetTest, EightBitTextUpperCasesOnlyBasicLetters) {
  // With 'M' only ASCII letters are upper-cased, so 0xE1 stays as it is.
  EXPECT_EQ(NormalizeCallNumber("ab\xE1", "8", 'M'), "AB\xE1");
  // The octet right after 0x1F is expected to stay lower case. The literal is split so that "ab"
  // is not read as part of the \x1F escape.
  EXPECT_EQ(NormalizeCallNumber("\x1F" "ab", "8", 'M'), "\x1F" "aB");
}

}  // namespace
}  // namespace tamsel
