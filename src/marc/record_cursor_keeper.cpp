// The one guard that puts a record's cursor back: every place that moves
// the cursor of a record it does not mean to move keeps it with this.
#include "marc/utf8_marc_record.h"

namespace tamsel {

Utf8MarcRecordClass::CursorKeeper::CursorKeeper(Utf8MarcRecordClass& record, unsigned keep)
    : record_(record),
      keep_(keep),
      field_(record.FldPointer_),
      subfield_(record.SfdPointer_),
      fieldFound_(record.FldWasFound_),
      subfieldFound_(record.SfdWasFound_) {
  if (keep_ & kFieldSearch) searchedTags_ = record.FldFindTags_;
  if (keep_ & kSubfieldSearch) searchedCodes_ = record.SfdFindCodes_;
}

Utf8MarcRecordClass::CursorKeeper::~CursorKeeper() {
  try {
    if (keep_ & kField) record_.SetFldPointer(field_);
    if (keep_ & kFieldSearch) {
      record_.FldFindTags_ = std::move(searchedTags_);
      record_.FldWasFound_ = fieldFound_;
    }
    if (keep_ & kSubfield) record_.SetSfdPointer(subfield_);
    if (keep_ & kSubfieldSearch) {
      record_.SfdWasFound_ = subfieldFound_;
      record_.SfdFindCodes_ = std::move(searchedCodes_);
    }
  } catch (...) {
    // Only an allocation can fail here; the cursor then stays where it is
    // rather than ending the program during another error.
  }
}

void Utf8MarcRecordClass::CursorKeeper::FieldMoved(int from, int to) {
  if (field_ == from) field_ = to;
}

}  // namespace tamsel
