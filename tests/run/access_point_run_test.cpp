// The run with "standard RDA changes to access fields" on each engine: an OCLC
// record and its catalogue record whose only difference is what the
// access-point component changes (an AACR2 heading in both), counted,
// reported and saved as such; written back by a production run, after which
// a second run saves nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "run/components/access_point_setup.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

const char* const kAacr2Heading = "1 $aModisane, Bloke,$dd. 1986.";
const char* const kRdaHeading = "1 $aModisane, Bloke,$d-1986.";

using testing::Delimiters;

Fields BookFields(const std::string& title) {
  return {{"008", "990115s1999    nyua          000 0 eng d"},
          {"040", "  $aDLC$beng$cDLC"},
          {"245", "10$a" + title + "."},
          {"260", "  $aNew York :$bHarper,$c1999."},
          {"300", "  $a300 pages ;$c24 cm."},
          {"700", kAacr2Heading}};
}

std::string CatalogueBook(int n, const std::string& title) {
  Fields fields = BookFields(title);
  fields.insert(fields.begin(), {"001", "cat" + std::to_string(n)});
  fields.insert(fields.begin() + 2, {"035", "  $a(OCoLC)" + std::to_string(1000 + n)});
  return MakeRecord(fields);
}

std::string OclcBook(int n, const std::string& title) {
  Fields fields = BookFields(title);
  fields.insert(fields.begin(), {{"001", "ocm0000" + std::to_string(1000 + n)}, {"003", "OCoLC"}});
  return MakeRecord(fields);
}

class AccessPointRunTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {CatalogueBook(1, "Interviews with writers"), Book(2, "Rivers and lakes", "150 pages ;$c22 cm.")};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    // Nothing but the component changes the record.
    o.Expand300 = false;
    o.Expand260 = false;
    o.StandardRdaAccessChanges = true;
    WriteInput({OclcBook(1, "Interviews with writers")});
  }

  std::int32_t Count(Counter counter) const { return state_.Counters.FormatCounters[1][counter]; }

  std::string Log() {
    return ReadFile(reports_ + AccessPointLogFileName(state_.ReportFilePrefix, state_.RunStamp));
  }

  std::string CatalogueRecord() {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }

  // The second and third runs after the one that wrote `written` change
  // nothing, nor log a change.
  void LaterRunsChangeNothing(const std::string& written) {
    for (int run = 2; run <= 3; ++run) {
      SCOPED_TRACE("production run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 0);
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(CatalogueRecord(), written);
      const std::string log = Log();
      EXPECT_EQ(log.find("catalogue record 1 (001 cat1), change"), std::string::npos) << log;
    }
  }
};

TEST_P(AccessPointRunTest, TestRunSavesTheRecordOnlyForTheComponentsChanges) {
  const std::string before = CatalogueRecord();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::OclcRdaAccessPointChanges), 1);
  EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 1);
  EXPECT_EQ(Count(Counter::SavedOnlyForRdaAccessChanges), 1);
  EXPECT_EQ(Count(Counter::RecordsChanged), 1);
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1);

  const std::string summary = Summary();
  for (const char* line : {"       1 OCLC record with RDA changes to access points",
                           "       1 Zerudid record with RDA changes to access points",
                           "       1 record saved only because of RDA-related changes to access fields",
                           "       1 record would have been updated"}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
  }
  // The archive has the record as retrieved, the changed record the RDA
  // heading; the catalogue is as it was.
  EXPECT_EQ(ReportFile(".archive.mrc"), before);
  const std::string changed = ReportFile(".mrc");
  EXPECT_NE(changed.find(Delimiters(kRdaHeading)), std::string::npos);
  EXPECT_EQ(changed.find(Delimiters(kAacr2Heading)), std::string::npos);
  EXPECT_EQ(CatalogueRecord(), before);

  // Both records' changes are in the component's log, each named as the
  // run knows it and marked as not saved; the OCLC record's changed field
  // went into the catalogue record as a field of its base record.
  const std::string log = Log();
  EXPECT_NE(log.find("OCLC record 1 of the input file (001 ocm00001001), change 1 of 1, field 700, "
                     "taken into catalogue record 1 as part of its base record, not saved: test run\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("catalogue record 1 (001 cat1), change 1 of 1, field 700, "
                     "not saved: the OCLC record was the base record\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  now: 1 $aModisane, Bloke,$d-1986.\n"), std::string::npos) << log;
}

TEST_P(AccessPointRunTest, ProductionRunWritesTheChangeAndASecondRunSavesNothing) {
  state_.Settings.Options.ProductionRun = true;
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::SavedOnlyForRdaAccessChanges), 1);
  EXPECT_NE(Summary().find("       1 record updated"), std::string::npos) << Summary();
  const std::string written = CatalogueRecord();
  EXPECT_NE(written.find(Delimiters(kRdaHeading)), std::string::npos);
  EXPECT_EQ(written.find(Delimiters(kAacr2Heading)), std::string::npos);
  EXPECT_NE(written.find("Interviews with writers."), std::string::npos);
  // The OCLC record, the base record, went into the catalogue record.
  const std::string log = Log();
  EXPECT_NE(log.find("OCLC record 1 of the input file (001 ocm00001001), change 1 of 1, field 700, "
                     "taken into catalogue record 1 as part of its base record and saved there\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("catalogue record 1 (001 cat1), change 1 of 1, field 700, "
                     "not saved: the OCLC record was the base record\n"),
            std::string::npos)
      << log;

  // The catalogue record is in RDA form now; the OCLC record still changes,
  // but the record it matches has nothing left to save.
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::OclcRdaAccessPointChanges), 1);
  EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 0);
  EXPECT_EQ(Count(Counter::SavedOnlyForRdaAccessChanges), 0);
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_EQ(CatalogueRecord(), written);
}

// With the catalogue record as base, the OCLC record's changed fields that
// the transfer copies are logged as copied into that catalogue record and
// saved there, whatever $6 the copy took; one not copied, and those of an
// OCLC record that matched nothing, as not used.
TEST_P(AccessPointRunTest, ProductionRunLogsWhereEachChangedOclcFieldWent) {
  RunOptions& o = state_.Settings.Options;
  o.ProductionRun = true;
  o.DefaultZerudidBase = true;
  DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
  catalogueBase.SubjectKinds = "7 fast";
  catalogueBase.OtherFieldsExpanded = "100";
  Fields fields = BookFields("Interviews with writers");
  fields.insert(fields.begin(), {{"001", "ocm00001001"}, {"003", "OCoLC"}});
  fields.insert(fields.begin() + 4, {"100", "1 $6880-01$aSmith, Thomas,$dfl. 1850-1870."});
  fields.push_back({"600", "17$aKnight, Paul,$db. 1920.$2fast"});
  fields.push_back({"880", "1 $6100-01$a\xD0\xA1\xD0\xBC\xD0\xB8\xD1\x82, \xD0\xA2\xD0\xBE\xD0\xBC\xD0\xB0\xD1\x81."});
  std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  WriteInput({MakeRecord(fields), OclcBook(9, "Nowhere in the catalogue")});

  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_NE(Summary().find("       1 record updated"), std::string::npos) << Summary();
  const std::string written = CatalogueRecord();
  EXPECT_NE(written.find(Delimiters("17$aKnight, Paul,$d1920-$2fast")), std::string::npos) << written;
  EXPECT_NE(written.find(Delimiters("$aSmith, Thomas,$dactive 1850-1870.")), std::string::npos) << written;
  EXPECT_NE(written.find(Delimiters(kRdaHeading)), std::string::npos) << written;

  const std::string log = Log();
  const std::string oclc = "OCLC record 1 of the input file (001 ocm00001001), ";
  for (const std::string& line :
       {oclc + "change 1 of 3, field 100, copied into catalogue record 1 and saved there\n",
        oclc + "change 2 of 3, field 600, copied into catalogue record 1 and saved there\n"
               "  was: 17$aKnight, Paul,$db. 1920.$2fast\n"
               "  now: 17$aKnight, Paul,$d1920-$2fast\n",
        oclc + "change 3 of 3, field 700, not used: copied into no catalogue record it matched\n",
        std::string("catalogue record 1 (001 cat1), change 1 of 1, field 700, saved\n"),
        std::string("OCLC record 2 of the input file (001 ocm00001009), change 1 of 1, field 700, "
                    "not used: no catalogue record matched\n")}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("not the base record"), std::string::npos) << log;

  // A second run whose remove list takes the copied fields away: the
  // transfer brings them back as they are, so the record is not replaced,
  // and the log says why.
  catalogueBase.RemoveThese = "100 600";
  catalogueBase.RemoveTheseExpanded = "100 600";
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_EQ(Count(Counter::AddedOtherFields), 0);
  EXPECT_EQ(CatalogueRecord(), written);
  const std::string again = Log();
  for (const std::string& line :
       {oclc + "change 1 of 3, field 100, copied into catalogue record 1, not saved: the record came out as it was "
               "read\n",
        oclc + "change 2 of 3, field 600, copied into catalogue record 1, not saved: the record came out as it was "
               "read\n"}) {
    EXPECT_NE(again.find(line), std::string::npos) << line << "\n" << again;
  }
}

TEST_P(AccessPointRunTest, NotSavedWhenOnlyTransfersCountOrTheOptionIsOff) {
  state_.Settings.Options.ChangesOnlyIfTransferred = true;
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 1);
  EXPECT_EQ(Count(Counter::SavedOnlyForRdaAccessChanges), 0);
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_NE(ReportFile(".txt").find("Record not changed, but that's OK"), std::string::npos);

  // Off: the component is set up (its log is made) but never called.
  state_.Settings.Options.ChangesOnlyIfTransferred = false;
  state_.Settings.Options.StandardRdaAccessChanges = false;
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::OclcRdaAccessPointChanges), 0);
  EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 0);
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_NE(Log().find("0 records examined, 0 changed"), std::string::npos) << Log();
}

// A catalogue record held in MARC-8 (filled by another program than the
// loader, which stores UTF-8): its 100 names the author in Cyrillic in $a.
// The set ends at the delimiter, as the field translation that writes the
// record back in UTF-8 reads it, so "$db. 1920." is Latin and is changed in
// the first run, with the 700; later runs find nothing left to change.
class AccessPointMarc8CatalogueTest : public AccessPointRunTest {
 protected:
  void AddRows() override {
    AccessPointRunTest::AddRows();
    Fields fields = BookFields("Interviews with writers");
    fields.insert(fields.begin(), {{"001", "cat1"}, {"035", "  $a(OCoLC)1001"}});
    fields.insert(fields.begin() + 4, {"100", kCyrillicHeading});
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    writer_->Execute("DELETE FROM " + writer_->Table("BIB_DATA") + " WHERE BIB_ID = 1");
    writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                    {1LL, 1LL, SqlRaw{MakeRecord(fields, "nam  ")}});
  }

  static constexpr const char* kCyrillicHeading = "1 $a\x1B(NSmit,$db. 1920.$eavtor\x1B(B.";
};

TEST_P(AccessPointMarc8CatalogueTest, SetEndsAtTheDelimiterAsTheRecordWrittenReadsIt) {
  state_.Settings.Options.DefaultZerudidBase = true;
  ASSERT_NE(CatalogueRecord().find(Delimiters(kCyrillicHeading)), std::string::npos) << "not stored in MARC-8";
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(Count(Counter::ZerudidRdaAccessPointChanges), 1);
  const std::string log = Log();
  EXPECT_NE(log.find("catalogue record 1 (001 cat1), change 1 of 2, field 100, not saved: test run\n"
                     "  was: 1 $a\\x1B(NSmit,$db. 1920.$eavtor\\x1B(B.\n"
                     "  now: 1 $a\\x1B(NSmit,$d1920-$eavtor\\x1B(B.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("catalogue record 1 (001 cat1), change 2 of 2, field 700, not saved: test run\n"),
            std::string::npos)
      << log;
  // The changed record, the catalogue record as base: both headings in RDA
  // form, the name in Cyrillic.
  const std::string changed = ReportFile(".mrc");
  EXPECT_NE(changed.find(Delimiters(kRdaHeading)), std::string::npos) << changed;
  EXPECT_NE(changed.find(Delimiters(",$d1920-$e")), std::string::npos) << changed;
  EXPECT_EQ(changed.find("b. 1920"), std::string::npos) << changed;

  // A production run writes it back in UTF-8 as the test run showed it.
  state_.Settings.Options.ProductionRun = true;
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1) << state_.Counters.Tallies.FailedUpdate.Text();
  const std::string written = CatalogueRecord();
  EXPECT_EQ(written[9], 'a');
  EXPECT_EQ(written.find('\x1B'), std::string::npos) << written;
  EXPECT_NE(written.find(Delimiters(",$d1920-$e")), std::string::npos) << written;
  EXPECT_NE(written.find(Delimiters(kRdaHeading)), std::string::npos) << written;

  // Later runs find nothing left to change.
  LaterRunsChangeNothing(written);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccessPointMarc8CatalogueTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName);

// A MARC-8 catalogue record whose subfields end with an escape back to Latin
// after Latin text: a subject heading whose name is in Cyrillic, and a name
// whose G1 is extended Cyrillic. The dates before the escapes are Latin as
// the record written back reads them, so the first production run changes
// them with the other heading, and neither a second nor a third run changes
// anything.
class AccessPointMarc8EscapeBackTest : public AccessPointRunTest {
 protected:
  void AddRows() override {
    AccessPointRunTest::AddRows();
    Fields fields = BookFields("Interviews with writers");
    fields.insert(fields.begin(), {{"001", "cat1"}, {"035", "  $a(OCoLC)1001"}});
    fields.push_back({"600", kSubject});
    fields.push_back({"700", kName});
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    writer_->Execute("DELETE FROM " + writer_->Table("BIB_DATA") + " WHERE BIB_ID = 1");
    writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                    {1LL, 1LL, SqlRaw{MakeRecord(fields, "nam  ")}});
  }

  static constexpr const char* kSubject = "10$a\x1B(NIvanov,$dd. 1900.\x1B(B$xBiography.";
  static constexpr const char* kName = "1 $a\x1B)QSmit,$db. 1930.\x1B(B";
};

TEST_P(AccessPointMarc8EscapeBackTest, TheFirstRunChangesWhatTheSecondWouldAndNoOtherRunChangesAnything) {
  state_.Settings.Options.DefaultZerudidBase = true;
  state_.Settings.Options.ProductionRun = true;
  ASSERT_NE(CatalogueRecord().find(Delimiters(kSubject)), std::string::npos) << "not stored in MARC-8";
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1) << state_.Counters.Tallies.FailedUpdate.Text();
  const std::string written = CatalogueRecord();
  EXPECT_EQ(written[9], 'a');
  EXPECT_EQ(written.find('\x1B'), std::string::npos) << written;
  for (const char* now : {",$d-1900.$xBiography.", ",$d1930-\x1E", kRdaHeading}) {
    EXPECT_NE(written.find(Delimiters(now)), std::string::npos) << now << "\n" << written;
  }
  EXPECT_EQ(written.find("d. 1900"), std::string::npos) << written;
  EXPECT_EQ(written.find("b. 1930"), std::string::npos) << written;
  const std::string log = Log();
  EXPECT_NE(log.find("  was: 10$a\\x1B(NIvanov,$dd. 1900.\\x1B(B$xBiography.\n"
                     "  now: 10$a\\x1B(NIvanov,$d-1900.\\x1B(B$xBiography.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  was: 1 $a\\x1B)QSmit,$db. 1930.\\x1B(B\n"
                     "  now: 1 $a\\x1B)QSmit,$d1930-\\x1B(B\n"),
            std::string::npos)
      << log;

  LaterRunsChangeNothing(written);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccessPointMarc8EscapeBackTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName);

INSTANTIATE_TEST_SUITE_P(Engines, AccessPointRunTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
