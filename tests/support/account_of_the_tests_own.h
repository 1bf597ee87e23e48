#pragma once
// A PostgreSQL account of a test's own, made and dropped through the test
// cluster's superuser: what the test grants, withdraws or limits touches no
// account that another test, perhaps running at the same time, relies on.
// Dropped whatever happens, with every right it was given.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/odbc_session.h"

namespace tamsel::testing {

class AccountOfTheTestsOwn {
 public:
  // `attributes` as CREATE ROLE takes them: "LOGIN", "NOLOGIN",
  // "LOGIN CONNECTION LIMIT 1", ...
  AccountOfTheTestsOwn(OdbcSession& super, std::string name, const std::string& attributes = "LOGIN")
      : super_(super), name_(std::move(name)) {
    Drop();  // one left by a test process that died with this number
    super_.Execute("CREATE ROLE " + name_ + " " + attributes + " PASSWORD '" + Password() + "'");
    super_.Execute("ALTER ROLE " + name_ + " SET lc_messages = 'C'");
  }
  ~AccountOfTheTestsOwn() { Drop(); }
  AccountOfTheTestsOwn(const AccountOfTheTestsOwn&) = delete;
  AccountOfTheTestsOwn& operator=(const AccountOfTheTestsOwn&) = delete;

  const std::string& Name() const { return name_; }
  static std::string Password() { return "tests-own-account"; }

 private:
  void Drop() noexcept {
    try {
      const std::vector<BoundValue> name = {BoundValue::Text(name_)};
      if (super_.Query("SELECT 1 FROM pg_roles WHERE rolname = ?", name).empty()) return;
      super_.Execute("DROP OWNED BY " + name_);
      super_.Execute("DROP ROLE " + name_);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the account " << name_ << " could not be dropped: " << e.what();
    }
  }

  OdbcSession& super_;
  std::string name_;
};

}  // namespace tamsel::testing
