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
#include "platform/string_basics.h"

namespace tamsel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kUpdateAction = "2";

std::string DateText(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

std::string RowWords(const BibHistoryRow& row) {
  return "a history row " + (row.ActionDate.empty() ? std::string("with no date") : "dated " + row.ActionDate) +
         " by " + (row.OperatorId.empty() ? std::string("no operator") : row.OperatorId);
}

bool IsSentRow(const SentReplacement& sent, const BibHistoryRow& row) {
  return row.OperatorId == sent.OperatorId && Trim(row.ActionType) == kUpdateAction &&
         Trim(row.LocationId) == std::to_string(sent.CatalogingLocationId) && CatalogueDate(row.ActionDate) == sent.Stamp;
}

bool DatedAfter(const BibHistoryRow& row, const DateTimeValue& stamp) {
  const std::optional<DateTimeValue> date = CatalogueDate(row.ActionDate);
  return date && DateText(*date) > DateText(stamp);
}

// Seconds as a text for a message: "20 seconds", "1.5 seconds".
std::string SecondsText(std::chrono::milliseconds span) {
  const long long ms = span.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string tenths = std::to_string((ms % 1000 + 50) / 100);
    if (tenths == "10") {
      text = std::to_string(ms / 1000 + 1);
    } else {
      text += "." + tenths;
    }
  }
  return text + (text == "1" ? " second" : " seconds");
}

class RollbackAtEnd {
 public:
  explicit RollbackAtEnd(OdbcSession& session) : session_(session) {}
  ~RollbackAtEnd() { session_.Rollback(); }
  RollbackAtEnd(const RollbackAtEnd&) = delete;
  RollbackAtEnd& operator=(const RollbackAtEnd&) = delete;

 private:
  OdbcSession& session_;
};

// One try: connects, holds the master row (the lost unit of work, while the
// server still has it open, holds it too), reads the history and the text.
// Throws what the catalogue answered when it did not tell.
std::optional<CommitVerdict> LookOnce(const RecheckConnection& where, const SentReplacement& sent,
                                      std::chrono::milliseconds left,
                                      const std::function<void(std::string_view)>& step) {
  OdbcSession check;
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
  check.Connect(where.Dsn, where.UserId, where.Password, static_cast<int>(std::max<long long>(1, seconds)));
  check.SetAutoCommit(false);
  RollbackAtEnd guard(check);  // it changes nothing
  if (check.Dialect() == SqlDialect::PostgreSQL) {
    // The server gives up a wait for the lock, or a statement, when the
    // time is up, rather than leave the session waiting after the run has.
    const std::string ms = std::to_string(std::max<long long>(1, left.count())) + "ms";
    check.Execute("SET LOCAL lock_timeout = '" + ms + "'");
    check.Execute("SET LOCAL statement_timeout = '" + ms + "'");
  }
  step("recheck");
  const BoundValue id = BoundValue::Integer(sent.BibId);
  const std::vector<BoundValue> idOnly = {id};
  if (check.Execute("UPDATE " + where.Prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = ?", idOnly) == 0) {
    return CommitVerdict{CommitFound::CannotTell,
                         "whether the catalogue committed the replacement could not be found out: the record " +
                             std::to_string(sent.BibId) + " is no longer there"};
  }
  BibHistoryRows history = ReadBibHistory(check, where.Prefix, sent.BibId);
  std::string stored;
  for (const OdbcRow& row : check.Query(RenderSql("SELECT RAWTOHEX(RECORD_SEGMENT) FROM " + where.Prefix +
                                                      "BIB_DATA WHERE BIB_ID = ? ORDER BY SEQNUM",
                                                  check.Dialect()),
                                        idOnly)) {
    stored += UtliMiscNonUtf8::HexPairsToText(row[0].value_or(""));
  }
  return JudgeSentReplacement(sent, std::move(history), stored);
}

CommitVerdict Look(const RecheckConnection& where, const SentReplacement& sent, Clock::time_point deadline,
                   std::chrono::milliseconds pause, const std::function<void(std::string_view)>& step) {
  const Clock::time_point start = Clock::now();
  int tries = 0;
  std::string why;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    ++tries;
    try {
      if (std::optional<CommitVerdict> verdict = LookOnce(where, sent, left, step)) return *verdict;
    } catch (const std::exception& failure) {
      why = failure.what();
    }
    if (Clock::now() + pause >= deadline) break;
    std::this_thread::sleep_for(pause);
  }
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return CommitVerdict{CommitFound::CannotTell,
                       "whether the catalogue committed the replacement could not be found out: " +
                           (why.empty() ? std::string("no try got an answer") : why.substr(0, why.find('\n'))) +
                           " (" + std::to_string(tries) + (tries == 1 ? " try" : " tries") + " in " +
                           SecondsText(spent) + ")"};
}

}  // namespace

CommitVerdict JudgeSentReplacement(const SentReplacement& sent, BibHistoryRows historyNow, std::string_view storedText) {
  std::sort(historyNow.begin(), historyNow.end());
  BibHistoryRows checked = sent.HistoryChecked;
  std::sort(checked.begin(), checked.end());
  // The rows that came after the check: this write's, if it landed, and any
  // writer's after it.
  BibHistoryRows added;
  std::set_difference(historyNow.begin(), historyNow.end(), checked.begin(), checked.end(), std::back_inserter(added));
  if (storedText == sent.Text) {
    return CommitVerdict{CommitFound::Made,
                         std::string("the catalogue committed the replacement: a new connection found its text ") +
                             (std::any_of(added.begin(), added.end(),
                                          [&](const BibHistoryRow& row) { return IsSentRow(sent, row); })
                                  ? "and its history row there"
                                  : "there")};
  }
  const auto own = std::find_if(added.begin(), added.end(), [&](const BibHistoryRow& row) { return IsSentRow(sent, row); });
  if (own == added.end()) {
    return CommitVerdict{CommitFound::NotMade,
                         "the catalogue did not commit the replacement: a new connection found no history row of it "
                         "(by " + sent.OperatorId + ", dated " + DateText(sent.Stamp) + ")"};
  }
  const BibHistoryRow ownRow = *own;
  added.erase(own);
  const auto later = std::find_if(added.begin(), added.end(),
                                  [&](const BibHistoryRow& row) { return !IsSentRow(sent, row) && DatedAfter(row, sent.Stamp); });
  if (later != added.end()) {
    return CommitVerdict{CommitFound::Made,
                         "the catalogue committed the replacement: a new connection found its history row, and the "
                         "record changed by another writer after it (" + RowWords(*later) + ")"};
  }
  return CommitVerdict{CommitFound::CannotTell,
                       "whether the catalogue committed the replacement could not be found out: a new connection "
                       "found " + RowWords(ownRow) + " like its own, which another session of the same operator "
                       "may have written in the same second, beside a text that is not this replacement's"};
}

CommitVerdict RecheckSentReplacement(const RecheckConnection& where, const SentReplacement& sent,
                                     std::chrono::milliseconds limit, std::chrono::milliseconds pause,
                                     std::function<void(std::string_view)> step) {
  // The looking runs on a thread of its own: a server that takes the
  // connection and never answers holds that thread, not the run. A thread
  // given up on keeps what it uses and is never told again.
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool givenUp = false;
    CommitVerdict verdict;
  };
  const auto shared = std::make_shared<Shared>();
  const Clock::time_point deadline = Clock::now() + limit;
  std::thread looker([shared, where, sent, deadline, pause, step = std::move(step)] {
    const auto hook = [&](std::string_view name) {
      {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->givenUp) throw std::runtime_error("given up");
      }
      if (step) step(name);
    };
    CommitVerdict verdict = Look(where, sent, deadline, pause, hook);
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->verdict = std::move(verdict);
    shared->finished = true;
    shared->done.notify_all();
  });
  std::unique_lock<std::mutex> lock(shared->mutex);
  // A little past the deadline: a try that ends at it still reports.
  if (shared->done.wait_until(lock, deadline + std::chrono::milliseconds(500), [&] { return shared->finished; })) {
    lock.unlock();
    looker.join();
    return shared->verdict;
  }
  shared->givenUp = true;
  lock.unlock();
  looker.detach();
  return CommitVerdict{CommitFound::CannotTell,
                       "whether the catalogue committed the replacement could not be found out: no answer from the "
                       "catalogue within " + SecondsText(limit)};
}

}  // namespace tamsel
