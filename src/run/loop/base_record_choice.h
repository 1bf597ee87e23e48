#pragma once
// The choice of the base record for one matching pair: the selection rules
// in order, then the default direction. When the OCLC record becomes the
// base it takes the catalogue record's identity (001 = the catalogue record
// number, no 003, the catalogue record's 005).
#include <string_view>

#include "run/state/run_state.h"

namespace tamsel {

class Utf8MarcRecordClass;
class ResultWriter;

// Returns 1 when the OCLC record is the base record, 0 when the catalogue
// record is; the result is the row of the direction option sets. Both
// objects are loaded from the texts first, so nothing of an earlier match
// takes part. Afterwards
// `baseRecord` holds the base record and `oclcRecord` the source record.
// Decisions for the OCLC record are counted in the format's counters; a
// decision by a rule is written as an "OCLC record preferred" result.
int ChooseBaseRecord(int formatIndex, Utf8MarcRecordClass& oclcRecord, Utf8MarcRecordClass& baseRecord,
                     std::string_view oclcRecordText, std::string_view catalogueRecordText,
                     std::string_view catalogueRecordNumber, RunState& state, ResultWriter& results);

}  // namespace tamsel
