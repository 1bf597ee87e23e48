// Character positions of the coded control fields 006, 007 and 008, and the
// default 008 of each record format.
#include <cstdio>

#include "marc/fixed_field_tables.h"
#include "marc/utf8_marc_record.h"
#include "platform/clock.h"

namespace tamsel {

namespace {

bool IsFixedFieldTag(std::string_view tag) { return tag == "006" || tag == "007" || tag == "008"; }

// Today's local date as "yymmdd".
std::string TodayYyMmDd() {
  const DateTimeValue now = Now();
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d", (now.year % 100 + 100) % 100, now.month % 100, now.day % 100);
  return text;
}

}  // namespace

std::string Utf8MarcRecordClass::GetFixedField(int iMarcStartingPosition, int iLength) const {
  const FieldEntry* field = CurrentField();
  if (field == nullptr || !IsFixedFieldTag(field->Tag) || iMarcStartingPosition < 0 || iLength < 0) return {};
  const std::string text = FldText();
  const auto p = static_cast<std::size_t>(iMarcStartingPosition);
  if (p >= text.size()) return {};
  return text.substr(p, static_cast<std::size_t>(iLength));
}

void Utf8MarcRecordClass::ChangeFixedField(int iMarcStartingPosition, int iLength, std::string_view sNewValue) {
  const FieldEntry* field = CurrentField();
  if (field == nullptr || iMarcStartingPosition < 0 || iLength < 1 || !IsFixedFieldTag(field->Tag)) return;
  std::string text = FldText();
  const std::string tag = field->Tag;
  bool changed = false;
  if (text.empty()) {
    if (tag == "006") {
      text.assign(18, ' ');
    } else if (tag == "007") {
      text = fixed_fields::Blank007Template(sNewValue);
    } else {
      text = TodayYyMmDd();
      text.resize(fixed_fields::Length008Of(MarcRecordFormat_), ' ');
    }
    changed = true;
  }
  const auto p = static_cast<std::size_t>(iMarcStartingPosition);
  const auto n = static_cast<std::size_t>(iLength);
  if (p + n <= text.size()) {
    // The value takes exactly the positions it is given, so the field keeps
    // its length: a shorter value is padded with blanks, a longer one cut.
    std::string value(sNewValue.substr(0, n));
    value.resize(n, ' ');
    text.replace(p, n, value);
    changed = true;
  }
  if (changed) SetFldText(text);
}

std::string Utf8MarcRecordClass::Default008(std::string_view sSingleCharacterMarcFormatCode,
                                            std::string_view sSuppliedDateOfCreation) const {
  const auto found = Default008Templates_.find(std::string(sSingleCharacterMarcFormatCode));
  if (found == Default008Templates_.end()) return {};
  std::string result = sSuppliedDateOfCreation.size() == 6 ? std::string(sSuppliedDateOfCreation) : TodayYyMmDd();
  if (found->second.size() > 6) result.append(found->second, 6, std::string::npos);
  return result;
}

}  // namespace tamsel
