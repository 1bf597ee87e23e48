// What the run reads and the files it writes, on each engine: only a
// regular input file, stretches of it that are not MARC listed once, a file
// without a record refused; every report file created new, never over a
// name already there; no record replaced unless its archive copy is written,
// and the counts always those of the catalogue.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "catalogue/odbc_session.h"
#include "run/components/access_point_setup.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

std::string OclcBook(int n, const std::string& title) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. ;$c24 cm."}});
}

class RunFilesTest : public RunTest {
 protected:
  void TearDown() override {
    SetNowForTesting(std::nullopt);
    RunTest::TearDown();
  }

  // A reports folder of the case's own.
  void FreshReportsFolder(const std::string& name) {
    state_.Settings.Connection.FolderForReports = reports_ + name + "/";
    fs::create_directories(state_.Settings.Connection.FolderForReports);
  }

  // A run at a fixed time, so that its file names are known beforehand.
  PerformOutcome RunAtAFixedTime() {
    SetNowForTesting(DateTimeValue{2024, 1, 2, 3, 4, 5});
    RunUi ui{progress_, cancel_, messages_, files_};
    ZerudidReaderClass7 reader;
    return RunEnhancement(state_, reader, ui);
  }
  std::string FixedName(std::string_view ending) const {
    return state_.Settings.Connection.FolderForReports + "TAMSEL.20240102.030405" + std::string(ending);
  }

  // Replacements of catalogue records that the catalogue's history holds.
  long Replacements() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    return static_cast<long>(
        session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2").size());
  }

  bool CatalogueRecordChanged(const char* id) {
    Reader().RetrieveBibRecord(id);
    return Reader().BibRecord().find("pages") != std::string::npos;
  }
};

TEST_P(RunFilesTest, OnlyARegularInputFileIsRead) {
  const std::string folder = db_.folder + "/input-folder";
  fs::create_directories(folder);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {folder, "Error opening your input file: it is a folder, not a file"},
      {"/dev/zero", "Error opening your input file: it is not a regular file"},
      {db_.folder + "/no such file.mrc", "Error opening your input file: No such file or directory"},
  };
  for (const auto& c : cases) {
    state_.Settings.Connection.InputFile = c.path;
    state_.Counters = RunCounters();
    EXPECT_EQ(Run(), PerformOutcome::EndedWithError) << c.path;
    EXPECT_EQ(state_.Counters.Tallies.RunErrorText, c.error);
    EXPECT_NE(Summary().find(c.error), std::string::npos) << Summary();
  }
}

// A reports folder that fills up while the summary is written: the message
// gives the run's own error, which the summary would have told, as well as
// the summary's failure.
TEST_P(RunFilesTest, ASummaryThatCannotBeWrittenStillShowsTheRunsError) {
  state_.Settings.Connection.InputFile = db_.folder + "/no such file.mrc";
  // Files of this process may grow to a few octets only: the summary's
  // writing fails as on a full disk (EFBIG in place of ENOSPC).
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const PerformOutcome outcome = Run();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(outcome, PerformOutcome::EndedWithError);
  EXPECT_EQ(messages_.Count, 1);
  EXPECT_EQ(messages_.Last.rfind("The run ended with an error:\n\nError opening your input file: No such file or "
                                 "directory\n\nCannot write summary report " + reports_,
                                 0),
            0u)
      << messages_.Last;
  EXPECT_NE(messages_.Last.find(std::strerror(EFBIG)), std::string::npos) << messages_.Last;
  EXPECT_TRUE(state_.SummaryReportPath.empty());
  // Made and then not written: the run went on past it.
  EXPECT_FALSE(state_.SummaryReportNotCreated);
}

TEST_P(RunFilesTest, AStretchThatIsNotMarcIsListedOnce) {
  // Something no ISO 2709 record can be: 100,117 octets that state no
  // length, mostly digits.
  std::string oversized = "00000nam a2200037   4500245";
  while (oversized.size() < 100116) oversized += "0123456789";
  oversized.resize(100116);
  oversized += '\x1d';
  std::ofstream(state_.Settings.Connection.InputFile, std::ios::binary)
      << OclcBook(1, "Gardens of the north") << oversized << OclcBook(2, "Rivers and lakes");
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 2);
  EXPECT_EQ(tallies.SkippedInput.Count(), 1);
  EXPECT_EQ(tallies.RefusedInput.Count(), 0);
  const std::size_t first = OclcBook(1, "Gardens of the north").size() + 1;
  const std::string line = "\tOctets " + std::to_string(first) + " to " + std::to_string(first + 100116) +
                           " (100117 octets) are not a MARC record and were skipped; reading resumed at octet " +
                           std::to_string(first + 100117);
  EXPECT_EQ(tallies.SkippedInput.Text(), line);
  // A stretch is counted as what it is, not as a record.
  EXPECT_NE(Summary().find("       1 stretch of the input skipped as not MARC records (listed below)\r\n"),
            std::string::npos)
      << Summary();
  EXPECT_EQ(Summary().find("input record not read as MARC records"), std::string::npos) << Summary();
}

// A record cut into segments of at most 100 octets.
std::string InSegments(const std::string& record) {
  std::string segments;
  const std::size_t pieces = (record.size() + 99) / 100;
  for (std::size_t k = 0; k < pieces; ++k) {
    const std::string piece = record.substr(k * 100, 100);
    segments += pieces == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces ? '3' : '2';
    const std::string length = std::to_string(piece.size() + 5);
    segments += std::string(4 - length.size(), '0') + length + piece;
  }
  return segments;
}

// What the run lists for a stretch it skipped, numbered from 1.
std::string SkippedLine(std::size_t first, std::size_t length) {
  return "Octets " + std::to_string(first) + " to " + std::to_string(first + length - 1) + " (" +
         std::to_string(length) + " octets) are not a MARC record and were skipped; reading resumed at octet " +
         std::to_string(first + length);
}

TEST_P(RunFilesTest, NoRecordIsLostBehindOctetsThatAreNoRecord) {
  const std::string first = OclcBook(1, "Gardens of the north");
  const std::string second = OclcBook(2, "Rivers and lakes");
  const std::string longer = OclcBook(3, "Mountains, valleys and the plains between them");
  const std::string segmented = InSegments(first) + InSegments(second);
  ASSERT_GT(first.size(), 200u);  // three segments and more
  std::string damaged = InSegments(longer) + segmented;
  damaged[InSegments(longer).size() + 107] = 'x';  // in the length of the first record's second segment
  // Where a row's line is listed: as a record refused, or as a stretch.
  const RecordTable RunTallies::*const record = &RunTallies::RefusedInput;
  const RecordTable RunTallies::*const stretch = &RunTallies::SkippedInput;
  const struct {
    const char* name;
    std::string content;
    int recordsRead;
    std::string listed;
    const RecordTable RunTallies::*list = &RunTallies::SkippedInput;
  } cases[] = {
      {"a byte-order mark in front", "\xEF\xBB\xBF" + first + second, 2,
       "Octets 1 to 3 (3 octets) are not a MARC record and were skipped; reading resumed at octet 4"},
      {"a line of text in front", "junk\n" + first + second, 2,
       "Octets 1 to 5 (5 octets) are not a MARC record and were skipped; reading resumed at octet 6"},
      // The cut record is listed with its fault, the one after it is read.
      {"a cut record between", first + longer.substr(0, 100) + second, 3,
       "Input record 2: Record length in leader does not match actual record length", record},
      {"a line of digits in front", "0001600011000000\n" + first + second, 2, SkippedLine(1, 17)},
      {"a line of digits in front, no line end", "0001600011000000" + first + second, 2, SkippedLine(1, 16)},
      {"a byte-order mark in front of segments", "\xEF\xBB\xBF" + segmented, 2, SkippedLine(1, 3)},
      // Segments join exactly or their record is skipped whole: the one
      // after it is read.
      {"a stray line between two segments", std::string(segmented).insert(105, "junk\n"), 1,
       SkippedLine(1, InSegments(first).size() + 5)},
      {"a damaged segment", damaged, 2,
       SkippedLine(InSegments(longer).size() + 1, InSegments(first).size())},
  };
  for (const auto& c : cases) {
    std::ofstream(state_.Settings.Connection.InputFile, std::ios::binary | std::ios::trunc) << c.content;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << c.name << ": " << state_.Counters.Tallies.RunErrorText;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.RecordsRead, c.recordsRead) << c.name;
    const RecordTable& listed = tallies.*c.list;
    const RecordTable& other = tallies.*(c.list == record ? stretch : record);
    EXPECT_EQ(listed.Count(), 1) << c.name;
    EXPECT_EQ(other.Count(), 0) << c.name << ": " << other.Text();
    EXPECT_NE(listed.Text().find(c.listed), std::string::npos) << c.name << ": " << listed.Text();
    const std::string line = c.list == record ? "       1 input record not read as MARC records (listed below)"
                                              : "       1 stretch of the input skipped as not MARC records (listed below)";
    EXPECT_NE(Summary().find(line), std::string::npos) << c.name << "\n" << Summary();
  }
}

TEST_P(RunFilesTest, AFileWithoutARecordIsAnError) {
  const struct {
    const char* name;
    std::string content;
    int stretches;
  } cases[] = {
      {"zero octets", std::string(4 << 20, '\0'), 0},
      {"text", "Not a MARC file at all, just a line of text.\n", 1},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    std::ofstream(state_.Settings.Connection.InputFile, std::ios::binary | std::ios::trunc) << c.content;
    state_.Counters = RunCounters();
    EXPECT_EQ(Run(), PerformOutcome::EndedWithError) << c.name;
    EXPECT_EQ(state_.Counters.Tallies.RunErrorText, "Your input file holds no MARC record") << c.name;
    EXPECT_EQ(state_.Counters.Tallies.SkippedInput.Count(), c.stretches) << c.name;
    EXPECT_NE(Summary().find("Your input file holds no MARC record"), std::string::npos) << c.name;
  }
}

TEST_P(RunFilesTest, CancelIsHonouredWhileSkipping) {
  std::ofstream(state_.Settings.Connection.InputFile, std::ios::binary)
      << std::string(8 << 20, 'x') << '\x1d' << OclcBook(1, "Gardens of the north");
  cancel_.requested = true;
  EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 0);
  EXPECT_EQ(tallies.SkippedInput.Count(), 1);
  // The skipping stopped long before the end of the stretch.
  EXPECT_EQ(tallies.SkippedInput.Text().find("8388609"), std::string::npos) << tallies.SkippedInput.Text();
  EXPECT_NE(Summary().find("Run cancelled by the operator before the first input record\r\n"), std::string::npos)
      << Summary();
}

// A name planted in the reports folder under one of the run's names - a
// file, or a link to somebody else's file - is never written over: the run
// stops before it changes any catalogue record.
TEST_P(RunFilesTest, ATakenNameStopsTheRunBeforeAnyChange) {
  state_.Settings.Options.ProductionRun = true;
  WriteInput({OclcBook(1, "Gardens of the north")});
  const std::string precious = db_.folder + "/precious.txt";
  const std::string endings[] = {".all.txt", ".all.archive.mrc", ".all.records modified (rtf).rtf",
                                 ".all.AssociatedOclc.mrc", ".Report.txt", ".RDA"};
  int n = 0;
  for (const std::string& ending : endings) {
    for (const bool link : {true, false}) {
      const std::string label = ending + (link ? " (link)" : " (file)");
      FreshReportsFolder("case" + std::to_string(++n));
      std::ofstream(precious, std::ios::trunc) << "precious";
      const std::string planted = FixedName(ending);
      if (link) {
        fs::create_symlink(precious, planted);
      } else {
        std::ofstream(planted) << "precious";
      }
      state_.Counters = RunCounters();
      messages_ = RecordedMessages();
      EXPECT_EQ(RunAtAFixedTime(), PerformOutcome::EndedWithError) << label;
      const std::string& error = state_.Counters.Tallies.RunErrorText;
      EXPECT_NE(error.find(planted + ": a file or link of that name already exists"), std::string::npos)
          << label << ": " << error;
      EXPECT_EQ(ReadFile(precious), "precious") << label;
      EXPECT_EQ(ReadFile(planted), "precious") << label;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << label;
      EXPECT_FALSE(CatalogueRecordChanged("1")) << label;
      // The summary's name taken is said as such: the file there is not
      // this run's report, and this run changed nothing.
      EXPECT_EQ(state_.SummaryReportNameTaken, ending == ".Report.txt") << label;
      if (ending == ".Report.txt") {
        EXPECT_EQ(messages_.Last, error) << label;
        EXPECT_NE(error.find("another run with the same report names"), std::string::npos) << error;
        EXPECT_NE(error.find("This run stopped before it read or changed anything."), std::string::npos) << error;
        EXPECT_TRUE(state_.SummaryReportPath.empty()) << label;
      }
    }
  }
  EXPECT_EQ(Replacements(), 0);
}

// A report file that cannot be made while the run goes on ends the run: no
// record is replaced without its archive copy, none after the failure, and
// the counts are those of the catalogue.
TEST_P(RunFilesTest, AFailedReportFileEndsTheUpdates) {
  state_.Settings.Options.ProductionRun = true;
  const struct {
    const char* ending;
    long replaced;  // before the run stops
  } cases[] = {
      // Made before the first replacement: nothing is replaced.
      {".all.archive.mrc", 0},
      // Made after the first replacement: that one stands, no other follows.
      {".all.records modified (text).txt", 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    FreshReportsFolder("failing" + std::to_string(++n));
    WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes"), OclcBook(3, "Mountains")});
    const long before = Replacements();
    // The name is taken by another hand once the first record is counted as
    // changed, before it is written.
    const std::string planted = FixedName(c.ending);
    progress_.onChanged = [&] {
      if (!fs::exists(planted)) std::ofstream(planted) << "someone else's";
    };
    state_.Counters = RunCounters();
    EXPECT_EQ(RunAtAFixedTime(), PerformOutcome::EndedWithError) << c.ending;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.RunErrorText,
              "Cannot create report file " + planted + ": a file or link of that name already exists")
        << c.ending;
    const long replaced = Replacements() - before;
    EXPECT_EQ(replaced, c.replaced) << c.ending;
    EXPECT_EQ(tallies.Changed.Count(), replaced) << c.ending;
    const std::string archive = ReadFile(FixedName(".all.archive.mrc"));
    if (c.replaced > 0) {
      EXPECT_EQ(std::count(archive.begin(), archive.end(), '\x1d'), replaced) << c.ending;
    }
    const std::string summary = ReadFile(FixedName(".Report.txt"));
    EXPECT_NE(summary.find(tallies.RunErrorText), std::string::npos) << c.ending;
    if (replaced > 0) {
      const std::string line =
          "       " + std::to_string(replaced) + (replaced == 1 ? " record updated" : " records updated");
      EXPECT_NE(summary.find(line), std::string::npos) << summary;
    } else {
      EXPECT_EQ(summary.find(" updated\r\n"), std::string::npos) << summary;
    }
    progress_.onChanged = nullptr;
  }
}

// Another connection holds the SQLite catalogue: the run stops saying the
// catalogue is busy, with the statement that found it so.
TEST_P(RunFilesTest, ARunStoppedByABusyCatalogueSaysSo) {
  if (db_.engine != Engine::SQLite) GTEST_SKIP() << "the lock of the SQLite catalogue's file";
  WriteInput({OclcBook(1, "Gardens of the north")});
  OdbcSession holder;
  holder.Connect(db_.dsn, db_.user, db_.password);
  holder.Execute("BEGIN EXCLUSIVE");
  EXPECT_EQ(Run(), PerformOutcome::EndedWithError);
  holder.Execute("COMMIT");
  const std::string& error = state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(error.rfind("Run stopped while setting up: The catalogue is busy: ", 0), 0u) << error;
  EXPECT_NE(error.find(" The statement: SELECT "), std::string::npos) << error;
  EXPECT_NE(Summary().find(error), std::string::npos);
  EXPECT_FALSE(CatalogueRecordChanged("1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RunFilesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
