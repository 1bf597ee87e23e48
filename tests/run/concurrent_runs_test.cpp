// Two production runs at once over the same file, each in a process of its
// own: every record is replaced once, by one of them, and the other run
// either finds nothing left to change or is refused with code 41. The sum of
// the records the two runs report as updated is the number of replacements
// the catalogue holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "catalogue/odbc_session.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

constexpr int kBooks = 40;

class ConcurrentRunsTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n <= kBooks; ++n) records.push_back(Book(n, "Book " + std::to_string(n), "120 p. ;$c22 cm."));
    return records;
  }

  static std::string OclcBook(int n) {
    return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                       {"003", "OCoLC"},
                       {"008", "990115s1999    nyua          000 0 eng d"},
                       {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                       {"245", "10$aBook " + std::to_string(n) + "."},
                       {"260", "  $aNew York :$bHarper,$c1999."},
                       {"300", "  $a120 p. ;$c22 cm."}});
  }

  // The replacements the catalogue holds, by record number.
  std::vector<long> ReplacementsByRecord() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    std::vector<long> count(kBooks + 1, 0);
    for (const OdbcRow& row : session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2")) {
      const long id = std::stol(row[0].value_or("0"));
      if (id >= 1 && id <= kBooks) ++count[static_cast<std::size_t>(id)];
    }
    return count;
  }
};

struct RunCounts {
  int changed = -1;
  int failed = -1;
};

TEST_P(ConcurrentRunsTest, TwoRunsOverTheSameFileLoseNoUpdate) {
  std::vector<std::string> input;
  for (int n = 1; n <= kBooks; ++n) input.push_back(OclcBook(n));
  WriteInput(input);
  state_.Settings.Options.ProductionRun = true;
  // The catalogue record stays the base, so that a record once changed has
  // nothing left to change: a second replacement could only be a lost one.
  state_.Settings.Options.DefaultZerudidBase = true;
  reader_.reset();  // the runs share nothing of the test's connections

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  int results[2][2];
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(pipe(results[r]), 0);
    children[r] = fork();
    ASSERT_GE(children[r], 0);
    if (children[r] == 0) {
      close(go[1]);
      close(results[r][0]);
      char c = 0;
      (void)!read(go[0], &c, 1);  // both start together
      state_.Settings.Connection.FolderForReports = reports_ + "run" + std::to_string(r) + "/";
      std::filesystem::create_directories(state_.Settings.Connection.FolderForReports);
      Run();
      const RunCounts counts{state_.Counters.Tallies.Changed.Count(), state_.Counters.Tallies.FailedUpdate.Count()};
      (void)!write(results[r][1], &counts, sizeof counts);
      if (!state_.Counters.Tallies.RunErrorText.empty()) std::fprintf(stderr, "run %d: %s\n", r, state_.Counters.Tallies.RunErrorText.c_str());
      _exit(state_.Counters.Tallies.RunErrorText.empty() ? 0 : 3);
    }
    close(results[r][1]);
  }
  close(go[0]);
  close(go[1]);  // the children's read returns: go

  RunCounts counts[2];
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(read(results[r][0], &counts[r], sizeof counts[r]), static_cast<ssize_t>(sizeof counts[r])) << r;
    close(results[r][0]);
    int status = 0;
    ASSERT_EQ(waitpid(children[r], &status, 0), children[r]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << r << " status " << status;
  }
  const std::vector<long> replacements = ReplacementsByRecord();
  long held = 0;
  for (int n = 1; n <= kBooks; ++n) {
    EXPECT_EQ(replacements[static_cast<std::size_t>(n)], 1) << "record " << n;

    held += replacements[static_cast<std::size_t>(n)];
  }
  EXPECT_EQ(counts[0].changed + counts[1].changed, held)
      << "updated " << counts[0].changed << " and " << counts[1].changed << ", refused " << counts[0].failed << " and "
      << counts[1].failed;
  EXPECT_EQ(held, kBooks);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
