/*
 * Checks the helpers that add or remove blanks around subfield delimiters, replace delimiters with
 * a mark, and pull one subfield's text from a field string.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

TEST(DelimiterHelpers, SpacesAroundDelimiters) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(r.AddSpacesAroundDelimiters(D("$aTitle$bRest")), D("$a Title $b Rest"));
  // A delimiter at the end with no code after it gets no blanks.
  EXPECT_EQ(r.AddSpacesAroundDelimiters(D("ab$")), D("ab$"));
  EXPECT_EQ(r.RemoveSpacesAroundDelimiters(D("$a Title $b Rest")), D("$aTitle$bRest"));
  EXPECT_EQ(r.RemoveSpacesAroundDelimiters("no delimiters  "), "no delimiters  ");
  EXPECT_EQ(r.RemoveSpaces("a b  c"), "abc");
}

TEST(DelimiterHelpers, RemoveDelimiters) {
  Utf8MarcRecordClass r;
  const std::string field = D("$aTitle$bRest");
  EXPECT_EQ(r.RemoveDelimiters(field, D("$")), "$aTitle$bRest");
  EXPECT_EQ(r.RemoveDelimiters(field, "#"), "#aTitle#bRest");
  // With an empty or blank mark the subfield code goes too, leaving one blank per subfield.
  EXPECT_EQ(r.RemoveDelimiters(field, ""), " Title Rest");
  EXPECT_EQ(r.RemoveDelimiters(field, " "), " Title Rest");
  // A mark that holds the delimiter sought still ends.
  EXPECT_EQ(Shown(r.RemoveDelimiters(field, D("[$]"))), "[$]aTitle[$]bRest");
  // The third argument gives the delimiter to replace, here "|", which becomes "||".
  EXPECT_EQ(r.RemoveDelimiters("a|b", "||", "|"), "a||b");
}

TEST(DelimiterHelpers, ExtractSubfield) {
  Utf8MarcRecordClass r;
  const std::string field = D("$a Title $bRest");
  struct Case { std::string code; long start; std::string text; long result; };
  // The result is the 1-based position just after the code, and the text comes back trimmed.
  // Example: $a's text begins with the blank at position 3. A missing subfield, a start past it or
  // an empty code gives 0 and an empty out.
  const Case cases[] = {{"b", 1, "Rest", 12}, {"a", 1, "Title", 3}, {"c", 1, "", 0}, {"a", 2, "", 0}, {"", 1, "", 0}};
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_EQ(r.ExtractSubfield(field, c.code, out, c.start), c.result) << c.code;
    EXPECT_EQ(out, c.text) << c.code;
  }
}

}  // namespace
}  // namespace tamsel
