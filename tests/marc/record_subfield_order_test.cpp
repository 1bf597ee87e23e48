/*
 * Tests how per-format, per-tag subfield order rules place subfields when a field is loaded or a
 * subfield is added. The rules are set with SetSfdOrder, chosen for a tag with SelectSfdOrderRule,
 * and backed by a fallback rule tagged "XXX". Options can make the record only report bad order or
 * ignore order entirely. Rule state is read back through RecordTestAccess and CodesOfCurrent.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

// One row: the format forced on the record, a field loaded with text, then one subfield code
// added, and the codes expected in subfield order afterwards.
struct PlacementCase {
  std::string format;
  std::string tag;
  std::string text;  // loaded first
  std::string code;  // then added
  std::string expected;
};

// Each case uses a fresh record so no format or rule carries over. For example, in format A tag
// 110, d added after "$aA$tT" stays last (atd), while c lands between a and t (act).
TEST(SubfieldOrder, AddingPlacesSubfieldsByTheRules) {
  const PlacementCase cases[] = {
      {"A", "110", "$aA$tT", "d", "atd"},
      {"A", "110", "$aA$dD", "t", "adt"},
      {"A", "110", "$aA$tT", "c", "act"},
      {"A", "110", "$aA$4X", "e", "ae4"},
      {"B", "246", "$bB", "a", "ab"},
      {"B", "246", "$aA$bB", "f", "abf"},
      {"B", "066", "$cC", "a", "ca"},
      {"B", "245", "$aA$xX", "b", "abx"},
      {"B", "245", "$aA$xX", "n", "anx"},
      {"B", "245", "$aA$cC", "6", "6ac"},
      {"B", "880", "$zZ$aA", "b", "zab"},
      {"B", "856", "$zZ", "u", "zu"},
      {"B", "891", "$aA", "9", "9a"},
      {"H", "852", "$zZ", "a", "za"},
      {"Q", "245", "$cC", "a", "ca"},
  };
  for (const PlacementCase& c : cases) {
    Utf8MarcRecordClass r;
    RecordTestAccess::SetFormat(r, c.format);
    r.FldAdd(c.tag, "  ", D(c.text));
    r.SfdAdd(c.code, "new");
    EXPECT_EQ(CodesOfCurrent(r), c.expected) << c.format << " " << c.tag << " " << c.text << " + " << c.code;
    // The cursor is left on the added subfield, wherever it was placed.
    EXPECT_EQ(r.SfdCode(), c.code);
  }
}

// Loading alone moves a ahead while c and b keep their arrival order; this counts as a change, and
// the tag is reported.
TEST(SubfieldOrder, LoadingPlacesSubfields) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$cC$aA$bB"));
  EXPECT_EQ(CodesOfCurrent(r), "acb");  // b and c are one group in any order
  EXPECT_TRUE(r.SfdOrderChanged());
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "245");
}

// With make-no-change, the added a stays last; the record is flagged out of order and the tag is
// listed, but no change is counted.
TEST(SubfieldOrder, ReportsInsteadOfMovingWhenAskedNotToChange) {
  Utf8MarcRecordClass r;
  r.SetMakeNoChange(true);
  r.FldAdd("245", "10", D("$bB$cC"));
  r.SfdAdd("a", "A");
  EXPECT_EQ(CodesOfCurrent(r), "bca");
  EXPECT_TRUE(r.SubfieldsOutOfOrder());
  EXPECT_FALSE(r.SfdOrderChanged());
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "245");
}

TEST(SubfieldOrder, MovesAreReportedOncePerField) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aA$hH$pP$sS"));
  r.SfdAdd("b", "B");
  EXPECT_EQ(CodesOfCurrent(r), "ahpsb");  // b, h, p, s are one group in any order
  r.SfdAdd("6", "880-01");
  r.FldAdd("100", "1 ", D("$aName$dDate"));
  r.SfdAdd("a", "Second");
  // The second field's added a goes after its first a and before d.
  EXPECT_EQ(CodesOfCurrent(r), "aad");
  // The expected report holds only "100".
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "100");
}

// In format A, w added to a 400 moves to the front, yet nothing is counted or listed.
TEST(SubfieldOrder, SubfieldWIsMovedButNotReported) {
  Utf8MarcRecordClass r;
  RecordTestAccess::SetFormat(r, "A");
  r.FldAdd("400", "1 ", D("$aSmith"));
  r.SfdAdd("w", "a");
  EXPECT_EQ(CodesOfCurrent(r), "wa");
  EXPECT_FALSE(r.SfdOrderChanged());
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "");
}

// With order ignored, c then a keep arrival order and nothing counts as changed.
TEST(SubfieldOrder, IgnoredOrderKeepsArrival) {
  Utf8MarcRecordClass r;
  r.SetIgnoreSfdOrder(true);
  r.FldAdd("245", "10", D("$cC$aA"));
  EXPECT_EQ(CodesOfCurrent(r), "ca");
  EXPECT_FALSE(r.SfdOrderChanged());
}

// Braces make a group; a leading '#' gives Kind 1, '!' gives Kind 2, and other groups and single
// codes give Kind 0. Codes found in more than one element go to RepeatedCodes: d, g, k and n are
// in both {#bcdgkn} and {!tfhldgknmoprs}.
TEST(SubfieldOrder, InstructionParsing) {
  Utf8MarcRecordClass r;
  r.SetSfdOrder("B", "999", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}");
  r.SetSfdOrder("B", "998", "{#}{ab}x");
  r.SetSfdOrder("B", "997", "");
  RecordTestAccess::SelectRule(r, "999");
  const SubfieldOrderRule& rule = RecordTestAccess::CurrentRule(r);
  // Six elements come from the instruction, and a Kind 1 group of every letter and digit is
  // appended.
  ASSERT_EQ(rule.Elements.size(), 7u);  // with the catch-all group
  const std::pair<const char*, int> expected[] = {{"6", 0}, {"a", 0}, {"bcdgkn", 1}, {"eu4", 0},
                                                  {"tfhldgknmoprs", 2}, {"vxyz", 1},
                                                  {"abcdefghijklmnopqrstuvwxyz0123456789", 1}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(rule.Elements[i].Codes, expected[i].first);
    EXPECT_EQ(rule.Elements[i].Kind, expected[i].second);
  }
  EXPECT_EQ(rule.RepeatedCodes, "dgkn");
  RecordTestAccess::SelectRule(r, "998");
  // The empty "{#}" leaves no element of its own, and the following {ab} is expected to come out
  // as Kind 1.
  ASSERT_GE(RecordTestAccess::CurrentRule(r).Elements.size(), 2u);
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Elements[0].Codes, "ab");
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Elements[0].Kind, 1);
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Elements[1].Codes, "x");
  RecordTestAccess::SelectRule(r, "997");
  // An empty instruction gives a first element with no codes.
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Elements[0].Codes, "");
  // A tag without a rule selects the fallback rule tagged "XXX".
  RecordTestAccess::SelectRule(r, "123");
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Tag, "XXX");
}

// SfdMax is 168 on a new record and 169 after the first field is added, one more rule once the
// table is complete.
TEST(SubfieldOrder, SfdMaxCountsTheFallbackOnceComplete) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(r.SfdMax(), 168);
  r.FldAdd("245", "10", D("$aA"));
  EXPECT_EQ(r.SfdMax(), 169);
  r.SetSfdOrder("B", "245", "ab");  // refused while the record holds fields
  RecordTestAccess::SelectRule(r, "245");
  // The 245 rule still begins with "6", so the refused "ab" left it untouched.
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Elements[0].Codes, "6");
}

// After clearing, 245 has no rule to apply, so c and a keep arrival order.
TEST(SubfieldOrder, ClearedTableGivesFallbackToEveryTag) {
  Utf8MarcRecordClass r;
  r.FldAdd("500", "  ", D("$aA"));
  r.ClearSfdOrder("B");
  r.FldAdd("245", "10", D("$cC$aA"));
  EXPECT_EQ(CodesOfCurrent(r), "ca");
}

// The codes of each element of a rule, joined by "|".
std::string ElementsOf(const SubfieldOrderRule& rule) {
  std::string out;
  // The separator goes only between elements, so an empty rule gives "".
  for (const SubfieldOrderElement& e : rule.Elements) out += (out.empty() ? "" : "|") + e.Codes;
  return out;
}

// Inside the first element {abc}, c before a is neither reordered nor counted as a change.
TEST(SubfieldOrder, FirstElementIsNeverCheckedInside) {
  Utf8MarcRecordClass r;
  r.SetSfdOrder("B", "999", "{abc}");
  r.FldAdd("999", "  ", D("$cC"));
  r.SfdAdd("a", "A");
  EXPECT_EQ(CodesOfCurrent(r), "ca");
  EXPECT_FALSE(r.SfdOrderChanged());
}

// Setting 100 again replaces its rule at index 0 and adds no rule. The cleared table gets no
// catch-all group, so only "cd" is listed.
TEST(SubfieldOrder, SettingATagAgainReplacesItsRuleInPlace) {
  Utf8MarcRecordClass r;
  r.ClearSfdOrder("B");
  r.SetSfdOrder("B", "100", "a");
  r.SetSfdOrder("B", "245", "b");
  r.SetSfdOrder("B", "100", "{#cd}");
  const SubfieldOrderTable& table = RecordTestAccess::SfdTable(r, "B");
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Rules[0].Tag, "100");
  EXPECT_EQ(ElementsOf(table.Rules[0]), "cd");
  EXPECT_EQ(table.Rules[0].Elements[0].Kind, 1);
  EXPECT_EQ(table.Rules[1].Tag, "245");
}

// A complete table changed without being cleared: a replaced rule gets no
// catch-all group, a new tag lands after the fallback rule and the next
// selection completes the table again.
TEST(SubfieldOrder, ChangesToACompleteTable) {
  Utf8MarcRecordClass r;
  r.FldAdd("500", "  ", D("$aA"));  // completes the bibliographic table
  r.SetMarcRecordIn("");            // no fields: rules may change again
  const SubfieldOrderTable& table = RecordTestAccess::SfdTable(r, "B");
  // This count is taken once the first FldAdd has completed the table.
  const int complete = table.Count();
  ASSERT_EQ(table.Rules.back().Tag, "XXX");

  r.SetSfdOrder("B", "245", "ab");
  EXPECT_EQ(table.Count(), complete);
  EXPECT_EQ(table.Rules.back().Tag, "XXX");
  RecordTestAccess::SelectRule(r, "245");
  EXPECT_EQ(ElementsOf(RecordTestAccess::CurrentRule(r)), "a|b");

  // A new tag is appended after "XXX". Selecting it then appends another "XXX" and gives 990 the
  // catch-all group, so SfdMax matches the new count.
  r.SetSfdOrder("B", "990", "xy");
  ASSERT_EQ(table.Count(), complete + 1);
  EXPECT_EQ(table.Rules.back().Tag, "990");
  RecordTestAccess::SelectRule(r, "990");
  ASSERT_EQ(table.Count(), complete + 2);
  EXPECT_EQ(table.Rules[static_cast<size_t>(complete - 1)].Tag, "XXX");
  EXPECT_EQ(table.Rules.back().Tag, "XXX");
  EXPECT_EQ(ElementsOf(RecordTestAccess::CurrentRule(r)), "x|y|abcdefghijklmnopqrstuvwxyz0123456789");
  EXPECT_EQ(r.SfdMax(), complete + 2);
  RecordTestAccess::SelectRule(r, "123");
  EXPECT_EQ(RecordTestAccess::CurrentRule(r).Tag, "XXX");
}

}  // namespace
}  // namespace tamsel
