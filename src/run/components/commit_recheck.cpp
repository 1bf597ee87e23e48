#include "run/components/commit_recheck.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "catalogue/odbc_session.h"
#include "catalogue/sql_dialect.h"
#include "marc/utli_misc_non_utf8.h"
#include "run/components/bib_master_hold.h"
#include "run/components/seconds_text.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kUpdateAction = "2";
constexpr std::string_view kCannotTell = "whether the catalogue committed the replacement could not be found out: ";

// Each column as a catalogue of any column types gives it back: a CHAR
// column pads the operator, as a number column may the others.
bool IsSentRow(const SentReplacement& sent, const BibHistoryRow& row) {
  return Trim(row.OperatorId) == Trim(sent.OperatorId) && Trim(row.ActionType) == kUpdateAction &&
         Trim(row.LocationId) == std::to_string(sent.CatalogingLocationId) && CatalogueDate(row.ActionDate) == sent.Stamp;
}

// The first line of a failure's text, without the separator a driver ends
// its message with.
std::string FirstLine(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == ';' || line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

// SQLite's result code for a file that takes no writes, which the SQLite
// ODBC driver gives as the native code of its general error.
constexpr long kSqliteReadOnly = 8;

// True when the catalogue refused a write because it takes none now.
bool TakesNoWrites(const OdbcFailure& failure, SqlDialect dialect) {
  return failure.SqlState() == "25006" || (dialect == SqlDialect::SQLite && failure.NativeError() == kSqliteReadOnly);
}

// One try: connects, holds the master row (the lost unit of work, while the
// server still has it open, holds it too), reads the history, the text and
// what the server says of the unit of work. Throws what the catalogue
// answered when it did not tell.
CommitVerdict LookOnce(const RecheckConnection& where, const SentReplacement& sent, std::chrono::milliseconds limit,
                       const std::function<void(std::string_view)>& step) {
  const Clock::time_point deadline = Clock::now() + limit;
  OdbcSession check;
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
  check.Connect(where.Dsn, where.UserId, where.Password, static_cast<int>(std::max<long long>(1, seconds)));
  check.SetAutoCommit(false);
  RollbackUnlessCommitted guard(check);  // it changes nothing
  const bool postgres = check.Dialect() == SqlDialect::PostgreSQL;
  if (postgres) {
    // The server gives up a wait for the lock, or a statement, before the
    // try's time is up, rather than leave the session waiting after the run
    // has; a quarter of what is left of the try once connected (a
    // connection may take much of it on a loaded machine) is left for its
    // answer to come.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const std::string ms = std::to_string(std::max<long long>(1, left.count() * 3 / 4)) + "ms";
    check.Execute("SET LOCAL lock_timeout = '" + ms + "'");
    check.Execute("SET LOCAL statement_timeout = '" + ms + "'");
  }
  step("recheck");
  bool held = false;
  try {
    held = HoldBibMasterRow(check, where.Prefix, sent.BibId);
  } catch (const OdbcFailure& failure) {
    // A catalogue that takes no writes now (a file made read-only, a server
    // turned read-only) has no writer whose unit of work could still be
    // open, the lost one included: what it holds is read as it stands.
    if (!TakesNoWrites(failure, check.Dialect())) throw;
    check.Rollback();
    held = !check.Query("SELECT BIB_ID FROM " + where.Prefix + "BIB_MASTER WHERE BIB_ID = ?",
                        std::vector<BoundValue>{BoundValue::Integer(sent.BibId)})
                .empty();
  }
  if (!held) {
    return CommitVerdict{CommitFound::CannotTell, std::string(kCannotTell) + "the record " +
                                                      std::to_string(sent.BibId) + " is no longer there"};
  }
  BibHistoryRows history = ReadBibHistory(check, where.Prefix, sent.BibId);
  const std::vector<BoundValue> idOnly = {BoundValue::Integer(sent.BibId)};
  std::string stored;
  for (const OdbcRow& row : check.Query(RenderSql("SELECT RAWTOHEX(RECORD_SEGMENT) FROM " + where.Prefix +
                                                      "BIB_DATA WHERE BIB_ID = ? ORDER BY SEQNUM",
                                                  check.Dialect()),
                                        idOnly)) {
    stored += UtliMiscNonUtf8::HexPairsToText(row[0].value_or(""));
  }
  UnitOfWorkOutcome outcome;
  if (postgres && sent.UnitOfWork) {
    try {
      const std::vector<OdbcRow> rows =
          check.Query("SELECT txid_status(?)", std::vector<BoundValue>{BoundValue::Integer(*sent.UnitOfWork)});
      if (!rows.empty()) outcome = rows.front()[0];
    } catch (const OdbcFailure& failure) {
      // A server that answers and will not say (the right to ask withheld,
      // a number it no longer knows) leaves what was read to tell, now; a
      // connection lost on the way is tried again.
      if (failure.SqlState().starts_with("08") || check.ConnectionDead()) throw;
    }
  }
  return JudgeSentReplacement(sent, std::move(history), stored, outcome);
}

// What one try came to: a verdict, or why it did not give one.
struct TryOutcome {
  std::optional<CommitVerdict> verdict;
  std::string why;
  bool silent = false;  // the catalogue said nothing within the try's limit
};

// Runs one try on a thread of its own and waits for it no longer than its
// limit (and a moment for its own time-outs to act): a try given up keeps
// what it uses on its thread and is never heard again.
TryOutcome TryOnce(const RecheckConnection& where, const SentReplacement& sent, std::chrono::milliseconds limit,
                   const std::function<void(std::string_view)>& step) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool givenUp = false;
    TryOutcome outcome;
  };
  const auto shared = std::make_shared<Shared>();
  std::thread looker([shared, where, sent, limit, step] {
    const auto hook = [&](std::string_view name) {
      {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->givenUp) throw std::runtime_error("given up");
      }
      if (step) step(name);
    };
    TryOutcome outcome;
    try {
      outcome.verdict = LookOnce(where, sent, limit, hook);
    } catch (const std::exception& failure) {
      outcome.why = FirstLine(failure.what());
    }
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->outcome = std::move(outcome);
    shared->finished = true;
    shared->done.notify_all();
  });
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (shared->done.wait_for(lock, limit + std::chrono::milliseconds(500), [&] { return shared->finished; })) {
    TryOutcome outcome = std::move(shared->outcome);
    lock.unlock();
    looker.join();
    return outcome;
  }
  shared->givenUp = true;
  lock.unlock();
  looker.detach();
  return TryOutcome{std::nullopt, "no answer from the catalogue within " + SecondsText(limit), true};
}

}  // namespace

CommitVerdict JudgeSentReplacement(const SentReplacement& sent, BibHistoryRows historyNow, std::string_view storedText,
                                   const UnitOfWorkOutcome& outcome) {
  std::sort(historyNow.begin(), historyNow.end());
  BibHistoryRows checked = sent.HistoryChecked;
  std::sort(checked.begin(), checked.end());
  // The rows that came after the check: this write's, if it landed, and any
  // writer's after it.
  BibHistoryRows added;
  std::set_difference(historyNow.begin(), historyNow.end(), checked.begin(), checked.end(), std::back_inserter(added));
  const auto own = std::find_if(added.begin(), added.end(), [&](const BibHistoryRow& row) { return IsSentRow(sent, row); });
  const bool ownText = storedText == sent.Text;
  const std::string rowMissing = "no history row of it (by " + sent.OperatorId + ", dated " +
                                 CatalogueTimestampText(sent.Stamp) + ")";
  const std::string noRow = "a new connection found " + rowMissing;
  if (outcome == "committed") {
    if (ownText) {
      return CommitVerdict{CommitFound::Made,
                           std::string("the catalogue committed the replacement: a new connection found it committed, "
                                       "with its text ") +
                               (own != added.end() ? "and its history row there" : "there")};
    }
    const auto other = std::find_if(added.begin(), added.end(), [&](const BibHistoryRow& row) { return !IsSentRow(sent, row); });
    return CommitVerdict{CommitFound::Made,
                         "the catalogue committed the replacement: a new connection found it committed, and the record "
                         "changed by another writer since (" +
                             (other != added.end() ? BibHistoryRowWords(*other) : std::string("another text")) + ")"};
  }
  if (outcome == "aborted") {
    return CommitVerdict{CommitFound::NotMade,
                         "the catalogue did not commit the replacement: " +
                             (own == added.end() ? noRow
                                                 : "a new connection found it rolled back; " + BibHistoryRowWords(*own) +
                                                       ", like its own, is another session's")};
  }
  if (own == added.end()) {
    if (ownText) {
      // Its text is there: it may have landed and its row been rewritten
      // since by another writer. Only a catalogue without its text and
      // without its row shows that it did not land.
      return CommitVerdict{CommitFound::CannotTell,
                           std::string(kCannotTell) + "a new connection found this replacement's text, but " + rowMissing};
    }
    return CommitVerdict{CommitFound::NotMade, "the catalogue did not commit the replacement: " + noRow};
  }
  // A row like its own, which may be another session's of the same
  // operator in the same second, with this very text or not: nothing here
  // tells whether this write landed.
  return CommitVerdict{CommitFound::CannotTell,
                       std::string(kCannotTell) + "a new connection found " + BibHistoryRowWords(*own) +
                           " like its own, which another session of the same operator may have written in the same "
                           "second, " +
                           (ownText ? "with this replacement's text" : "beside a text that is not this replacement's")};
}

CommitVerdict RecheckSentReplacement(const RecheckConnection& where, const SentReplacement& sent,
                                     const RecheckTiming& timing, std::function<void(std::string_view)> step) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + timing.Limit;
  int tries = 0;
  std::string why;
  bool answered = false;  // some try got the catalogue's answer
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    ++tries;
    TryOutcome outcome = TryOnce(where, sent, std::min(left, timing.TryLimit), step);
    if (outcome.verdict) return std::move(*outcome.verdict);
    // The catalogue's last answer says most; a look that got none speaks of
    // its own limit, not of what was left of it for its last try.
    if (!outcome.silent) {
      why = std::move(outcome.why);
      answered = true;
    } else if (!answered) {
      why = "no answer from the catalogue within " + SecondsText(timing.Limit);
    }
    if (Clock::now() + timing.Pause >= deadline) break;
    std::this_thread::sleep_for(timing.Pause);
  }
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return CommitVerdict{CommitFound::CannotTell,
                       std::string(kCannotTell) + (why.empty() ? std::string("no try got an answer") : why) + " (" +
                           std::to_string(tries) + (tries == 1 ? " try" : " tries") + " in " + SecondsText(spent) +
                           ")"};
}

}  // namespace tamsel
