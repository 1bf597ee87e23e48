// A production run whose operator account may ask the server for the number
// of its unit of work when the run signs on, and loses that right between
// two records (a cataloguing administrator hardening the server while the
// run is under way). The write that meets the refusal is begun again
// without the number, on either psqlODBC setting: every record is written
// once, the reports say nothing of a refusal, and a second run changes
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "account_of_the_tests_own.h"
#include "catalogue/odbc_session.h"
#include "directory_fields.h"
#include "run/loop/run_end.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

constexpr int kBooksPerRun = 3;

class UnitNumberRightWithdrawnTest : public RunTest {
 protected:
  // Books 1 to 3 for the first driver setting, 4 to 6 for the second.
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n <= 2 * kBooksPerRun; ++n) {
      records.push_back(Book(n, "Book " + std::to_string(n), "120 p. ;$c22 cm."));
    }
    return records;
  }

  // The OCLC record of catalogue record n: its number, title and extent,
  // the extent's abbreviations for the run to expand.
  static std::string OclcSide(int n) {
    const std::string book = Book(n, "Book " + std::to_string(n), "120 p. ;$c22 cm.");
    return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                       {"003", "OCoLC"},
                       {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                       {"245", FieldText(book, "245")},
                       {"300", FieldText(book, "300")}});
  }

  std::string Stored(int bibId) {
    Reader().RetrieveBibRecord(std::to_string(bibId));
    return Reader().BibRecord();
  }

  static std::string FirstColumn(OdbcSession& session, const std::string& sql,
                                 const std::vector<BoundValue>& values = {}) {
    const std::vector<OdbcRow> rows = session.Query(sql, values);
    return rows.empty() ? std::string("(no row)") : rows.front()[0].value_or("(null)");
  }

  // The history rows the account wrote for record n.
  std::string RowsWrittenBy(OdbcSession& session, const std::string& account, int bibId) {
    return FirstColumn(session,
                       "SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE OPERATOR_ID = ? AND BIB_ID = ?",
                       {BoundValue::Text(account), BoundValue::Integer(bibId)});
  }

  static std::string MayAsk(OdbcSession& super, const std::string& account) {
    return FirstColumn(super, "SELECT has_function_privilege(CAST(? AS TEXT), 'pg_catalog.txid_current()', 'EXECUTE')",
                       {BoundValue::Text(account)});
  }
};

TEST_P(UnitNumberRightWithdrawnTest, ARightWithdrawnBetweenTwoRecordsLosesNoWrite) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no accounts";
  if (db_.superUser.empty()) {
    GTEST_FAIL() << "the PostgreSQL server was started without naming its superuser (tools/pg-test-cluster.sh)";
  }
  OdbcSession super;
  super.Connect(db_.dsn, db_.superUser, db_.superPassword);
  const std::string rightsOfTheFunction =
      "SELECT COALESCE(CAST(proacl AS TEXT), '') FROM pg_proc WHERE oid = CAST('pg_catalog.txid_current()' AS "
      "REGPROCEDURE)";
  const std::string rightsBefore = FirstColumn(super, rightsOfTheFunction);
  {
    // Short enough for the history's operator column.
    const AccountOfTheTestsOwn account(super, "wd" + std::to_string(getpid()));
    const std::string& name = account.Name();
    writer_->GrantAccounts(db_.readUser, name);
    Exec("INSERT INTO " + db_.prefix + "CAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID) SELECT '" + name +
         "', CAT_PROFILE_ID FROM " + db_.prefix + "CAT_OPERATOR WHERE OPERATOR_ID = '" + db_.writeUser + "'");
    state_.Settings.Connection.WriteUid = name;
    state_.Settings.Connection.WritePwd = AccountOfTheTestsOwn::Password();
    state_.Settings.Options.ProductionRun = true;
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);

    int first = 1;
    for (const std::string& dsn : {db_.dsn, db_.rollbackDsn}) {
      SCOPED_TRACE(dsn);
      const std::vector<int> books = {first, first + 1, first + 2};
      first += kBooksPerRun;
      state_.Settings.Connection.Dsn = dsn;
      std::vector<std::string> input;
      std::string before;
      for (int n : books) {
        input.push_back(OclcSide(n));
        before += Stored(n);
      }
      WriteInput(input);
      // The account may ask when the run signs on.
      super.Execute("GRANT EXECUTE ON FUNCTION pg_catalog.txid_current() TO " + name);
      ASSERT_EQ(MayAsk(super, name), "1");

      // Withdrawn once the first record is written, before the next one's
      // write.
      std::string writtenWhenWithdrawn;
      std::string mayAskAfter;
      progress_.onChanged = [&] {
        if (!writtenWhenWithdrawn.empty() || RowsWrittenBy(super, name, books[0]) != "1") return;
        super.Execute("REVOKE EXECUTE ON FUNCTION pg_catalog.txid_current() FROM " + name);
        writtenWhenWithdrawn = RowsWrittenBy(super, name, books[1]) + " " + RowsWrittenBy(super, name, books[2]);
        mayAskAfter = MayAsk(super, name);
      };
      state_.Counters = RunCounters();
      const PerformOutcome outcome = Run();
      progress_.onChanged = nullptr;
      ASSERT_EQ(outcome, PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(writtenWhenWithdrawn, "0 0") << "the right was not withdrawn between the first two writes";
      EXPECT_EQ(mayAskAfter, "0") << "txid_current() is still granted to PUBLIC (tools/pg-test-cluster.sh revokes it)";

      // Every record written once, its old text archived once.
      const RunTallies& tallies = state_.Counters.Tallies;
      for (int n : books) {
        EXPECT_EQ(RowsWrittenBy(look, name, n), "1") << n;
        EXPECT_NE(FieldText(Stored(n), "300").find("120 pages"), std::string::npos) << n << ": " << Stored(n);
      }
      EXPECT_EQ(ReportFile(".archive.mrc"), before);
      // Nothing said of a refusal, a lost connection or a write in doubt.
      EXPECT_EQ(tallies.RunErrorText, "");
      EXPECT_EQ(tallies.FailedUpdate.Count(), 0) << tallies.FailedUpdate.Text();
      EXPECT_EQ(tallies.MaybeReplaced.Count(), 0) << tallies.MaybeReplaced.Text();
      EXPECT_EQ(tallies.NotAllowed.Count(), 0) << tallies.NotAllowed.Text();
      EXPECT_EQ(RunCountsText(state_), "3 records read, 3 records updated");
      EXPECT_EQ(RecordsInQuestionText(state_), "");
      const std::string summary = Summary();
      EXPECT_NE(summary.find("       3 records read\r\n       3 records updated\r\n\r\n"), std::string::npos) << summary;
      for (const char* word : {"Cannot obtain correct security", "could not", "may have", "lost", "42501", "Reason:"}) {
        EXPECT_EQ(summary.find(word), std::string::npos) << word << " in\n" << summary;
        EXPECT_EQ(ReportFile(".txt").find(word), std::string::npos) << word << " in\n" << ReportFile(".txt");
      }

      // A second run, the right still withdrawn, finds nothing left to do.
      std::string after;
      for (int n : books) after += Stored(n);
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(state_.Counters.Tallies.FailedUpdate.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(RunCountsText(state_), "3 records read, 0 records updated");
      std::string again;
      for (int n : books) {
        again += Stored(n);
        EXPECT_EQ(RowsWrittenBy(look, name, n), "1") << n;
      }
      EXPECT_EQ(again, after);
    }
  }
  // The account and every right it was given are gone with it.
  EXPECT_EQ(FirstColumn(super, rightsOfTheFunction), rightsBefore);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnitNumberRightWithdrawnTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
