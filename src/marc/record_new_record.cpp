// A new, empty record of a given type: default leader, 005 and 008.
#include "marc/utf8_marc_record.h"
#include "platform/clock.h"

namespace tamsel {

namespace {

// The local date and time as "yyyymmddhhnnss".
std::string NowStamp() { return FormatDateTime(Now(), "yyyymmddhhnnss"); }

}  // namespace

void Utf8MarcRecordClass::NewRecord(std::string_view sRecordType, std::string_view sBibliographicLevel) {
  MarcRecordInText_.clear();
  RecordIsNew_ = true;
  FldOrderChanged_ = false;
  SfdOrderChanged_ = false;
  // Nothing of the previous record's state carries over into the new one.
  IsAuthority_ = sRecordType == "z";
  MarcRecordModified_ = false;
  FldsOutOfOrder_ = false;
  SubfieldsOutOfOrder_ = false;
  FldsWithSfdsOutOfOrder_.clear();
  FieldsNotLoaded_.clear();
  ResetFieldsForNewRecord();

  Leader_ = DefaultLeader_;
  ChangeLeaderValue(6, sRecordType);
  const bool noLevel = std::string_view("wuvxyz").find(sRecordType) != std::string_view::npos;
  ChangeLeaderValue(7, noLevel ? std::string_view(" ") : sBibliographicLevel);
  ChangeLeaderValue(9, Utf8Output_ ? "a" : " ");
  MarcRecordFormat_ = SetFormatCode("");
  PrepareFldOrderTable(MarcRecordFormat_);

  FldAdd("005", "", NowStamp() + ".0", false);
  const std::string date6 = FldText().substr(2, 6);
  FldAdd("008", "", Default008(MarcRecordFormat_, date6), false);
  if (MarcRecordFormat_ == "H") Change008Value(26, date6);
}

}  // namespace tamsel
