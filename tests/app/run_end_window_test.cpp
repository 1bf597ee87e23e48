// What the main window says when a run from it ends, on each engine: the
// counts, the records a production run could not replace or a test run
// would leave alone, and the summary report's path, as the command line says
// them. A test run forecasts what the production run then does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "run/components/batch_cataloging_component.h"
#include "run/state/run_components.h"
#include "loaded_catalogue_fixture.h"
#include "scripted_prompts.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

// Catalogue record n has the OCLC number 1000 + n and an extent whose
// abbreviations the run expands.
std::string Book(int n, const std::string& title) {
  return MakeRecord({{"001", "cat" + std::to_string(n)},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}});
}

std::string OclcBook(int n, const std::string& title) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}});
}

class RunEndWindowTest : public LoadedCatalogueTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north"), Book(2, "Rivers and lakes")};
  }

  // A settings file of a run of both OCLC records, its reports in a folder
  // of their own.
  std::string WriteSettings(const std::string& name, bool production, const std::string& writePassword = "") {
    const std::string input = configFolder_ + "/oclc.mrc";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        << OclcBook(1, "Gardens of the north") << OclcBook(2, "Rivers and lakes");
    const std::string reports = configFolder_ + "/reports-" + name + "/";
    std::filesystem::create_directories(reports);
    const std::string settings = configFolder_ + "/" + name + ".ini";
    std::ofstream(settings, std::ios::trunc)
        << "[File]\nName=" << input << "\n[Connection]\nDSN=" << db_.dsn
        << "\nTNP=" << db_.prefix.substr(0, db_.prefix.size() - 1) << "\nZerudidPath=/opt/zerudid/\n[Read]\nUID="
        << db_.readUser << "\nPWD=" << (db_.readPassword.empty() ? "x" : db_.readPassword)
        << "\n[Write]\nUID=" << db_.writeUser << "\nPWD="
        << (!writePassword.empty() ? writePassword : db_.writePassword.empty() ? "x" : db_.writePassword)
        << "\n[Miscellaneous]\nHappening=1\nBooleansDefaultTrue=TFFFFFFFFF\n[Folders]\nFolderForReports=" << reports
        << "\n[General]\nProductionDefault=" << (production ? "True" : "False")
        << "\nFileNameOption=0\n[Reports]\n1=all\t1011 1012 1013\n2=NONE\n";
    return settings;
  }
};

// A run from the window ends with the counts, the records left alone and the
// summary report. Record 2's history holds a row dated 2050: a test run says
// it would be left alone, as the production run that follows then leaves it.
// (The test's name is short: it names the schema on PostgreSQL, which the
// settings file keeps in 29 characters.)
TEST_P(RunEndWindowTest, Ends) {
  Exec("INSERT INTO " + db_.prefix +
       "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (2, '2050-01-01 "
       "00:00:00', 'someone', 2, 1)");
  const struct {
    bool production;
    const char* message;
  } runs[] = {
      {false,
       "The test run ended: 2 records read, 1 record would have been updated; 1 record would not be updated (0 due "
       "to Zerudid errors, 1 with a history row dated ahead of the clock, 0 not allowed to the operator)."},
      {true,
       "The production run ended: 2 records read, 1 record updated; 1 record could not be updated (0 due to Zerudid "
       "errors, 1 with a history row dated ahead of the clock, 0 not allowed to the operator)."},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.production ? "production" : "test");
    ScriptedPrompts prompts;
    frmCorvelMain window(&prompts);
    window.StartUp("-i " + WriteSettings(run.production ? "production" : "test", run.production));
    ASSERT_TRUE(prompts.messages.empty()) << prompts.LastMessage();
    window.show();
    auto* production = window.findChild<QCheckBox*>(QStringLiteral("chkProductionRun"));
    ASSERT_NE(production, nullptr);
    EXPECT_EQ(production->isChecked(), run.production);
    auto* expand300 = window.findChild<QCheckBox*>(QStringLiteral("chkRdaAbbrev300"));
    ASSERT_NE(expand300, nullptr);
    expand300->setChecked(true);
    window.Perform();
    EXPECT_TRUE(window.Ended());
    const RunState& state = window.State();
    ASSERT_FALSE(state.SummaryReportPath.empty()) << state.Counters.Tallies.RunErrorText;
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.LastMessage();
    EXPECT_EQ(prompts.LastMessage(),
              std::string(run.message) + "\n\nThe summary report is " + state.SummaryReportPath);
    EXPECT_EQ(prompts.messages[0].caption, "Tamsel");
    const std::string summary = ReadFile(state.SummaryReportPath);
    EXPECT_NE(summary.find("\tB 2.  Reason: its history holds a row dated 2050-01-01 00:00:00"), std::string::npos)
        << summary;
  }
}

// A test run that could not sign on as the operator forecast all the same:
// its end message gives the reason, and then the forecast, as the command
// line does. (On SQLite, which has no accounts, the sign-on fails on a
// catalogue file opened read-only; on PostgreSQL, on a wrong password.)
TEST_P(RunEndWindowTest, NoSignOn) {
  const bool sqlite = GetParam() == Engine::SQLite;
  ScriptedPrompts prompts;
  frmCorvelMain window(&prompts);
  BatchCatalogingComponent readOnly(db_.readOnlyDsn, db_.prefix);
  RunComponents components;
  if (sqlite) components.Batch = &readOnly;
  window.SetRunComponents(&components);
  window.StartUp("-i " + WriteSettings("no-sign-on", false, sqlite ? "" : "wrong password"));
  ASSERT_TRUE(prompts.messages.empty()) << prompts.LastMessage();
  window.show();
  auto* expand300 = window.findChild<QCheckBox*>(QStringLiteral("chkRdaAbbrev300"));
  ASSERT_NE(expand300, nullptr);
  expand300->setChecked(true);
  window.Perform();
  EXPECT_TRUE(window.Ended());
  EXPECT_EQ(window.ExitStatus(), 1);
  const RunState& state = window.State();
  const std::string& error = state.Counters.Tallies.RunErrorText;
  ASSERT_EQ(error.rfind("A production run could not sign on to Zerudid.  Reason: ", 0), 0u) << error;
  ASSERT_FALSE(state.SummaryReportPath.empty());
  ASSERT_EQ(prompts.messages.size(), 1u) << prompts.LastMessage();
  EXPECT_EQ(prompts.LastMessage(), "The run ended with an error:\n\n" + error +
                                       "\n\nThe test run ended: 2 records read, 2 records would have been updated."
                                       "\n\nThe summary report is " +
                                       state.SummaryReportPath);
}

INSTANTIATE_TEST_SUITE_P(Engines, RunEndWindowTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
