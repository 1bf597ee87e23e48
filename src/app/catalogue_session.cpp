#include "app/catalogue_session.h"

#include <exception>

namespace tamsel {

void CatalogueSession::ResetReader() {
  if (reader_) {
    try {
      reader_->Disconnect();
    } catch (const std::exception&) {
      // A reader that cannot even close its connection is dropped all the same.
    }
  }
  reader_ = std::make_unique<ZerudidReaderClass7>();
  SharedResultSet = 0;
  PolicyLocationsResultSet = 0;
  LocationRowResultSet = 0;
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

}  // namespace tamsel
