/*
 * Finds the 880s that answer a link, and deletes a field together with its 880 partners. Both
 * deleting functions act on the record's current field. They collect the indexes to change before
 * changing any, so deletions and $6 removals do not disturb the scan. DeleteFieldAndLinked880
 * picks its helper by whether the current field is an 880.
 */
#include "run/transfer/linked_880_copy.h"

#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"

namespace tamsel {
std::vector<int> Linked880Indexes(const Utf8MarcRecordClass& record, const LinkId& link) {
  std::vector<int> linked;
  // With occurrence 00 or no number, no 880 is taken to answer the link.
  if (link.Number <= 0) return linked;
  const RecordLinks links(record);
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880") continue;
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    // Matching goes through RecordLinks, so an 880 counts when it answers the link even if its own
    // $6 names another tag.
    if (subfield6 != nullptr && links.AnsweredBy880(LinkOf("880", *subfield6)) == link) linked.push_back(field.Index());
  }
  return linked;
}

int DeleteLinked880(Utf8MarcRecordClass& record) {
  // There is nothing to do without a current field, and an 880 has no 880s of its own: the result
  // is 0.
  if (record.FldPointer() < 0 || record.FldTag() == "880") return 0;
  const Utf8MarcRecordClass::CursorKeeper keeper(record);
  if (!record.SfdFindFirst("6")) return 0;
  const std::vector<int> linked = Linked880Indexes(record, LinkOf(record.FldTag(), record.SfdText()));
  for (const int index : linked) {
    record.SetFldPointer(index);
    record.FldDelete();
  }
  return static_cast<int>(linked.size());
}

namespace {

// The current field is an 880 about to go: the regular field it answers
// loses its $6, unless another 880 still answers that link, so that no
// regular field is left naming an 880 that is gone.
void DropRegularFieldsLink(Utf8MarcRecordClass& record) {
  const Utf8MarcRecordClass::CursorKeeper keeper(record);
  if (!record.SfdFindFirst("6")) return;
  const LinkId link = RecordLinks(record).AnsweredBy880(LinkOf("880", record.SfdText()));
  if (link.Number <= 0 || link.Tag == "880") return;
  const int self = record.FldPointer();
  // Example: a 245 answered by two 880s in two scripts keeps its $6 when one of them goes; only
  // the last to go removes it.
  for (const int index : Linked880Indexes(record, link)) {
    if (index != self) return;
  }
  std::vector<int> regular;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != link.Tag) continue;
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 != nullptr && LinkOf(field.Tag(), *subfield6) == link) regular.push_back(field.Index());
  }
  for (const int index : regular) {
    record.SetFldPointer(index);
    if (record.SfdFindFirst("6")) record.SfdDelete();
  }
}

}  // namespace

void DeleteFieldAndLinked880(Utf8MarcRecordClass& record) {
  if (record.FldPointer() < 0) return;
  if (record.FldTag() == "880") {
    DropRegularFieldsLink(record);
  } else {
    DeleteLinked880(record);
  }
  record.FldDelete();
}

}  // namespace tamsel
