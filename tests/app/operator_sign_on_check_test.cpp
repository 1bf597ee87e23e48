// The Options dialog's check of the operator's sign-on, on each engine: a
// server with accounts refuses a wrong password there, as the run's sign-on
// would; the embedded SQLite catalogue, which has none, takes any, and the
// check says the password was not checked.
#include "app/operator_sign_on_check.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Engines, OperatorSignOnCheckTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
