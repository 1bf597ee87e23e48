#pragma once
// The shell's one catalogue reader and the result-set numbers that the shell
// and the run pass to its pass-through queries.
//
// No window waits on the catalogue beyond a moment: every statement the
// windows send through the reader is bounded. A wait for another session's
// lock is given up after kWindowLockWait, a login the server does not
// answer after kWindowLoginTime, a statement the server does not answer
// after kWindowStatementTime; each ends in a failure that CatalogueNotNow
// tells (busy or silent), with words that say which. A run lifts these
// limits while it has the reader (RunHoldsTheReader): its own waits are
// shown and can be cancelled.
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "catalogue/zerudid_reader_class7.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/lock_wait_look.h"

namespace tamsel {

class CatalogueSession {
 public:
  // The same limits as the Options dialog's check of the operator's sign-on.
  static constexpr std::chrono::seconds kWindowLockWait = BatchCatalogingComponent::kSignOnCheckWait;
  static constexpr std::chrono::seconds kWindowLoginTime = BatchCatalogingComponent::kSignOnCheckLoginTime;
  static constexpr std::chrono::seconds kWindowStatementTime = BatchCatalogingComponent::kSignOnCheckStatementTime;

  CatalogueSession();
  ~CatalogueSession();
  CatalogueSession(const CatalogueSession&) = delete;
  CatalogueSession& operator=(const CatalogueSession&) = delete;

  // Disconnects the current reader and puts a new one, holding no
  // connection and bounded as above, in its place; every saved result-set
  // number becomes 0.
  void ResetReader();

  // Sets the four sign-on values, in this order; a value the reader refuses
  // (an empty data source) is passed over and the next one still set. Opens
  // no connection.
  void SignOn(std::string_view dsn, std::string_view prefix, std::string_view uid, std::string_view pwd);

  ZerudidReaderClass7& Reader() { return *reader_; }

  // Every statement this reader and the readers that replace it send is
  // told to `observer` first (tests see each one).
  void SetStatementObserver(std::function<void(std::string_view)> observer);

  // While it lives, the reader waits as a run has it wait: the window's
  // limits are lifted, and put back when it goes.
  class RunHoldsTheReader {
   public:
    explicit RunHoldsTheReader(CatalogueSession& session);
    ~RunHoldsTheReader();
    RunHoldsTheReader(const RunHoldsTheReader&) = delete;
    RunHoldsTheReader& operator=(const RunHoldsTheReader&) = delete;

   private:
    CatalogueSession& session_;
  };

  int SharedResultSet = 0;
  int PolicyLocationsResultSet = 0;
  int LocationRowResultSet = 0;

 private:
  void BoundForWindows();
  CatalogueWaitSettings WindowWait() const;

  long long windowWaitsBegun_ = 0;
  // Declared before the reader, which uses it to its end.
  ReaderLockWaits windowWaits_;
  std::function<void(std::string_view)> statementObserver_;
  std::unique_ptr<ZerudidReaderClass7> reader_;
};

}  // namespace tamsel
