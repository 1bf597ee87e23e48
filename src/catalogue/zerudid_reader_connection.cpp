// The catalogue reader's set-up: sign-on values, table names, the settings
// file, the debug log, and the connection opened at the first query.


#include "catalogue/zerudid_reader_class7.h"
#include "catalogue/lock_wait_handler.h"
#include "catalogue/odbc_session.h"
#include "catalogue/table_name_prefix.h"
#include "catalogue/zerudid_reader_errors.h"
#include "marc/ini.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "platform/private_file.h"
#include "platform/profile_file.h"
#include "platform/program_version.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

#include <exception>

namespace tamsel {
namespace {

using zerudid_reader_errors::kSource;
using zerudid_reader_errors::Raise;
constexpr const char* kSettingsFile = "ZERUDIDREAD.INI";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string Stamp() { return FormatDateTime(Now(), "yyyymmdd hh:nn:ss"); }

// A wait for another session given up, or a server that did not answer.
bool WaitEndedOrNotAnswered(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const LockWaitEnded&) {
    return true;
  } catch (const CatalogueNotAnswering&) {
    return true;
  } catch (...) {
    return false;
  }
}

constexpr const char* kTableNames[20] = {
    "AUTH_HISTORY", "AUTH_INDEX", "AUTH_MASTER",    "AUTH_DATA",    "BIB_HISTORY", "BIB_INDEX",  "BIB_ITEM",
    "BIB_DATA",     "BIB_MASTER", "BIB_MFHD",       "MFHD_DATA",    "ITEM_BARCODE", "ITEM_STATUS", "ITEM_STATUS_TYPE",
    "ITEM",         "LIBRARY",    "LOCATION",       "MFHD_ITEM",    "MFHD_HISTORY", "MFHD_MASTER"};

// A truth text as the settings file holds it: "TRUE", "FALSE" or a number.
bool SettingIsTrue(std::string_view text) {
  const std::string t = UCase(Trim(text));
  if (t == "TRUE") return true;
  if (t == "FALSE" || t.empty()) return false;
  bool digits = true;
  bool nonZero = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (i == 0 && (c == '-' || c == '+')) continue;
    if (c < '0' || c > '9') digits = false;
    if (c >= '1' && c <= '9') nonZero = true;
  }
  return digits && nonZero;
}

// The catalogue's truth texts, case and end blanks aside.
bool IsTrue(std::string_view text) {
  const std::string t = UCase(Trim(text));
  return t == "TRUE" || t == "YES" || t == "Y" || t == "T" || t == "1" || t == "-1";
}

}  // namespace

ZerudidReaderClass7::ZerudidReaderClass7() {
  SetuID("NONE");
  SetPWD("NONE");
  SetDSN("NONE");
  BuildTableNames();
  zerudidMajorVersion_ = 2000;
  settingsAreAutomatic_ = true;
  bibHeadingIsTruncated_ = true;
  itemBarcodeIsNumeric_ = true;

  // One text of the file, read under its lock: every setting from one save.
  const ProfileText settings = ProfileText::Read(kSettingsFile);
  const std::string automatic = Ini::ReadProfileString(settings, "General", "SettingsAreAutomatic", "TRUE", 500);
  if (automatic.substr(0, 5) == "FALSE") {
    settingsAreAutomatic_ = false;
  } else {
    settingsAreAutomatic_ = true;
    RunSettingsReader(settings, true);
  }
  debuggingOn_ = SettingIsTrue(Ini::ReadProfileString(settings, "General", "DebuggingOn", "FALSE", 500));
  if (debuggingOn_) {
    // Debug files go to the user's own log folder unless the settings name
    // one; never to a fixed name in a shared folder, and never through a link.
    debuggingFile_ = ToForwardSlashes(
        Ini::ReadProfileString(settings, "General", "DebuggingFile", PrivateLogFolder() + "/VrDebug.txt", 500));
    const std::string stars(36, '*');
    const std::string head = stars + "\nZerudidReader initialized at " + Stamp() + " " +
                             std::to_string(TickCountMs()) + "\n" + stars + "\n\n";
    if (!WritePrivateFile(debuggingFile_, head, false)) debuggingOn_ = false;
  }
  connectionDataTested_ = false;
  myMarcRecord1_.SetNormalizationScheme("V");
}

ZerudidReaderClass7::~ZerudidReaderClass7() {
  try {
    if (layer_) layer_->Disconnect();
  } catch (...) {
  }
}

void ZerudidReaderClass7::SetDSN(std::string_view value) {
  if (value.empty()) {
    // Refused, and no earlier data source stays in its place: the next query
    // fails rather than read the catalogue the old one named.
    if (!dsn_.empty()) DropConnection();
    dsn_.clear();
    connectionDataTested_ = false;
    throw RaisedError(380, kSource, "Invalid value for DSN property");
  }
  if (value != dsn_) DropConnection();
  dsn_ = value;
  connectionDataTested_ = false;
  CheckConnection();
  layer_->SetDSN(dsn_);
}

void ZerudidReaderClass7::SetuID(std::string_view value) {
  if (value != uid_) DropConnection();
  uid_ = value;
  connectionDataTested_ = false;
  CheckConnection();
  layer_->SetuID(uid_);
}

void ZerudidReaderClass7::SetPWD(std::string_view value) {
  if (value != pwd_) DropConnection();
  pwd_ = value;
  connectionDataTested_ = false;
  CheckConnection();
  layer_->SetPWD(pwd_);
}

void ZerudidReaderClass7::SetTableNamePrefix(std::string_view value) {
  connectionDataTested_ = false;
  // The prefix goes into every statement as it is: anything but a plain
  // name is refused, and no earlier prefix stays in its place.
  if (!IsUsableTableNamePrefix(value)) {
    if (!tableNamePrefix_.empty()) DropConnection();
    tableNamePrefix_.clear();
    BuildTableNames();
    Raise(1073, TableNamePrefixRefusal(value));
  }
  std::string prefix(value);
  if (prefix.empty() || prefix.back() != '.') prefix += '.';
  if (prefix != tableNamePrefix_) DropConnection();
  tableNamePrefix_ = std::move(prefix);
  BuildTableNames();
}

void ZerudidReaderClass7::DropConnection() {
  // Only a reader that has a layer can hold a connection; a new reader being
  // set up has nothing to drop.
  if (layer_) Disconnect();
  ForgetCatalogueValues();
}

void ZerudidReaderClass7::ForgetCatalogueValues() {
  libraryCache_.clear();
  locationCache_.clear();
  itemTypeNames_.clear();
  itemStatusDescriptions_.clear();
  callNumberTypes_.clear();
  callNumberTypesLoaded_ = false;
  baseCurrencyLoaded_ = false;
  for (bool& flag : operatorFlags_) flag = false;
  zerudidVersion_.clear();
  zerudidMajorVersion_ = 2000;
}

void ZerudidReaderClass7::BuildTableNames() {
  for (int i = 0; i < 20; ++i) tableNames_[i] = tableNamePrefix_ + kTableNames[i];
}

void ZerudidReaderClass7::ReadSettings() { RunSettingsReader(ProfileText::Read(kSettingsFile), false); }

void ZerudidReaderClass7::RunSettingsReader(const ProfileText& settings, bool automatic) {
  if (Ini::ReadProfileStringOrEmpty(settings, "General", "Version", 30).empty()) return;
  if (IsTrue(Ini::ReadProfileString(settings, "General", "SettingsAreAutomatic", "FALSE", 500))) {
    settingsAreAutomatic_ = true;
  } else {
    settingsAreAutomatic_ = false;
    if (!automatic) return;
  }
  if (!IsTrue(Ini::ReadProfileString(settings, "General", "ItemBarcodeIsNumeric", "TRUE", 10).substr(0, 4))) {
    itemBarcodeIsNumeric_ = false;
  }
  itemSequenceNewItemsAtTop_ =
      IsTrue(Ini::ReadProfileString(settings, "General", "ItemSequenceNewItemsAtTop", "TRUE", 10).substr(0, 4));
  SetDSN(Ini::ReadProfileStringOrEmpty(settings, "Login", "DSN", 500));
  SetuID(Ini::ReadProfileStringOrEmpty(settings, "Login", "UID", 500));
  // The password is stored scrambled; a clear value typed in by hand works too.
  SetPWD(Password::UnscramblePassword(Ini::ReadProfileStringOrEmpty(settings, "Login", "PWD", 500)));
  const std::string prefix = Ini::ReadProfileStringOrEmpty(settings, "Tables", "TableNamePrefix$", 500);
  if (!prefix.empty()) {
    try {
      SetTableNamePrefix(prefix);
    } catch (const RaisedError&) {
      // Refused: the reader has no prefix and says so at its first query.
    }
  }
}

void ZerudidReaderClass7::WriteSettings() {
  // The file will hold the password: readable by its owner only, and only
  // a file of this account's takes it. Every key in one save, so that no
  // reader takes some keys of this save and the rest of another.
  const bool privateFile = ProfileFileCanBePrivate(kSettingsFile);
  std::vector<ProfileKeyValue> keys = {
      {"General", "SettingsAreAutomatic", settingsAreAutomatic_ ? "TRUE" : "FALSE"},
      {"General", "Version", ProgramVersionText()},
      {"Login", "DSN", dsn_},
      {"Login", "UID", uid_},
  };
  // Never in the clear, and never into a file others may read.
  if (privateFile) keys.push_back({"Login", "PWD", Password::ScramblePassword(pwd_)});
  keys.push_back({"Login", "ItemSequenceNewItemsAtTop", itemSequenceNewItemsAtTop_ ? "TRUE" : "FALSE"});
  keys.push_back({"Login", "ItemBarcodeIsNumeric", itemBarcodeIsNumeric_ ? "TRUE" : "FALSE"});
  keys.push_back({"Tables", "TableNamePrefix", tableNamePrefix_});
  (void)WritePrivateProfileStrings(keys, kSettingsFile, privateFile);
}

void ZerudidReaderClass7::DebugLine(std::string_view line) {
  if (!debuggingOn_) return;
  std::string text(line);
  text += '\n';
  WritePrivateFile(debuggingFile_, text, true);
}

void ZerudidReaderClass7::TestConnectionData() {
  if (connectionDataTested_) return;
  if (tableNamePrefix_.empty()) Raise(1061, "No TableNamePrefix supplied");
  if (dsn_.empty()) Raise(1063, "No DSN supplied");
  if (uid_.empty()) Raise(1064, "No UID supplied");
  if (pwd_.empty()) Raise(1065, "No PWD supplied");
  connectionDataTested_ = true;
}

void ZerudidReaderClass7::CheckConnection() {
  if (layerCreated_ && layer_) return;
  // A reader used after Disconnect gets a fresh layer with its sign-on values.
  layer_ = std::make_unique<ZerudidReaderDllClass6>();
  layer_->SetDSN(dsn_);
  layer_->SetuID(uid_);
  layer_->SetPWD(pwd_);
  layer_->SetLockWaitHandler(lockWaitHandler_);
  layer_->SetLoginTimeout(loginTimeout_);
  layer_->SetStatementTimeLimit(statementLimit_);
  if (statementObserver_) layer_->SetStatementObserver(statementObserver_);
  layerCreated_ = true;
}

void ZerudidReaderClass7::MyCheckZerudidConnection() {
  CheckConnection();
  if (debuggingOn_) {
    DebugLine("MCVC about to ZerudidReaderDll.ConnectToZerudid");
    layer_->SetTraceOn(true);
    layer_->SetTraceFileName(debuggingFile_ + "file2.txt");
  }
  layer_->ConnectToZerudid();
  DebugLine("MCVC about to MyGetZerudidVersion");
  MyGetZerudidVersion();
}

void ZerudidReaderClass7::MyGetZerudidVersion() {
  DebugLine(std::string("MyGetZerudidVersion entry with ") + TrueFalse(versionRead_));
  if (versionRead_) {
    DebugLine("MyGetZerudidVersion normal exit");
    return;
  }
  bool savedRetrieval = false;
  try {
    DebugLine("About to ConnectToZerudid (again?)");
    layer_->ConnectToZerudid();
    versionRead_ = true;
    savedRetrieval = layer_->IsRetrieval();
    layer_->SetIsRetrieval(true);
    DebugLine("About to PushResultSet");
    layer_->PushResultSet();
  } catch (const LockWaitEnded&) {
    // A wait for another session given up is the caller's to say, not a
    // catalogue without a version.
    throw;
  } catch (...) {
    DebugLine("MyGetZerudidVersion error exit #1");
    return;
  }
  std::string module = "DATABASE";
  bool bracketOpen = true;
  while (true) {
    try {
      if (!bracketOpen) {
        layer_->PushResultSet();
        layer_->SetIsRetrieval(true);
        bracketOpen = true;
      }
      layer_->SetResultSet(0);
      DebugLine("About to Execute version SQL with " +
                std::to_string(reinterpret_cast<std::intptr_t>(layer_->RetrieveStatement())));
      layer_->MyExecuteSQL("SELECT VERSION FROM " + Table("VERSIONS") + " WHERE MODULE = '" + module + "'",
                           layer_->RetrieveStatement(), false);
      layer_->SetResultSetColumns(1);
      DebugLine("About to ReadNextRow");
      layer_->RealNextRow(layer_->RetrieveStatement());
      DebugLine("About to query CurrentRow");
      const std::string version = Trim(layer_->CurrentRow(1, -1));
      const std::size_t dot = version.find('.');
      const std::string head = version.substr(0, dot);
      long long major = 0;
      for (char c : head) {
        if (c < '0' || c > '9') break;
        major = major * 10 + (c - '0');
        if (major > 1000000) break;
      }
      if (major >= 96 && major <= 1999) major += 1900;
      if (major > 32767) throw RaisedError(6, kSource, "Overflow");
      zerudidVersion_ = version;
      zerudidMajorVersion_ = static_cast<int>(major);
      DebugLine("About to PopResultSet");
      layer_->PopResultSet();
      layer_->SetIsRetrieval(savedRetrieval);
      bracketOpen = false;
      if (!probed_) {
        DebugLine("About to TestDatabaseForUnicode");
        TestDatabaseForUnicode();
      }
      DebugLine("MyGetZerudidVersion normal exit");
      return;
    } catch (...) {
      DebugLine("MyGetZerudidVersion error exit #2");
      // A catalogue busy or silent past the caller's limit holds any other
      // module's row too: its words go to the caller at once, rather than
      // after a second wait and the probe's third.
      if (WaitEndedOrNotAnswered(std::current_exception())) {
        if (bracketOpen) {
          layer_->PopResultSet();
          layer_->SetIsRetrieval(savedRetrieval);
        }
        throw;
      }
      if (module == "DATABASE") {
        module = "CAT";
        continue;
      }
      // The bracket is closed so that the caller's set is current again.
      if (bracketOpen) {
        layer_->PopResultSet();
        layer_->SetIsRetrieval(savedRetrieval);
      }
      return;
    }
  }
}

void ZerudidReaderClass7::TestDatabaseForUnicode() {
  DebugLine("TDFU entry at " + Stamp() + " " + std::to_string(TickCountMs()));
  DebugLine(std::string("Tested? ") + TrueFalse(probed_) + " testing already? " + TrueFalse(probeRunning_));
  if (probed_ || probeRunning_) return;
  probeRunning_ = true;
  bool pushed = false;
  try {
    DebugLine("About to TestConnectionData");
    TestConnectionData();
    DebugLine("About to CheckConnection");
    CheckConnection();
    DebugLine("About to ZerudidReaderDll.PushResultSet");
    layer_->PushResultSet();
    pushed = true;
    DebugLine("About to MyCheckZerudidConnection");
    MyCheckZerudidConnection();
    layer_->SetResultSet(0);
    layer_->SetIsRetrieval(true);
    // Only the first row of each probe is read: on a statement of its own
    // that the driver is told so, the probe costs the same at any size of
    // catalogue (a driver that reads every row at execution reads one), and
    // freeing the statement lets go of the rows left unread and their locks.
    const OdbcStatementOwner probe = layer_->OpenStatement(1);
    OdbcHandle statement = probe.get();
    auto firstColumn = [&](const std::string& sql, int columns) {
      layer_->MyExecuteSQL(sql, statement, false);
      layer_->SetResultSetColumns(columns);
      layer_->RealNextRow(statement);
      return layer_->CurrentRow(1, -1);
    };
    DebugLine("Submitting holdings SQL");
    std::string id = firstColumn("SELECT MFHD_ID FROM " + Table("MFHD_MASTER"), 1);
    DebugLine("Row: >" + id + "<");
    std::string dataTable = "MFHD_DATA";
    std::string key = "MFHD_ID";
    if (id.empty()) {
      DebugLine("Submitting authority SQL");
      id = firstColumn("SELECT AUTH_ID FROM " + Table("AUTH_MASTER"), 1);
      DebugLine("Row: >" + id + "<");
      dataTable = "AUTH_DATA";
      key = "AUTH_ID";
    }
    if (id.empty()) {
      DebugLine("Submitting bib SQL");
      id = firstColumn("SELECT BIB_ID FROM " + Table("BIB_MASTER"), 1);
      DebugLine("Row: >" + id + "<");
      dataTable = "BIB_DATA";
      key = "BIB_ID";
    }
    if (!id.empty()) {
      DebugLine("Retrieving first segment");
      const std::string segment = firstColumn("SELECT RECORD_SEGMENT, SEQNUM FROM " + Table(dataTable) + " WHERE " +
                                                  key + " = " + id + " ORDER BY SEQNUM",
                                              2);
      DebugLine("String: >" + segment.substr(0, 24) + "<");
    }
    DebugLine("Forcing MyMarcRecord1.CharacterSetIn");
    myMarcRecord1_.SetCharacterSetIn(ZerudidCharacterSet());
    DebugLine("Forcing MyMarcRecord1.CharacterSetOut");
    myMarcRecord1_.SetCharacterSetOut(ZerudidCharacterSet());
    DebugLine("Forcing MyMarcRecord1.NormalizationScheme");
    myMarcRecord1_.SetNormalizationScheme("V");
    probed_ = true;
    DebugLine("About to ZerudidReaderDll.PopResultSet");
    layer_->PopResultSet();
    layer_->SetIsRetrieval(false);
    probeRunning_ = false;
    DebugLine("Leaving TDFU at " + Stamp());
  } catch (...) {
    // A failed probe is tried again at the next query.
    probeRunning_ = false;
    if (pushed) layer_->PopResultSet();
    layer_->SetIsRetrieval(false);
    throw;
  }
}

void ZerudidReaderClass7::EnsureConnection() {
  TestConnectionData();
  CheckConnection();
  MyCheckZerudidConnection();
  if (!probed_) TestDatabaseForUnicode();
}

void ZerudidReaderClass7::Disconnect() {
  probed_ = false;
  if (layer_) layer_->Disconnect();
  YieldToEvents();
  YieldToEvents();
  layer_.reset();
  layerCreated_ = false;
  versionRead_ = false;
}

void ZerudidReaderClass7::CloseCursors() noexcept {
  if (layer_) layer_->CloseCursors();
}

void ZerudidReaderClass7::SetStatementObserver(std::function<void(std::string_view)> observer) {
  statementObserver_ = std::move(observer);
  if (layer_) layer_->SetStatementObserver(statementObserver_);
}

void ZerudidReaderClass7::SetTimeLimits(std::optional<int> loginSeconds,
                                        std::optional<std::chrono::milliseconds> statementLimit) {
  loginTimeout_ = loginSeconds;
  statementLimit_ = statementLimit;
  if (!layer_) return;
  layer_->SetLoginTimeout(loginSeconds);
  layer_->SetStatementTimeLimit(statementLimit);
}

void ZerudidReaderClass7::SetLockWaitHandler(LockWaitHandler* handler) {
  const bool change = (handler != nullptr) != (lockWaitHandler_ != nullptr);
  lockWaitHandler_ = handler;
  // A SQLite driver takes its time-out only as it connects: the reader
  // connects again at its next query.
  if (change && layer_ && layer_->Connected() && layer_->Dialect() == SqlDialect::SQLite) Disconnect();
  if (layer_) layer_->SetLockWaitHandler(handler);
}

bool ZerudidReaderClass7::TraceOn() {
  CheckConnection();
  return layer_->TraceOn();
}

void ZerudidReaderClass7::SetTraceOn(bool value) {
  CheckConnection();
  layer_->SetTraceOn(value);
}

std::string ZerudidReaderClass7::TraceFileName() {
  CheckConnection();
  return layer_->TraceFileName();
}

void ZerudidReaderClass7::SetTraceFileName(std::string_view value) {
  CheckConnection();
  layer_->SetTraceFileName(value);
}

OdbcHandle ZerudidReaderClass7::DatabaseHandle() {
  CheckConnection();
  return layer_->DatabaseHandle();
}

void ZerudidReaderClass7::SetDatabaseHandle(OdbcHandle value) {
  CheckConnection();
  layer_->SetDatabaseHandle(value);
}

OdbcHandle ZerudidReaderClass7::EnvironmentHandle() {
  CheckConnection();
  return layer_->EnvironmentHandle();
}

void ZerudidReaderClass7::SetEnvironmentHandle(OdbcHandle value) {
  CheckConnection();
  layer_->SetEnvironmentHandle(value);
}

void ZerudidReaderClass7::SetIsRetrieval(bool value) {
  CheckConnection();
  layer_->SetIsRetrieval(value);
}

std::string ZerudidReaderClass7::Version() const { return ProgramVersionText(); }

std::string ZerudidReaderClass7::ZerudidVersion() {
  CheckConnection();
  MyGetZerudidVersion();
  return zerudidVersion_;
}

int ZerudidReaderClass7::ZerudidMajorVersion() {
  CheckConnection();
  MyGetZerudidVersion();
  return zerudidMajorVersion_;
}

long ZerudidReaderClass7::RetrievalRequestsSubmitted() {
  CheckConnection();
  return layer_->RetrievalRequestsSubmitted();
}

long ZerudidReaderClass7::SqlStatementsSubmitted() {
  CheckConnection();
  return layer_->SqlStatementsSubmitted();
}

void ZerudidReaderClass7::ResetCounters() {
  CheckConnection();
  layer_->ResetCounters();
}

ZerudidReaderDllClass6& ZerudidReaderClass7::Layer() {
  CheckConnection();
  return *layer_;
}

}  // namespace tamsel
