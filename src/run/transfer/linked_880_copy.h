#pragma once
// The 880 that goes with a field just added to the base record, and the
// deletion of a base field together with its 880.
#include <string_view>
#include <vector>

#include "run/state/run_state.h"
#include "cathelpers/linkage_subfields.h"

namespace tamsel {

class Utf8MarcRecordClass;

// Called right after a field was added to `baseRecord` (the added field is
// current). When the field has a $6 that links to 880s of `sourceRecord`,
// the link takes `running880Number` + 1 and a copy of each of those 880s (a
// field may carry one in each of two scripts) is added to the base record,
// in their order, among its 880 fields (AddFieldInPlace): true. Otherwise the added field loses its $6 (a link that
// points nowhere in the base record) and the result is false. Both records'
// current fields are where they were. Counts `Added880Fields` once per 880.
// `sourceSubfield6`, when given, is the $6 the field had in the source
// record (the added field may carry another number already).
bool CopyLinked880(RunState& state, Utf8MarcRecordClass& sourceRecord, Utf8MarcRecordClass& baseRecord,
                   int& running880Number, int formatIndex, std::string_view sourceSubfield6 = {});

// The indexes of the record's 880 fields that answer `link` (record_links.h),
// in record order; none for a link without a number.
std::vector<int> Linked880Indexes(const Utf8MarcRecordClass& record, const LinkId& link);

// Called before the current field of `record` is deleted or given other
// text: deletes the 880 fields its $6 links to, so that no 880 is left
// pointing at a field that is gone. The current field stays current. The
// number of 880 fields deleted.
int DeleteLinked880(Utf8MarcRecordClass& record);

// Deletes the current field of `record` together with the 880 fields its
// $6 links to: every step that drops a base field goes through here, so
// that no 880 is left naming a field that is gone. An 880 that goes takes
// the $6 off the regular field it names (when no other 880 answers it). The
// field cursor stays on the deleted field.
void DeleteFieldAndLinked880(Utf8MarcRecordClass& record);

}  // namespace tamsel
