#include "run/components/batch_cataloging_component.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_session.h"
#include "catalogue/sql_dialect.h"
#include "catalogue/table_name_prefix.h"
#include "catalogue/zerudid_reader_class7.h"
#include "marc/iso2709_control_field.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"
#include "platform/zone_offsets.h"
#include "run/components/bib_master_hold.h"
#include "run/components/bib_record_text_check.h"
#include "run/components/commit_recheck.h"
#include "run/components/lock_wait_look.h"
#include "run/components/seconds_text.h"
#include "run/components/sign_on_refusal.h"
#include "run/state/run_stamp.h"

namespace tamsel {
namespace {

constexpr long long kActionTypeUpdate = 2;

constexpr std::string_view kWaitingFor = kWaitingForTheCatalogue;

// How many times a unit of work ended under it is begun again, one cause
// after another (a statement prepared before a change to the tables, a right
// withdrawn), before its failure stands.
constexpr int kBeginAgainLimit = 4;

// More than the statements a check and a write run for each record.
constexpr std::size_t kStatementsKept = 32;

// How far ahead of the clock the newest history row may stand and the
// change still be dated one second after it: changes made one after another
// within a second, and a clock elsewhere a little fast. A row further ahead
// leaves the record as it is.
constexpr std::chrono::minutes kHistoryAheadAllowed{1};

bool operator<(const DateTimeValue& a, const DateTimeValue& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

std::chrono::sys_seconds SecondsOf(const DateTimeValue& value) {
  using namespace std::chrono;
  const sys_days day = year{value.year} / month{static_cast<unsigned>(value.month)} /
                       std::chrono::day{static_cast<unsigned>(value.day)};
  return day + hours{value.hour} + minutes{value.minute} + seconds{value.second};
}

// How a local date stands more than kHistoryAheadAllowed ahead of the
// clock, in words that follow "its history holds a row dated ...", or
// nothing when it does not. A local date in the stretch that repeats when
// the clocks go back stands for two moments: it is ahead only when both
// are, the earlier one included. While the clock shows that stretch the
// second time, its local times up to the stretch's end have been shown
// already, and a change may be dated up to that end (a change in its last
// second, the next one second after it): "ahead" is then judged against
// the end of the stretch. A date the clocks skipped is taken as written.
std::optional<std::string> AheadOfTheClock(const DateTimeValue& date, const ClockReading& clock) {
  const std::int64_t allowed = std::chrono::seconds(kHistoryAheadAllowed).count();
  const std::int64_t digits = SecondsOfLocalTime(date);
  const std::int64_t clockDigits = SecondsOfLocalTime(clock.local);
  // Far enough behind the clock's own local time, no offset of any zone
  // puts the date ahead: its moments are not asked for.
  if (digits + 2 * kWidestUtcOffsetSeconds <= clockDigits + allowed) return std::nullopt;
  const std::optional<RepeatedStretch> secondPass = SecondPassAt(clock.moment);
  const std::int64_t reference = secondPass ? std::max(clock.moment, secondPass->end) : clock.moment;
  const std::vector<std::int64_t> moments = MomentsOfLocalTime(date);
  if (moments.empty() ? digits <= clockDigits + allowed : moments.front() <= reference + allowed) return std::nullopt;
  std::string words = ", more than a minute ahead of the clock (" + CatalogueTimestampText(clock.local) + ")";
  if (moments.size() > 1) words += " at both of the moments that local time stands for as the clocks go back";
  if (secondPass) {
    words += " and of " + CatalogueTimestampText(secondPass->to) + ", where the local times end that the clock shows "
             "the second time since the clocks went back from " + CatalogueTimestampText(secondPass->to) + " to " +
             CatalogueTimestampText(secondPass->from);
  }
  return words;
}

// No zone's clock is further ahead of UTC than this (Kiribati's Line
// Islands, UTC+14).
constexpr std::int64_t kFurthestEastOfUtc = 14 * 3600;

// Why a row stands ahead of the clock, in words that follow the refusal,
// where a cause can be named: this computer's clock set back during the
// run past the row (the row is not ahead of the latest time the clock
// showed before), or else a client that dates its saves by the clock of a
// zone east of this one, where a zone's clock can be that far ahead (no
// further than UTC+14, a minute fast at most).
std::string LikelyCauseOfARowAhead(const DateTimeValue& row, const ClockReading& clock, const ClockWatch* watch) {
  const std::int64_t allowed = std::chrono::seconds(kHistoryAheadAllowed).count();
  if (watch != nullptr && watch->LatestShown() > clock.moment) {
    const auto back = std::find_if(watch->Steps().rbegin(), watch->Steps().rend(),
                                   [](const ClockStep& step) { return step.seconds < 0; });
    if (back != watch->Steps().rend() && ShownLocalTime(row).moment <= watch->LatestShown() + allowed) {
      return " (" + ClockStepWords(*back) + ": the row is not ahead of the time the clock showed before)";
    }
  }
  const std::int64_t utcNow = SecondsOfLocalTime(clock.local) - clock.utcOffset;
  if (SecondsOfLocalTime(row) > utcNow + kFurthestEastOfUtc + allowed) return {};
  return " (most likely a save by a client whose clock keeps the time of a zone east of the one this program runs "
         "in)";
}

DateTimeValue OneSecondLater(const DateTimeValue& value) {
  using namespace std::chrono;
  const sys_seconds next = SecondsOf(value) + seconds{1};
  const sys_days nextDay = floor<days>(next);
  const year_month_day ymd{nextDay};
  const hh_mm_ss time{next - nextDay};
  return DateTimeValue{static_cast<int>(ymd.year()),          static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                       static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// The record as stored: its 005 says when it was replaced, the moment of its
// history row, as a catalogue dates every save. It is set here, at the write,
// so that a caller deciding whether its record changed never sees it. False,
// with the reason, when the record cannot take the field.
bool DatedRecord(std::string_view record, const DateTimeValue& when, std::string& dated, std::string& detail) {
  std::string error;
  dated = iso2709::WithControlField(record, "005", FormatDateTime(when, "yyyymmddhhnnss") + ".0", error);
  if (dated.empty()) detail = "the 005 could not be set: " + error;
  return !dated.empty();
}

std::string DateText(const std::optional<DateTimeValue>& value) {
  return value ? CatalogueTimestampText(*value) : std::string("no date");
}

// The catalogue keeps an empty text as NULL.
BoundValue TextOrNull(std::string_view text) { return text.empty() ? BoundValue::Null() : BoundValue::Text(text); }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// SQLite's result codes, which the SQLite ODBC driver gives as the native
// code of its general error (HY000).
constexpr long kSqliteReadOnly = 8;
constexpr long kSqliteIoError = 10;
constexpr long kSqliteFull = 13;
constexpr long kSqliteCannotOpen = 14;
constexpr long kSqliteAuth = 23;

// Why a SQLite catalogue file, or its folder, takes no writes now, looked
// at after the engine refused one: "" when the file and its folder may be
// written and the engine named no want of room or journal. The file's own
// answer is told first: the folder (where each change's journal is made),
// the process's file-size limit, the disk.
std::string WhyTheFileTakesNoWrites(const std::string& file, long native) {
  const std::string parent = std::filesystem::path(file).parent_path().string();
  const std::string folder = parent.empty() ? std::string(".") : parent;
  if (access(file.c_str(), W_OK) != 0) return "the catalogue file " + file + " cannot be written";
  if (access(folder.c_str(), W_OK) != 0) {
    return "the folder " + folder + " of the catalogue file takes no new file (" + std::strerror(errno) +
           "), so the journal that each change to the catalogue needs cannot be made there";
  }
  if (native == kSqliteReadOnly) return "the catalogue file " + file + " takes no writes";
  if (native != kSqliteIoError && native != kSqliteFull && native != kSqliteCannotOpen) return {};
  // A few pages of the file past its end, or of the journal beside it.
  constexpr long long kRoom = 64 * 1024;
  struct rlimit limit {};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    long long longest = 0;
    for (const std::string& name : {file, file + "-journal"}) {
      struct stat status {};
      if (stat(name.c_str(), &status) == 0) longest = std::max<long long>(longest, status.st_size);
    }
    if (longest + kRoom > static_cast<long long>(limit.rlim_cur)) {
      return "the catalogue file " + file + " cannot grow: this program may write no file longer than " +
             std::to_string(limit.rlim_cur) + " octets (its file-size limit)";
    }
  }
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) == 0 &&
      static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize) < kRoom) {
    return "the disk that holds the catalogue file " + file + " is full (" +
           std::to_string(static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize)) +
           " octets free)";
  }
  if (native == kSqliteFull) return "the disk that holds the catalogue file " + file + " is full";
  if (native == kSqliteCannotOpen) {
    return "the journal that each change to the catalogue needs cannot be made beside the catalogue file " + file;
  }
  return "the catalogue file " + file + " cannot be written (an error of the disk)";
}

// The code for a database failure during a sign-on check or a replacement,
// by the failure's SQLSTATE (a server's read-only transaction, a right not
// granted) or, from SQLite, its result code.
int CodeOfFailure(const OdbcFailure& failure, SqlDialect dialect, int otherwise) {
  const std::string& state = failure.SqlState();
  const bool sqlite = dialect == SqlDialect::SQLite;
  if (state == "25006" || (sqlite && failure.NativeError() == kSqliteReadOnly)) return kBatchServerReadOnly;
  if (state == "42501" || (sqlite && failure.NativeError() == kSqliteAuth)) return kBatchNoSecurity;
  return otherwise;
}

// True when the connection itself is gone (the server ended the session, the
// link failed): nothing more can be written through it. Told by the
// SQLSTATE; a failure that names no cause is asked after (the connection
// answers or not), never read for words, which come in the language of the
// server or of the driver's locale.
bool ConnectionLost(const OdbcFailure& failure) {
  const std::string& state = failure.SqlState();
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

// A failure that names no cause (a driver's general error, not a busy
// catalogue): the connection may have gone from under it.
bool MayHideALostConnection(const OdbcFailure& failure) {
  const std::string& state = failure.SqlState();
  return (state.empty() || state == "HY000") && !failure.Description().starts_with(kCatalogueBusy);
}

}  // namespace

BatchCatalogingComponent::BatchCatalogingComponent(std::string_view dsn, std::string_view tableNamePrefix)
    : dsn_(dsn), prefix_(tableNamePrefix) {}

BatchCatalogingComponent::~BatchCatalogingComponent() = default;

void BatchCatalogingComponent::Step(std::string_view name) {
  if (stepHook_) stepHook_(name);
}

bool BatchCatalogingComponent::SessionAnswers(std::string& silence) {
  silence.clear();
  try {
    Step("probe");
    session_->Query("SELECT COUNT(*) FROM " + Table("BIB_MASTER") + " WHERE BIB_ID = 0");
    session_->Rollback();
    return true;
  } catch (const OdbcFailure& failure) {
    // A busy catalogue answers, if only to say so.
    if (failure.Description().starts_with(kCatalogueBusy)) return true;
    silence = failure.Description();
    return false;
  } catch (const std::exception&) {
    return true;  // not the database's answer: nothing known of the connection
  }
}

int BatchCatalogingComponent::SignOn(std::string_view /*zerudidPath*/, std::string_view userId,
                                     std::string_view password) {
  signedOn_ = false;
  passwordChecked_ = true;
  waitCancelled_ = false;
  signOnBusy_ = false;
  signOnNotAnswered_ = false;
  signOnText_.clear();
  signOnDetail_.clear();
  writerProcess_ = 0;
  catalogueFile_.clear();
  dataSourceLockWait_.reset();
  librariesFound_.clear();
  locationsFound_.clear();
  session_.reset();
  operatorId_ = userId;
  password_ = password;
  std::string detail;
  int code = kBatchSuccess;
  try {
    if (!IsUsableTableNamePrefix(prefix_)) {
      detail = TableNamePrefixRefusal(prefix_);
      code = kBatchCannotConnect;
    } else {
      session_ = std::make_unique<OdbcSession>();
      session_->SetStatementObserver(statementObserver_);
      // A SQLite catalogue waits for another connection's lock as it
      // connects too, as long as its data source says: another writer of
      // the file is said before the sign-on waits for it, and the sign-on
      // connects with a slice's wait.
      bool looked = false;
      const bool sqlite = IsSqliteDataSource(dsn_);
      if (sqlite && waitNotice_) {
        looked = true;
        const std::string holder = LookAtTheCatalogueFile(
            LockLookPlace{SqlDialect::SQLite, dsn_, prefix_, operatorId_, password_, 0}, WaitFor::Writing);
        if (!holder.empty()) waitNotice_(std::string(kWaitingFor) + holder);
      }
      try {
        try {
          if (!sqlite) throw OdbcFailure("IM002", "not a SQLite data source");
          session_->ConnectToSqliteWaitingAtMost(dsn_, kLockWaitSlice);
        } catch (const OdbcFailure& notSqlite) {
          // Any other data source, or one whose name a connection string
          // cannot hold: connected as its data source says.
          if (notSqlite.SqlState() != "IM002") throw;
          session_->Connect(
              dsn_, userId, password,
              checkOnly_ ? std::optional<int>(static_cast<int>(kSignOnCheckLoginTime.count())) : std::nullopt);
        }
      } catch (const CatalogueNotAnswering& failure) {
        code = kBatchCannotConnect;
        detail = failure.Description();
        signOnNotAnswered_ = true;
      } catch (const OdbcFailure& failure) {
        SignOnRefusal refusal = ClassifySignOnRefusal(failure);
        code = refusal.Code;
        detail = std::move(refusal.Words);
      }
      if (code == kBatchSuccess) {
        // The embedded catalogue has no accounts: any password connects.
        passwordChecked_ = session_->Dialect() != SqlDialect::SQLite;
        // A wait for another connection is named while it lasts, and given
        // up after the data source's time-out or kLockWaitLimit.
        dataSourceLockWait_ = session_->DataSourceLockWait();
        session_->LimitLockWaits(kLockWaitSlice);
        if (checkOnly_) session_->LimitStatementTime(kSignOnCheckStatementTime);
        session_->SetAutoCommit(false);
        if (session_->Dialect() == SqlDialect::PostgreSQL) {
          // The session's process on the server: a look asks whom it waits
          // behind, from the sign-on's own wait on.
          const std::vector<OdbcRow> process = session_->Query("SELECT CAST(pg_backend_pid() AS TEXT)");
          session_->Rollback();
          try {
            writerProcess_ = process.empty() ? 0 : std::stoll(process.front()[0].value_or("0"));
          } catch (const std::exception&) {
            writerProcess_ = 0;
          }
        }
        // The statements of a check and of a write, each run once a record.
        session_->KeepPreparedStatements(kStatementsKept);
        Step("sign-on");
        if (waitNotice_ && !looked && session_->Dialect() == SqlDialect::SQLite) {
          // Another writer of the file is said before the sign-on waits for
          // it, not after the first of the wait's slices.
          const std::string holder = LookAtTheCatalogueFile(LookPlace(), WaitFor::Writing);
          if (!holder.empty()) waitNotice_(std::string(kWaitingFor) + holder);
        }
        code = WaitingForLocks(0, [&] {
          detail.clear();
          RollbackUnlessCommitted guard(*session_);  // it only checks
          return SignOnChecks(userId, detail);
        });
        session_->Rollback();
      }
    }
  } catch (const OdbcFailure& failure) {
    code = CodeOfFailure(failure, session_ ? session_->Dialect() : SqlDialect::Oracle, kBatchCannotConnect);
    detail = failure.Description();
    signOnBusy_ = LockWaitGivenUp(failure);
    signOnNotAnswered_ = dynamic_cast<const CatalogueNotAnswering*>(&failure) != nullptr;
  } catch (const std::exception& failure) {
    code = kBatchUnknownError;
    detail = failure.what();
  }
  if (code != kBatchSuccess) {
    if (session_) session_->Rollback();
    session_.reset();
    signOnText_ = "Not signed on as " + std::string(userId) + ": " + UtliMiscNonUtf8::BatchReturnCodeText(code) +
                  (detail.empty() ? std::string() : " (" + detail + ")");
    signOnDetail_ = Trim(detail.substr(0, detail.find('\n')));
    return code;
  }
  signedOn_ = true;
  signOnText_ = detail;
  return kBatchSuccess;
}

int BatchCatalogingComponent::CheckSignOn(std::string_view userId, std::string_view password) {
  checkOnly_ = true;
  const int code = SignOn("", userId, password);
  checkOnly_ = false;
  if (session_) session_->Rollback();
  session_.reset();
  signedOn_ = false;
  return code;
}

int BatchCatalogingComponent::SignOnChecks(std::string_view userId, std::string& detail) {
  const std::vector<BoundValue> user = {BoundValue::Text(userId)};
  const std::vector<OdbcRow> rows =
      session_->Query("SELECT T2.BIB_UPDATE FROM " + Table("CAT_OPERATOR") + " T1, " + Table("CAT_PROFILE") +
                          " T2 WHERE T1.OPERATOR_ID = ? AND T2.CAT_PROFILE_ID = T1.CAT_PROFILE_ID",
                      user);
  if (rows.empty()) {
    detail = "no cataloguing operator " + std::string(userId);
    return kBatchInvalidUserOrPassword;
  }
  if (rows.front()[0].value_or("") != "Y") {
    detail = "the operator " + std::string(userId) + " may not update bibliographic records";
    return kBatchNoSecurity;
  }
  return WriteChecks(detail);
}

int BatchCatalogingComponent::WriteChecks(std::string& detail) {
  const std::string user = operatorId_;
  if (session_->Dialect() == SqlDialect::PostgreSQL) {
    const std::vector<OdbcRow> readOnly = session_->Query("SELECT current_setting('transaction_read_only')");
    if (!readOnly.empty() && readOnly.front()[0].value_or("") == "on") {
      detail = "the server takes no writes";
      return kBatchServerReadOnly;
    }
    for (const char* table : BibWriteTables()) {
      const std::vector<BoundValue> name = {BoundValue::Text(Lower(Table(table)))};
      const std::vector<OdbcRow> rights = session_->Query(
          "SELECT has_table_privilege(CAST(? AS TEXT), 'INSERT') AND has_table_privilege(CAST(? AS TEXT), 'UPDATE') "
          "AND has_table_privilege(CAST(? AS TEXT), 'DELETE')",
          std::vector<BoundValue>{name[0], name[0], name[0]});
      const std::string granted = rights.empty() ? std::string() : rights.front()[0].value_or("");
      if (granted != "1" && granted != "t" && granted != "true") {
        detail = "the account " + user + " may not change " + Table(table);
        return kBatchNoSecurity;
      }
    }
    // The number of a write's unit of work is asked for only where the
    // account may ask: it serves only after a lost commit answer, and a
    // write never fails for want of it.
    const std::vector<OdbcRow> number =
        session_->Query("SELECT has_function_privilege('pg_catalog.txid_current()', 'EXECUTE')");
    const std::string mayAsk = number.empty() ? std::string() : number.front()[0].value_or("");
    askUnitOfWork_ = mayAsk == "1" || mayAsk == "t" || mayAsk == "true";
    detail = "Signed on as " + user + ": the server accepted the login and the account may replace records";
    return kBatchSuccess;
  }
  if (session_->Dialect() == SqlDialect::SQLite) {
    // No accounts here: the file itself must take writes, and so must its
    // folder, where the journal of a unit of work is made.
    std::string file;
    for (const OdbcRow& row : session_->Query("PRAGMA database_list")) {
      if (row.size() >= 3 && row[1].value_or("") == "main") file = row[2].value_or("");
    }
    catalogueFile_ = file;
    if (!file.empty()) {
      if (std::string why = WhyTheFileTakesNoWrites(file, 0); !why.empty()) {
        detail = std::move(why);
        return kBatchServerReadOnly;
      }
    }
    if (checkOnly_) {
      detail = "Signed on as operator " + user +
               " to the embedded SQLite catalogue, which has no accounts: the operator's row was found";
      return kBatchSuccess;
    }
    // A write that changes nothing, rolled back by the caller: refused when
    // the file was opened read-only. The reads above are ended first: a
    // unit of work that read and then wants to write cannot wait for another
    // run's writer, which in turn waits for that read to end.
    session_->Rollback();
    session_->Execute("UPDATE " + Table("BIB_MASTER") + " SET BIB_ID = BIB_ID WHERE BIB_ID < 0");
    detail = "Signed on as operator " + user +
             " to the embedded SQLite catalogue, which has no accounts: the operator's row was found and the "
             "catalogue file takes writes";
    return kBatchSuccess;
  }
  detail = "Signed on as " + user + ": the server accepted the login";
  return kBatchSuccess;
}

LockLookPlace BatchCatalogingComponent::LookPlace() const {
  return LockLookPlace{session_ ? session_->Dialect() : SqlDialect::Oracle, dsn_, prefix_, operatorId_, password_,
                       writerProcess_};
}

std::chrono::milliseconds BatchCatalogingComponent::LockWaitLimit(SqlDialect engine) const {
  if (lockWaitLimitForTesting_) return *lockWaitLimitForTesting_;
  return DataSourceLockWait(engine, dsn_).value_or(std::chrono::duration_cast<std::chrono::milliseconds>(kLockWaitLimit));
}

int BatchCatalogingComponent::WaitingForLocks(int bibId, const std::function<int()>& unit) {
  const auto began = std::chrono::steady_clock::now();
  std::unique_ptr<CatalogueWait> wait;
  for (;;) {
    if (wait) wait->UnderWay(true);
    try {
      return unit();
    } catch (const OdbcFailure& failure) {
      if (wait) wait->UnderWay(false);
      if (!LockWaitGivenUp(failure) || !session_ || !session_->Connected()) throw;
      session_->Rollback();
      Step("slice");
      if (!wait) {
        const SqlDialect engine = session_->Dialect();
        // The check of a sign-on only reads.
        CatalogueWaitSettings settings{LookPlace(), checkOnly_ ? WaitFor::Reading : WaitFor::Writing, bibId,
                                       checkOnly_ ? std::chrono::milliseconds(kSignOnCheckWait) : LockWaitLimit(engine),
                                       waitNotice_, cancelled_};
        wait = std::make_unique<CatalogueWait>(std::move(settings), began);
      }
      std::string words;
      const LockWaitHandler::Then then = wait->GaveUp(failure.Description(), words);
      if (then == LockWaitHandler::Then::SendAgain) continue;
      if (then == LockWaitHandler::Then::Cancel) waitCancelled_ = true;
      throw OdbcFailure(failure.SqlState(), words, failure.NativeError());
    }
  }
}

bool BatchCatalogingComponent::RefusesWrites(const OdbcFailure& failure, std::string& why) const {
  why.clear();
  // A server says so by its code; a read-only one's code says it all.
  const std::string& state = failure.SqlState();
  if (state == "25006") return true;
  if (state == "53100") {
    why = "the server's disk is full";
    return true;
  }
  if (state == "58030") {
    why = "the server could not write (an error of its disk)";
    return true;
  }
  // A SQLite file, by what the file and its folder take now.
  if (catalogueFile_.empty()) return false;
  const bool sqlite = session_ && session_->Dialect() == SqlDialect::SQLite;
  why = WhyTheFileTakesNoWrites(catalogueFile_, sqlite ? failure.NativeError() : 0);
  return !why.empty();
}

int BatchCatalogingComponent::Attempt(int bibId, std::string_view record, std::string& resultText,
                                      std::string& detailText,
                                      const std::function<int(OdbcSession&, std::string&)>& work) {
  detailText.clear();
  written_.clear();
  committing_.reset();
  mayHaveReplaced_ = false;
  waitCancelled_ = false;
  takesNoWrites_ = false;
  int code = kBatchSuccess;
  if (!signedOn_ || !session_) {
    code = kBatchCannotConnect;
    detailText = "not signed on";
  } else {
    code = CheckBibRecordText(record, record_, detailText);
    if (code == kBatchSuccess && bibId <= 0) {
      code = kBatchRecordNumberNotValid;
      detailText = "record number " + std::to_string(bibId);
    }
    if (code == kBatchSuccess) {
      try {
        code = WaitingForLocks(bibId, [&] {
          for (int again = 0;; ++again) {
            detailText.clear();
            committing_.reset();
            try {
              return work(*session_, detailText);
            } catch (const OdbcUnitOfWorkEnded&) {
              // The unit of work was ended under it (a statement prepared
              // before a change to the tables, refused; the right to ask
              // for its number withdrawn): begun again from its start, its
              // checks against what the caller read included, whatever
              // ended it before.
              if (again == kBeginAgainLimit) throw;
            }
          }
        });
      } catch (const OdbcFailure& failure) {
        detailText = failure.Description();
        // A driver may first answer a dead connection with a failure of its
        // own making (psqlODBC: HY000 "internal SAVEPOINT failed", or "The
        // connection has been lost"); it is the lost connection only when the
        // connection no longer answers.
        std::string silence;
        std::string why;
        // Only the catalogue's own answer says so: a connection lost (after
        // a commit was sent, say) tells nothing of what the catalogue takes.
        if (!waitCancelled_ && !ConnectionLost(failure) && RefusesWrites(failure, why)) {
          // The catalogue takes no writes now (a file or server turned
          // read-only, no room for the change, a folder that takes no
          // journal): the unit of work was rolled back, and every later one
          // would fail the same way. A SQLite file refuses in this process
          // (a commit too, which its journal then undoes), often as "disk
          // I/O error", and the connection may not answer after it.
          takesNoWrites_ = true;
          code = CodeOfFailure(failure, session_ ? session_->Dialect() : SqlDialect::Oracle, kBatchCannotUpdate);
          if (!catalogueFile_.empty() && access(catalogueFile_.c_str(), W_OK) != 0) code = kBatchServerReadOnly;
          if (!why.empty()) detailText = why + ": " + detailText;
        } else if (ConnectionLost(failure) || (MayHideALostConnection(failure) && !SessionAnswers(silence))) {
          if (!silence.empty()) {
            // On the first line, which is what a run shows.
            const std::size_t lineEnd = std::min(detailText.find('\n'), detailText.size());
            detailText.insert(lineEnd, "; the connection no longer answers: " + silence.substr(0, silence.find('\n')));
          }
          if (committing_) {
            code = AfterUnansweredCommit(detailText);
          } else {
            // Signed off: the caller ends its run rather than fail every record.
            code = kBatchCannotConnect;
            signedOn_ = false;
            session_.reset();
            signOnText_ = "The connection for writing was lost: " + detailText;
          }
        } else {
          // The catalogue answered: the unit of work was not committed.
          code = CodeOfFailure(failure, session_ ? session_->Dialect() : SqlDialect::Oracle, kBatchCannotUpdate);
        }
      } catch (const std::exception& failure) {
        detailText = failure.what();
        code = committing_ ? AfterUnansweredCommit(detailText) : kBatchUnknownError;
      }
    }
  }
  committing_.reset();
  resultText = UtliMiscNonUtf8::BatchReturnCodeText(code);
  return code;
}

int BatchCatalogingComponent::UpdateBibRecord(int bibId, std::string_view record, const BibDatesRead& datesRead,
                                              int owningLibraryId, int catalogingLocationId, std::string& resultText,
                                              std::string& detailText) {
  return Attempt(bibId, record, resultText, detailText, [&](OdbcSession& db, std::string& detail) {
    RollbackUnlessCommitted guard(db);
    // The master row is changed first: from here to the commit no other
    // writer can change the record, so what the checks compare stays the
    // latest.
    Step("lock");
    if (!HoldBibMasterRow(db, prefix_, bibId)) {
      detail = "no bibliographic record " + std::to_string(bibId);
      return int{kBatchRecordNumberNotValid};
    }
    Replacement replacement;
    const int code = CheckReplacement(db, bibId, record, datesRead, owningLibraryId, catalogingLocationId,
                                      PlaceChecks::EachTime, replacement, detail);
    if (code != kBatchSuccess) return code;
    WriteReplacement(db, std::move(replacement), detail);
    guard.Committed();
    return int{kBatchSuccess};
  });
}

int BatchCatalogingComponent::CheckBibRecordUpdate(int bibId, std::string_view record, const BibDatesRead& datesRead,
                                                   int owningLibraryId, int catalogingLocationId,
                                                   std::string& resultText, std::string& detailText) {
  return Attempt(bibId, record, resultText, detailText, [&](OdbcSession& db, std::string& detail) {
    RollbackUnlessCommitted guard(db);  // it only reads
    Step("lock");
    Replacement replacement;
    const int code = CheckReplacement(db, bibId, record, datesRead, owningLibraryId, catalogingLocationId,
                                      PlaceChecks::OncePerSignOn, replacement, detail);
    if (code == kBatchSuccess) {
      detail = "record " + std::to_string(bibId) + " would be replaced, dated " + CatalogueTimestampText(replacement.stamp);
    }
    return code;
  });
}

bool BatchCatalogingComponent::ReadDatesBeforeRecord(int bibId,
                                                     std::optional<std::optional<DateTimeValue>>& masterUpdated,
                                                     std::optional<BibHistoryRows>& history) {
  masterUpdated.reset();
  history.reset();
  if (!signedOn_ || !session_) return false;
  try {
    RollbackUnlessCommitted guard(*session_);  // it only reads
    ReadBibMasterDateAndHistory(*session_, prefix_, bibId, masterUpdated, history);
    return true;
  } catch (const std::exception&) {
    // Whatever became of the session, the write finds it out; the reader
    // reads the dates meanwhile.
    masterUpdated.reset();
    history.reset();
    return false;
  }
}

int BatchCatalogingComponent::AfterUnansweredCommit(std::string& detail) {
  // The session that sent the commit is given up first: on an engine that
  // locks the file, it must not hold what the new connection waits for.
  signedOn_ = false;
  session_.reset();
  Replacement& sent = *committing_;
  const CommitVerdict verdict = RecheckSentReplacement(
      RecheckConnection{dsn_, prefix_, operatorId_, password_},
      SentReplacement{sent.bibId, sent.stamp, operatorId_, sent.catalogingLocationId, sent.text, sent.historyChecked,
                      sent.unitOfWork},
      recheckTiming_, stepHook_);
  int code = kBatchCannotConnect;
  if (verdict.Found == CommitFound::Made) {
    written_ = std::move(sent.text);
    code = kBatchSuccess;
  } else if (verdict.Found == CommitFound::CannotTell) {
    mayHaveReplaced_ = true;
  }
  const std::size_t lineEnd = std::min(detail.find('\n'), detail.size());
  detail.insert(lineEnd, "; the answer to the commit was lost; " + verdict.Words);
  signOnText_ = "The connection for writing was lost: " + detail;
  return code;
}

int BatchCatalogingComponent::CheckReplacement(OdbcSession& db, int bibId, std::string_view record,
                                               const BibDatesRead& datesRead, int owningLibraryId,
                                               int catalogingLocationId, PlaceChecks placeChecks,
                                               Replacement& replacement, std::string& detail) {
  const BoundValue id = BoundValue::Integer(bibId);
  const std::vector<BoundValue> idOnly = {id};
  // The master row: the record is there, and its date and flag as read.
  // With it, in the same query, the history's newest dated change (MAX
  // passes over an undated row) and its newest row of any kind.
  const std::string historyTable = Table("BIB_HISTORY");
  const std::vector<OdbcRow> master = db.Query(
      "SELECT M.UPDATE_DATE, M.SUPPRESS_IN_OPAC, (SELECT MAX(H.ACTION_DATE) FROM " + historyTable +
          " H WHERE H.BIB_ID = M.BIB_ID AND H.ACTION_TYPE_ID <> 1), (SELECT MAX(H.ACTION_DATE) FROM " + historyTable +
          " H WHERE H.BIB_ID = M.BIB_ID) FROM " + Table("BIB_MASTER") + " M WHERE M.BIB_ID = ?",
      idOnly);
  if (master.empty()) {
    detail = "no bibliographic record " + std::to_string(bibId);
    return kBatchRecordNumberNotValid;
  }
  const bool onceEnough = placeChecks == PlaceChecks::OncePerSignOn;
  if (!(onceEnough && librariesFound_.contains(owningLibraryId))) {
    if (db.Query("SELECT LIBRARY_ID FROM " + Table("LIBRARY") + " WHERE LIBRARY_ID = ?",
                 std::vector<BoundValue>{BoundValue::Integer(owningLibraryId)})
            .empty()) {
      detail = "no library " + std::to_string(owningLibraryId);
      return kBatchOwningLibraryNotValid;
    }
    librariesFound_.insert(owningLibraryId);
  }
  if (!(onceEnough && locationsFound_.contains(catalogingLocationId))) {
    if (db.Query("SELECT T3.LOCATION_ID FROM " + Table("CAT_OPERATOR") + " T1, " + Table("CAT_SECURITY_LOCS") +
                     " T2, " + Table("CAT_POLICY_LOCS") +
                     " T3 WHERE T1.OPERATOR_ID = ? AND T2.CAT_PROFILE_ID = T1.CAT_PROFILE_ID AND T3.LOCATION_ID = "
                     "T2.LOCATION_ID AND T3.CATALOGING_LOCATION = 'Y' AND T3.LOCATION_ID = ?",
                 std::vector<BoundValue>{BoundValue::Text(operatorId_), BoundValue::Integer(catalogingLocationId)})
            .empty()) {
      detail = "location " + std::to_string(catalogingLocationId) + " is not a cataloguing location of operator " +
               operatorId_;
      return kBatchCatalogingLocationNotValid;
    }
    locationsFound_.insert(catalogingLocationId);
  }

  // Every row of the history, not only the newest date: a row dated before
  // the newest (a client with a slow clock, or one that keeps dates without
  // a time) is a change too, and the row itself says what changed. The rows
  // are kept: after a lost commit answer, the rows added since tell what
  // became of the write.
  BibHistoryRows history = ReadBibHistory(db, prefix_, bibId);
  if (datesRead.History) {
    if (const std::string change = BibHistoryChange(*datesRead.History, history); !change.empty()) {
      detail = change;
      return kBatchUpdatedSinceRead;
    }
  }
  // Each date the caller read, read again the same way: the history's as
  // the reader dates the record (its newest dated change, else its create
  // row; an undated change counts as none on every engine), and the master
  // row's own. Either one moved means a change since the read. The two are
  // never compared with each other: a master dated later than its history
  // is no change.
  const auto firstColumn = [&db, &idOnly](const std::string& sql) -> std::string {
    const std::vector<OdbcRow> rows = db.Query(sql, idOnly);
    return rows.empty() || !rows.front()[0] ? std::string() : *rows.front()[0];
  };
  std::string lastChangeText = master.front()[2].value_or("");
  if (lastChangeText.empty()) {
    lastChangeText = firstColumn("SELECT ACTION_DATE FROM " + historyTable + " WHERE BIB_ID = ? AND ACTION_TYPE_ID = 1");
  }
  const DateTimeValue lastChange = CatalogueDate(lastChangeText).value_or(ZerudidReaderClass7::ZeroDate());
  if (lastChange != datesRead.LastModified) {
    detail = "the history's last change is dated " + CatalogueTimestampText(lastChange) + ", read as of " +
             CatalogueTimestampText(datesRead.LastModified);
    return kBatchUpdatedSinceRead;
  }
  const std::optional<DateTimeValue> masterUpdated =
      master.empty() || !master.front()[0] ? std::nullopt : CatalogueDate(*master.front()[0]);
  if (masterUpdated != datesRead.MasterUpdated) {
    detail = "the master row changed: dated " + DateText(masterUpdated) + ", read as of " +
             DateText(datesRead.MasterUpdated);
    return kBatchUpdatedSinceRead;
  }
  // Another tool may set the flag alone and leave the date: the flag is
  // compared too, read as the reader reads it.
  if (datesRead.Suppressed) {
    const bool stored = SuppressedByFlag(master.empty() ? std::string() : master.front()[1].value_or(""));
    if (stored != *datesRead.Suppressed) {
      detail = std::string("the master row changed: its suppression flag ") + (stored ? "set" : "cleared") +
               ", read as " + (*datesRead.Suppressed ? "set" : "cleared");
      return kBatchUpdatedSinceRead;
    }
  }
  // Each change is dated after every row of the history, so that a reader's
  // date always tells whether the record changed since (NULL: no dated row).
  const std::optional<DateTimeValue> newestRow = master.front()[3] ? CatalogueDate(*master.front()[3]) : std::nullopt;
  // The catalogue's dates are local time, as the library's client and the
  // loader write them.
  const ClockReading clock = clockWatch_ != nullptr ? clockWatch_->Read() : ReadClock();
  DateTimeValue now = clock.local;
  // A row ahead of the clock (a date read wrongly by another program, "50"
  // as 2050, or a clock elsewhere that is wrong) would date this change, and
  // every later one, ahead of the clock too; dated before the row, the
  // change would not be the newest, which the check above needs.
  if (newestRow) {
    if (const std::optional<std::string> ahead = AheadOfTheClock(*newestRow, clock)) {
      detail = std::string(kHistoryAheadOfClock) + CatalogueTimestampText(*newestRow) + *ahead +
               "; the record is left as it is rather than dated after that row" +
               LikelyCauseOfARowAhead(*newestRow, clock, clockWatch_);
      return kBatchCannotUpdate;
    }
  }
  // After that row: the first local time after it that the clock shows, not
  // one it skips as the clocks go forward (the next second may be of that
  // hour, and a row already in it is of a clock a little fast).
  if (newestRow && !(*newestRow < now)) now = ShownLocalTime(OneSecondLater(*newestRow)).local;
  std::string dated;
  if (!DatedRecord(record, now, dated, detail)) return kBatchStructureIncorrect;
  replacement = Replacement{bibId, now, catalogingLocationId, std::move(dated), std::move(history), std::nullopt};
  return kBatchSuccess;
}

void BatchCatalogingComponent::WriteReplacement(OdbcSession& db, Replacement replacement, std::string& detail) {
  const int bibId = replacement.bibId;
  const BoundValue id = BoundValue::Integer(bibId);
  const std::vector<BoundValue> idOnly = {id};
  const BoundValue stamp = BoundValue::Timestamp(CatalogueTimestampText(replacement.stamp));

  Step("segments");
  db.Execute("DELETE FROM " + Table("BIB_DATA") + " WHERE BIB_ID = ?", idOnly);
  const std::string insertSegment = "INSERT INTO " + Table("BIB_DATA") + " (BIB_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, ?, ?)";
  long long seqnum = 0;
  const std::vector<std::string_view> segments = RecordSegments(replacement.text, kBibSegmentLength);
  for (std::string_view segment : segments) {
    db.Execute(insertSegment, std::vector<BoundValue>{id, BoundValue::Integer(++seqnum), BoundValue::Octets(segment)});
  }

  // The suppression flag stays as it stands, whatever it holds.
  Step("master");
  const std::string updateMaster = "UPDATE " + Table("BIB_MASTER") + " SET UPDATE_DATE = ? WHERE BIB_ID = ?";
  if (db.Dialect() == SqlDialect::PostgreSQL && askUnitOfWork_) {
    // With the server's number of this unit of work: should the answer to
    // its commit be lost, the server can still tell what became of it.
    std::vector<OdbcRow> unit;
    try {
      unit = db.Query(updateMaster + " RETURNING txid_current()", std::vector<BoundValue>{stamp, id});
    } catch (const OdbcFailure& failure) {
      if (failure.SqlState() != "42501") throw;
      // The right to ask was taken away during the run: the unit of work is
      // begun again and written without the number.
      askUnitOfWork_ = false;
      db.Rollback();
      throw OdbcUnitOfWorkEnded(failure.SqlState(), failure.Description());
    }
    if (!unit.empty() && unit.front()[0]) {
      try {
        replacement.unitOfWork = std::stoll(*unit.front()[0]);
      } catch (const std::exception&) {
        replacement.unitOfWork.reset();
      }
    }
  } else {
    db.Execute(updateMaster, std::vector<BoundValue>{stamp, id});
  }

  Step("index");
  const BibIndexRows rows = BibIndexRowsOf(record_);
  db.Execute("DELETE FROM " + Table("BIB_INDEX") + " WHERE BIB_ID = ?", idOnly);
  const std::string insertIndex =
      "INSERT INTO " + Table("BIB_INDEX") + " (BIB_ID, INDEX_CODE, NORMAL_HEADING, DISPLAY_HEADING) VALUES (?, ?, ?, ?)";
  for (const BibIndexRow& row : rows.index) {
    db.Execute(insertIndex, std::vector<BoundValue>{id, BoundValue::Text(row.indexCode), TextOrNull(row.normalHeading),
                                                    TextOrNull(row.displayHeading)});
  }
  db.Execute("DELETE FROM " + Table("ELINK_INDEX") + " WHERE RECORD_ID = ? AND RECORD_TYPE = 'B'", idOnly);
  const std::string insertLink = "INSERT INTO " + Table("ELINK_INDEX") + " (RECORD_ID, RECORD_TYPE, LINK) VALUES (?, 'B', ?)";
  for (const std::string& link : rows.links) db.Execute(insertLink, std::vector<BoundValue>{id, BoundValue::Text(link)});

  Step("history");
  db.Execute("INSERT INTO " + Table("BIB_HISTORY") +
                 " (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (?, ?, ?, ?, ?)",
             std::vector<BoundValue>{id, stamp, BoundValue::Text(operatorId_), BoundValue::Integer(kActionTypeUpdate),
                                     BoundValue::Integer(replacement.catalogingLocationId)});

  Step("commit");
  // A connection the driver has seen go sends no commit: the unit of work
  // went with it.
  if (db.ConnectionDead()) {
    throw OdbcFailure("08S01", "the connection was lost before the commit: the unit of work was not committed");
  }
  // From here until the answer comes, the outcome is the catalogue's to
  // tell: a connection lost now may have taken the answer with it.
  const DateTimeValue when = replacement.stamp;
  committing_ = std::move(replacement);
  try {
    db.Commit();
  } catch (const OdbcFailure&) {
    // A SQLite catalogue commits in this process: a commit that fails has
    // not passed its commit point, and the file's journal undoes what of
    // the unit reached it. Its answer is that failure, and none is lost.
    if (db.Dialect() == SqlDialect::SQLite) committing_.reset();
    throw;
  }
  Step("answer");
  written_ = std::move(committing_->text);
  committing_.reset();
  detail = "record " + std::to_string(bibId) + " replaced: " + std::to_string(segments.size()) + " segments, " +
           std::to_string(rows.index.size()) + " index rows, dated " + CatalogueTimestampText(when);
}

}  // namespace tamsel
