// A writer killed part way through its replacements leaves every record
// wholly as it was or wholly replaced: text, master row, history and index
// rows of one version, never a mixture, and its suppression flag as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "batch_cataloging_fixture.h"
#include "run/loop/oclc_searching.h"

namespace tamsel::testing {
namespace {

using BatchCatalogingKill = BatchCatalogingTest;

// Replaces records 1 to kRecords in turn with their next version, for ever,
// writing one octet to `progress` after each replacement. Never returns.
[[noreturn]] void ReplaceUntilKilled(const TestDatabase& db, int progress, int firstVersion) {
  BatchCatalogingComponent component(db.dsn, db.prefix);
  if (component.SignOn("", db.writeUser, db.writePassword) != kBatchSuccess) {
    (void)!write(progress, "S", 1);
    _exit(2);
  }
  std::string result;
  std::string detail;
  // Each record is read before it is replaced, as a run does, so that the
  // date check passes.
  ZerudidReaderClass7 reader;
  reader.SetDSN(db.dsn);
  reader.SetTableNamePrefix(db.prefix);
  reader.SetuID(db.user);
  reader.SetPWD(db.password);
  for (int v = firstVersion;; ++v) {
    for (int n = 1; n <= BatchCatalogingTest::kRecords; ++n) {
      const BibDatesRead read = BatchCatalogingTest::DatesRead(reader, n);
      const int code = component.UpdateBibRecord(n, BatchCatalogingTest::Version(n, v), read, 1,
                                                 BatchCatalogingTest::kHappening, result, detail);
      if (code != kBatchSuccess) {
        (void)!write(progress, "E", 1);
        _exit(3);
      }
      (void)!write(progress, "+", 1);
    }
  }
}

// The version of record n the catalogue holds: the text must be exactly one
// version, and the master row, the history and the index rows that
// version's.
int CheckWhole(ZerudidReaderClass7& reader, int n, int highestVersion) {
  std::optional<DateTimeValue> masterDate;
  int masterSet = 0;
  EXPECT_TRUE(ReadBibMasterDate(reader, masterSet, std::to_string(n), masterDate)) << n;
  reader.RetrieveBibRecord(std::to_string(n));
  // A replaced version is dated in its 005, which the given text had not.
  const std::string stored = reader.BibRecord();
  const std::string text = BatchCatalogingTest::Undated(stored);
  int version = -1;
  for (int v = 0; v <= highestVersion; ++v) {
    if (text == BatchCatalogingTest::Version(n, v)) version = v;
  }
  EXPECT_GE(version, 0) << "record " << n << " is no whole version: " << text.substr(0, 200);
  if (version < 0) return version;
  // The replacement that wrote the text dated the master row and the
  // history's newest row with the moment its 005 holds; the suppression
  // flag is never the replacement's to change.
  if (version > 0) {
    const std::string dated = FieldText(stored, "005");
    EXPECT_EQ(dated, FormatDateTime(reader.BibDateLastModifiedVB(), "yyyymmddhhnnss") + ".0")
        << "record " << n << " version " << version;
    EXPECT_EQ(dated, masterDate ? FormatDateTime(*masterDate, "yyyymmddhhnnss") + ".0" : std::string("no date"))
        << "record " << n << " version " << version;
  }
  EXPECT_FALSE(reader.BibRecordIsSuppressed()) << "record " << n << " version " << version;
  // The numbers of the versions either side, which a half-made replacement
  // would leave, find nothing.
  for (int v = std::max(0, version - 1); v <= version + 1; ++v) {
    Utf8MarcRecordClass oclc;
    oclc.SetMarcRecordIn(
        MakeRecord({{"035", "  $a(OCoLC)" + std::to_string(n * 1000 + v)}, {"245", "10$aOCLC record."}}));
    OclcSearchingClass search;
    int set = 0;
    std::string matches;
    search.SearchByOclcNumbers(oclc, reader, set, matches, " ", true);
    EXPECT_EQ(matches, v == version ? std::to_string(n) : "")
        << "record " << n << " holds version " << version << ", OCLC number of version " << v;
  }
  return version;
}

TEST_P(BatchCatalogingKill, EveryRecordWhollyOldOrWhollyNew) {
  std::mt19937 random(12345);
  int firstVersion = 1;
  for (int round = 0; round < 5; ++round) {
    reader_.reset();  // the child shares nothing of the parent's connections
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      ReplaceUntilKilled(db_, pipeEnds[1], firstVersion);
    }
    close(pipeEnds[1]);
    // Some replacements first, then the kill at a point that varies over the
    // length of one replacement (measured here, only to place the kill).
    const int wanted = 3 + static_cast<int>(random() % 4);
    int done = 0;
    char c = 0;
    std::chrono::steady_clock::time_point first;
    while (done < wanted && read(pipeEnds[0], &c, 1) == 1 && c == '+') {
      if (++done == 1) first = std::chrono::steady_clock::now();
    }
    ASSERT_EQ(c, '+') << "the child failed (" << c << ")";
    const auto each = (std::chrono::steady_clock::now() - first) / (done - 1);
    std::this_thread::sleep_for(each * static_cast<int>(random() % 1000) / 1000);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    while (read(pipeEnds[0], &c, 1) == 1) ++done;
    close(pipeEnds[0]);

    const int highest = firstVersion + done / kRecords + 1;
    for (int n = 1; n <= kRecords; ++n) CheckWhole(Reader(), n, highest);
    firstVersion = highest + 1;
  }
  // The catalogue takes further replacements after the kills.
  ASSERT_EQ(SignOn(), kBatchSuccess);
  EXPECT_EQ(Update(1, Version(1, firstVersion), DateRead(1), 1, kHappening), kBatchSuccess)
      << detailText_;
  EXPECT_EQ(CheckWhole(Reader(), 1, firstVersion), firstVersion);
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingKill, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
