// The RDA access-point component: the run's set-up calls in their order, its
// log file in the reports folder, records already in RDA form that pass
// through unchanged, and changed records with their changes in the log.
#include "run/components/rda_access_point_component.h"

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

TEST_F(RdaAccessPointComponentTest, LogsTheSetUpAndLeavesAnRdaRecordAlone) {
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
  EXPECT_NE(log.find("each change listed"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 1 ChangeVioloncello650: off\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 7 ChangeVioloncello (in 655): on\n"), std::string::npos) << log;
  // The first line names both escape forms the log uses.
  const std::string first = log.substr(0, log.find('\n'));
  EXPECT_NE(first.find("\\xHH"), std::string::npos) << first;
  EXPECT_NE(first.find("\\uHHHH"), std::string::npos) << first;
  EXPECT_NE(log.find("set-up 11 DataSourceName: catalogue\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set-up 14 UserId: reader\n"), std::string::npos) << log;
  // The rows the run fixes are no cataloguer's choice: not logged.
  EXPECT_EQ(log.find("setting"), std::string::npos) << log;
  EXPECT_EQ(log.find("set-up 21"), std::string::npos) << log;
  EXPECT_NE(log.find("3 records examined, 0 changed, 0 access fields changed"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the password reached the log";
  EXPECT_NE(log.find("Password: (given, not logged)"), std::string::npos) << log;
  // The lines before the log was named come in their order.
  EXPECT_LT(log.find("set-up 1 "), log.find("set-up 17 "));
  EXPECT_LT(log.find("set-up 17 "), log.find("set-up 18 "));
  EXPECT_LT(log.find("set-up 18 "), log.find("set-up 19 "));
}

// The run's calls on records with AACR2 headings: the changed record, the
// count of changed fields, each change in the log once, whether the run
// hands it (catalogue records) or not (OCLC records).
TEST_F(RdaAccessPointComponentTest, ChangesRecordsAndLogsEachChange) {
  const std::string logName = "run.RDA";
  const std::string aacr2 = testing::MakeRecord({{"001", "oclc1"},
                                                 {"100", "1 $aModisane, Bloke,$dd. 1986."},
                                                 {"245", "10$aSuites for violoncello."},
                                                 {"650", " 0$aVioloncello music."},
                                                 {"655", " 7$aVioloncello music.$2lcgft"}});
  const std::string rda = testing::MakeRecord({{"001", "oclc1"},
                                               {"100", "1 $aModisane, Bloke,$d-1986."},
                                               {"245", "10$aSuites for violoncello."},
                                               {"650", " 0$aVioloncello music."},
                                               {"655", " 7$aCello music.$2lcgft"}});
  const std::string catalogue = testing::MakeRecord({{"001", "cat7"}, {"630", "00$aKoran$vCommentaries."}});
  {
    RdaAccessPointComponent c;
    RunSetUpCalls(c, folder_.string() + "/", logName);
    // An OCLC record: nobody handles its changes.
    c.RecordIn(aacr2);
    ASSERT_TRUE(c.ProcessRecord());
    EXPECT_EQ(c.RecordOut(), rda);
    EXPECT_EQ(c.ItemCount(), 2);
    // The same record again, now in RDA form.
    c.RecordIn(c.RecordOut());
    EXPECT_FALSE(c.ProcessRecord());
    EXPECT_EQ(c.RecordOut(), rda);
    EXPECT_EQ(c.ItemCount(), 0);
    // A catalogue record: the run hands its one change, twice by mistake,
    // and one that is not there.
    c.RecordIn(catalogue);
    ASSERT_TRUE(c.ProcessRecord());
    ASSERT_EQ(c.ItemCount(), 1);
    EXPECT_EQ(c.Changes()[0].Tag, "630");
    c.HandleItem(0);
    c.HandleItem(0);
    c.HandleItem(1);
    c.HandleItem(-1);
  }
  const std::string log = ReadWhole(PathOf(logName));
  EXPECT_NE(log.find("record 1 (001 oclc1), change 1 of 2, field 100\n"
                     "  was: 1 $aModisane, Bloke,$dd. 1986.\n"
                     "  now: 1 $aModisane, Bloke,$d-1986.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("record 1 (001 oclc1), change 2 of 2, field 655\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("record 2 "), std::string::npos) << log;
  const std::size_t koran = log.find("record 3 (001 cat7), change 1 of 1, field 630\n");
  ASSERT_NE(koran, std::string::npos) << log;
  EXPECT_EQ(log.find("record 3 (001 cat7)", koran + 1), std::string::npos) << "logged twice: " << log;
  EXPECT_NE(log.find("  now: 00$aQur\xCA\xBC" "an$vCommentaries.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("HandleItem 1: the last record has 1 change"), std::string::npos) << log;
  EXPECT_NE(log.find("3 records examined, 2 changed, 3 access fields changed"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the password reached the log";
}

// Each change names its record (the OCLC record by its place in the input
// file, a catalogue record by its number) and whether that record was
// saved; a control character in a 001, a field or a set-up value shows as
// an escape and starts no line.
TEST_F(RdaAccessPointComponentTest, LogNamesEachRecordAndWhetherItWasSaved) {
  const std::string oclc = testing::MakeRecord({{"001", "ocn81\n3232968"}, {"100", "1 $aSmith, John,$dfl.1850-1870."}});
  const std::string rejected = testing::MakeRecord({{"001", "cat40"}, {"700", "1 $aMurfin,\nJane,$dd. 1955."}});
  const std::string saved =
      testing::MakeRecord({{"001", "cat41"}, {"630", "00$aKoran$vCommentaries\xE2\x80\xA8\r."}});
  const std::string untold = testing::MakeRecord({{"001", "cat\xC2\x85" "42"}, {"100", "1 $aDoe, Jane,$dCa. 1920-"}});
  {
    RdaAccessPointComponent c;
    c.SetReportsFolder(folder_.string() + "/");
    c.SetLogFileName("run.RDA");
    c.SetUserId("read\ner");
    c.RecordIn(oclc, AccessRecordKind::kOclc, "3");
    ASSERT_TRUE(c.ProcessRecord());
    // A catalogue record whose match was rejected.
    c.RecordIn(rejected, AccessRecordKind::kCatalogue, "40");
    ASSERT_TRUE(c.ProcessRecord());
    ASSERT_EQ(c.ItemCount(), 1);
    c.HandleItem(0);
    c.RecordNotSaved(AccessRecordKind::kCatalogue, "match rejected");
    // One that was replaced.
    c.RecordIn(saved, AccessRecordKind::kCatalogue, "41");
    ASSERT_TRUE(c.ProcessRecord());
    c.HandleItem(0);
    c.RecordSaved(AccessRecordKind::kCatalogue);
    c.RecordNotSaved(AccessRecordKind::kOclc, "test run");
    // One the run never said anything of.
    c.RecordIn(untold, AccessRecordKind::kCatalogue, "42");
    ASSERT_TRUE(c.ProcessRecord());
  }
  const std::string log = ReadWhole(PathOf("run.RDA"));
  EXPECT_NE(log.find("catalogue record 40 (001 cat40), change 1 of 1, field 700, not saved: match rejected\n"
                     "  was: 1 $aMurfin,\\x0AJane,$dd. 1955.\n"
                     "  now: 1 $aMurfin,\\x0AJane,$d-1955.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("catalogue record 41 (001 cat41), change 1 of 1, field 630, saved\n"
                     "  was: 00$aKoran$vCommentaries\\u2028\\x0D.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("OCLC record 3 of the input file (001 ocn81\\x0A3232968), change 1 of 1, field 100, "
                     "not saved: test run\n"
                     "  was: 1 $aSmith, John,$dfl.1850-1870.\n"
                     "  now: 1 $aSmith, John,$dactive 1850-1870.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("catalogue record 42 (001 cat\\u008542), change 1 of 1, field 100, not told whether saved\n"
                     "  was: 1 $aDoe, Jane,$dCa. 1920-\n"
                     "  now: 1 $aDoe, Jane,$dapproximately 1920-\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("set-up 14 UserId: read\\x0Aer\n"), std::string::npos) << log;
  // Each record's changes once, and no control character but the line ends.
  EXPECT_EQ(log.find("catalogue record 40", log.find("catalogue record 40") + 1), std::string::npos) << log;
  for (const char octet : log) {
    EXPECT_TRUE(octet == '\n' || static_cast<unsigned char>(octet) >= 0x20) << static_cast<int>(octet);
  }
  EXPECT_EQ(log.find("\xC2\x85"), std::string::npos) << log;
  EXPECT_EQ(log.find("\xE2\x80\xA8"), std::string::npos) << log;
  EXPECT_NE(log.find("4 records examined, 4 changed, 4 access fields changed"), std::string::npos) << log;
}

// Where each changed OCLC field went: found among a catalogue record's
// fields whatever $6 they took and however their letters are composed,
// copied into one record and taken into another as part of its base
// record; a change that went nowhere is not used, and why.
TEST_F(RdaAccessPointComponentTest, LogSaysWhereEachChangedOclcFieldWent) {
  const std::string oclc = testing::MakeRecord({{"001", "ocm7"},
                                                {"100", "1 $6880-01$aSmith, Thomas,$dfl. 1850-1870."},
                                                {"600", "17$aKnight, Ren\xC3\xA9,$db. 1920.$2fast"},
                                                {"700", "1 $aModisane, Bloke,$dd. 1986."}});
  {
    RdaAccessPointComponent c;
    c.SetReportsFolder(folder_.string() + "/");
    c.SetLogFileName("run.RDA");
    EXPECT_TRUE(c.OclcChangesAmong({"100  $aSmith"}).empty()) << "no OCLC record yet";
    c.RecordIn(oclc, AccessRecordKind::kOclc, "1");
    ASSERT_TRUE(c.ProcessRecord());
    ASSERT_TRUE(c.HasOclcChanges());
    // As the transfer copies them: the 100 with another link, the 600 with
    // its letters decomposed; a 700 of other text is another field.
    const std::vector<std::size_t> copied =
        c.OclcChangesAmong({"1001 \x1F" "6880-02\x1F" "aSmith, Thomas,\x1F" "dactive 1850-1870.",
                            "60017\x1F" "aKnight, Rene\xCC\x81,\x1F" "d1920-\x1F" "2fast",
                            "7001 \x1F" "aModisane, Bloke,\x1F" "d1986-"});
    EXPECT_EQ(copied, (std::vector<std::size_t>{0, 1}));
    c.OclcChangesUsed(copied, "432", false, true, "");
    c.OclcChangesUsed({1, 9}, "433", true, false, "test run");
    c.RecordNotUsed(AccessRecordKind::kOclc, "no catalogue record matched");
    EXPECT_FALSE(c.HasOclcChanges());
  }
  const std::string log = ReadWhole(PathOf("run.RDA"));
  const std::string record = "OCLC record 1 of the input file (001 ocm7), ";
  EXPECT_NE(log.find(record + "change 1 of 3, field 100, copied into catalogue record 432 and saved there\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(record + "change 2 of 3, field 600, copied into catalogue record 432 and saved there; "
                              "taken into catalogue record 433 as part of its base record, not saved: test run\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(record + "change 3 of 3, field 700, not used: no catalogue record matched\n"), std::string::npos)
      << log;
}

TEST_F(RdaAccessPointComponentTest, VioloncelloIn650OnlyWithRowOne) {
  const std::string record = testing::MakeRecord({{"001", "1"}, {"650", " 0$aVioloncello music."}});
  for (const char* row1 : {"0", "-1"}) {
    RdaAccessPointComponent c;
    c.SetSetting(1, row1);
    c.SetChangeVioloncello(true);
    c.RecordIn(record);
    EXPECT_EQ(c.ProcessRecord(), std::string(row1) == "-1") << row1;
  }
}

TEST_F(RdaAccessPointComponentTest, BrokenRecordIsLeftAsItIsAndLogged) {
  {
    RdaAccessPointComponent c;
    c.SetReportsFolder(folder_.string() + "/");
    c.SetLogFileName("run.RDA");
    c.RecordIn("00010nam");
    EXPECT_FALSE(c.ProcessRecord());
    EXPECT_EQ(c.RecordOut(), "00010nam");
    EXPECT_EQ(c.ItemCount(), 0);
    c.HandleItem(0);
    c.RecordIn("");
    EXPECT_FALSE(c.ProcessRecord());
  }
  const std::string log = ReadWhole(PathOf("run.RDA"));
  EXPECT_NE(log.find("record 1 left as it is: Too short to be a MARC record"), std::string::npos) << log;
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
  c.RecordIn(testing::MakeRecord({{"001", "1"}, {"100", "1 $aSmith, John,$db. 1920."}}));
  EXPECT_TRUE(c.ProcessRecord());
  EXPECT_EQ(c.ItemCount(), 1);
  c.HandleItem(0);
}

}  // namespace
}  // namespace tamsel
