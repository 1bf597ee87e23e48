// The Options dialog's check of the operator's sign-on, on each engine: a
// server with accounts refuses a wrong password there, as the run's sign-on
// would; the embedded SQLite catalogue, which has none, takes any, and the
// check says the password was not checked.
#include "app/operator_sign_on_check.h"

#include <gtest/gtest.h>

#include "catalogue/odbc_session.h"
#include "loaded_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

class OperatorSignOnCheckTest : public LoadedCatalogueTest {
 protected:
  ConnectionSettings Typed(const std::string& user, const std::string& password) const {
    ConnectionSettings typed;
    typed.Dsn = db_.dsn;
    typed.TableNamePrefix = db_.prefix;
    typed.ReadUid = db_.readUser;
    typed.ReadPwd = db_.readPassword;
    typed.WriteUid = user;
    typed.WritePwd = password;
    return typed;
  }
  bool CatalogueHasAccounts() const { return GetParam() == Engine::PostgreSQL; }
};

TEST_P(OperatorSignOnCheckTest, TheOperatorsPasswordIsCheckedWhereTheCatalogueChecksOne) {
  const OperatorSignOnCheck right = CheckOperatorSignOn(Typed(db_.writeUser, db_.writePassword));
  EXPECT_FALSE(right.Refused) << right.Text;
  const std::string notChecked = "The Zerudid user password was not checked: this catalogue has no accounts";
  EXPECT_EQ(right.Text.rfind(notChecked, 0) == 0, !CatalogueHasAccounts()) << right.Text;

  const OperatorSignOnCheck wrong = CheckOperatorSignOn(Typed(db_.writeUser, db_.writePassword + "-wrong"));
  EXPECT_EQ(wrong.Refused, CatalogueHasAccounts()) << wrong.Text;
  if (CatalogueHasAccounts()) {
    EXPECT_EQ(wrong.Text.rfind("Cannot sign on to Zerudid.", 0), 0u) << wrong.Text;
    EXPECT_NE(wrong.Text.find("27"), std::string::npos) << wrong.Text;
  } else {
    EXPECT_EQ(wrong.Text.rfind(notChecked, 0), 0u) << wrong.Text;
  }
}

TEST_P(OperatorSignOnCheckTest, AnOperatorTheCatalogueDoesNotKnowIsRefused) {
  const OperatorSignOnCheck unknown = CheckOperatorSignOn(Typed("nosuchop", "secret"));
  EXPECT_TRUE(unknown.Refused);
  EXPECT_EQ(unknown.Text.rfind("Cannot sign on to Zerudid.", 0), 0u) << unknown.Text;
  EXPECT_NE(unknown.Text.find("27"), std::string::npos) << unknown.Text;
}

// While another session holds the catalogue (a DBA's lock on the operators'
// table, another program's change to a SQLite file), the check gives up
// after a moment and says that the sign-on could not be checked now,
// naming what holds it; what was typed is not refused. A program that only
// writes to a SQLite file (its change not yet being written) holds up no
// check: the check takes no write lock.
TEST_P(OperatorSignOnCheckTest, ABusyCatalogueLeavesTheSignOnUncheckedNotRefused) {
  const bool postgres = CatalogueHasAccounts();
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  std::string holder;
  if (postgres) {
    holder = "process " + other.Query("SELECT CAST(pg_backend_pid() AS TEXT)").front()[0].value_or("") +
             " (account " + db_.user;
    other.SetAutoCommit(false);
    other.Execute("LOCK TABLE " + db_.prefix + "CAT_OPERATOR IN ACCESS EXCLUSIVE MODE");
  } else {
    other.Execute("BEGIN IMMEDIATE");
    const OperatorSignOnCheck writing = CheckOperatorSignOn(Typed(db_.writeUser, db_.writePassword));
    EXPECT_FALSE(writing.Refused) << writing.Text;
    EXPECT_EQ(writing.Text.rfind("The Zerudid user password was not checked", 0), 0u) << writing.Text;
    other.Execute("ROLLBACK");
    holder = "another program is writing a change into it";
    other.Execute("BEGIN EXCLUSIVE");
  }
  // The server checks the login before any table is read; the embedded
  // catalogue takes any password. Each check gives up at its two seconds;
  // on a loaded server the one slice the look has may pass before the
  // server tells whom it waits behind, so a few checks are made until one
  // names it. Every one of them is busy and refuses nothing, and none
  // names anything but what holds the catalogue.
  bool named = false;
  for (int attempt = 1; attempt <= 8 && !named; ++attempt) {
    SCOPED_TRACE("check " + std::to_string(attempt));
    const OperatorSignOnCheck busy =
        CheckOperatorSignOn(Typed(db_.writeUser, postgres ? db_.writePassword : db_.writePassword + "-typed"));
    EXPECT_FALSE(busy.Refused) << busy.Text;
    EXPECT_EQ(busy.Text.rfind("The Zerudid sign-on could not be checked now: the catalogue is busy (the wait was "
                              "given up after 2",
                              0),
              0u)
        << busy.Text;
    EXPECT_EQ(busy.Text.find("password"), busy.Text.find("password were taken as typed")) << busy.Text;
    named = busy.Text.find(holder) != std::string::npos;
    const std::size_t said = busy.Text.find(", while ");
    if (!named) {
      EXPECT_EQ(said, std::string::npos) << busy.Text;
    }
    if (!postgres) {
      EXPECT_TRUE(named) << busy.Text;
    }
  }
  if (postgres) {
    other.Rollback();
  } else {
    other.Execute("ROLLBACK");
  }
  EXPECT_TRUE(named) << "no check named what holds the catalogue";
}

// The embedded catalogue has no accounts: an operator it does not know is
// refused for the user ID, never for a password.
TEST_P(OperatorSignOnCheckTest, TheEmbeddedCatalogueNeverBlamesAPassword) {
  if (CatalogueHasAccounts()) GTEST_SKIP() << "a server checks passwords";
  const OperatorSignOnCheck unknown = CheckOperatorSignOn(Typed("nosuchop", "secret"));
  EXPECT_TRUE(unknown.Refused);
  EXPECT_EQ(unknown.Correct, "Correct the Zerudid user ID.");
}

INSTANTIATE_TEST_SUITE_P(Engines, OperatorSignOnCheckTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
