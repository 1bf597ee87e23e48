#include "app/catalogue_session.h"

#include <exception>

namespace tamsel {

// Each wait of a window's statement is bounded on its own: a wait given up
// earlier leaves the next one its whole limit.
CatalogueSession::CatalogueSession()
    : windowWaits_([this] { return WindowWait(); }, nullptr, [this] { return ++windowWaitsBegun_; }) {
  ResetReader();
}

CatalogueSession::~CatalogueSession() {
  if (reader_) reader_->SetLockWaitHandler(nullptr);
}

CatalogueWaitSettings CatalogueSession::WindowWait() const {
  CatalogueWaitSettings wait;
  // What holds the catalogue is looked at as a run looks, to be named in
  // the window's words.
  wait.Place = LockLookPlace{
      reader_->Layer().Dialect(), reader_->DSN(), reader_->TableNamePrefix(), reader_->uID(), reader_->PWD(), 0};
  wait.What = WaitFor::Reading;
  wait.Limit = kWindowLockWait;
  return wait;
}

void CatalogueSession::BoundForWindows() {
  reader_->SetLockWaitHandler(&windowWaits_);
  reader_->SetTimeLimits(static_cast<int>(kWindowLoginTime.count()), kWindowStatementTime);
}

void CatalogueSession::ResetReader() {
  if (reader_) {
    try {
      reader_->Disconnect();
    } catch (const std::exception&) {
      // A reader that cannot even close its connection is dropped all the same.
    }
    reader_->SetLockWaitHandler(nullptr);
  }
  reader_ = std::make_unique<ZerudidReaderClass7>();
  if (statementObserver_) reader_->SetStatementObserver(statementObserver_);
  BoundForWindows();
  SharedResultSet = 0;
  PolicyLocationsResultSet = 0;
  LocationRowResultSet = 0;
}

void CatalogueSession::SetStatementObserver(std::function<void(std::string_view)> observer) {
  statementObserver_ = std::move(observer);
  reader_->SetStatementObserver(statementObserver_);
}

void CatalogueSession::SignOn(std::string_view dsn, std::string_view prefix, std::string_view uid,
                              std::string_view pwd) {
  // Each value on its own: one refused value must not keep the others out.
  try {
    reader_->SetDSN(dsn);
  } catch (const std::exception&) {
  }
  try {
    reader_->SetTableNamePrefix(prefix);
  } catch (const std::exception&) {
  }
  try {
    reader_->SetuID(uid);
  } catch (const std::exception&) {
  }
  try {
    reader_->SetPWD(pwd);
  } catch (const std::exception&) {
  }
}

CatalogueSession::RunHoldsTheReader::RunHoldsTheReader(CatalogueSession& session) : session_(session) {
  session_.reader_->SetLockWaitHandler(nullptr);
  session_.reader_->SetTimeLimits(std::nullopt, std::nullopt);
}

CatalogueSession::RunHoldsTheReader::~RunHoldsTheReader() {
  try {
    session_.BoundForWindows();
  } catch (const std::exception&) {
    // A reader whose connection cannot be told any more is dropped: the
    // next window step connects afresh, bounded.
    session_.ResetReader();
  }
}

}  // namespace tamsel
