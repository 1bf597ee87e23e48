// Real catalogue records that the program cannot hold as it reads them, on
// each engine, through three production runs and a test run: six marked
// MARC-8 whose text holds octets that no MARC-8 set makes characters of (one
// of them UTF-8 text under a blank leader/09), and one with a field whose
// data begins with text rather than with indicators and a delimiter. Each is
// left as it is, octet for octet, and listed apart with its field, subfield,
// octet and offset; the conversion's markers reach neither the catalogue nor
// a report. A record marked UTF-8 whose directory is damaged before the
// field that holds its ill-formed octet is listed with that field. The one
// sound record is replaced in the first run, and nothing in the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/components/access_point_setup.h"
#include "run/loop/run_end.h"
#include "run_fixture.h"
#include "shared_record_texts.h"

namespace tamsel::testing {
namespace {

struct HeldRecord {
  const char* file;
  // Text just before the octet the list names, found in the record.
  std::string before;
  const char* place;
  const char* octet;
  bool marc8;
};

// Records 1 to 7, stored as they are.
const HeldRecord kNotHeld[] = {
    {"utf8_without_leader_flag.mrc", "De la solitude a\xCC", "240 $a", "80", true},
    {"bad_marc8_escape.mrc", "aBulletin de la Soci", "222 $a", "1B", true},
    {"bad_eacc_encoding.mrc", "!PVK7oi$N!Q1!G4i$N!0p!Q+", "880 $a", "7B", true},
    {"chinese_mangled_multibyte.mrc", "\x1F" "a\x1B$1!2!", "880 $a", "4A", true},
    {"incomplete_esc_seq.mrc", "\x1B(B, \x1B$1'=*'D&'c'", "880 $c", "62", true},
    {"greekmissingcharsetchange.mrc", "adru\"a vxj Ofv\"rdflr ", "880 $a", "3A", true},
    {"error.mrc", "Chabon.\x1E  ", "250, before its first subfield", "20", false},
};
constexpr int kNotHeldCount = 7;
constexpr int kDamagedDirectory = 8;
constexpr int kSound = 9;

class CatalogueNotHeldTest : public RunTest {
 protected:
  // Stand-ins that give each record its master and index rows (OCLC number
  // 1000 + n); their texts are then replaced by the real records.
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n < kSound; ++n) records.push_back(Book(n, "Stand-in", "10 p. ;$c20 cm."));
    records.push_back(Book(kSound, "Mountains", "88 p. ;$c20 cm."));
    return records;
  }

  void AddRows() override {
    RunTest::AddRows();
    for (int n = 1; n <= kDamagedDirectory; ++n) {
      writer_->Execute("DELETE FROM " + writer_->Table("BIB_DATA") + " WHERE BIB_ID = " + std::to_string(n));
      writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                      {static_cast<long long>(n), 1LL, SqlRaw{Real(n)}});
    }
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.DefaultZerudidBase = true;
    std::vector<std::string> input;
    for (int n = 1; n <= kSound; ++n) {
      input.push_back(MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                                  {"003", "OCoLC"},
                                  {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                                  {"245", n == kSound ? "10$aMountains." : "10$aStand-in."},
                                  {"300", n == kSound ? "  $a88 p. ;$c20 cm." : "  $a10 p. ;$c20 cm."}}));
    }
    WriteInput(input);
  }

  // The text record n holds: a shared record, or for the damaged directory
  // a real record marked UTF-8 with an octet D6 keyed into its 080 $a and an
  // 008 entry whose start is no number.
  static std::string Real(int n) {
    if (n <= kNotHeldCount) return SharedRecordOf(kNotHeld[n - 1].file, 0);
    std::string record = SharedRecordOf("pride-and-prejudice-fixed.mrc", 19);
    record[record.find("821.111-3AUSj7pri") + 12] = '\xD6';
    record.replace(24 + 12 + 7, 5, "9999x");
    return record;
  }

  // Why record n (1 to 7) is left as it is.
  static std::string Reason(int n) {
    const HeldRecord& held = kNotHeld[n - 1];
    const std::string text = Real(n);
    const std::size_t offset = text.find(held.before) + held.before.size();
    const std::string where = std::string(held.place) + ": octet 0x" + held.octet + " at offset " +
                              std::to_string(offset) + " of the catalogue record";
    return held.marc8 ? "the catalogue record's MARC-8 text cannot be read (" + where +
                            ", which no MARC-8 set makes a character of); it is left as it is"
                      : "the catalogue record has a field that does not begin with indicators and a subfield "
                        "delimiter (" + where + "); it is left as it is so that nothing of it is changed";
  }

  static std::string NotHeldLines() {
    std::string lines;
    for (int n = 1; n <= kNotHeldCount; ++n) {
      if (!lines.empty()) lines += "\r\n";
      lines += "\tB " + std::to_string(n) + ".  Reason: " + Reason(n);
    }
    return lines;
  }

  static std::string IllFormedLine() {
    const std::string text = Real(kDamagedDirectory);
    return "\tB 8.  Reason: the catalogue record itself is not well-formed UTF-8 (080 $a: octet 0xD6 at offset " +
           std::to_string(text.find('\xD6')) + " of the catalogue record); it is left as it is";
  }

  std::string Stored(int bibId) {
    Reader().RetrieveBibRecord(std::to_string(bibId));
    return Reader().BibRecord();
  }

  // What every run says of the records it leaves alone.
  void ExpectListed() {
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.NotHeldCatalogue.Count(), kNotHeldCount);
    EXPECT_EQ(tallies.NotHeldCatalogue.Text(), NotHeldLines());
    EXPECT_EQ(tallies.IllFormedCatalogue.Count(), 1);
    EXPECT_EQ(tallies.IllFormedCatalogue.Text(), IllFormedLine());
    EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << tallies.FailedUpdate.Text();
    for (int n = 1; n <= kDamagedDirectory; ++n) EXPECT_EQ(Stored(n), Real(n)) << n;
    const std::string summary = Summary();
    EXPECT_NE(summary.find("       1 catalogue record not well-formed UTF-8, left alone (listed below)\r\n"
                           "       7 catalogue records not held as read, left alone (listed below)\r\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("These catalogue records were left as they are: the program cannot hold their own "
                           "text as it reads it\r\n" + NotHeldLines() + "\r\n"),
              std::string::npos)
        << summary;
    // The markers the conversion shows reach no report.
    for (const std::string& file : ReportFiles()) {
      EXPECT_EQ(ReadFile(reports_ + file).find("[MARC+"), std::string::npos) << file;
    }
  }
};

TEST_P(CatalogueNotHeldTest, ThreeProductionRunsLeaveThemAsTheyAreAndListThem) {
  for (int n = 1; n <= kDamagedDirectory; ++n) ASSERT_EQ(Stored(n), Real(n)) << "not stored as it is: " << n;
  const std::string sound = Stored(kSound);
  state_.Settings.Options.ProductionRun = true;
  std::string replaced;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("production run " + std::to_string(run));
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.RecordsRead, kSound);
    ExpectListed();
    EXPECT_EQ(RecordsNotReplacedText(state_),
              "8 records could not be updated (0 due to Zerudid errors, 1 not well-formed UTF-8 in the catalogue, 7 "
              "not held as read in the catalogue, 0 not allowed to the operator)");
    // The sound record is replaced once, with "88 pages"; then it stays.
    if (run == 1) {
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1);
      replaced = Stored(kSound);
      EXPECT_NE(replaced, sound);
      EXPECT_NE(replaced.find("88 pages"), std::string::npos) << replaced;
    } else {
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
      EXPECT_EQ(Stored(kSound), replaced);
    }
    for (int n = 1; n <= kSound; ++n) EXPECT_EQ(Stored(n).find("[MARC+"), std::string::npos) << n;
  }
}

// A test run lists them alike and says it would leave them alone, and the
// access-point log gives the same reason for the change it made to one of
// them.
TEST_P(CatalogueNotHeldTest, ATestRunListsThemAlike) {
  state_.Settings.Options.StandardRdaAccessChanges = true;
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  ExpectListed();
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1);
  EXPECT_EQ(RecordsNotReplacedText(state_),
            "8 records would not be updated (0 due to Zerudid errors, 1 not well-formed UTF-8 in the catalogue, 7 not "
            "held as read in the catalogue, 0 not allowed to the operator)");
  EXPECT_EQ(ReportFile(".txt").find("No relevant match"), std::string::npos) << ReportFile(".txt");
  // bad_eacc_encoding.mrc's 710 reads "Dept. of State".
  const std::string log = ReadFile(reports_ + AccessPointLogFileName(state_.ReportFilePrefix, state_.RunStamp));
  EXPECT_NE(log.find("catalogue record 3 (001 ocn503001208), change 1 of 1, field 710, not saved: " + Reason(3) + "\n"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueNotHeldTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
