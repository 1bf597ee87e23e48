/*
 * Checks the sort keys that field-order tables give to fields, read through RecordTestAccess::Key,
 * and the calls that build, clear and summarise those tables. Each key case picks a format, loads
 * that format's built-in order, and compares the key for a tag, indicators and text. Every
 * expected key opens with three digits, and a field with $6 has a linkage part appended after the
 * $6 marker. The other tests cover 880 pairing flags, the $5 rule under a NUC, sort-method
 * keywords, summaries, the 653 sorting indicator and the generic range added by preparation.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

// One row of the key table: the record format the key is built under, the field's tag, indicators
// and text, and the key expected.
struct KeyCase {
  std::string format;
  std::string tag;
  std::string ind;
  std::string text;
  std::string key;
};

// Builds the expected key of a linked field: the base key, then the $6 marker, then the part drawn
// from the link.
std::string WithLink(const std::string& base, const std::string& link) { return base + D("$6") + link; }

TEST(FieldOrder, KeysUnderBuiltInOrders) {
  // A single octet of value 255, which appears in the expected keys of the 654 and 655 rows.
  const std::string ff(1, static_cast<char>(255));
  // Under B, a 650 with second indicator 7 carries its $2 into the key, except lcsh, which keys as
  // 0; a 700 adds a blank, or T when $t is present. Under H, 853 and 863 key on $8, an 863 also
  // appends its tag, and a missing $8 gives 000. Under A, a 400 keys on a letter from $w and the
  // heading in capitals.
  const KeyCase cases[] = {
      {"B", "245", "10", D("$aTitle"), "001245"},
      {"B", "500", "  ", D("$aNote"), "0025"},
      {"B", "650", " 0", D("$aCats"), "0030"},
      {"B", "650", " 7", D("$aCats$2fast"), "0037fast"},
      {"B", "650", " 7", D("$aCats$2lcsh"), "00370"},
      {"B", "654", "  ", D("$aCats$2mesh"), "003" + ff + "2"},
      {"B", "653", "  ", D("$aCats"), "0039"},
      {"B", "655", "  ", D("$aFilms"), "003" + ff},
      {"B", "700", "1 ", D("$aName"), "0057 "},
      {"B", "700", "1 ", D("$aName$tWork"), "0057T"},
      {"B", "720", "  ", D("$aName"), "0107"},
      {"B", "800", "  ", D("$aName"), "0098"},
      {"B", "245", "10", D("$6880-01$aTitle"), WithLink("001245", "001")},
      {"B", "880", "10", D("$6245-01/(3/r$aTitle"), WithLink("001245", "001 G")},
      {"B", "880", "10", D("$6245-00$aTitle"), WithLink("001245", "00 G")},
      {"H", "853", "  ", D("$81$av."), "002001"},
      {"H", "863", "  ", D("$81.1$a1"), "002001.1863"},
      {"H", "863", "  ", D("$81.10$a1"), "002001.10863"},
      {"H", "853", "  ", D("$82$aNo."), "002002"},
      {"H", "853", "  ", D("$aNo."), "002000"},
      {"A", "642", "  ", D("$a1"), "005642"},
      {"A", "400", "  ", D("$wa$aSmith"), "0024aSMITH"},
      {"A", "400", "  ", D("$aSmith$wnnaa"), "0024nSMITH"},
      {"A", "700", " 0", D("$aName"), "0110"},
      {"Q", "100", "  ", D("$aName"), "0021"},
      {"Q", "008", "", "abc", "001008"},
  };
  for (const KeyCase& c : cases) {
    Utf8MarcRecordClass r;
    RecordTestAccess::SetFormat(r, c.format);
    // Format Q has no SetDefaultFldOrder call here; its table comes from Prepare.
    if (c.format == "A") r.SetDefaultFldOrderAuth();
    if (c.format == "B") r.SetDefaultFldOrderBib();
    if (c.format == "H") r.SetDefaultFldOrderHold();
    if (c.format == "Q") RecordTestAccess::Prepare(r, c.format);
    EXPECT_EQ(Shown(RecordTestAccess::Key(r, c.tag, c.ind, c.text)), Shown(c.key)) << c.format << " " << c.tag;
  }
}

TEST(FieldOrder, LcPairingKeysThesaurusFourAsZero) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  // With LC pairing on, an 880 linked to a 650 with second indicator 4 is keyed as indicator 0,
  // the 0030 of the expected key.
  RecordTestAccess::SetPair880LcBib(r, true);
  EXPECT_EQ(Shown(RecordTestAccess::Key(r, "880", " 4", D("$6650-01$aCats"))), Shown(WithLink("0030", "001 G")));
}

TEST(FieldOrder, LocalSubfieldFiveUnderNuc) {
  Utf8MarcRecordClass r;
  RecordTestAccess::SetFormat(r, "A");
  r.SetDefaultFldOrderAuth();
  // With NUC "ABC DEF", a 642 keys 9 without $5 or with $5 XYZ, and 6 with $5 DEF-x. Under
  // "(ABC)", a $5 of ABC surrounded by blanks keys 5.
  r.SetNuc("ABC DEF");
  EXPECT_EQ(RecordTestAccess::Key(r, "642", "  ", D("$a1")), "0056429");
  EXPECT_EQ(RecordTestAccess::Key(r, "642", "  ", D("$a1$5DEF-x")), "0056426");
  EXPECT_EQ(RecordTestAccess::Key(r, "642", "  ", D("$a1$5XYZ")), "0056429");
  r.SetNuc("(ABC)");
  EXPECT_EQ(RecordTestAccess::Key(r, "642", "  ", D("$a1$5 ABC ")), "0056425");
}

TEST(FieldOrder, EmptyTableGivesLinkagePartWithoutFailing) {
  Utf8MarcRecordClass r;
  // With the B table cleared the key is empty, and adding a field still succeeds.
  r.ClearFldOrder("B");
  EXPECT_EQ(RecordTestAccess::Key(r, "245", "10", D("$aTitle")), "");
  r.FldAdd("245", "10", D("$aTitle"));
  EXPECT_EQ(r.FldCount(), 1);
}

TEST(FieldOrder, SetFldOrderAndPairing) {
  Utf8MarcRecordClass r;
  r.ClearFldOrder("B");
  // A range of 880 alone turns on 880 pairing and adds no table entry. A 600-699 range given
  // method 8 is stored with SortMethod 2.
  r.SetFldOrder("B", "880", "880", 8);
  EXPECT_TRUE(RecordTestAccess::Pair880Bib(r));
  EXPECT_TRUE(RecordTestAccess::FieldOrderTable(r, "B").empty());
  r.SetFldOrder("B", "600", "699", 8);
  ASSERT_EQ(RecordTestAccess::FieldOrderTable(r, "B").size(), 1u);
  EXPECT_EQ(RecordTestAccess::FieldOrderTable(r, "B")[0].SortMethod, 2);
  // Once the record holds a field, later SetFldOrder and ClearFldOrder calls leave the table at
  // its one entry.
  r.FldAdd("245", "10", D("$aTitle"));
  r.SetFldOrder("B", "100", "199", 6);
  r.ClearFldOrder("B");
  EXPECT_EQ(RecordTestAccess::FieldOrderTable(r, "B").size(), 1u);
}

TEST(FieldOrder, KeywordsSummariesAnd653Indicator) {
  // Keywords match regardless of case, but a leading blank or an unknown word gives 2.
  EXPECT_EQ(RecordTestAccess::SortMethod("tag"), 6);
  EXPECT_EQ(RecordTestAccess::SortMethod(" TAG"), 2);
  EXPECT_EQ(RecordTestAccess::SortMethod("Generic"), 2);
  EXPECT_EQ(RecordTestAccess::SortMethod("SubfieldC"), 13);
  EXPECT_EQ(RecordTestAccess::SortMethod("paired lc"), 10);
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderHold();
  // A format with no table summarises to an empty string, and ranges are joined with CRLF.
  EXPECT_EQ(r.SummarizeFieldOrderInstructions("S"), "");
  EXPECT_EQ(r.SummarizeFieldOrderInstructions("H"),
            "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
  r.SetDefaultFldOrderBib();
  EXPECT_EQ(r.SummarizeFieldOrderInstructions("B").substr(0, 40), "001-399 by tag\r\n400-599 in generic order");
  // The setter keeps one digit: " 4 " gives 4 and "75" gives 7, while text with no digit, or none
  // at all, gives 9.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {" 4 ", "4"}, {"x", "9"}, {"", "9"}, {"75", "7"}}) {
    r.SetSortingIndicatorFor653Field(in);
    EXPECT_EQ(r.SortingIndicatorFor653Field(), out) << in;
  }
}

TEST(FieldOrder, PreparationAppendsGenericRangeOnce) {
  Utf8MarcRecordClass r;
  // Prepare appends a generic range from 001 after the existing entry. A second Prepare for the
  // same format adds nothing, and Q gets its own two entries.
  RecordTestAccess::Prepare(r, "B");
  const auto& table = RecordTestAccess::FieldOrderTable(r, "B");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].BeginTag, "001");
  EXPECT_EQ(table[1].SortMethod, 2);
  RecordTestAccess::Prepare(r, "B");
  EXPECT_EQ(table.size(), 2u);
  RecordTestAccess::Prepare(r, "Q");
  EXPECT_EQ(RecordTestAccess::FieldOrderTable(r, "Q").size(), 2u);
}

}  // namespace
}  // namespace tamsel
