#include "run/components/lock_wait_look.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_session.h"
#include "run/components/seconds_text.h"

namespace tamsel {
namespace {

using Clock = std::chrono::steady_clock;

// How long a look may take to connect, and any of its statements.
constexpr int kLookLoginSeconds = 5;
constexpr std::string_view kLookStatementTime = "2s";
// A look at a try begins this long after it is sent, so that the statement
// is waiting by then, and is made again this often while the try lasts.
constexpr std::chrono::milliseconds kFirstLook{100};
constexpr std::chrono::milliseconds kLookAgain{250};

// "process 4321 (account postgres, program psql)".
std::string ProcessWords(const OdbcRow& row, std::size_t first) {
  std::string words = "process " + row[first].value_or("?");
  const std::string account = row[first + 1].value_or("");
  const std::string program = row[first + 2].value_or("");
  if (!account.empty() || !program.empty()) {
    words += " (";
    if (!account.empty()) words += "account " + account;
    if (!account.empty() && !program.empty()) words += ", ";
    if (!program.empty()) words += "program " + program;
    words += ")";
  }
  return words;
}

// The lines of a text, each cut at its tabs.
std::vector<OdbcRow> TabbedLines(std::string_view text) {
  std::vector<OdbcRow> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    OdbcRow& fields = lines.emplace_back();
    for (;;) {
      const std::size_t tab = line.find('\t');
      fields.emplace_back(std::string(line.substr(0, tab)));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
  }
  return lines;
}

// Whom process `waiting` waits behind now, and what each holds or waits to
// lock of what it waits for; "" when it waits for nobody.
std::string LookBehind(OdbcSession& look, long long waiting, int bibId) {
  const BoundValue process = BoundValue::Integer(waiting);
  // Each session ahead of it, with its locks on the very thing the waiting
  // process asks for (granted ones first), and the sessions it waits behind
  // in turn.
  const std::vector<OdbcRow> rows = look.Query(
      "SELECT CAST(b.pid AS TEXT), a.usename, a.application_name, "
      "(SELECT string_agg(l.mode || chr(9) || CASE WHEN l.granted THEN 'y' ELSE 'n' END || chr(9) || l.locktype || "
      "chr(9) || COALESCE(c.relname, ''), chr(10) ORDER BY l.granted DESC) FROM pg_locks l LEFT JOIN pg_class c ON "
      "c.oid = l.relation WHERE l.pid = b.pid AND EXISTS (SELECT 1 FROM pg_locks w WHERE w.pid = CAST(? AS INTEGER) "
      "AND NOT w.granted AND w.locktype = l.locktype AND w.database IS NOT DISTINCT FROM l.database AND w.relation "
      "IS NOT DISTINCT FROM l.relation AND w.page IS NOT DISTINCT FROM l.page AND w.tuple IS NOT DISTINCT FROM "
      "l.tuple AND w.virtualxid IS NOT DISTINCT FROM l.virtualxid AND w.transactionid IS NOT DISTINCT FROM "
      "l.transactionid AND w.classid IS NOT DISTINCT FROM l.classid AND w.objid IS NOT DISTINCT FROM l.objid AND "
      "w.objsubid IS NOT DISTINCT FROM l.objsubid)), "
      "(SELECT string_agg(CAST(d.pid AS TEXT) || chr(9) || COALESCE(d.usename, '') || chr(9) || "
      "COALESCE(d.application_name, ''), chr(10) ORDER BY d.pid) FROM pg_stat_activity d WHERE d.pid = ANY "
      "(pg_blocking_pids(b.pid))) "
      "FROM unnest(pg_blocking_pids(CAST(? AS INTEGER))) AS b(pid) LEFT JOIN pg_stat_activity a ON a.pid = b.pid "
      "ORDER BY b.pid",
      std::vector<BoundValue>{process, process});
  std::string words;
  for (const OdbcRow& row : rows) {
    if (row.size() < 5) continue;
    if (!words.empty()) words += "; ";
    words += ProcessWords(row, 0);
    const std::vector<OdbcRow> locks = TabbedLines(row[3].value_or(""));
    if (locks.empty() || locks.front().size() < 4) {
      words += " holds a lock it waits for";
      continue;
    }
    const OdbcRow& lock = locks.front();
    const std::string mode = lock[0].value_or("");
    const bool granted = lock[1].value_or("") == "y";
    const bool relation = lock[2].value_or("") == "relation";
    const std::string table = lock[3].value_or("");
    if (relation) {
      words += (granted ? " holds " : " waits to lock ") + table + " (" + mode + ")";
    } else if (granted) {
      words += bibId > 0 ? " holds record " + std::to_string(bibId) : std::string(" holds a row it is to change");
    } else {
      words += " waits for the same row";
    }
    if (!granted) {
      std::string behind;
      for (const OdbcRow& ahead : TabbedLines(row[4].value_or(""))) {
        if (ahead.size() < 3) continue;
        behind += (behind.empty() ? "" : ", ") + ProcessWords(ahead, 0);
      }
      if (!behind.empty()) words += ", behind " + behind;
    }
  }
  return words;
}

}  // namespace

// Watches the tries of one wait of a PostgreSQL session from a thread of
// its own, through a connection of its own: while a try is under way, it
// asks the server whom the waiting process waits behind.
class ServerWaitWatch {
 public:
  ServerWaitWatch(LockLookPlace place, int bibId)
      : place_(std::move(place)), bibId_(bibId), thread_([this] { Watch(); }) {}
  ~ServerWaitWatch() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  ServerWaitWatch(const ServerWaitWatch&) = delete;
  ServerWaitWatch& operator=(const ServerWaitWatch&) = delete;

  void Arm() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++try_;
      armed_ = true;
    }
    changed_.notify_all();
  }
  // The try came back: what the looks found while it waited, or nothing
  // when no look was made meanwhile.
  std::optional<std::string> Disarm() {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    std::optional<std::string> seen = std::move(seen_);
    seen_.reset();
    return seen;
  }

 private:
  // The first look comes soon after the first try is sent; the later ones
  // follow one another through the whole wait rather than each try's start.
  // On a loaded server a look can outlast a try, and looks begun afresh at
  // each try's start fell, try after try, before the statement was waiting
  // (a driver that fetches through a cursor sends a BEGIN first), so that
  // a wait went on to its limit with nobody named.
  void Watch() {
    OdbcSession look;
    bool connected = false;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || armed_; });
    std::chrono::milliseconds pause = kFirstLook;
    while (!stop_) {
      if (changed_.wait_for(lock, pause, [this] { return stop_; })) break;
      pause = kLookAgain;
      // Between tries the statement waits for nobody.
      if (!armed_) continue;
      const unsigned long long tryNumber = try_;
      lock.unlock();
      std::optional<std::string> found;
      try {
        // A connection refused or slow on a busy server is tried again at
        // the next look, not given up for the whole wait.
        if (!connected) {
          if (!look.Connected()) look.Connect(place_.Dsn, place_.UserId, place_.Password, kLookLoginSeconds);
          look.Execute("SET statement_timeout = '" + std::string(kLookStatementTime) + "'");
          connected = true;
        }
        found = LookBehind(look, place_.WaitingProcess, bibId_);
      } catch (const std::exception&) {
        // This look failed; the next may not.
      }
      lock.lock();
      // A look that found nobody may have come before the statement waited
      // or after the try ended; one that found whom the statement waited
      // behind is true of the wait even when it outlasted its try, and is
      // told at the end of the next.
      if (found && (!found->empty() || (armed_ && try_ == tryNumber && !seen_))) seen_ = std::move(found);
    }
  }

  const LockLookPlace place_;
  const int bibId_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool armed_ = false;
  unsigned long long try_ = 0;
  std::optional<std::string> seen_;
  std::thread thread_;  // last: it starts once the rest is made
};

std::string LookAtTheCatalogueFile(const LockLookPlace& place, WaitFor what) {
  try {
    OdbcSession look;
    look.ConnectToSqliteWaitingAtMost(place.Dsn, std::chrono::milliseconds(1));
    const auto held = [&look](std::string_view statement, bool endIt) {
      try {
        look.Execute(statement);
        if (endIt) look.Execute("ROLLBACK");
        return false;
      } catch (const OdbcFailure& failure) {
        return LockWaitGivenUp(failure);
      }
    };
    if (what == WaitFor::Reading) {
      // A reader waits only while a change is being written into the file.
      if (held("SELECT COUNT(*) FROM sqlite_master", false)) {
        return "another program is writing a change into it, and a SQLite catalogue is not read while a change is "
               "written";
      }
      return {};
    }
    if (held("BEGIN IMMEDIATE", true)) {
      return "another program is writing to it, and a SQLite catalogue takes one writer at a time";
    }
    if (held("BEGIN EXCLUSIVE", true)) {
      return "another program is reading it, and a SQLite catalogue takes a change only while nobody reads it";
    }
  } catch (const std::exception&) {
    // The look could not be made: the wait goes on unnamed.
  }
  return {};
}

CatalogueWait::CatalogueWait(CatalogueWaitSettings settings, Clock::time_point began)
    : settings_(std::move(settings)), began_(began), trySent_(began) {}

CatalogueWait::~CatalogueWait() = default;

void CatalogueWait::UnderWay(bool underWay) {
  if (underWay) trySent_ = Clock::now();
  if (!watch_) return;
  if (underWay) {
    watch_->Arm();
  } else if (std::optional<std::string> seen = watch_->Disarm()) {
    holder_ = std::move(*seen);
  }
}

std::string CatalogueWait::Holder() {
  if (settings_.Place.Engine == SqlDialect::SQLite) {
    holder_ = LookAtTheCatalogueFile(settings_.Place, settings_.What);
  } else if (settings_.Place.Engine == SqlDialect::PostgreSQL && !watch_ && settings_.Place.WaitingProcess != 0) {
    // From the next try on, the server is asked while the try waits.
    try {
      watch_ = std::make_unique<ServerWaitWatch>(settings_.Place, settings_.BibId);
    } catch (const std::exception&) {
      // No thread for it: the wait goes on unnamed.
    }
  }
  return holder_;
}

LockWaitHandler::Then CatalogueWait::GaveUp(std::string_view failure, std::string& words) {
  ++slicesGivenUp_;
  const auto cancelled = [this] { return settings_.Cancelled && settings_.Cancelled(); };
  const std::string holder = cancelled() ? holder_ : Holder();
  const bool reading = settings_.What == WaitFor::Reading;
  // A server's wait is named once the server has told whom it waits behind
  // (from the second slice on); a file's at once.
  if (settings_.Notice && (!holder.empty() || slicesGivenUp_ > 1 || settings_.Place.Engine != SqlDialect::PostgreSQL)) {
    settings_.Notice(std::string(kWaitingForTheCatalogue) +
                     (!holder.empty()  ? holder
                      : reading        ? std::string("another session holds what this run is to read")
                                       : std::string("another connection holds what it is to change")));
  }
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began_);
  const std::string_view driverWords =
      failure.starts_with(kCatalogueBusy) ? failure.substr(kCatalogueBusy.size()) : failure;
  const std::string whileHeld = holder.empty() ? std::string() : ", while " + holder;
  if (cancelled()) {
    words = std::string(kCatalogueBusy) + "the wait was given up after " + SecondsText(waited) +
            " when a cancel was asked" + whileHeld + ": " + std::string(driverWords);
    return LockWaitHandler::Then::Cancel;
  }
  if (waited >= settings_.Limit) {
    words = std::string(kCatalogueBusy) + "the wait was given up after " + SecondsText(waited) + whileHeld + ": " +
            std::string(driverWords);
    return LockWaitHandler::Then::GiveUp;
  }
  // A wait given up at once (a lock that waiting cannot win) is not tried
  // again at once.
  const auto half = std::chrono::duration_cast<std::chrono::milliseconds>(kLockWaitSlice) / 2;
  if (Clock::now() - trySent_ < half) std::this_thread::sleep_for(half);
  return LockWaitHandler::Then::SendAgain;
}

ReaderLockWaits::~ReaderLockWaits() = default;

void ReaderLockWaits::UnderWay(bool underWay) {
  // From the first try after the last statement ended: a connection's
  // opening, which waits unseen, counts with the statement sent after it.
  if (underWay && !wait_ && !tryPending_) sent_ = Clock::now();
  if (underWay) tryPending_ = true;
  if (wait_) wait_->UnderWay(underWay);
}

LockWaitHandler::Then ReaderLockWaits::SliceGivenUp(std::string_view failure, long long serverProcess,
                                                     std::string& words) {
  if (!wait_) {
    CatalogueWaitSettings settings = settings_();
    settings.Place.WaitingProcess = serverProcess;
    // Said through the reader's notice, and noted so that the end of the
    // wait is said too.
    settings.Notice = [this, notice = std::move(settings.Notice)](std::string_view text) {
      named_ = true;
      if (notice) notice(text);
    };
    const Clock::time_point began = budget_.Begin(step_ ? step_() : 0, sent_);
    wait_ = std::make_unique<CatalogueWait>(std::move(settings), began);
  }
  const Then then = wait_->GaveUp(failure, words);
  if (then != Then::SendAgain) Ended();
  return then;
}

void ReaderLockWaits::Ended() {
  tryPending_ = false;
  if (wait_) budget_.End(Clock::now());
  wait_.reset();
  if (named_ && resumed_) resumed_();
  named_ = false;
}

}  // namespace tamsel
