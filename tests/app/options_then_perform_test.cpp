// The Options dialog reads another catalogue's lists through a reader of its
// own, and the cataloguer then gives up (Cancel, or No to "try again"): the
// shell's reader keeps the stored sign-on, and the run that follows reads and
// writes the catalogue its settings name, and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window_presenter.h"
#include "app/options_dialog_presenter.h"
#include "loaded_catalogue_fixture.h"
#include "scripted_prompts.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

// Builds catalogue record "cat1" with OCLC number 1001 in its 035, and a 500 note whose text marks
// which catalogue holds this copy.
std::string Book(const std::string& note) {
  return MakeRecord({{"001", "cat1"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)1001"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$aGardens of the north."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."},
                     {"500", "  $a" + note + "."}});
}

// Builds the input record for the run: same title and 008, but 001 "ocm00001001" under 003 OCoLC,
// an added $dOCLCQ in the 040, and no 500 note, so a changed stored record that still carries its
// note shows which catalogue was read.
std::string OclcBook() {
  return MakeRecord({{"001", "ocm00001001"},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$aGardens of the north."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}});
}

// Loads one Book into a catalogue whose demo rows are already added, then grants the read and
// write accounts. ASSERT_EQ here leaves only this helper on failure, so callers go on past a
// failed load.
void FillCatalogue(CatalogueWriter& writer, const TestDatabase& db, const std::string& note) {
  AddDemoCatalogueRows(writer);
  CatalogueLoader loader(writer, DemoLoadSettings());
  ASSERT_EQ(loader.AddRecord(Book(note)), 1);
  loader.Commit();
  writer.GrantAccounts(db.readUser, db.writeUser);
}

class OptionsThenPerform : public LoadedCatalogueTest {
 protected:
  // Catalogue A, the fixture's own database, holds the copy noted "Copy in A".
  void AddRows() override { FillCatalogue(*writer_, db_, "Copy in A"); }

  // Fetches bib record "1", the single record each load leaves in the catalogue, as stored text.
  std::string Stored(ZerudidReaderClass7& reader) {
    reader.RetrieveBibRecord("1");
    return reader.BibRecord();
  }
};

TEST_P(OptionsThenPerform, Dialog) {
  const TestDatabase b = CreateTestDatabase(GetParam(), "b");
  {
    // The writer is given the prefix without its last character, while the reader below and the
    // dialog take it whole.
    CatalogueWriter writer(b.dsn, b.user, b.password, b.prefix.substr(0, b.prefix.size() - 1));
    writer.CreateTables();
    FillCatalogue(writer, b, "Copy in B");
    writer.Commit();
  }
  ZerudidReaderClass7 readerB;
  readerB.SetDSN(b.dsn);
  readerB.SetTableNamePrefix(b.prefix);
  readerB.SetuID(b.user);
  readerB.SetPWD(b.password);
  // Baseline text of B, compared after each pass to prove the run never wrote there.
  const std::string textB = Stored(readerB);
  ASSERT_NE(textB.find("Copy in B"), std::string::npos);
  const std::string input = configFolder_ + "/oclc.mrc";
  std::ofstream(input, std::ios::binary) << OclcBook();

  // Cancel after the other catalogue's lists were read; No to "try again"
  // after a data source that cannot be reached.
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "No");
    // Empties A's four bib tables so that each pass starts from exactly one freshly loaded copy.
    Exec("DELETE FROM " + db_.prefix + "BIB_DATA");
    Exec("DELETE FROM " + db_.prefix + "BIB_MASTER");
    Exec("DELETE FROM " + db_.prefix + "BIB_HISTORY");
    Exec("DELETE FROM " + db_.prefix + "BIB_INDEX");
    {
      CatalogueLoader loader(*writer_, DemoLoadSettings());
      ASSERT_EQ(loader.AddRecord(Book("Copy in A")), 1);
      loader.Commit();
    }
    const std::string textA = Stored(Reader());
    // Each pass writes to its own reports folder, so the scan below sees only that pass's files.
    const std::string reports = configFolder_ + (cancel ? "/reports-cancel/" : "/reports-no/");
    std::filesystem::create_directories(reports);
    const std::string settings = configFolder_ + "/dialog.ini";
    std::string all;
    // Yields "1001 1002 … 1013 ", one code for each of categories 1 to 13, used as report 1's
    // list.
    for (int category = 1; category <= 13; ++category) all += std::to_string(1000 + category) + " ";
    // Settings naming catalogue A, with the table prefix cut the same way the writer takes it,
    // production on, and report 1 taking every category.
    std::ofstream(settings, std::ios::trunc)
        << "[File]\nName=" << input << "\n[Connection]\nDSN=" << db_.dsn
        << "\nTNP=" << db_.prefix.substr(0, db_.prefix.size() - 1) << "\nZerudidPath=/opt/zerudid/\n[Read]\nUID="
        << db_.readUser << "\nPWD=" << (db_.readPassword.empty() ? "x" : db_.readPassword)
        << "\n[Write]\nUID=" << db_.writeUser << "\nPWD=" << (db_.writePassword.empty() ? "x" : db_.writePassword)
        << "\n[Miscellaneous]\nHappening=1\nBooleansDefaultTrue=TFFFFFFFFF\n[Folders]\nFolderForReports=" << reports
        << "\n[General]\nProductionDefault=True\nFileNameOption=0\n[Reports]\n1=all\t" << all << "\n2=NONE\n";

    RunState state;
    CatalogueSession session;
    ScriptedPrompts prompts;
    MainWindowPresenter presenter(state, session, prompts);
    presenter.StartUp("-i " + settings);
    // Start-up must read the settings without raising any message.
    ASSERT_TRUE(prompts.messages.empty()) << prompts.LastMessage();
    ASSERT_EQ(state.Settings.Connection.Dsn, db_.dsn);

    // The dialog works on the shell's own connection settings and session.
    OptionsDialogPresenter dialog(state.Settings.Connection, presenter.Form().Shown, session, prompts);
    dialog.Open();
    // The other catalogue: another data source (SQLite), another schema
    // of the same server (PostgreSQL).
    dialog.Fields().Dsn = b.dsn;
    dialog.Fields().TableNamePrefix = b.prefix;
    // Tells the dialog the connection fields changed, so Ok re-reads the lists from B.
    dialog.ConnectionFieldChanged();
    ASSERT_EQ(dialog.Ok(), OptionsOutcome::Stay);
    // rfind from position 0 tests that the last message starts with this text.
    ASSERT_EQ(prompts.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u) << prompts.LastMessage();
    if (!cancel) {
      dialog.Fields().Dsn = "tamsel_no_such_source";
      dialog.ConnectionFieldChanged();
      // A single No to the "try again" prompt that follows the failed connection leaves the dialog
      // Abandoned.
      prompts.answers = {false};
      ASSERT_EQ(dialog.Ok(), OptionsOutcome::Abandoned);
    }
    // Whichever way the dialog ended, the settings and the session's reader still name catalogue
    // A.
    EXPECT_EQ(state.Settings.Connection.Dsn, db_.dsn);
    EXPECT_EQ(state.Settings.Connection.TableNamePrefix, db_.prefix.substr(0, db_.prefix.size() - 1));
    EXPECT_EQ(session.Reader().DSN(), db_.dsn);
    dialog.Closed();

    presenter.Form().ProductionRunBox = true;
    presenter.Form().Shown.Expand300 = true;
    SilentProgress progress;
    NeverCancel never;
    prompts.messages.clear();
    // The run must complete; on failure the run error text and the last prompt are shown.
    ASSERT_EQ(presenter.Perform(progress, never), PerformOutcome::Completed)
        << state.Counters.Tallies.RunErrorText << prompts.LastMessage();
    // The one input record changes exactly one stored record, with no failed update.
    EXPECT_EQ(state.Counters.Tallies.Changed.Count(), 1);
    EXPECT_EQ(state.Counters.Tallies.FailedUpdate.Count(), 0) << state.Counters.Tallies.FailedUpdate.Text();

    // Read from A and written into A; B untouched.
    const std::string afterA = Stored(Reader());
    // The stored record changed yet kept A's note and gained nothing from B.
    EXPECT_NE(afterA, textA);
    EXPECT_NE(afterA.find("Copy in A"), std::string::npos) << afterA;
    EXPECT_EQ(afterA.find("Copy in B"), std::string::npos) << afterA;
    EXPECT_EQ(Stored(readerB), textB);
    std::string archived;
    // No report may mention B's copy; files whose path holds "archive" are gathered to check
    // below.
    for (const auto& entry : std::filesystem::directory_iterator(reports)) {
      const std::string text = ReadFile(entry.path());
      EXPECT_EQ(text.find("Copy in B"), std::string::npos) << entry.path();
      if (entry.path().string().find("archive") != std::string::npos) archived += text;
    }
    EXPECT_NE(archived.find("Copy in A"), std::string::npos);
    // The summary report must name A's data source.
    EXPECT_NE(ReadFile(state.SummaryReportPath).find("Data source:       " + db_.dsn), std::string::npos);
  }
  // B's reader is disconnected before its database is dropped.
  readerB.Disconnect();
  DropTestDatabase(b);
}

// Runs the whole test once against SQLite and once against PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, OptionsThenPerform, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
