// What a run writes back, on each engine, from shared records as catalogue
// records: one whose directory holds the tag "0 2" is left as it is and
// listed; one with a subfield code of three octets is replaced with well-
// formed UTF-8; one that is not well-formed UTF-8 is not written; a replaced
// record's 005 is the moment of its history row, the archive keeps the old
// one, and a second run changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chardata/utf8_sequence.h"
#include "directory_fields.h"
#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "run_fixture.h"
#include "shared_record_texts.h"

namespace tamsel::testing {
namespace {

std::string SharedRecord(const std::string& file, std::size_t index) {
  std::size_t seen = 0;
  for (const SharedRecordText& record : SharedRecordFileTexts()) {
    if (record.file == file && seen++ == index) return record.text;
  }
  ADD_FAILURE() << "no record " << index << " in " << file;
  return {};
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
  // (OCLC number 28219150); 4: a record made here, without a 005.
  std::vector<std::string> CatalogueRecords() override {
    return {OddTag(), ThreeOctetCode(), IllFormed(), Book(4, "Mountains", "88 p. ;$c20 cm.")};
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
                        {"300", "  $a88 p. ;$c20 cm."}})};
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
  const std::vector<std::string> before = {Stored(1), Stored(2), Stored(3), Stored(4)};

  state_.Settings.Options.ProductionRun = true;
  WriteInput(OclcRecords());
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 4);
  EXPECT_EQ(tallies.ChangedRecordCount, 2) << tallies.FailedUpdateList;
  EXPECT_EQ(tallies.FailedUpdateCount, 2);
  // The record with the odd tag is named with the tag, and stays whole.
  EXPECT_NE(tallies.FailedUpdateList.find("B 1.  Reason: the catalogue record has a field that cannot be kept "
                                          "(tag \"0 2\"); the record is left as it is"),
            std::string::npos)
      << tallies.FailedUpdateList;
  EXPECT_EQ(Stored(1), before[0]);
  // The record that is no UTF-8 is not written.
  EXPECT_NE(tallies.FailedUpdateList.find("B 3.  Reason: the changed record is not well-formed UTF-8 (octet 0xF8 at "
                                          "offset "),
            std::string::npos)
      << tallies.FailedUpdateList;
  EXPECT_EQ(Stored(3), before[2]);
  EXPECT_NE(Summary().find(tallies.FailedUpdateList), std::string::npos);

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

  // A second run changes nothing, and the 005s stay as the first run set them.
  const std::vector<std::string> after = {Stored(1), Stored(2), Stored(3), Stored(4)};
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.ChangedRecordCount, 0) << state_.Counters.Tallies.FailedUpdateList;
  EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 4);
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(Stored(id), after[static_cast<std::size_t>(id - 1)]) << id;
}

// A test run says the same of the two records it would not write, and
// counts only the others.
TEST_P(WriteBackTest, TestRunListsWhatAProductionRunWouldNotWrite) {
  WriteInput(OclcRecords());
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.ChangedRecordCount, 2);
  EXPECT_EQ(tallies.FailedUpdateCount, 2);
  EXPECT_NE(tallies.FailedUpdateList.find("B 1.  Reason: the catalogue record has a field that cannot be kept (tag "
                                          "\"0 2\")"),
            std::string::npos)
      << tallies.FailedUpdateList;
  EXPECT_NE(tallies.FailedUpdateList.find("B 3.  Reason: the changed record is not well-formed UTF-8"),
            std::string::npos)
      << tallies.FailedUpdateList;
  // The changed records of the report are well-formed UTF-8, their 005 as
  // they were read (a test run replaces nothing).
  const std::string changed = ReportFile(".mrc");
  EXPECT_EQ(FirstIllFormedUtf8(changed), std::string::npos);
  EXPECT_NE(changed.find("20021009092157.0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteBackTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
