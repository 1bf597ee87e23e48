#pragma once
// Where a field that the transfer adds stands in the base record.
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// FldAdd, and then, when the record's order rules left the new field last
// (the run's records keep their fields in the order they came in), the
// field moves up to where its tag belongs, so that a field the remove list
// took away and the transfer brings back stands where it stood, also in a
// record whose fields are not in tag order: where the deleted field of the
// same tag, indicators and text (links aside) stands; else after the last
// field of its own tag; else where the first deleted field of its tag
// stands; else before the first field with a higher tag, last when there
// is none. An 880 is placed so among the 880 fields that name the same
// tag in their $6; without such fields, before the first 880 that names a
// higher tag, else after the last 880; in a record without other 880
// fields, where tag 880 belongs. Where
// the rules placed the field themselves (before another field, or as a
// linked field of their 880 pairing) it stays; and it passes only fields
// that the rules hold equal (FldShiftUp), so their order is kept. The new
// field is current afterwards, as after FldAdd.
void AddFieldInPlace(Utf8MarcRecordClass& record, std::string_view tag, std::string_view indicators,
                     std::string_view text);

}  // namespace tamsel
