// A statement that reads the whole catalogue ends when a stop is asked from
// another thread while it runs, on both engines, and the connection goes on
// serving; a statement asked for after the stop does not start.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue_writer.h"
#include "catalogue/statement_canceller.h"
#include "reader_fixture.h"

namespace tamsel {
namespace {

using testing::Engine;
using testing::ReaderTest;

class StatementCancellerTest : public ReaderTest {};

// Counts to a billion: minutes of work unless cancelled.
constexpr const char* kEndless =
    "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000000000) SELECT COUNT(*) FROM k";

TEST_P(StatementCancellerTest, ACancelFromAnotherThreadEndsTheStatementUnderWay) {
  StatementCanceller canceller;
  writer_->SetCanceller(&canceller);
  // Not cancelled: the statement runs to its end, its marker bound to the octets as they are.
  std::vector<std::string> rows;
  const std::string text = "w1'); DROP TABLE BIB_DATA; --";
  const std::string cast = GetParam() == Engine::SQLite ? "CAST(? AS TEXT)" : "encode(CAST(? AS BYTEA), 'escape')";
  writer_->ForEachRowUnlessCancelled("SELECT " + cast + ", 2", {text}, 2,
                                     [&](const std::vector<std::string>& row) { rows.push_back(row[0] + "|" + row[1]); });
  EXPECT_EQ(rows, std::vector<std::string>{text + "|2"});

  std::atomic<bool> ended{false};
  bool underWayWhenAsked = false;
  std::thread stopper([&] {
    // As the signal-watching thread does: asked once the statement runs, and
    // again until it has ended, for a cancel that came before the driver
    // started it finds nothing to end.
    while (!canceller.StatementUnderWay() && !ended) std::this_thread::yield();
    underWayWhenAsked = canceller.StatementUnderWay();
    while (!ended) {
      canceller.Cancel();
      std::this_thread::yield();
    }
  });
  bool cancelled = false;
  try {
    writer_->ForEachRowUnlessCancelled(kEndless, {}, 1, [](const std::vector<std::string>&) {});
  } catch (const StatementCancelled&) {
    cancelled = true;
  }
  ended = true;
  stopper.join();
  EXPECT_TRUE(underWayWhenAsked);
  EXPECT_TRUE(cancelled);
  // After the stop nothing starts: a statement asked for ends before it runs.
  EXPECT_THROW(writer_->ForEachRowUnlessCancelled("SELECT 1", {}, 1, [](const std::vector<std::string>&) {}),
               StatementCancelled);
  // The connection serves on once its unit of work is undone.
  writer_->Rollback();
  std::string count;
  writer_->ForEachRow("SELECT COUNT(*) FROM " + writer_->Table("VERSIONS"), 1,
                      [&](const std::vector<std::string>& row) { count = row[0]; });
  EXPECT_EQ(count, "1");
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementCancellerTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
