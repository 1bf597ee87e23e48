#pragma once
// A connection's wait for other sessions' locks: what it waits for, looked
// at through a connection of its own that never waits itself, named while
// the wait lasts, and the wait ended at its limit or at a cancel.
//
// SQLite: whether another program holds the catalogue file for writing, or
// (for a change waiting to be written) reads it. A file lock stays while it
// is held, so the look is made once a slice's wait was given up.
// PostgreSQL: the sessions the waiting statement waits behind, as the
// server says while it waits (pg_blocking_pids of the waiting process), each
// with what it holds or waits to lock itself, and whom it waits behind in
// turn. A statement waits behind those only while it waits, so the look
// watches each try of a wait from a thread of its own.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/lock_wait_handler.h"
#include "catalogue/sql_dialect.h"
#include "run/components/step_wait_budget.h"

namespace tamsel {

struct LockLookPlace {
  SqlDialect Engine = SqlDialect::Oracle;
  std::string Dsn;
  std::string Prefix;  // the table-name prefix, with its final "."
  std::string UserId;
  std::string Password;
  // The waiting connection's own server process (0: none known).
  long long WaitingProcess = 0;
};

// What a waiting statement is to do, which decides what can hold it up.
enum class WaitFor { Reading, Writing };

// Words that follow "Waiting for the catalogue: " for a SQLite catalogue
// file, such as "another program is writing to it, ..."; empty when
// nothing holds it now, or when the look itself could not be made.
std::string LookAtTheCatalogueFile(const LockLookPlace& place, WaitFor what);

// One wait, from the first slice a statement (or a unit of work) gave up
// to its end: at each slice given up, what it waits for is named through
// the notice; the wait is given up at its limit, or at once when a cancel
// is asked, with those words.
struct CatalogueWaitSettings {
  LockLookPlace Place;
  WaitFor What = WaitFor::Writing;
  // The record whose master row the waiting unit of work holds (0: none).
  int BibId = 0;
  // How long the wait may last in all.
  std::chrono::milliseconds Limit{100000};
  // Called, on the waiting thread, with words that begin "Waiting for the
  // catalogue: "; may be empty.
  std::function<void(std::string_view)> Notice;
  // Whether the person asked the run to stop; may be empty.
  std::function<bool()> Cancelled;
};

class ServerWaitWatch;

class CatalogueWait {
 public:
  // `began`: when the first try of the wait was sent.
  CatalogueWait(CatalogueWaitSettings settings, std::chrono::steady_clock::time_point began);
  ~CatalogueWait();
  CatalogueWait(const CatalogueWait&) = delete;
  CatalogueWait& operator=(const CatalogueWait&) = delete;

  // A try is sent (`underWay`) or came back.
  void UnderWay(bool underWay);
  // The try gave up a slice's wait (`failure`: its words, beginning
  // kCatalogueBusy). SendAgain, after naming the wait; otherwise `words`
  // gets the words to fail with.
  LockWaitHandler::Then GaveUp(std::string_view failure, std::string& words);

 private:
  std::string Holder();

  CatalogueWaitSettings settings_;
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point trySent_;
  int slicesGivenUp_ = 0;
  // What the last look that saw the wait found ("" nothing, or none yet).
  std::string holder_;
  std::unique_ptr<ServerWaitWatch> watch_;
};

// A reader's handler: a wait of any of its statements is a CatalogueWait
// for reading, whose settings `settings` makes when the wait begins (the
// engine is known by then); `resumed` is called when a wait that was named
// is over, whatever ended it. `step` tells the step of the run under way:
// the waits of one step share one limit (StepWaitBudget).
class ReaderLockWaits : public LockWaitHandler {
 public:
  ReaderLockWaits(std::function<CatalogueWaitSettings()> settings, std::function<void()> resumed,
                  std::function<long long()> step)
      : settings_(std::move(settings)), resumed_(std::move(resumed)), step_(std::move(step)) {}
  ~ReaderLockWaits() override;
  void UnderWay(bool underWay) override;
  Then SliceGivenUp(std::string_view failure, long long serverProcess, std::string& words) override;
  void Ended() override;

 private:
  std::function<CatalogueWaitSettings()> settings_;
  std::function<void()> resumed_;
  std::function<long long()> step_;
  StepWaitBudget budget_;
  std::chrono::steady_clock::time_point sent_;
  // A try was sent since the last statement ended.
  bool tryPending_ = false;
  std::unique_ptr<CatalogueWait> wait_;
  bool named_ = false;
};

// "Waiting for the catalogue: ".
inline constexpr std::string_view kWaitingForTheCatalogue = "Waiting for the catalogue: ";

}  // namespace tamsel
