// The reports' record displays through the record display library: one
// results-file block and one RTF-records file of two records, compared
// octet for octet with hand-checked files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "marc/utf8_marc_record.h"
#include "run/reports/report_outputs.h"
#include "run/loop/run_record_objects.h"
#include "settings_folder.h"
#include "shared_record_texts.h"
#include "test_records.h"
#include "unrtf_reader.h"

namespace tamsel {
namespace {

using testing::MakeRecord;

// An OCLC book record with a combining acute and a catalogue record that
// matched it.
const std::string kOclcRecord = MakeRecord({{"001", "ocm12345"},
                                            {"003", "OCoLC"},
                                            {"008", "020805s2002    nyu    j      000 1 eng d"},
                                            {"040", "  $aDLC$beng$cDLC"},
                                            {"245", "10$aCafe\xCC\x81 days /$cAnn Lee."},
                                            {"650", " 0$aCoffeehouses$vFiction."}});
const std::string kCatalogueRecord = MakeRecord({{"001", "5"},
                                                 {"008", "020805s2002    nyu           000 1 eng  "},
                                                 {"035", "  $a(OCoLC)ocm12345"},
                                                 {"245", "10$aCafe days."}});

std::string GoldenFile(const std::string& name) {
  return std::string(TAMSEL_TEST_DATA) + "/run/" + name;
}

class ReportDisplayGoldenTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    state_.Settings.Connection.FolderForReports = folder_.string() + "/";
    state_.RunStamp = "20130315.120000";
    state_.Settings.Reports = {{"Weekly", "1002 1012"}};
  }
  std::string Report(const std::string& ending) {
    return ReadWhole(folder_.string() + "/TAMSEL.20130315.120000.Weekly" + ending);
  }
  // Compares with the golden file; TAMSEL_WRITE_GOLDEN=1 writes it instead.
  void ExpectGolden(const std::string& text, const std::string& name) {
    if (std::getenv("TAMSEL_WRITE_GOLDEN") != nullptr) WriteWhole(GoldenFile(name), text);
    EXPECT_EQ(text, ReadWhole(GoldenFile(name))) << name;
  }

  RunState state_;
  RunRecordObject base_{""};
};

TEST_F(ReportDisplayGoldenTest, ResultsBlockShowsTheOclcAndTheRelatedRecord) {
  {
    ReportOutputs outputs(state_, base_.Record(), base_.Display());
    outputs.StartOclcRecord();
    state_.OclcRecordText = state_.CurrentOclcRecordText = kOclcRecord;
    state_.CurrentZerudidBibId = "5";
    outputs.WriteResult(1, 2, "Titles differ: Cafe days", "");
    outputs.WriteBlocks([](std::string_view id) { return id == "5" ? kCatalogueRecord : std::string(); });
  }
  ExpectGolden(Report(".txt"), "report_block.txt");
}

TEST_F(ReportDisplayGoldenTest, RtfRecordsFileIsOneDocument) {
  {
    ReportOutputs outputs(state_, base_.Record(), base_.Display());
    for (const std::string& record : {kOclcRecord, kCatalogueRecord}) {
      base_.Record().SetMarcRecordIn(record);
      outputs.WriteResult(1, 12, "", "");
    }
  }
  const std::string rtf = Report(".records modified (rtf).rtf");
  ExpectGolden(rtf, "report_records.rtf");
  if (!testing::UnrtfInstalled()) GTEST_SKIP() << "unrtf is not installed";
  const std::optional<std::string> text = testing::UnrtfText(rtf);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("245:10: \xE2\x80\xA1" "a Cafe\xCC\x81 days"), std::string::npos) << *text;
  EXPECT_NE(text->find("245:10: \xE2\x80\xA1" "a Cafe days."), std::string::npos) << *text;
}

// The RTF records file is put together from the documents of many records:
// every record of the shared files, broken ones included, gives a document
// with "\\viewkind4\\uc1" once, right after the colour table, that ends
// with "}"; the text display holds no RTF.
TEST(ReportRecordDisplays, EverySharedRecordGivesDocumentsTheReportsCanJoin) {
  RunRecordObject object("");
  int shown = 0;
  for (const std::string& text : testing::SharedRecordTexts()) {
    object.Record().SetMarcRecordIn(text);
    const std::string rtf = object.Display().RtfDisplay(object.Record());
    const std::size_t body = rtf.find("\\viewkind4\\uc1");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(rtf.find("\\viewkind4\\uc1", body + 1), std::string::npos);
    EXPECT_EQ(rtf.compare(body - 2, 2, ";}"), 0);
    EXPECT_EQ(rtf.back(), '}');
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0U);
    const std::string plain = object.Display().TextDisplay(object.Record());
    EXPECT_EQ(plain.find("\\par"), std::string::npos);
    shown += object.Record().FldCount() > 0;
  }
  EXPECT_GT(shown, 400);
}

}  // namespace
}  // namespace tamsel
