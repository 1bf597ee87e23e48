// The OCLC-number search against a catalogue on each database engine, whose
// index rows the catalogue loader made from records.
#include "run/loop/oclc_searching.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_loader.h"
#include "demo_catalogue.h"
#include "marc/utf8_marc_record.h"
#include "reader_fixture.h"
#include "scoped_temp_folder.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

class OclcSearchingTest : public ReaderTest {
 protected:
  void AddRows() override {
    AddDemoCatalogueRows(*writer_);
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    const char* numbers[] = {
        "$a(OCoLC)ocm00012345",  // 1
        nullptr,                 // 2: a cancelled number in 019
        "$a(OCoLC)ocm12345",     // 3
        "$a(OCoLC)00012345",     // 4
        "$a(OCoLC)12345",        // 5
        "$a(DLC)12345",          // 6: a number of another source
        "$a(OCoLC)ocn123456789", // 7
        "$a(OCoLC)on1234567890", // 8
        "$a(OCoLC)ocm12345678",  // 9
    };
    long expected = 1;
    for (const char* number : numbers) {
      Fields fields = {{"001", std::to_string(expected)}};
      if (number != nullptr) {
        fields.push_back({"035", std::string("  ") + number});
      } else {
        fields.push_back({"019", "  $a12345"});
      }
      fields.push_back({"245", "10$aTitle " + std::to_string(expected) + "."});
      ASSERT_EQ(loader.AddRecord(MakeRecord(fields)), expected) << loader.Report().skipped.size();
      ++expected;
    }
    loader.Commit();
  }

  std::string Search(const Fields& fields, std::string_view ignore = " ", bool search001 = true) {
    Utf8MarcRecordClass record;
    Fields all = fields;
    all.push_back({"245", "10$aOCLC title."});
    record.SetMarcRecordIn(MakeRecord(all));
    search_.Reset();
    std::string matches = "unset";
    search_.SearchByOclcNumbers(record, Reader(), set_, matches, ignore, search001);
    return matches;
  }

  OclcSearchingClass search_;
  int set_ = 0;
};

TEST_P(OclcSearchingTest, EveryFormOfTheNumberIsSearched) {
  struct Case {
    const char* why;
    Fields fields;
    std::string ignore;
    std::string matches;
    std::string primary;
  } cases[] = {
      {"035 $a with prefix and zeros", {{"035", "  $a(OCoLC)ocm00012345"}}, " ", "5 2 3 4 1", "12345"},
      {"ignored identifiers", {{"035", "  $a(OCoLC)ocm00012345"}}, "1 5", "2 3 4", "12345"},
      {"001 with 003 OCoLC", {{"001", "ocm12345678"}, {"003", "OCoLC"}}, " ", "9", "ocm12345678"},
      {"003 in lower case", {{"001", "ocm12345678"}, {"003", "ocolc"}}, " ", "9", "ocm12345678"},
      {"001 without 003", {{"001", "ocm12345678"}}, " ", "", ""},
      {"001 with another 003", {{"001", "ocm12345678"}, {"003", "DLC"}}, " ", "", ""},
      {"019 numbers are marked", {{"001", "ocm12345678"}, {"003", "OCoLC"}, {"019", "  $a12345$a222"}}, " ",
       "9 *5 *2 *3 *4 *1", "ocm12345678"},
      {"first finding keeps its marker", {{"019", "  $a12345"}, {"035", "  $a(OCoLC)12345"}}, " ", "*5 *2 *3 *4 *1",
       "12345"},
      {"035 first: no marker", {{"035", "  $a(OCoLC)12345"}, {"019", "  $a12345"}}, " ", "5 2 3 4 1", "12345"},
      {"nine and ten digits, $z marked", {{"035", "  $a(OCoLC)123456789$z(OCoLC)1234567890"}}, " ", "7 *8",
       "123456789"},
      {"035 of another source is passed over", {{"035", "  $a(DLC)12345"}}, " ", "", ""},
      {"no numbers", {}, " ", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.fields, c.ignore), c.matches) << c.why;
    EXPECT_EQ(search_.PrimaryOclcNumber(), c.primary) << c.why;
  }
  EXPECT_EQ(Search({{"001", "ocm12345678"}, {"003", "OCoLC"}}, " ", false), "");
}

TEST_P(OclcSearchingTest, Collects019FieldsAndSearchesANumberOncePerReset) {
  Search({{"019", "  $a111"}, {"019", "  $a222"}});
  EXPECT_EQ(search_.Collected019Fields(), "\x1F" "a111\n\x1F" "a222");

  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(MakeRecord({{"035", "  $a(OCoLC)12345"}, {"245", "10$aT."}}));
  std::string matches;
  search_.Reset();
  search_.SearchByOclcNumbers(record, Reader(), set_, matches, " ", true);
  EXPECT_EQ(matches, "5 2 3 4 1");
  search_.SearchByOclcNumbers(record, Reader(), set_, matches, " ", true);
  EXPECT_EQ(matches, "");  // already searched since the last Reset
  EXPECT_NE(set_, 0);
}

// A record the run replaced is found by the numbers it held when the run
// began, not by those the run wrote into it; a number another session gave
// it since finds it.
TEST_P(OclcSearchingTest, RecordsTheRunReplacedAreFoundAsTheyStood) {
  const std::vector<OclcNumberIndexRow> rows = ReadOclcNumberRows(Reader(), set_, "5");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Code, "035A");
  EXPECT_EQ(rows[0].Heading, "12345");
  EXPECT_EQ(rows[0].Display, "(OCoLC)12345");
  const std::vector<OclcNumberIndexRow> cancelled = ReadOclcNumberRows(Reader(), set_, "2");
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].Code, "019A");
  const std::vector<OclcNumberIndexRow> otherSource = ReadOclcNumberRows(Reader(), set_, "6");
  ASSERT_EQ(otherSource.size(), 1u);
  EXPECT_EQ(otherSource[0].Display, "(DLC)12345");
  // The rows a replacement writes are those the loader makes of the record.
  Utf8MarcRecordClass written5;
  written5.SetMarcRecordIn(MakeRecord({{"001", "5"}, {"035", "  $a(OCoLC)ocm00077777$z(OCoLC)12345"},
                                       {"245", "10$aTitle 5."}}));
  const std::vector<OclcNumberIndexRow> rowsWritten = OclcNumberRowsOf(written5);
  ASSERT_EQ(rowsWritten.size(), 1u);
  EXPECT_EQ(rowsWritten[0].Code, "035A");
  EXPECT_EQ(rowsWritten[0].Heading, "OCM00077777");
  EXPECT_EQ(rowsWritten[0].Display, "(OCoLC)ocm00077777");
  // The run's writes: record 5 now holds another number, and record 2's
  // cancelled number and record 6's other source's number are gone.
  Exec("UPDATE " + db_.prefix + "BIB_INDEX SET NORMAL_HEADING = 'OCM00077777', DISPLAY_HEADING = '(OCoLC)ocm00077777' "
       "WHERE BIB_ID = 5 AND INDEX_CODE = '035A'");
  Exec("DELETE FROM " + db_.prefix + "BIB_INDEX WHERE BIB_ID IN (2, 6)");
  const Fields number = {{"035", "  $a(OCoLC)ocm00012345"}};
  const Fields written = {{"035", "  $a(OCoLC)77777"}};
  EXPECT_EQ(Search(number), "3 4 1");
  EXPECT_EQ(Search(written), "5");

  ScopedTempFolder folder("tamsel-search-kept");
  TakenRecords taken(folder.Path().string());
  const auto replaced = [&taken](const std::string& id, const std::vector<OclcNumberIndexRow>& before,
                                 const std::vector<OclcNumberIndexRow>& after) {
    taken.Take(id, 1, "77777", "text of " + id);
    KeptAsItStood kept;
    std::string error;
    ASSERT_TRUE(taken.KeepAsItStands("text of " + id, before, after, kept, error)) << error;
    taken.Replaced(id, "written " + id, kept);
  };
  replaced("5", rows, rowsWritten);
  replaced("2", cancelled, {});
  // Another source's number is passed over as it stood, as it is found.
  replaced("6", otherSource, {});
  search_.SetRecordsAsTheyStood(&taken);
  EXPECT_EQ(Search(number), "5 2 3 4 1");
  EXPECT_EQ(Search(written), "");
  // Kept rows answer the ignore list and the markers as found rows do.
  EXPECT_EQ(Search(number, "2"), "5 3 4 1");
  EXPECT_EQ(Search({{"019", "  $a12345"}}), "*5 *2 *3 *4 *1");

  // Another session renumbers record 5 after the run: its new number finds
  // it, and the one the run wrote finds it no more.
  Exec("UPDATE " + db_.prefix + "BIB_INDEX SET NORMAL_HEADING = 'OCM00088888', DISPLAY_HEADING = '(OCoLC)ocm00088888' "
       "WHERE BIB_ID = 5 AND INDEX_CODE = '035A'");
  EXPECT_EQ(Search({{"035", "  $a(OCoLC)88888"}}), "5");
  EXPECT_EQ(Search(written), "");
  EXPECT_EQ(Search(number), "5 2 3 4 1");
}

TEST_P(OclcSearchingTest, AnotherSourcesPrefixStaysInsideTheQuery) {
  EXPECT_EQ(Search({{"035", "  $a(XYZ)o'brien' OR '1'='1$z(OCoLC)x'--"}}), "");
  EXPECT_EQ(Search({{"035", "  $a(OCoLC)') OR 1=1 --"}}), "");
}

TEST_P(OclcSearchingTest, PrefixAndZeroSwitchesAreOnlyKept) {
  EXPECT_FALSE(search_.UseAlphabeticPrefix());
  EXPECT_FALSE(search_.UseLeadingZeroes());
  search_.SetUseAlphabeticPrefix(true);
  search_.SetUseLeadingZeroes(true);
  EXPECT_TRUE(search_.UseAlphabeticPrefix());
  EXPECT_TRUE(search_.UseLeadingZeroes());
  EXPECT_EQ(Search({{"035", "  $a(OCoLC)ocm00012345"}}), "5 2 3 4 1");
}

INSTANTIATE_TEST_SUITE_P(Engines, OclcSearchingTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
