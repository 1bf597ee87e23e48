#pragma once
// The damage a record is loaded with. A record that is sound MARC is loaded
// even when its text is not what it says it is: a catalogue holds such
// records, and the run must meet them. The loader lists each with its faults
// and their places in the catalogue record, as the run names them.
#include <string>
#include <string_view>

#include "catalogue/loaded_record_form.h"

namespace tamsel {

// "" when the record is whole, else its faults, one clause each, joined by
// "; ": text that says it is UTF-8 and is not well-formed UTF-8
// (`illFormedAt`: where its first such octet is, FirstIllFormedUtf8 of a
// stored text that says UTF-8, npos when none), directory entries that do
// not read as they stand (`fieldsNotLoaded`: the record object's lines on
// the entries it could not load as they stand: past the end of the data, a
// tag that is not three digits ...), and a MARC-8 record kept as it came
// because its translation would not have been the whole record (`form`).
std::string LoadedRecordFaults(std::string_view stored, std::size_t illFormedAt, std::string_view fieldsNotLoaded,
                               const LoadedRecordForm& form);

}  // namespace tamsel
