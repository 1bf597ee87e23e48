/*
 * Checks SfdSortingFormY, which turns the text of a chronological subdivision into a sortable key.
 * It compares exact outputs for centuries, years and ranges, open starts, months and days, text
 * with no date, and centuries too large to hold. Text with no usable date comes back trimmed and
 * upper-cased, with punctuation turned into blanks, as the NoDate and OutOfRange suites show. Two
 * further helpers, TestForMonthName and TestForDigitAfterTo, are tested on their own.
 */
#include "normalize/chronological_sorting_form.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

class ChronologicalSortingFormTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ChronologicalSortingFormTest, GivesExactForm) {
  // The message names the subdivision text, so a failing case can be found among the many
  // instances.
  EXPECT_EQ(SfdSortingFormY(GetParam().input), GetParam().expected) << "subdivision \"" << GetParam().input << "\"";
}

// "20th century", "Early 20th century" and "1900-1999" must all give the same key. Text with B.C.
// gives a longer key than text without it.
INSTANTIATE_TEST_SUITE_P(Centuries, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"20th century", "1900D8000"},
    TextCase{"Early 20th century", "1900D8000"},
    TextCase{"1900-1999", "1900D8000"},
    TextCase{"19th-20th centuries", "1800D8000"},
    TextCase{"18th and 19th centuries", "1700D8100"},
    TextCase{"16th century", "1500D8400"},
    TextCase{"1st century", "0001D9900"},
    TextCase{"5th century B.C.", "00009500D00000400"},
    TextCase{"1st century B.C.", "00009900D00000001"},
    TextCase{"5th-4th centuries B.C.", "00000499C0300"}));

// A single year and a range ending in that year share the part after D, as "1945" and "1939-1945"
// show. An open "1945-" ends in D0000. Words before the date are ignored.
INSTANTIATE_TEST_SUITE_P(YearsAndRanges, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"1939-1945", "1939D8054"},
    TextCase{"1945", "1945D8054"},
    TextCase{"1945-", "1945D0000"},
    TextCase{"Civil War, 1861-1865", "1861D8134"},
    TextCase{"Reign of Henry VIII, 1509-1547", "1509D8452"},
    TextCase{"Middle Ages, 600-1500", "0600D8499"},
    TextCase{"Revolution of 1848", "1848D8151"},
    TextCase{"Guerra de 1898", "1898D8101"},
    TextCase{"1400 to 1500", "1400D8499"}));

// Text that opens with "To", "Before" or a leading hyphen gives a key with C rather than D.
INSTANTIATE_TEST_SUITE_P(OpenStarts, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"To 1500", "00000000C8499"},
    TextCase{"Before 1500", "00000000C8499"},
    TextCase{"Ancient to 1500", "00000000C8499"},
    TextCase{"Early works to 1800", "00000000C8199"},
    TextCase{"-1950", "00009999C8049"},
    TextCase{"500-400 B.C.", "00009499C9599"},
    TextCase{"To 500 B.C.", "00000000D00000500"}));

// A month, and a day when one follows it, are added after the year with E. A parenthesized month
// or day is used, while a parenthesized phrase without one is ignored.
INSTANTIATE_TEST_SUITE_P(MonthsAndDays, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"1945 Aug. 6", "1945E0806D8054"},
    TextCase{"Jan. 1945", "1945E01D8054"},
    TextCase{"War, Jan. 1945", "1945E01D8054"},
    TextCase{"1917 (Feb. 23)", "1917E0223D8082"},
    TextCase{"1066-1485 (Middle English)", "1066D8514"},
    TextCase{"(1920)", "1920D8079"},
    TextCase{"1939-1945 (Sept.)", "1939D8054"},
    TextCase{"Sept. 15, 1939", "1939D8060"}));

INSTANTIATE_TEST_SUITE_P(NoDate, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"Middle Ages", "MIDDLE AGES"},
    TextCase{"", ""}));

// Centuries the 16-bit form cannot hold read as no date: the trimmed
// catalogue form of the text.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ChronologicalSortingFormTest, ::testing::Values(
    TextCase{"328th century", "328TH CENTURY"},
    TextCase{"327th century", "2600D7300"},
    TextCase{"327th-328th centuries", "327TH 328TH CENTURIES"},
    TextCase{"40000th century", "40000TH CENTURY"},
    TextCase{"40000th century B.C.", "40000TH CENTURY B C"},
    TextCase{"99999999999999999999th-2nd centuries", "99999999999999999999TH 2ND CENTURIES"},
    TextCase{"1000th century B.C.", "00000000D00009900"}));

// number starts as "stale" so the test shows it is overwritten with "" whenever no name is
// recognised. "SEPT" alone is rejected but "SEPT 15" is accepted, and longer words that start with
// a name, as "JANUS" or "MAYBE", are rejected.
TEST(TestForMonthNameTest, RecognizesMonthNames) {
  const struct {
    const char* text;
    bool names;
    const char* number;
  } cases[] = {
      {"JAN", true, "01"},       {"JAN 5", true, "01"},    {"JANUARY 1945", true, "01"},
      {"SEP", true, "09"},       {"SEPT 15", true, "09"},  {"JANU", false, ""},
      {"JANUS", false, ""},      {"MAYBE", false, ""},     {"SEPT", false, ""},
      {"MAY", true, "05"},       {"XYZ", false, ""},       {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string number = "stale";
    EXPECT_EQ(TestForMonthName(c.text, number), c.names) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST(TestForDigitAfterToTest, LooksAtTheCharacterAfterTo) {
  // Index 5 is where "TO" starts. Only a following "1500" counts, not "0500" or nothing at all,
  // and index 0 points at the digits instead.
  EXPECT_TRUE(TestForDigitAfterTo("1400 TO 1500", 5));
  EXPECT_FALSE(TestForDigitAfterTo("1400 TO 0500", 5));
  EXPECT_FALSE(TestForDigitAfterTo("WORKS TO", 6));
  EXPECT_FALSE(TestForDigitAfterTo("1400 TO 1500", 0));
}

}  // namespace
}  // namespace tamsel
