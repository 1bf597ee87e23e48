// The batch-cataloguing component on servers set up as libraries keep
// theirs, not as a developer's defaults: a driver that rolls back the whole
// unit of work on any error, a server that answers in German, an account
// that may not ask for the number of its unit of work, a history whose
// operator column is blank-padded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "account_of_the_tests_own.h"
#include "batch_cataloging_fixture.h"
#include "catalogue/odbc_session.h"
#include "run/components/bib_dates_read.h"
#include "run/components/commit_recheck.h"

namespace tamsel::testing {
namespace {

using BatchCatalogingOnServers = BatchCatalogingTest;

std::string HistoryCount(OdbcSession& session, const std::string& prefix, int bibId) {
  const std::vector<OdbcRow> rows =
      session.Query("SELECT COUNT(*) FROM " + prefix + "BIB_HISTORY WHERE BIB_ID = " + std::to_string(bibId));
  return rows.empty() ? std::string("none") : rows.front()[0].value_or("none");
}

// A column the history's read returns changes its type while the run holds
// the statement prepared (SQLite: a column added). The refusal comes in the
// middle of the record's unit of work, after the master row was held; a
// driver set to roll back the whole transaction has ended that unit with
// the refusal. The record's unit is begun again from its start: the master
// row stays held to the commit, so that a cataloguer's save meanwhile waits
// (and here gives up), and the write lands whole, once, with one history row.
// The same on a server that answers in German.
TEST_P(BatchCatalogingOnServers, AStatementRefusedAsStaleMidUnitBeginsTheUnitAgain) {
  const bool postgres = GetParam() == Engine::PostgreSQL;
  struct Source {
    const char* why;
    std::string dsn;
  };
  std::vector<Source> sources = {{"the default data source", db_.dsn}};
  if (postgres) {
    sources.push_back({"a data source that rolls back the whole transaction", db_.rollbackDsn});
    if (HardenedServerUnavailableReason(db_).empty()) {
      sources.push_back({"a server answering in German", db_.germanDsn});
    } else {
      ADD_FAILURE() << HardenedServerUnavailableReason(db_);
    }
  }
  const char* const changes[] = {"BIGINT", "NUMERIC(12)", "INTEGER"};
  int round = 0;
  for (const Source& source : sources) {
    BatchCatalogingComponent component(source.dsn, db_.prefix);
    ASSERT_EQ(component.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess)
        << source.why << ": " << component.SignOnText();
    std::string result;
    std::string detail;
    // Every statement of a check and of a write is kept prepared.
    ASSERT_EQ(component.UpdateBibRecord(1, Version(1, 10 + round), DateRead(1), 1, kHappening, result, detail),
              kBatchSuccess)
        << source.why << ": " << detail;
    reader_.reset();  // nothing of the reader's in the way of the change
    Exec(postgres ? "ALTER TABLE " + db_.prefix + "BIB_HISTORY ALTER COLUMN ACTION_TYPE_ID TYPE " +
                        changes[round % 3] + " USING ACTION_TYPE_ID::" + changes[round % 3]
                  : "ALTER TABLE " + db_.prefix + "BIB_HISTORY ADD COLUMN NOTE" + std::to_string(round) +
                        " VARCHAR(20)");
    const BibDatesRead read = DateRead(2);
    OdbcSession cataloguer;
    cataloguer.Connect(db_.dsn, db_.user, db_.password);
    cataloguer.Execute(postgres ? "SET lock_timeout = '300ms'" : "PRAGMA busy_timeout = 0");
    cataloguer.SetAutoCommit(false);
    int saves = 0;
    int refusedSaves = 0;
    component.SetStepHookForTesting([&](std::string_view step) {
      if (step != "segments") return;
      // A cataloguer saves the record while the run writes it.
      ++saves;
      try {
        cataloguer.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = UPDATE_DATE WHERE BIB_ID = 2");
        cataloguer.Execute("INSERT INTO " + db_.prefix +
                           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (2, "
                           "'2001-01-01 00:00:00', 'cataloguer', 2, 1)");
        cataloguer.Commit();
      } catch (const OdbcFailure&) {
        cataloguer.Rollback();
        ++refusedSaves;
      }
    });
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    const std::string rowsBefore = HistoryCount(look, db_.prefix, 2);
    const int code = component.UpdateBibRecord(2, Version(2, 10 + round), read, 1, kHappening, result, detail);
    component.SetStepHookForTesting(nullptr);
    EXPECT_EQ(code, kBatchSuccess) << source.why << ": " << detail;
    EXPECT_EQ(saves, 1) << source.why;
    EXPECT_EQ(refusedSaves, 1) << source.why << ": the master row was not held to the commit";
    EXPECT_EQ(HistoryCount(look, db_.prefix, 2), std::to_string(std::stoi(rowsBefore) + 1)) << source.why;
    EXPECT_EQ(Stored(2), Version(2, 10 + round)) << source.why;
    // And the records after it, checked and written as before.
    for (int bibId = 1; bibId <= kRecords; ++bibId) {
      EXPECT_EQ(component.CheckBibRecordUpdate(bibId, Version(bibId, 20 + round), DateRead(bibId), 1, kHappening,
                                               result, detail),
                kBatchSuccess)
          << source.why << " " << bibId << ": " << detail;
      EXPECT_EQ(component.UpdateBibRecord(bibId, Version(bibId, 20 + round), DateRead(bibId), 1, kHappening, result,
                                          detail),
                kBatchSuccess)
          << source.why << " " << bibId << ": " << detail;
      EXPECT_EQ(Stored(bibId), Version(bibId, 20 + round)) << source.why << " " << bibId;
    }
    ++round;
  }
}

// Each way a server refuses the operator's sign-on, as a library's server
// may, answering in its own language (German here; psqlODBC gives SQL state
// 08001 for all of them and for a server it does not reach): 27 only where
// the server said that the password was wrong; every other refusal is 26,
// and says that the server refused the sign-on or was not reached, with the
// driver's words. No other account's sign-on decides: the reader's account
// holding the one session it may have changes nothing.
TEST_P(BatchCatalogingOnServers, EachRefusalOfTheOperatorsSignOnIsToldByWhatTheServerSaid) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no logins";
  const std::string reason = HardenedServerUnavailableReason(db_);
  if (!reason.empty()) GTEST_FAIL() << reason;
  if (db_.superUser.empty() || db_.barredUser.empty() || db_.fullDsn.empty()) {
    GTEST_FAIL() << "the PostgreSQL cluster was started without its superuser, its barred account or its full "
                    "server (tools/pg-test-cluster.sh)";
  }
  OdbcSession super;
  super.Connect(db_.dsn, db_.superUser, db_.superPassword);
  const std::string pid = std::to_string(getpid());
  const AccountOfTheTestsOwn atItsLimit(super, "lim" + pid, "LOGIN CONNECTION LIMIT 0");
  const AccountOfTheTestsOwn mayNotLogIn(super, "nol" + pid, "NOLOGIN");
  // A reader's account that may hold one session, and holds it.
  const AccountOfTheTestsOwn oneSession(super, "one" + pid, "LOGIN CONNECTION LIMIT 1");
  OdbcSession readersSession;
  readersSession.Connect(db_.dsn, oneSession.Name(), AccountOfTheTestsOwn::Password());
  // The full server, its three sessions taken.
  std::vector<std::unique_ptr<OdbcSession>> taken;
  for (int n = 0; n < 3; ++n) {
    taken.push_back(std::make_unique<OdbcSession>());
    taken.back()->Connect(db_.fullDsn, db_.user, db_.password);
  }
  const std::string password = AccountOfTheTestsOwn::Password();
  static constexpr std::string_view kRefused = "the server refused the operator's sign-on, or was not reached";
  const struct {
    const char* why;
    std::string dsn;
    std::string user;
    std::string password;
    int code;
    std::string words;  // in the detail, which begins with kRefused for 26
  } cases[] = {
      {"a wrong password", db_.dsn, db_.writeUser, "wrong password", kBatchInvalidUserOrPassword, db_.writeUser},
      {"no password", db_.dsn, db_.writeUser, "", kBatchInvalidUserOrPassword, "no password supplied"},
      {"an account the server does not have", db_.dsn, "nobody", "x", kBatchInvalidUserOrPassword, "nobody"},
      {"an operator at its connection limit", db_.dsn, atItsLimit.Name(), password, kBatchCannotConnect,
       atItsLimit.Name()},
      {"a pg_hba.conf rule that rejects the operator", db_.dsn, db_.barredUser, db_.barredPassword,
       kBatchCannotConnect, "pg_hba.conf"},
      {"an account that may not log in", db_.dsn, mayNotLogIn.Name(), password, kBatchCannotConnect,
       mayNotLogIn.Name()},
      {"a full server", db_.fullDsn, db_.writeUser, db_.writePassword, kBatchCannotConnect, "FATAL"},
      {"no server there", db_.proxyDsn, db_.writeUser, db_.writePassword, kBatchCannotConnect, db_.proxyFolder},
      {"the operator's account", db_.germanDsn, db_.writeUser, db_.writePassword, kBatchSuccess, ""},
  };
  for (const auto& c : cases) {
    BatchCatalogingComponent component(c.dsn, db_.prefix);
    EXPECT_EQ(component.SignOn("", c.user, c.password), c.code) << c.why << ": " << component.SignOnText();
    if (c.code == kBatchSuccess) continue;
    const std::string& detail = component.SignOnDetail();
    EXPECT_NE(detail.find(c.words), std::string::npos) << c.why << ": " << detail;
    EXPECT_EQ(detail.starts_with(kRefused), c.code == kBatchCannotConnect) << c.why << ": " << detail;
    EXPECT_NE(component.SignOnText().find(detail), std::string::npos) << c.why << ": " << component.SignOnText();
  }
}

// A statement the server refuses shows the server's words (in German here)
// without the driver's ";", and is told by its SQLSTATE.
TEST_P(BatchCatalogingOnServers, AServerAnsweringInGermanIsUnderstoodByItsCodes) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no server language";
  const std::string reason = HardenedServerUnavailableReason(db_);
  if (!reason.empty()) GTEST_FAIL() << reason;
  // A refusal in German, told by its SQLSTATE.
  BatchCatalogingComponent component(db_.germanDsn, db_.prefix);
  ASSERT_EQ(component.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << component.SignOnText();
  Exec("ALTER TABLE " + db_.prefix +
       "BIB_HISTORY ADD CONSTRAINT no_later_rows CHECK (ACTION_DATE < '2000-01-01') NOT VALID");
  std::string result;
  std::string detail;
  EXPECT_EQ(component.UpdateBibRecord(1, Version(1, 1), DateRead(1), 1, kHappening, result, detail),
            kBatchCannotUpdate);
  const std::string firstLine = detail.substr(0, detail.find('\n'));
  EXPECT_NE(detail.find("SQL state 23514"), std::string::npos) << detail;
  EXPECT_TRUE(firstLine.starts_with("FEHLER")) << detail;
  EXPECT_FALSE(firstLine.ends_with(";")) << detail;
  EXPECT_EQ(detail.find(";\n"), std::string::npos) << detail;
  EXPECT_EQ(Stored(1), Version(1, 0));
}

// An account that may not call txid_current() (revoked from PUBLIC) writes
// as any other: the number is asked for only where the account may ask.
// After a lost commit answer there is then no server word, and the history
// tells: with the operator column blank-padded (CHAR), the run's own row is
// still its own, so a write that landed is never taken as not made.
TEST_P(BatchCatalogingOnServers, AnAccountThatMayNotAskForItsUnitNumberStillWrites) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no accounts";
  const std::string reason = HardenedServerUnavailableReason(db_);
  if (!reason.empty()) GTEST_FAIL() << reason;
  const std::string schema = db_.prefix.substr(0, db_.prefix.size() - 1);
  Exec("GRANT USAGE ON SCHEMA " + schema + " TO " + db_.hardenedUser);
  Exec("GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + db_.hardenedUser);
  Exec("GRANT INSERT, UPDATE, DELETE ON " + db_.prefix + "BIB_DATA, " + db_.prefix + "BIB_MASTER, " + db_.prefix +
       "BIB_INDEX, " + db_.prefix + "BIB_HISTORY, " + db_.prefix + "ELINK_INDEX TO " + db_.hardenedUser);
  Exec("INSERT INTO " + db_.prefix + "CAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID) SELECT '" + db_.hardenedUser +
       "', CAT_PROFILE_ID FROM " + db_.prefix + "CAT_OPERATOR WHERE OPERATOR_ID = '" + db_.writeUser + "'");
  Exec("ALTER TABLE " + db_.prefix + "BIB_HISTORY ALTER COLUMN OPERATOR_ID TYPE CHAR(20)");
  for (const std::string& dsn : {db_.dsn, db_.rollbackDsn}) {
    BatchCatalogingComponent component(dsn, db_.prefix);
    ASSERT_EQ(component.SignOn("", db_.hardenedUser, db_.hardenedPassword), kBatchSuccess)
        << dsn << ": " << component.SignOnText();
    std::string result;
    std::string detail;
    for (int bibId = 1; bibId <= kRecords; ++bibId) {
      const std::string next = Version(bibId, dsn == db_.dsn ? 1 : 3);
      EXPECT_EQ(component.CheckBibRecordUpdate(bibId, next, DateRead(bibId), 1, kHappening, result, detail),
                kBatchSuccess)
          << dsn << " " << bibId << ": " << detail;
      EXPECT_EQ(component.UpdateBibRecord(bibId, next, DateRead(bibId), 1, kHappening, result, detail), kBatchSuccess)
          << dsn << " " << bibId << ": " << detail;
      EXPECT_EQ(Stored(bibId), next) << dsn << " " << bibId;
    }
    // The answer to a commit is lost: the write landed, its history row
    // reads back padded.
    component.SetRecheckLimitForTesting(std::chrono::milliseconds(15000), std::chrono::milliseconds(100));
    int looks = 0;
    component.SetStepHookForTesting([&](std::string_view step) {
      if (step == "answer") throw OdbcFailure("08S01", "forced: server closed the connection unexpectedly");
      if (step == "recheck") ++looks;
    });
    const std::string next = Version(2, dsn == db_.dsn ? 2 : 4);
    EXPECT_EQ(component.UpdateBibRecord(2, next, DateRead(2), 1, kHappening, result, detail), kBatchCannotConnect)
        << dsn << ": " << detail;
    EXPECT_TRUE(component.MayHaveReplaced()) << dsn << ": " << detail;
    EXPECT_EQ(looks, 1) << dsn;
    EXPECT_NE(detail.find("a new connection found a history row dated "), std::string::npos) << detail;
    EXPECT_EQ(Stored(2), next) << dsn;
  }
}

// A look after a lost commit answer whose question to the server fails (a
// unit-of-work number the server does not know, as after a restore, or the
// right to ask withheld) is not tried again for its whole limit: what the
// catalogue holds tells at once, on either driver setting.
TEST_P(BatchCatalogingOnServers, ALookWhoseQuestionTheServerRefusesDecidesAtOnce) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue numbers no units of work";
  for (const std::string& dsn : {db_.dsn, db_.rollbackDsn}) {
    OdbcSession session;
    session.Connect(dsn, db_.writeUser, db_.writePassword);
    const BibHistoryRows history = ReadBibHistory(session, db_.prefix, 1);
    // A number the server has not given yet: it refuses to say.
    const std::vector<OdbcRow> unit = session.Query("SELECT txid_current() + 1000000");
    session.Disconnect();
    ASSERT_FALSE(unit.empty());
    const SentReplacement sent{1, DateTimeValue{2030, 6, 1, 12, 0, 0}, db_.writeUser, kHappening,
                               "a text never stored", history, std::stoll(unit.front()[0].value_or("0"))};
    int tries = 0;
    const CommitVerdict verdict =
        RecheckSentReplacement(RecheckConnection{dsn, db_.prefix, db_.writeUser, db_.writePassword}, sent,
                               RecheckTiming{std::chrono::milliseconds(15000), std::chrono::milliseconds(5000),
                                             std::chrono::milliseconds(100)},
                               [&](std::string_view step) { tries += step == "recheck" ? 1 : 0; });
    EXPECT_EQ(verdict.Found, CommitFound::NotMade) << dsn << ": " << verdict.Words;
    EXPECT_NE(verdict.Words.find("found no history row of it"), std::string::npos) << verdict.Words;
    EXPECT_EQ(tries, 1) << dsn;
  }
}

// A look that gets no answer says how long it waited in all, not what was
// left of that for its last try.
TEST_P(BatchCatalogingOnServers, ALookThatGivesUpNamesItsLimit) {
  OdbcSession session;
  session.Connect(db_.dsn, db_.writeUser, db_.writePassword);
  const BibHistoryRows history = ReadBibHistory(session, db_.prefix, 1);
  session.Disconnect();
  const SentReplacement sent{1, DateTimeValue{2030, 6, 1, 12, 0, 0}, db_.writeUser, kHappening, "a text", history,
                             std::nullopt};
  // Each try's catalogue says nothing until the look is over.
  const auto over = std::make_shared<std::promise<void>>();
  const std::shared_future<void> lookOver = over->get_future().share();
  const CommitVerdict verdict = RecheckSentReplacement(
      RecheckConnection{db_.dsn, db_.prefix, db_.writeUser, db_.writePassword}, sent,
      RecheckTiming{std::chrono::milliseconds(1500), std::chrono::milliseconds(1000), std::chrono::milliseconds(0)},
      [lookOver](std::string_view step) {
        if (step == "recheck") lookOver.wait();
      });
  over->set_value();
  EXPECT_EQ(verdict.Found, CommitFound::CannotTell) << verdict.Words;
  EXPECT_NE(verdict.Words.find("no answer from the catalogue within 1.5 seconds ("), std::string::npos)
      << verdict.Words;
}

// A unit of work may be ended under the write more than once, one cause
// after another: a statement refused as prepared before a change to the
// history's columns, and the right to ask for the unit's number withdrawn
// (a cataloguing administrator hardening the server), in either order, the
// second coming after the first one's rollback, or both before the write.
// The unit is begun again each time, the last time without the number, and
// the record is written once, on either psqlODBC setting.
TEST_P(BatchCatalogingOnServers, AUnitEndedAgainAfterItWasBegunAgainIsBegunAgain) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no rights to withdraw";
  if (db_.superUser.empty()) GTEST_FAIL() << "the PostgreSQL cluster names no superuser (tools/pg-test-cluster.sh)";
  OdbcSession super;
  super.Connect(db_.dsn, db_.superUser, db_.superPassword);
  const AccountOfTheTestsOwn account(super, "again" + std::to_string(getpid()));
  const std::string& name = account.Name();
  writer_->GrantAccounts(db_.readUser, name);
  Exec("INSERT INTO " + db_.prefix + "CAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID) SELECT '" + name +
       "', CAT_PROFILE_ID FROM " + db_.prefix + "CAT_OPERATOR WHERE OPERATOR_ID = '" + db_.writeUser + "'");
  enum class When { Before, AfterTheFirstRollback };
  const struct {
    const char* why;
    When change;    // of the history's columns
    When withdraw;  // of the right to ask for the unit's number
  } cases[] = {
      {"a stale statement, then the right withdrawn after its rollback", When::Before, When::AfterTheFirstRollback},
      {"the right withdrawn, then a statement made stale after its rollback", When::AfterTheFirstRollback,
       When::Before},
      {"both before the write", When::Before, When::Before},
  };
  const char* const types[] = {"BIGINT", "NUMERIC(12)", "INTEGER"};
  int round = 0;
  OdbcSession look;
  look.Connect(db_.dsn, db_.user, db_.password);
  for (const std::string& dsn : {db_.dsn, db_.rollbackDsn}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(dsn + ": " + c.why);
      ++round;
      const auto changeColumns = [&] {
        super.Execute("ALTER TABLE " + db_.prefix + "BIB_HISTORY ALTER COLUMN ACTION_TYPE_ID TYPE " +
                      types[round % 3] + " USING ACTION_TYPE_ID::" + types[round % 3]);
      };
      const auto withdraw = [&] { super.Execute("REVOKE EXECUTE ON FUNCTION pg_catalog.txid_current() FROM " + name); };
      super.Execute("GRANT EXECUTE ON FUNCTION pg_catalog.txid_current() TO " + name);
      BatchCatalogingComponent component(dsn, db_.prefix);
      ASSERT_EQ(component.SignOn("", name, AccountOfTheTestsOwn::Password()), kBatchSuccess)
          << component.SignOnText();
      std::string result;
      std::string detail;
      // Every statement of a write is kept prepared.
      ASSERT_EQ(component.UpdateBibRecord(1, Version(1, 10 * round), DateRead(1), 1, kHappening, result, detail),
                kBatchSuccess)
          << detail;
      const BibDatesRead read = DateRead(2);
      reader_.reset();  // nothing of the reader's in the way of the change
      if (c.change == When::Before) changeColumns();
      if (c.withdraw == When::Before) withdraw();
      int tries = 0;
      component.SetStepHookForTesting([&](std::string_view step) {
        if (step != "lock" || ++tries != 2) return;
        if (c.change == When::AfterTheFirstRollback) changeColumns();
        if (c.withdraw == When::AfterTheFirstRollback) withdraw();
      });
      const std::string rowsBefore = HistoryCount(look, db_.prefix, 2);
      EXPECT_EQ(component.UpdateBibRecord(2, Version(2, 10 * round), read, 1, kHappening, result, detail),
                kBatchSuccess)
          << detail;
      component.SetStepHookForTesting(nullptr);
      EXPECT_EQ(tries, 3);
      EXPECT_EQ(HistoryCount(look, db_.prefix, 2), std::to_string(std::stoi(rowsBefore) + 1));
      EXPECT_EQ(Stored(2), Version(2, 10 * round));
      // And the next record, as before.
      EXPECT_EQ(component.UpdateBibRecord(3, Version(3, 10 * round), DateRead(3), 1, kHappening, result, detail),
                kBatchSuccess)
          << detail;
      EXPECT_EQ(Stored(3), Version(3, 10 * round));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingOnServers, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
