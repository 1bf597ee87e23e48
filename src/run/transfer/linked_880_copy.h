#pragma once
// The 880s that answer a field, and the deletion of a field together with
// its 880s (a record's clean-up before its match; within a match the
// vernacular model, match_vernacular.h, holds them).
#include <string_view>
#include <vector>

#include "cathelpers/linkage_subfields.h"

namespace tamsel {

class Utf8MarcRecordClass;

// The indexes of the record's 880 fields that answer `link` (link_pairs.h),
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
