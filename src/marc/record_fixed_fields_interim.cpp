// INTERIM leader and 008 members that the editing members call, until the
// leader and fixed-field work provides them; that work replaces this file.
#include "marc/utf8_marc_record.h"

namespace tamsel {

std::string Utf8MarcRecordClass::GetLeaderValue(int p, int n) const {
  if (Leader_.empty() || p < 0 || p > 23 || n < 0 || p + n > 24) return {};
  if (static_cast<size_t>(p) >= Leader_.size()) return {};
  return Leader_.substr(static_cast<size_t>(p), static_cast<size_t>(n));
}

// Overwrites the 008 from the given position, keeping its length.
void Utf8MarcRecordClass::Change008Value(int start, std::string_view value) {
  if (Fld008Pointer_ < 0 || Fld008Pointer_ >= FldCount_ || start < 0) return;
  FieldEntry& f = Fields_[static_cast<size_t>(Fld008Pointer_)];
  if (f.FirstSubfield < 0) return;
  std::string& text = f.Subfields[static_cast<size_t>(f.FirstSubfield)].Text;
  for (size_t i = 0; i < value.size() && static_cast<size_t>(start) + i < text.size(); ++i) {
    text[static_cast<size_t>(start) + i] = value[i];
  }
  f.Changed = true;
}

void Utf8MarcRecordClass::SetNationalAuthorityInstitutions(std::string_view value) {
  NationalAuthorityInstitutions_ = NormString(value, true, "V");
}

}  // namespace tamsel
