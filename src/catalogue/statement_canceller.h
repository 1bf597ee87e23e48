#pragma once
// Ends a catalogue statement under way from another thread: the one that
// watches for a stop (a signal-watching thread; never a signal handler,
// which may call nothing of a driver). A statement that reads the whole
// catalogue runs for seconds; a stop asked meanwhile is heeded at once, by
// the driver's cancel, instead of after it.
//
// The writer names the statement under way (Running) for as long as it
// executes and fetches; Cancel marks the canceller and cancels that
// statement, and every statement named later ends before it starts. A
// cancel asked in the moment between naming a statement and the driver's
// starting it finds nothing to end yet: Cancel is asked again (the watching
// thread asks it again until the stop is seen), which ends it then.
#include <atomic>
#include <mutex>

namespace tamsel {

class StatementCanceller {
 public:
  StatementCanceller() = default;
  StatementCanceller(const StatementCanceller&) = delete;
  StatementCanceller& operator=(const StatementCanceller&) = delete;

  // From any thread but a signal handler's.
  void Cancel();
  bool Cancelled() const { return cancelled_.load(); }
  // Whether a statement is named as under way now.
  bool StatementUnderWay();

  // While it lives, the driver's cancel is called on `through` (an ODBC
  // statement handle of the connection the statement runs on) when Cancel
  // is asked. Either ends the statement under way: on SQLite every
  // statement of the connection is interrupted; psqlODBC ends only the
  // statement it is called on.
  class Running {
   public:
    Running(StatementCanceller& canceller, void* through);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    StatementCanceller& canceller_;
  };

 private:
  std::mutex mutex_;  // held while a handle is named, let go of or cancelled
  std::atomic<bool> cancelled_{false};
  void* through_ = nullptr;
};

}  // namespace tamsel
