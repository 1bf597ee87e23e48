#pragma once
// Writes changed bibliographic records back to the catalogue. It signs on as
// the cataloguing operator through a connection of its own (the reader keeps
// its read-only one), checks each record text, refuses a record that changed
// after the date the caller read, and replaces a record in one unit of work:
// its data segments, its master row, its index rows (OCLC numbers included,
// so that searches find the new numbers) and a new history row naming the
// operator. A failure leaves the record wholly as it was. Every value reaches
// the database bound as a parameter.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "marc/utf8_marc_record.h"
#include "platform/clock.h"
#include "platform/clock_watch.h"
#include "run/components/batch_return_codes.h"
#include "run/components/bib_dates_read.h"
#include "run/components/commit_recheck.h"
#include "catalogue/lock_wait_handler.h"
#include "catalogue/sql_dialect.h"
#include "run/components/lock_wait_look.h"

namespace tamsel {

class OdbcFailure;
class OdbcSession;

// How the detail text of a replacement refused with kBatchCannotUpdate
// begins when the record's history holds a row dated more than a minute
// ahead of the clock: a replacement is dated after every row of the history,
// so such a record is left as it is rather than dated ahead of the clock.
inline constexpr std::string_view kHistoryAheadOfClock = "its history holds a row dated ";

class BatchCatalogingComponent {
 public:
  // The catalogue written to: the reader's data source and table-name prefix
  // (with its final ".").
  BatchCatalogingComponent(std::string_view dsn, std::string_view tableNamePrefix);
  ~BatchCatalogingComponent();
  BatchCatalogingComponent(const BatchCatalogingComponent&) = delete;
  BatchCatalogingComponent& operator=(const BatchCatalogingComponent&) = delete;

  // Connects with the operator's account and checks that it may replace
  // records. On a server with accounts (PostgreSQL) the server checks the
  // login and the account's write rights; on the embedded SQLite catalogue,
  // which has no accounts, the operator's row and the file's write access
  // are checked instead, and SignOnText says so. The folder of the catalogue
  // client's settings is not needed on this platform (the data source comes
  // with the component). Returns kBatchSuccess or the reason's code.
  int SignOn(std::string_view zerudidPath, std::string_view userId, std::string_view password);

  // Signs on as SignOn does, to tell whether the catalogue accepts the
  // operator, and no more: it takes no lock a writer would (the embedded
  // catalogue's write test is left out), and waits for other sessions at
  // most kSignOnCheckWait in all. A catalogue busy that long gives
  // kBatchCannotConnect with SignOnBusy() true: the sign-on was neither
  // accepted nor refused. Signs off again.
  int CheckSignOn(std::string_view userId, std::string_view password);
  // Whether the last sign-on gave up a wait for another session (its
  // limit, or a cancel), rather than being refused.
  bool SignOnBusy() const { return signOnBusy_; }
  static constexpr std::chrono::seconds kSignOnCheckWait{2};
  // A server that takes the check's connection and gives no answer (a hung
  // server, one that takes no new session) is given up after
  // kSignOnCheckLoginTime, and a statement of the check after
  // kSignOnCheckStatementTime: kBatchCannotConnect with SignOnNotAnswered()
  // true, the sign-on neither accepted nor refused.
  static constexpr std::chrono::seconds kSignOnCheckLoginTime{5};
  static constexpr std::chrono::seconds kSignOnCheckStatementTime{5};
  bool SignOnNotAnswered() const { return signOnNotAnswered_; }

  // Replaces bibliographic record `bibId` with `record` (ISO 2709, UTF-8),
  // its 005 set to the moment of the replacement (added when it has none):
  // the checks of CheckBibRecordUpdate, made on the record held for the
  // write, then the write. `datesRead` are the dates, the history and the
  // suppression flag the caller read with the record: when one is not the
  // same at the write (a history row added or gone, whatever its date),
  // nothing is written and the code is kBatchUpdatedSinceRead. A record
  // whose history holds a row dated more than a minute ahead of the clock
  // is not replaced (kBatchCannotUpdate, the detail beginning
  // kHistoryAheadOfClock). A lost connection gives kBatchCannotConnect and
  // signs off; when it was lost after the commit was sent and before its
  // answer came, the catalogue is looked at through new connections, tried
  // again over a few seconds (each try within kRecheckTryLimit) and within
  // kRecheckLimit: the code is kBatchSuccess (still signed off) only when
  // the server says it committed the write, kBatchCannotConnect when the
  // write surely did not land (the server rolled it back, or no history row
  // like its own is there), and otherwise MayHaveReplaced says so: a row
  // like its own, and even its text, may be another session's of the same
  // operator. `owningLibraryId` must be a library of the catalogue (the
  // record stays with the library it has); the history row records
  // `catalogingLocationId`, which must be a cataloguing location the
  // operator may use. The master row keeps its suppression flag as it
  // stands, octet for octet, for a replacement does not set out to hide or
  // show a record. `resultText` gets the code's text and `detailText` what
  // was found.
  int UpdateBibRecord(int bibId, std::string_view record, const BibDatesRead& datesRead, int owningLibraryId,
                      int catalogingLocationId, std::string& resultText, std::string& detailText);

  // Makes every check of UpdateBibRecord, with the same codes and texts,
  // on the record as it stands, and writes nothing: what a test run
  // forecasts is what the write would do. kBatchSuccess when the record
  // would be replaced.
  int CheckBibRecordUpdate(int bibId, std::string_view record, const BibDatesRead& datesRead, int owningLibraryId,
                           int catalogingLocationId, std::string& resultText, std::string& detailText);

  // The master row's date and every history row of record `bibId`, as
  // ReadBibMasterDateAndHistory reads them through the reader, read here
  // through the operator's session while it is signed on: the statement
  // stays prepared from one record to the next. The read ends its unit of
  // work, so nothing stays locked while the record is worked on. False when
  // not signed on or when the catalogue did not answer the read: the caller
  // reads them through the reader instead, which meets the same catalogue.
  bool ReadDatesBeforeRecord(int bibId, std::optional<std::optional<DateTimeValue>>& masterUpdated,
                             std::optional<BibHistoryRows>& history);

  // The record text the last UpdateBibRecord stored, its 005 as set there;
  // "" when that call replaced nothing.
  const std::string& WrittenRecord() const { return written_; }

  // True when the last UpdateBibRecord lost its connection after it sent
  // the commit and before the answer came, and could not find out whether
  // the catalogue committed the replacement: the record may have been
  // replaced, and its previous text is to be kept.
  bool MayHaveReplaced() const { return mayHaveReplaced_; }

  // Called, on the caller's thread, with words that begin "Waiting for the
  // catalogue: " and name what a sign-on, a check or a write waits for
  // (another program writing to a SQLite catalogue file, the sessions a
  // PostgreSQL session waits behind, as the server tells while it waits):
  // at the start of a sign-on that will wait, and every kLockWaitSlice or
  // so while a wait lasts. A wait is given up after LockWaitLimit, with
  // those words in the failure's.
  void SetWaitNotice(std::function<void(std::string_view)> notice) { waitNotice_ = std::move(notice); }
  // Asked at each slice of a wait: true ends the wait at once, the unit of
  // work rolled back, and WaitCancelled() says so.
  void SetCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
  // Whether the last sign-on, check or write ended a wait for another
  // session because a cancel was asked: nothing of it was done.
  bool WaitCancelled() const { return waitCancelled_; }

  // How long a statement waits for another connection's lock before the
  // wait is looked at and named, and the unit of work begun again.
  static constexpr std::chrono::seconds kLockWaitSlice = tamsel::kLockWaitSlice;
  // How long a sign-on, a check or a write waits in all for other
  // connections: the data source's own time-out where it sets one (a SQLite
  // data source's "Timeout", 100 seconds when it names none), else this.
  static constexpr std::chrono::seconds kLockWaitLimit{100};
  // That limit for this component's data source on engine `engine`; the
  // run's reader waits as long.
  std::chrono::milliseconds LockWaitLimit(SqlDialect engine) const;
  // Tests: another limit in all.
  void SetLockWaitLimitForTesting(std::chrono::milliseconds limit) { lockWaitLimitForTesting_ = limit; }

  // Whether the last UpdateBibRecord failed because the catalogue takes no
  // writes now: a server or file turned read-only (kBatchServerReadOnly),
  // or a catalogue without room for the change, or whose file's folder
  // takes no journal (kBatchCannotUpdate). No later record can be written
  // either. The detail names the file or folder and the reason.
  bool TakesNoWrites() const { return takesNoWrites_; }

  // The run's watch over the clock: each change is dated by a reading
  // through it, and a record left alone for a row ahead of the clock is
  // named for a step back of the computer's clock that it met, where the
  // row is not ahead of what the clock showed before it. None: the clock
  // is read alone.
  void WatchClock(ClockWatch* watch) { clockWatch_ = watch; }

  bool SignedOn() const { return signedOn_; }
  // What the last sign-on found, in a sentence.
  const std::string& SignOnText() const { return signOnText_; }
  // Why the last sign-on failed, in the driver's or the check's own words
  // (its first line); empty after a sign-on that succeeded or named no
  // more than its code.
  const std::string& SignOnDetail() const { return signOnDetail_; }
  // After a sign-on that connected (whatever its checks then found):
  // whether the catalogue checked the password (a server with accounts
  // does; the embedded SQLite catalogue, which has none, takes any).
  bool PasswordChecked() const { return passwordChecked_; }

  // How long the look at the catalogue after a lost commit answer may take
  // in all, its new connections and their queries included, and each of
  // its tries.
  static constexpr std::chrono::seconds kRecheckLimit{20};
  static constexpr std::chrono::seconds kRecheckTryLimit{5};

  // Called with every statement the operator's session sends, from the
  // next sign-on on (see OdbcSession::SetStatementObserver).
  void SetStatementObserver(std::function<void(std::string_view)> observer) {
    statementObserver_ = std::move(observer);
  }

  // Tests: called with the name of each step of a sign-on ("sign-on") and of
  // a replacement ("lock", "segments", "master", "index", "history",
  // "commit" before the commit is sent, "answer" once it is, before its
  // answer is taken), "slice" when a try gave up a slice's wait for another
  // session, "probe" before the query that tells, after a failure
  // that names no cause, whether the connection still answers, and "recheck"
  // before a new connection looks for a replacement whose commit got no
  // answer (called on the thread that looks, once for each try); what it
  // throws is handled as a failure of that step.
  void SetStepHookForTesting(std::function<void(std::string_view step)> hook) { stepHook_ = std::move(hook); }
  // Tests: a shorter kRecheckLimit, and the pause between two tries; each
  // try's limit is kRecheckTryLimit unless given.
  void SetRecheckLimitForTesting(std::chrono::milliseconds limit, std::chrono::milliseconds pause,
                                 std::chrono::milliseconds tryLimit = kRecheckTryLimit) {
    recheckTiming_ = RecheckTiming{limit, tryLimit, pause};
  }

 private:
  // A replacement that passed its checks: what its write stores.
  struct Replacement {
    int bibId = 0;
    DateTimeValue stamp;
    int catalogingLocationId = 0;
    std::string text;               // as stored, its 005 set
    BibHistoryRows historyChecked;  // the record's history when it was checked
    std::optional<long long> unitOfWork;  // the server's number of the unit of work that writes it
  };

  int SignOnChecks(std::string_view userId, std::string& detail);
  int WriteChecks(std::string& detail);
  // Runs `unit`, a unit of work on the session that begins and ends within
  // it, again from its start while it gives up a wait for another
  // connection's lock: what holds it is looked at and said through the
  // wait notice each time, until the wait's limit has passed; then the
  // failure passes on with what was found. `bibId` is the record whose
  // master row the unit holds (0: none).
  int WaitingForLocks(int bibId, const std::function<int()>& unit);
  // Where a look at what a wait waits for is made.
  LockLookPlace LookPlace() const;
  // Whether a failure says that the catalogue takes no writes now; `why`
  // gets the reason, with the file or folder named ("" when the failure's
  // code says it all).
  bool RefusesWrites(const OdbcFailure& failure, std::string& why) const;
  // What UpdateBibRecord and CheckBibRecordUpdate share: the record text's
  // own checks, then `work` on the session, with every failure turned into
  // its code.
  int Attempt(int bibId, std::string_view record, std::string& resultText, std::string& detailText,
              const std::function<int(OdbcSession&, std::string&)>& work);
  // Every check of a replacement, through reads alone: the record's master
  // row must be there (held by the caller for a write), the library and the
  // cataloguing location valid, the dates, history and flag as read, the
  // history not ahead of the clock. Fills `replacement` when it passes.
  // The library and the cataloguing location are looked up each time for a
  // write, which must find them in its own unit of work; a check takes one
  // found once since the sign-on as found.
  enum class PlaceChecks { EachTime, OncePerSignOn };
  int CheckReplacement(OdbcSession& db, int bibId, std::string_view record, const BibDatesRead& datesRead,
                       int owningLibraryId, int catalogingLocationId, PlaceChecks placeChecks,
                       Replacement& replacement, std::string& detail);
  // The write of a checked replacement, in the unit of work that holds the
  // record, committed here; `detail` says what was stored.
  void WriteReplacement(OdbcSession& db, Replacement replacement, std::string& detail);
  // After a commit whose answer did not come: signs off, looks at the
  // catalogue and gives the code of what was found, its words added to the
  // first line of `detail`.
  int AfterUnansweredCommit(std::string& detail);
  void Step(std::string_view name);
  // Whether the session still answers a query; `silence` gets the answer
  // that says it does not.
  bool SessionAnswers(std::string& silence);
  std::string Table(std::string_view name) const { return prefix_ + std::string(name); }

  std::string dsn_;
  std::string prefix_;
  std::string operatorId_;
  std::string password_;  // to look for a replacement after a lost connection
  std::unique_ptr<OdbcSession> session_;
  ClockWatch* clockWatch_ = nullptr;
  bool signedOn_ = false;
  bool passwordChecked_ = true;
  std::string signOnText_;
  Utf8MarcRecordClass record_;  // the record being checked and indexed
  std::string written_;
  // The replacement whose commit was sent and whose answer has not come.
  std::optional<Replacement> committing_;
  bool mayHaveReplaced_ = false;
  std::string signOnDetail_;
  // The account may ask the server for the number of its unit of work.
  bool askUnitOfWork_ = false;
  // Libraries and cataloguing locations found since the sign-on.
  std::set<int> librariesFound_;
  std::set<int> locationsFound_;
  std::function<void(std::string_view)> stepHook_;
  std::function<void(std::string_view)> statementObserver_;
  std::function<void(std::string_view)> waitNotice_;
  std::function<bool()> cancelled_;
  bool waitCancelled_ = false;
  bool takesNoWrites_ = false;
  bool signOnBusy_ = false;
  bool signOnNotAnswered_ = false;
  // A sign-on that only checks: see CheckSignOn.
  bool checkOnly_ = false;
  std::optional<std::chrono::milliseconds> lockWaitLimitForTesting_;
  // The wait the data source sets, as the sign-on found it.
  std::optional<std::chrono::milliseconds> dataSourceLockWait_;
  // The server's process of the session (0: not known).
  long long writerProcess_ = 0;
  // A SQLite catalogue's file, as the sign-on found it (empty: none).
  std::string catalogueFile_;
  RecheckTiming recheckTiming_{kRecheckLimit, kRecheckTryLimit, std::chrono::milliseconds(1000)};
};

}  // namespace tamsel
