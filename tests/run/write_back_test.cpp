// What a run writes back, on each engine, from shared records as catalogue
// records: one whose directory holds the tag "0 2" is left as it is and
// listed; one with a subfield code of three octets is replaced with well-
// formed UTF-8; one whose own text is not well-formed UTF-8 (an octet F8, or
// MARC-8 diacritics in a record marked UTF-8) is left as it is and listed
// apart, with its field, subfield and offset, and never read as a guess; a
// replaced record's 005 is the moment of its history row, which the reports
// show, the archive keeps the old one, and a second run changes nothing. No
// record is dated ahead of the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "chardata/utf8_sequence.h"
#include "directory_fields.h"
#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "run/components/access_point_setup.h"
#include "run/loop/run_end.h"
#include "run_fixture.h"
#include "shared_record_texts.h"

namespace tamsel::testing {
namespace {

std::string SharedRecord(const std::string& file, std::size_t index) {
  std::string record = SharedRecordOf(file, index);
  if (record.empty()) ADD_FAILURE() << "no record " << index << " in " << file;
  return record;
}

// The record with one more field, put before the first field whose tag
// sorts after it.
std::string WithField(const std::string& record, const std::string& tag, const std::string& data) {
  iso2709::RecordWriter writer;
  bool added = false;
  for (const auto& [fieldTag, fieldData] : DirectoryFields(record)) {
    if (!added && fieldTag > tag) added = writer.AddField(tag, "", data);
    writer.AddField(fieldTag, "", fieldData);
  }
  if (!added) writer.AddField(tag, "", data);
  return writer.Finish(record.substr(0, 24));
}

// The OCLC record of a catalogue record: its OCLC number, title (without
// the statement of responsibility) and extent.
std::string OclcSide(const std::string& number, const std::string& catalogueRecord) {
  return MakeRecord({{"001", "ocm" + number},
                     {"003", "OCoLC"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", FieldText(catalogueRecord, "245", "\x1F" "c")},
                     {"300", FieldText(catalogueRecord, "300")}});
}

class WriteBackTest : public RunTest {
 protected:
  // 1: "0 2" before its 001 (OCLC number 20854397); 2: a 260 subfield
  // whose code is U+FFFD, given an OCLC number; 3: an octet F8 in its 245
  // (OCLC number 28219150); 4: a record made here, without a 005; 5: a
  // record marked UTF-8 whose text holds MARC-8 diacritics, each before the
  // letter it marks (E8, the umlaut), with an AACR2 heading.
  std::vector<std::string> CatalogueRecords() override {
    return {OddTag(), ThreeOctetCode(), IllFormed(), Book(4, "Mountains", "88 p. ;$c20 cm."), Marc8Octets()};
  }
  static std::string Marc8Octets() {
    return MakeRecord({{"001", "cat5"},
                       {"008", "990115s1999    nyua          000 0 eng d"},
                       {"035", "  $a(OCoLC)1005"},
                       {"040", "  $aDLC$beng$cDLC"},
                       {"245", "10$aGosta Berlings saga /$cSelma Lagerl\xE8of ; translated by G\xE8osta Berling."},
                       {"300", "  $a88 p. ;$c20 cm."},
                       {"700", "1 $aFlach, Pauline Bancroft,$db. 1853."}});
  }
  static std::string OddTag() { return SharedRecord("bad_indicator.mrc", 0); }
  static std::string ThreeOctetCode() {
    return WithField(SharedRecord("utf8_invalid.mrc", 0), "035", "  \x1F" "a(OCoLC)7654321");
  }
  static std::string IllFormed() { return SharedRecord("sample1.mrc", 6); }

  void SetUp() override {
    RunTest::SetUp();
    // The catalogue record is the base record: what it holds is written back.
    state_.Settings.Options.DefaultZerudidBase = true;
  }

  std::vector<std::string> OclcRecords() {
    return {OclcSide("20854397", OddTag()), OclcSide("7654321", ThreeOctetCode()),
            OclcSide("28219150", IllFormed()),
            MakeRecord({{"001", "ocm00001004"},
                        {"003", "OCoLC"},
                        {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                        {"245", "10$aMountains."},
                        {"300", "  $a88 p. ;$c20 cm."}}),
            OclcSide("1005", Marc8Octets())};
  }

  // The list lines of the two records whose own text is not well-formed.
  static std::string IllFormedLines() {
    return "\tB 3.  Reason: the catalogue record itself is not well-formed UTF-8 (245 $c: octet 0xF8 at offset 914 "
           "of the catalogue record); it is left as it is\r\n"
           "\tB 5.  Reason: the catalogue record itself is not well-formed UTF-8 (245 $c: octet 0xE8 at offset " +
           std::to_string(Marc8Octets().find('\xE8')) + " of the catalogue record); it is left as it is";
  }

  std::string Stored(int bibId) {
    Reader().RetrieveBibRecord(std::to_string(bibId));
    return Reader().BibRecord();
  }

  // The 005 form of the record's last change as the reader dates it.
  std::string LastChangeAs005(int bibId) {
    Reader().RetrieveBibRecord(std::to_string(bibId));
    return FormatDateTime(Reader().BibDateLastModifiedVB(), "yyyymmddhhnnss") + ".0";
  }
};

TEST_P(WriteBackTest, ProductionRunKeepsEveryFieldWritesUtf8AndDatesWhatItReplaces) {
  // The shared records are what the test says they are.
  ASSERT_NE(OddTag().find("0 2"), std::string::npos);
  ASSERT_NE(ThreeOctetCode().find("\x1F\xEF\xBF\xBD" "bAssociation"), std::string::npos);
  ASSERT_NE(FirstIllFormedUtf8(IllFormed()), std::string::npos);
  ASSERT_EQ(FieldText(ThreeOctetCode(), "005"), "20021009092157.0");
  const std::vector<std::string> before = {Stored(1), Stored(2), Stored(3), Stored(4), Stored(5)};
  ASSERT_EQ(before[4], Marc8Octets());

  state_.Settings.Options.ProductionRun = true;
  WriteInput(OclcRecords());
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 5);
  EXPECT_EQ(tallies.Changed.Count(), 2) << tallies.FailedUpdate.Text();
  // The record with the odd tag is named with the tag, and stays whole:
  // listed with the records left as they are, not as the catalogue's failing.
  EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << tallies.FailedUpdate.Text();
  EXPECT_EQ(tallies.NotHeldCatalogue.Count(), 1);
  EXPECT_EQ(tallies.NotHeldCatalogue.Text(),
            "\tB 1.  Reason: the catalogue record has a field that cannot be kept (tag \"0 2\"); the record is left as "
            "it is so that nothing of it is lost");
  EXPECT_EQ(Stored(1), before[0]);
  // The records whose own text is no UTF-8 are left as they are, each
  // listed apart with the field and its place in the catalogue record.
  EXPECT_EQ(tallies.IllFormedCatalogue.Count(), 2);
  EXPECT_EQ(tallies.IllFormedCatalogue.Text(), IllFormedLines());
  EXPECT_EQ(Stored(3), before[2]);
  EXPECT_EQ(Stored(5), before[4]);
  const std::string summary = Summary();
  EXPECT_EQ(summary.find("due to Zerudid errors"), std::string::npos) << summary;
  EXPECT_NE(summary.find("       2 catalogue records not well-formed UTF-8, left alone (listed below)\r\n"
                         "       1 catalogue record not held as read, left alone (listed below)\r\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("These catalogue records were left as they are: their own text is not well-formed "
                         "UTF-8\r\n" + IllFormedLines() + "\r\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("These catalogue records were left as they are: the program cannot hold their own text as "
                         "it reads it\r\n" + tallies.NotHeldCatalogue.Text() + "\r\n"),
            std::string::npos)
      << summary;
  EXPECT_EQ(RecordsNotReplacedText(state_),
            "3 records could not be updated (0 due to Zerudid errors, 2 not well-formed UTF-8 in the catalogue, 1 not "
            "held as read in the catalogue, 0 not allowed to the operator)");
  // Nothing of them was guessed at: no report holds their text read as
  // Windows-1252 ("è" for E8).
  for (const std::string& file : ReportFiles()) {
    const std::string text = ReadFile(reports_ + file);
    EXPECT_EQ(text.find("Lagerl"), std::string::npos) << file;
  }

  // The subfield code of three octets is taken whole: the record written is
  // well-formed UTF-8.
  const std::string replaced = Stored(2);
  ASSERT_NE(replaced, before[1]);
  EXPECT_EQ(FirstIllFormedUtf8(replaced), std::string::npos);
  EXPECT_NE(FieldText(replaced, "260").find("\x1F" "9bAssociation of Teacher Educators]"), std::string::npos)
      << FieldText(replaced, "260");
  // Its 005 is the moment of its history row; the archive keeps the 005 it
  // had. The record without one gets one.
  EXPECT_EQ(FieldText(replaced, "005"), LastChangeAs005(2));
  EXPECT_NE(FieldText(replaced, "005"), "20021009092157.0");
  EXPECT_EQ(FieldText(before[3], "005"), "(none)");
  EXPECT_EQ(FieldText(Stored(4), "005"), LastChangeAs005(4));
  const std::string archive = ReportFile(".archive.mrc");
  EXPECT_EQ(archive, before[1] + before[3]);
  EXPECT_EQ(FieldText(archive.substr(0, before[1].size()), "005"), "20021009092157.0");
  // The records modified, as text and RTF, are the records as written, with
  // the 005 their replacement set; a production run keeps no MARC copy of
  // them (the catalogue holds them).
  const std::string modified =
      std::filesystem::exists(reports_ + state_.ReportFilePrefix + "." + state_.RunStamp + ".all.mrc")
          ? ReportFile(".mrc")
          : std::string();
  const std::string text = ReportFile(".records modified (text).txt");
  const std::string rtf = ReportFile(".records modified (rtf).rtf");
  for (int id : {2, 4}) {
    const std::string stored = Stored(id);
    EXPECT_EQ(modified.find(stored), std::string::npos) << id;
    const std::string dated = FieldText(stored, "005");
    EXPECT_NE(text.find(dated), std::string::npos) << id << ": " << dated << "\n" << text;
    EXPECT_NE(rtf.find(dated), std::string::npos) << id << ": " << dated;
  }
  EXPECT_EQ(text.find("20021009092157.0"), std::string::npos) << text;

  // A second run changes nothing, and the 005s stay as the first run set them.
  const std::vector<std::string> after = {Stored(1), Stored(2), Stored(3), Stored(4), Stored(5)};
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
  EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 5);
  EXPECT_EQ(state_.Counters.Tallies.IllFormedCatalogue.Text(), IllFormedLines());
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(Stored(id), after[static_cast<std::size_t>(id - 1)]) << id;
}

// A test run says the same of the records it would not write, and counts
// only the others; the access-point log gives the same reason for the
// changes it made to a record whose own text is not well-formed.
TEST_P(WriteBackTest, TestRunListsWhatAProductionRunWouldNotWrite) {
  state_.Settings.Options.StandardRdaAccessChanges = true;
  WriteInput(OclcRecords());
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.Changed.Count(), 2);
  EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << tallies.FailedUpdate.Text();
  EXPECT_NE(tallies.NotHeldCatalogue.Text().find("B 1.  Reason: the catalogue record has a field that cannot be kept "
                                                 "(tag \"0 2\")"),
            std::string::npos)
      << tallies.NotHeldCatalogue.Text();
  EXPECT_EQ(tallies.IllFormedCatalogue.Count(), 2);
  EXPECT_EQ(tallies.IllFormedCatalogue.Text(), IllFormedLines());
  // Nothing else is said of them: no "No relevant match found".
  EXPECT_EQ(ReportFile(".txt").find("No relevant match"), std::string::npos) << ReportFile(".txt");
  // The changed records of the report are well-formed UTF-8, their 005 as
  // they were read (a test run replaces nothing).
  const std::string changed = ReportFile(".mrc");
  EXPECT_EQ(FirstIllFormedUtf8(changed), std::string::npos);
  EXPECT_NE(changed.find("20021009092157.0"), std::string::npos);
  EXPECT_EQ(changed.find("Lagerl"), std::string::npos);

  const std::string log =
      ReadFile(reports_ + AccessPointLogFileName(state_.ReportFilePrefix, state_.RunStamp));
  const std::string reason = IllFormedLines().substr(IllFormedLines().find("B 5.  Reason: ") + 14);
  EXPECT_NE(log.find("catalogue record 5 (001 cat5), change 1 of 1, field 700, not saved: " + reason + "\n"),
            std::string::npos)
      << log;
}

// A record whose history holds a row dated far ahead of the clock (a date
// read as 2050) is left as it is and listed apart with that date rather than
// dated after it, not among the catalogue's refusals; the run writes no date
// ahead of the clock. A test run forecasts the same records left alone, for
// the same reasons, as the production run then leaves.
TEST_P(WriteBackTest, ARecordWithAHistoryRowOf2050IsLeftAsItIsInTestAndProductionRunsAlike) {
  Exec("INSERT INTO " + db_.prefix +
       "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (4, '2050-01-01 "
       "00:00:00', 'someone', 2, 1)");
  const std::string before = Stored(4);
  const std::string replacedBefore = Stored(2);
  WriteInput(OclcRecords());
  // The lists without the clock's reading, which moves between the runs.
  const auto withoutClock = [](std::string list) {
    for (std::size_t at = list.find("ahead of the clock ("); at != std::string::npos;
         at = list.find("ahead of the clock (", at + 1)) {
      list.erase(at + 20, list.find(')', at) - at - 20);
    }
    return list;
  };
  std::string forecast[4];
  for (const bool production : {false, true}) {
    const char* run = production ? "production" : "test";
    state_.Counters = RunCounters();
    state_.Settings.Options.ProductionRun = production;
    ASSERT_EQ(Run(), PerformOutcome::Completed) << run << ": " << state_.Counters.Tallies.RunErrorText;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.Changed.Count(), 1) << run << ": " << tallies.FailedUpdate.Text();
    EXPECT_EQ(tallies.HistoryAhead.Count(), 1) << run;
    EXPECT_EQ(tallies.HistoryAhead.Text().rfind("\tB 4.  Reason: its history holds a row dated 2050-01-01 00:00:00, "
                                             "more than a minute ahead of the clock (",
                                             0),
              0u)
        << run << ": " << tallies.HistoryAhead.Text();
    // Not among the catalogue's refusals, nor is the record with the odd tag.
    EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << run << ": " << tallies.FailedUpdate.Text();
    EXPECT_EQ(RecordsNotReplacedText(state_),
              std::string(production ? "4 records could not be updated" : "4 records would not be updated") +
                  " (0 due to Zerudid errors, 2 not well-formed UTF-8 in the catalogue, 1 not held as read in the "
                  "catalogue, 1 with a history row dated ahead of the clock, 0 not allowed to the operator)")
        << run;
    const std::string summary = Summary();
    EXPECT_NE(summary.find("       1 catalogue record whose history is dated ahead of the clock, left alone (listed "
                           "below)\r\n"),
              std::string::npos)
        << run << ": " << summary;
    EXPECT_NE(summary.find("These catalogue records were left as they are: their history holds a row dated more "
                           "than a minute ahead of the clock\r\n" + tallies.HistoryAhead.Text() + "\r\n"),
              std::string::npos)
        << run << ": " << summary;
    const std::string lists[4] = {withoutClock(tallies.HistoryAhead.Text()), tallies.NotHeldCatalogue.Text(),
                                  tallies.IllFormedCatalogue.Text(), tallies.NotAllowed.Text()};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!production) forecast[i] = lists[i];
      EXPECT_EQ(lists[i], forecast[i]) << "list " << i;
    }
    EXPECT_EQ(Stored(4), before) << run;
    EXPECT_EQ(LastChangeAs005(4), "20500101000000.0") << run;
  }
  // Its archive copy went with the refusal; the record replaced is dated now.
  EXPECT_EQ(ReportFile(".archive.mrc"), replacedBefore);
  EXPECT_LT(FieldText(Stored(2), "005"), "2049");
}

// A catalogue record met by many OCLC records is one record wherever a
// count says "records": the records changed, those left alone for their
// own text or their history, in the tallies, the summary and the last line.
TEST_P(WriteBackTest, ACatalogueRecordMetByManyOclcRecordsCountsOnce) {
  Exec("INSERT INTO " + db_.prefix +
       "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (4, '2050-01-01 "
       "00:00:00', 'someone', 2, 1)");
  const std::vector<std::string> oclc = OclcRecords();
  for (const int copies : {5, 12, 30}) {
    for (const bool production : {false, true}) {
      const std::string run = std::to_string(copies) + (production ? " production" : " test");
      // The record of the three-octet code (changed), the one of an octet
      // F8 (its own text) and the one of 2050 (its history).
      std::vector<std::string> input;
      for (int i = 0; i < copies; ++i) input.insert(input.end(), {oclc[1], oclc[2], oclc[3]});
      WriteInput(input);
      state_.Counters = RunCounters();
      state_.Settings.Options.ProductionRun = production;
      ASSERT_EQ(Run(), PerformOutcome::Completed) << run << ": " << state_.Counters.Tallies.RunErrorText;
      const RunTallies& tallies = state_.Counters.Tallies;
      EXPECT_EQ(tallies.RecordsRead, 3 * copies) << run;
      // Replaced by the first production run, record 2 comes out of every
      // later run as it was read.
      const int changed = copies == 5 ? 1 : 0;
      EXPECT_EQ(tallies.Changed.Count(), changed) << run;
      EXPECT_EQ(tallies.IllFormedCatalogue.Count(), 1) << run;
      const std::string illFormed = tallies.IllFormedCatalogue.Text();
      EXPECT_EQ(std::count(illFormed.begin(), illFormed.end(), '\t'), 1) << run;
      EXPECT_EQ(tallies.HistoryAhead.Count(), 1) << run;
      const std::string historyAhead = tallies.HistoryAhead.Text();
      EXPECT_EQ(std::count(historyAhead.begin(), historyAhead.end(), '\t'), 1) << run;
      EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << run << ": " << tallies.FailedUpdate.Text();
      EXPECT_EQ(RunCountsText(state_),
                std::to_string(3 * copies) + " records read, " + std::to_string(changed) +
                    (changed == 1 ? " record" : " records") +
                    (production ? " updated" : " would have been updated"))
          << run;
      EXPECT_EQ(RecordsNotReplacedText(state_),
                std::string(production ? "2 records could not be updated" : "2 records would not be updated") +
                    " (0 due to Zerudid errors, 1 not well-formed UTF-8 in the catalogue, 1 with a history row "
                    "dated ahead of the clock, 0 not allowed to the operator)")
          << run;
      const std::string summary = Summary();
      EXPECT_NE(summary.find("       1 catalogue record not well-formed UTF-8, left alone (listed below)\r\n"),
                std::string::npos)
          << run << ": " << summary;
      EXPECT_NE(summary.find("      " + std::to_string(3 * copies) + " records read\r\n"), std::string::npos)
          << run << ": " << summary;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteBackTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
