#pragma once
// Where a field that a program adds to a record (a transfer from another
// record, an RDA change) comes to stand.
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// FldAdd, and then, when the record's order rules left the new field last
// (records read without order rules keep their fields in the order they
// came in), the field moves up to where its tag belongs, so that fields
// that stood in tag order still do, a field that a remove list took away
// and a transfer brings back stands where it stood, and a second run puts
// every field where the first did:
// - where a deleted field of the same tag, indicators and text (links
//   aside) stands;
// - else directly after the last field of its own tag, a deleted one
//   included: a 650 added to a record ordered 650 600 700 stands after
//   that 650, before the 600, and a new heading comes after the headings
//   of its tag that a remove list took away, whether they come back before
//   or after it (`Chemistry / Physics / Cataloging`, never `Cataloging /
//   Chemistry / Physics`);
// - else directly after the last field whose tag is not higher than its
//   own, first when there is none: a record that keeps 9XX fields before
//   its 010 gets a new 505 after its 5XX, not after its 035. A deleted
//   field counts, as it keeps its place: a 600 added where a 505 went
//   stands after the 505 that comes back.
// An 880 is placed so among the 880 fields, by the tag its $6 names; when
// no 880 names a tag that is not higher, before the first 880; in a record
// without other 880 fields, where tag 880 belongs. Where the rules placed
// the field themselves (before another field, or as a linked field of
// their 880 pairing) it stays; and it passes only fields that the rules
// hold equal (FldShiftUp), so their order is kept. The new field is
// current afterwards, as after FldAdd.
void AddFieldInPlace(Utf8MarcRecordClass& record, std::string_view tag, std::string_view indicators,
                     std::string_view text);

}  // namespace tamsel
