#pragma once
// What must hold before the run writes a changed record, in a test run and a
// production run alike: a catalogue record is never replaced by one that has
// lost a field the record object could not hold, and a record that says it
// is UTF-8 is well-formed UTF-8. Each check gives "" when the record may be
// written, else the reason the failed-update list gives.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// `tags`: the catalogue record's fields that its load could not hold
// (Utf8MarcRecordClass::FieldsNotHeld).
std::string FieldsNotHeldRefusal(const std::vector<std::string>& tags);

// `record`: the ISO 2709 text about to be written.
std::string Utf8Refusal(std::string_view record);

}  // namespace tamsel
