// The RDA access-point component: the run's set-up calls in their order, its
// log file in the reports folder, and records that pass through unchanged.
#include "run/rda_access_point_component.h"

#include <gtest/gtest.h>

#include "settings_folder.h"
#include "test_records.h"

namespace tamsel {
namespace {

using RdaAccessPointComponentTest = SettingsFolderTest;

// The run's set-up calls, in their order.
void RunSetUpCalls(RdaAccessPointComponent& c, const std::string& reportsFolder, const std::string& logName) {
  c.SetSetting(1, "0");
  c.SetSetting(2, "-1");
  c.SetSetting(3, "0");
  c.SetSetting(4, "0");
  c.SetSetting(5, "0");
  c.SetSetting(6, "-1");
  c.SetChangeVioloncello(true);
  c.SetValidationFolder("/validation/");
  c.SetSetting(9, "-1");
  c.SetSetting(10, "0");
  c.SetDataSourceName("catalogue");
  c.SetTablePrefix("zerudid.");
  c.SetPassword("s3cret-Pa55");
  c.SetUserId("reader");
  c.SetSetting(15, "0");
  c.SetSetting(16, "0");
  c.SetReportsFolder(reportsFolder);
  c.SetLogFileName(logName);
  c.SetSetting(19, "a");
  c.SetSetting(20, "-1");
  c.SetSetting(21, "0");
}

TEST_F(RdaAccessPointComponentTest, LogsTheSetUpAndChangesNoRecord) {
  const std::string logName = "TAMSEL.D130315.20240102.030405.RDA";
  const std::string record = testing::MakeRecord({{"001", "1"}, {"100", "1 $aBach, Johann Sebastian."},
                                                  {"245", "10$aSuites for violoncello."}});
  {
    RdaAccessPointComponent c;
    RunSetUpCalls(c, folder_.string() + "/", logName);
    EXPECT_EQ(c.LogFilePath(), PathOf(logName));
    EXPECT_EQ(c.LogErrorText(), "");
    EXPECT_EQ(c.SetUpCallsOutOfOrder(), 0);
    for (int n = 0; n < 3; ++n) {
      c.RecordIn(record);
      EXPECT_FALSE(c.ProcessRecord());
      EXPECT_EQ(c.RecordOut(), record);
      EXPECT_EQ(c.ItemCount(), 0);
    }
  }
  const std::string log = ReadWhole(PathOf(logName));
  EXPECT_NE(log.find("none is changed"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 1 setting: 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 7 ChangeVioloncello: -1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 11 DataSourceName: catalogue\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 14 UserId: reader\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 21 setting: 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("3 record(s) examined, none changed"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the password reached the log";
  EXPECT_NE(log.find("Password: (given, not logged)"), std::string::npos) << log;
  // The lines before the log was named come in their order.
  EXPECT_LT(log.find("set-up 1 "), log.find("set-up 17 "));
  EXPECT_LT(log.find("set-up 17 "), log.find("set-up 18 "));
  EXPECT_LT(log.find("set-up 18 "), log.find("set-up 19 "));
}

TEST_F(RdaAccessPointComponentTest, BackslashFolderAndCallsOutOfOrder) {
  RdaAccessPointComponent c;
  c.SetReportsFolder(folder_.string() + "\\");
  c.SetLogFileName("run.RDA");
  EXPECT_EQ(c.LogFilePath(), PathOf("run.RDA"));
  c.SetSetting(3, "0");
  EXPECT_EQ(c.SetUpCallsOutOfOrder(), 1);
  c.HandleItem(0);
}

TEST_F(RdaAccessPointComponentTest, LogThatCannotBeMadeIsReportedNotFatal) {
  RdaAccessPointComponent c;
  c.SetReportsFolder(folder_.string() + "/no such folder/");
  c.SetLogFileName("run.RDA");
  EXPECT_NE(c.LogErrorText(), "");
  c.RecordIn("x");
  EXPECT_FALSE(c.ProcessRecord());
  EXPECT_EQ(c.ItemCount(), 0);
}

}  // namespace
}  // namespace tamsel
