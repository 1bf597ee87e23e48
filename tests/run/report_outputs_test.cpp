// The named reports' files: routing of results, the block of each OCLC
// record, the RTF document, file names and a report file that cannot be made.
#include "run/reports/report_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "marc/utf8_marc_record.h"
#include "settings_folder.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::MakeRecord;

// A display that names the record by its 001.
class NamingDisplay : public ReportRecordDisplay {
 public:
  // The text and RTF displays carry only the record's 001, so expected file contents can be built
  // from ids alone.
  std::string TextDisplay(Utf8MarcRecordClass& record) override { return "TEXT " + Id(record); }
  std::string RtfDisplay(Utf8MarcRecordClass& record) override {
    return "{\\rtf1{\\fonttbl}\\viewkind4\\uc1 BODY " + Id(record) + "}";
  }
  // FldFindFirst positions the record on the first 001 and FldText then reads it, with "?" when
  // there is no 001.
  static std::string Id(Utf8MarcRecordClass& record) { return record.FldFindFirst("001") ? record.FldText() : "?"; }
};

// Two fields are enough for the displays and for comparing raw MARC bytes in the files.
std::string RecordWithId(const std::string& id) { return MakeRecord({{"001", id}, {"245", "10$aTitle."}}); }

class ReportOutputsTest : public SettingsFolderTest {
 protected:
  // With a fixed prefix and stamp, every file name is predictable.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    state_.Settings.Connection.FolderForReports = folder_.string() + "/";
    state_.ReportFilePrefix = "TAMSEL.D1";
    state_.RunStamp = "20130315.120000";
  }
  // The reports are stored in the state before ReportOutputs is built from it.
  std::unique_ptr<ReportOutputs> Outputs(std::vector<ReportDefinition> reports) {
    state_.Settings.Reports = std::move(reports);
    return std::make_unique<ReportOutputs>(state_, base_, display_);
  }
  // StartOclcRecord runs before the texts are set, in the same order the golden test uses.
  void StartRecord(ReportOutputs& outputs, const std::string& id) {
    outputs.StartOclcRecord();
    state_.OclcRecordText = state_.CurrentOclcRecordText = RecordWithId(id);
  }
  // A file name is the folder, prefix, run stamp, report name and ending, joined by dots.
  std::string File(const std::string& report, const std::string& ending) {
    return ReadWhole(folder_.string() + "/TAMSEL.D1.20130315.120000." + report + ending);
  }
  bool Exists(const std::string& report, const std::string& ending) {
    return std::filesystem::exists(folder_.string() + "/TAMSEL.D1.20130315.120000." + report + ending);
  }

  RunState state_;
  Utf8MarcRecordClass base_;
  NamingDisplay display_;
  // A line of 45 asterisks with CRLF frames the result lines and the record displays of each
  // block.
  const std::string stars_ = std::string(45, '*') + "\r\n";
};

// WriteResult(1, 1) is routed to element 1001, but kind 7 is not in the report. The .txt file
// exists after the result yet stays empty until WriteBlocks writes the framed block, which is the
// result lines, then the text display and a blank line. The OCLC record also goes to .mrc and
// .AssociatedOclc.mrc.
TEST_F(ReportOutputsTest, NoMatchBlockAndAssociatedRecord) {
  auto outputs = Outputs({{"Weekly", "1001"}});
  EXPECT_EQ(outputs->FileName(0, ".txt"), folder_.string() + "/TAMSEL.D1.20130315.120000.Weekly.txt");
  StartRecord(*outputs, "ocm1");
  outputs->WriteResult(1, 1, "No match: ocm1", "");
  outputs->WriteResult(7, 1, "No match for a serial", "");
  EXPECT_TRUE(Exists("Weekly", ".txt"));
  EXPECT_EQ(File("Weekly", ".txt"), "");
  EXPECT_EQ(File("Weekly", ".mrc"), "");
  outputs->WriteBlocks([](std::string_view) { return std::string(); });
  outputs->CloseAll();
  EXPECT_EQ(File("Weekly", ".txt"), stars_ + "No match: ocm1\r\n" + stars_ + "TEXT ocm1\r\n\r\n");
  EXPECT_EQ(File("Weekly", ".mrc"), RecordWithId("ocm1"));
  EXPECT_EQ(File("Weekly", ".AssociatedOclc.mrc"), RecordWithId("ocm1"));
  EXPECT_FALSE(outputs->Stopped());
}

// Bib ids 5 and 9 collect across three results into one "records" line, while a single id gives
// the singular wording. Only ocm2, whose results include 1001, reaches .AssociatedOclc.mrc, and
// "Other" never gets a file because 1002 never occurs.
TEST_F(ReportOutputsTest, TwoResultsOneBlockRelatedRecordsRetrievedAgain) {
  auto outputs = Outputs({{"Problems", "1001 1005 1007"}, {"Other", "1002"}});
  StartRecord(*outputs, "ocm2");
  state_.CurrentZerudidBibId = "5";
  outputs->WriteResult(1, 5, "Unmatched 880", "");
  outputs->WriteResult(1, 1, "Second line", "");
  state_.CurrentZerudidBibId = "9";
  outputs->WriteResult(1, 7, "No change", "");
  std::vector<std::string> retrieved;
  outputs->WriteBlocks([&](std::string_view id) {
    retrieved.emplace_back(id);
    return RecordWithId("B" + std::string(id));
  });
  StartRecord(*outputs, "ocm3");
  state_.CurrentZerudidBibId = "9";
  outputs->WriteResult(1, 7, "Again", "");
  outputs->WriteBlocks([&](std::string_view id) { return RecordWithId("B" + std::string(id)); });
  outputs->CloseAll();
  EXPECT_EQ(retrieved, (std::vector<std::string>{"5", "9"}));
  EXPECT_EQ(File("Problems", ".txt"),
            stars_ + "Unmatched 880\r\nSecond line\r\nNo change\r\n" + stars_ +
                "Related to Zerudid bib records: 5 9\r\n" + stars_ + "TEXT ocm2\r\n\r\nTEXT B5\r\n\r\nTEXT B9\r\n\r\n" +
                stars_ + "Again\r\n" + stars_ + "Related to Zerudid bib record: 9\r\n" + stars_ +
                "TEXT ocm3\r\n\r\nTEXT B9\r\n\r\n");
  EXPECT_EQ(File("Problems", ".AssociatedOclc.mrc"), RecordWithId("ocm2"));
  EXPECT_EQ(File("Problems", ".mrc"), RecordWithId("ocm2") + RecordWithId("ocm3"));
  EXPECT_FALSE(Exists("Other", ".txt"));
}

// Element 1013 writes the given changed record to .mrc, 1006 its record to .archive.mrc, and 1011
// the base record's text display; the block then appends the OCLC record after the changed one.
TEST_F(ReportOutputsTest, ChangedRecordsAndBlocksShareOneMarcFile) {
  auto outputs = Outputs({{"Changed", "1013 1007 1006 1011"}});
  StartRecord(*outputs, "ocm4");
  const std::string changed = RecordWithId("B4");
  base_.SetMarcRecordIn(changed);
  outputs->WriteResult(1, 13, "", changed);
  outputs->WriteResult(1, 6, "", RecordWithId("archived"));
  outputs->WriteResult(1, 11, "", "");
  outputs->WriteResult(1, 7, "Fine", "");
  outputs->WriteBlocks([](std::string_view) { return std::string(); });
  outputs->CloseAll();
  EXPECT_EQ(File("Changed", ".mrc"), changed + RecordWithId("ocm4"));
  EXPECT_EQ(File("Changed", ".archive.mrc"), RecordWithId("archived"));
  EXPECT_EQ(File("Changed", ".records modified (text).txt"), "TEXT B4\r\n\r\n");
}

TEST_F(ReportOutputsTest, OneRtfDocumentForAllDisplays) {
  auto outputs = Outputs({{"Rtf", "1012"}});
  for (const char* id : {"B1", "B2", "B3"}) {
    StartRecord(*outputs, "ocm");
    base_.SetMarcRecordIn(RecordWithId(id));
    outputs->WriteResult(1, 12, "", "");
  }
  outputs->CloseAll();
  EXPECT_EQ(File("Rtf", ".records modified (rtf).rtf"),
            "{\\rtf1{\\fonttbl}\\viewkind4\\uc1 BODY B1\\par \\par \r\n"
            "\\viewkind4\\uc1 BODY B2\\par \\par \r\n"
            "\\viewkind4\\uc1 BODY B3\\par \\par \r\n}\r\n");
}

// A result line before the changed record: the ".mrc" file opened with the
// results file takes the changed record too, and the block's OCLC record.
TEST_F(ReportOutputsTest, AResultLineFirstOpensTheMarcFileOnce) {
  // The .mrc file is already open, and empty, after the 1007 line, so the 1013 record and then the
  // OCLC record are appended to that same file.
  auto outputs = Outputs({{"Changed", "1007 1013"}});
  StartRecord(*outputs, "ocm5");
  outputs->WriteResult(1, 7, "Fine", "");
  EXPECT_EQ(File("Changed", ".mrc"), "");
  outputs->WriteResult(1, 13, "", RecordWithId("B5"));
  outputs->WriteBlocks([](std::string_view) { return std::string(); });
  outputs->CloseAll();
  EXPECT_EQ(File("Changed", ".mrc"), RecordWithId("B5") + RecordWithId("ocm5"));
}

// An RTF display that does not end with "}" is left out (the file stays
// unopened when it would be the first), and so is a later one without
// "\viewkind4\uc1".
class BrokenRtfDisplay : public NamingDisplay {
 public:
  // "open" lacks the closing brace and "noview" lacks the body mark.
  std::string RtfDisplay(Utf8MarcRecordClass& record) override {
    const std::string id = Id(record);
    if (id == "open") return "{\\rtf1\\viewkind4\\uc1 BODY open";
    if (id == "noview") return "{\\rtf1 BODY noview}";
    return NamingDisplay::RtfDisplay(record);
  }
};

// While no document has been written, a broken one leaves the file uncreated, and B1 then becomes
// the first document with its header.
TEST_F(ReportOutputsTest, RtfDisplaysWithoutEndOrBodyMarkAreLeftOut) {
  state_.Settings.Reports = {{"Rtf", "1012"}};
  BrokenRtfDisplay display;
  ReportOutputs outputs(state_, base_, display);
  base_.SetMarcRecordIn(RecordWithId("open"));
  outputs.WriteResult(1, 12, "", "");
  EXPECT_FALSE(Exists("Rtf", ".records modified (rtf).rtf"));
  for (const char* id : {"B1", "noview", "open", "B2"}) {
    base_.SetMarcRecordIn(RecordWithId(id));
    outputs.WriteResult(1, 12, "", "");
  }
  outputs.CloseAll();
  EXPECT_EQ(File("Rtf", ".records modified (rtf).rtf"),
            "{\\rtf1{\\fonttbl}\\viewkind4\\uc1 BODY B1\\par \\par \r\n"
            "\\viewkind4\\uc1 BODY B2\\par \\par \r\n}\r\n");
  EXPECT_FALSE(outputs.Stopped());
}

// Creation fails in a folder that does not exist. The error names the .AssociatedOclc.mrc file,
// the first one this result tries to create, and gives the system message. The later calls still
// return, and the folder is not created.
TEST_F(ReportOutputsTest, AReportFileThatCannotBeCreatedStopsTheRun) {
  state_.Settings.Connection.FolderForReports = folder_.string() + "/missing/";
  auto outputs = Outputs({{"Weekly", "1001"}});
  StartRecord(*outputs, "ocm1");
  outputs->WriteResult(1, 1, "No match", "");
  EXPECT_TRUE(outputs->Stopped());
  EXPECT_EQ(state_.Counters.Tallies.RunErrorText,
            "Cannot create report file " + folder_.string() +
                "/missing/TAMSEL.D1.20130315.120000.Weekly.AssociatedOclc.mrc: No such file or directory");
  outputs->WriteBlocks([](std::string_view) { return std::string(); });
  outputs->CloseAll();
  EXPECT_FALSE(std::filesystem::exists(folder_.string() + "/missing"));
}

}  // namespace
}  // namespace tamsel
