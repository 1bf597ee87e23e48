#pragma once
// A catalogue made by the loader on each engine: the demo catalogue's rows,
// the test's records, and the two accounts granted their rights. A test
// skips where the engine has no such accounts.
#include <string>
#include <vector>

#include "catalogue/catalogue_loader.h"
#include "demo_catalogue.h"
#include "reader_fixture.h"
#include "test_databases.h"

namespace tamsel::testing {

class LoadedCatalogueTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    if (IsSkipped()) return;
    const std::string reason = AccountsUnavailableReason(db_);
    if (!reason.empty()) GTEST_SKIP() << reason;
  }

  void AddRows() override {
    AddDemoCatalogueRows(*writer_);
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    int bibId = 0;
    for (const std::string& record : CatalogueRecords()) ASSERT_EQ(loader.AddRecord(record), ++bibId);
    loader.Commit();
    writer_->GrantAccounts(db_.readUser, db_.writeUser);
  }

  // The catalogue's records, record n as bibliographic record n.
  virtual std::vector<std::string> CatalogueRecords() { return {}; }
};

}  // namespace tamsel::testing
