// A reader that must answer a person at once: a server that takes the
// connection and never answers is given up at the login time-out, a
// statement at its time limit, and a wait for another session at the wait
// handler's word, each once and with words that say which, so that no caller
// waits longer than it set.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/lock_wait_handler.h"
#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_session.h"
#include "commit_dropping_proxy.h"
#include "expect_raised.h"
#include "platform/raised_error.h"
#include "reader_fixture.h"

namespace tamsel {
namespace {

using testing::Engine;
using testing::ExpectRaised;
using testing::ReaderTest;

class ReaderTimeLimitsTest : public ReaderTest {
 protected:
  bool Postgres() const { return db_.engine == Engine::PostgreSQL; }
};

// A failed login counts as not answered when it took the time-out (less the
// second a client's clock of whole seconds may take off it), unless its
// words are a server's refusal of the password, however long that took.
TEST(LoginTimedOut, TheTimeTakenDecidesUnlessThePasswordWasRefused) {
  using std::chrono::milliseconds;
  const std::string noAnswer = "connection to server at \"127.0.0.1\", port 5432 failed: timeout expired";
  const std::string refusedGerman = "FATAL:  Passwort-Authentifizierung für Benutzer »tamsel« fehlgeschlagen";
  const struct {
    long long took;
    int timeout;
    const std::string& words;
    bool timedOut;
  } cases[] = {
      {5030, 5, noAnswer, true},  {4100, 5, noAnswer, true},      {3900, 5, noAnswer, false},
      {30, 5, noAnswer, false},   {1200, 2, noAnswer, true},      {4900, 5, refusedGerman, false},
      {9000, 5, refusedGerman, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoginTimedOut(milliseconds(c.took), c.timeout, c.words), c.timedOut)
        << c.took << " ms of " << c.timeout << " s: " << c.words;
  }
}

// A server that took the connection and answers nothing (its postmaster
// stopped): the login is given up at the time-out and said so, never as a
// refused password; a refused password is still one.
TEST_P(ReaderTimeLimitsTest, ASilentServerIsGivenUpAtTheLoginTimeOut) {
  if (!Postgres()) GTEST_SKIP() << "the embedded catalogue has no server";
  testing::CommitDroppingProxy proxy(db_.proxyFolder, db_.serverPort,
                                     testing::CommitDroppingProxy::AtCommit::PassItThenDrop, 0, true);
  ZerudidReaderClass7 reader;
  reader.SetDSN(db_.proxyDsn);
  reader.SetTableNamePrefix(db_.prefix);
  reader.SetuID(db_.user);
  reader.SetPWD(db_.password);
  reader.SetTimeLimits(2, std::nullopt);
  int set = 0;
  // Answered at once: the connection goes through the go-between.
  reader.ExecuteSQL("SELECT 'through' FROM " + db_.prefix + "VERSIONS", set);
  ASSERT_TRUE(reader.GetNextRow(set));
  EXPECT_EQ(reader.CurrentRow(set, 1), "through");
  reader.Disconnect();

  reader.SetPWD(db_.password + "-wrong");
  set = 0;
  const RaisedError refused = ExpectRaised(kObjectErrorBase + 1006, [&] { reader.ExecuteSQL("SELECT 1", set); });
  EXPECT_EQ(refused.Description().find(std::string(kCatalogueNotAnswering)), std::string::npos)
      << refused.Description();

  reader.SetPWD(db_.password);
  proxy.TakeNewConnectionsAndNeverAnswer();
  set = 0;
  try {
    reader.ExecuteSQL("SELECT 1 FROM " + db_.prefix + "VERSIONS", set);
    ADD_FAILURE() << "a silent server answered";
  } catch (const CatalogueNotAnswering& silent) {
    EXPECT_EQ(silent.Description().rfind(std::string(kCatalogueNotAnswering) +
                                             "the server took no sign-on within 2 seconds: could not establish a "
                                             "database connection to " +
                                             db_.proxyDsn,
                                         0),
              0u)
        << silent.Description();
  }
  EXPECT_EQ(proxy.Fault(), "");
}

// The server ends a statement at the reader's time limit, as not answered;
// lifted, the limit holds no later statement of the session.
TEST_P(ReaderTimeLimitsTest, AStatementPastItsTimeLimitIsNotAnswered) {
  if (!Postgres()) GTEST_SKIP() << "a server's statement time-out";
  ZerudidReaderClass7& reader = Reader();
  reader.SetTimeLimits(std::nullopt, std::chrono::milliseconds(1000));
  int set = 0;
  reader.ExecuteSQL("SELECT 'quick' FROM " + db_.prefix + "VERSIONS", set);
  ASSERT_TRUE(reader.GetNextRow(set));
  set = 0;
  try {
    reader.ExecuteSQL("SELECT 'slept' FROM (SELECT pg_sleep(3)) AS s", set);
    ADD_FAILURE() << "the statement ran past its limit";
  } catch (const CatalogueNotAnswering& silent) {
    EXPECT_EQ(silent.Description().rfind(std::string(kCatalogueNotAnswering) + "a statement had no answer within 1 second: ", 0),
              0u)
        << silent.Description();
  }
  reader.SetTimeLimits(std::nullopt, std::nullopt);
  set = 0;
  reader.ExecuteSQL("SELECT 'slept' FROM (SELECT pg_sleep(1.5)) AS s", set);
  ASSERT_TRUE(reader.GetNextRow(set));
  EXPECT_EQ(reader.CurrentRow(set, 1), "slept");
}

// Gives every wait up at its first slice, counting them.
class GiveUpAtOnce : public LockWaitHandler {
 public:
  void UnderWay(bool) override {}
  Then SliceGivenUp(std::string_view failure, long long, std::string& words) override {
    ++slices;
    words = std::string(failure);
    return Then::GiveUp;
  }
  void Ended() override {}
  int slices = 0;
};

// A wait given up at the connection's first statement (the version's) is
// the caller's answer: it is not passed over for another module's row and
// the probe, each of which would wait again.
TEST_P(ReaderTimeLimitsTest, AWaitGivenUpAsTheReaderConnectsIsPassedOnAtOnce) {
  GiveUpAtOnce handler;
  ZerudidReaderClass7& reader = Reader();
  reader.SetLockWaitHandler(&handler);
  OdbcSession other;
  if (Postgres()) {
    other.Connect(db_.dsn, db_.user, db_.password);
    other.SetAutoCommit(false);
    other.Execute("LOCK TABLE " + db_.prefix + "VERSIONS, " + db_.prefix + "MFHD_MASTER, " + db_.prefix +
                  "AUTH_MASTER, " + db_.prefix + "BIB_MASTER IN ACCESS EXCLUSIVE MODE");
  } else {
    other.ConnectToSqliteWaitingAtMost(db_.dsn, std::chrono::milliseconds(1));
    other.Execute("BEGIN EXCLUSIVE");
  }
  int set = 0;
  EXPECT_THROW(reader.ExecuteSQL("SELECT 1 FROM " + db_.prefix + "VERSIONS", set), LockWaitEnded);
  EXPECT_EQ(handler.slices, 1);
  if (Postgres()) {
    other.Rollback();
  } else {
    other.Execute("ROLLBACK");
  }
  set = 0;
  reader.ExecuteSQL("SELECT 'free' FROM " + db_.prefix + "VERSIONS", set);
  ASSERT_TRUE(reader.GetNextRow(set));
  EXPECT_EQ(reader.CurrentRow(set, 1), "free");
  reader.SetLockWaitHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReaderTimeLimitsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
