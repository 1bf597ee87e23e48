#include "run/transfer/field_placement.h"

#include <optional>
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"

namespace tamsel {
namespace {

// The tag an 880 takes its place by among the 880 fields: the one its $6
// names ("650-03/$1" names 650).
std::string_view LinkedTag(const RecordField& field) {
  const std::string* subfield6 = FirstSubfieldText(field, "6");
  if (subfield6 == nullptr || subfield6->size() < 3) return field.Tag();
  return std::string_view(*subfield6).substr(0, 3);
}

// The first live field other than `added` whose tag sorts after `tag`; -1
// when there is none.
int FirstWithHigherTag(const Utf8MarcRecordClass& record, int added, std::string_view tag) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() != added && field.Tag() > tag) return field.Index();
  }
  return -1;
}

// The same for an 880 among the other 880 fields, by the tags their $6
// names; when none names a higher tag, the live field that follows the last
// of them (-1 when that is the added field itself, which is last).
int First880WithHigherLink(const Utf8MarcRecordClass& record, int added, std::string_view linkedTag) {
  int last880 = -1;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() == added || field.Tag() != "880") continue;
    if (LinkedTag(field) > linkedTag) return field.Index();
    last880 = field.Index();
  }
  if (last880 == -1) return FirstWithHigherTag(record, added, "880");
  bool passed = false;
  for (const RecordField& field : record.LiveFields()) {
    if (passed) return field.Index() == added ? -1 : field.Index();
    passed = field.Index() == last880;
  }
  return -1;
}

// What a field is placed by: its tag, and for an 880 the tag its $6 names.
bool SamePlacing(const RecordField& field, std::string_view tag, std::string_view linkedTag) {
  return field.Tag() == tag && (tag != "880" || LinkedTag(field) == linkedTag);
}

// The field the added one goes before when the record holds fields placed
// by the same tag, deleted ones too (a deleted field keeps its place in the
// record's order): a deleted field with the same indicators and text (its
// links aside), so that a field the remove list took away and the transfer
// brings back stands where it stood, also among fields of other tags or
// where a higher tag stands earlier; else right after the last live field
// of its tag; else the first deleted field of its tag. -1 when the added
// field stays last; nullopt when no field is placed by its tag.
std::optional<int> PlaceAmongItsTag(Utf8MarcRecordClass& record, const RecordField& added) {
  const std::string tag = added.Tag();
  const std::string linkedTag(LinkedTag(added));
  const std::string line = FieldLineWithoutLinkage(added);
  const Utf8MarcRecordClass::CursorKeeper keep(record);
  std::optional<int> twin;
  std::optional<int> firstDeleted;
  std::optional<int> afterLastLive;
  bool lastWasLive = false;
  for (bool more = record.FldMoveFirst(false); more; more = record.FldMoveNext(false)) {
    const std::optional<RecordField> field = record.CurrentFieldView();
    if (!field) break;
    if (lastWasLive) afterLastLive = field->Index() == added.Index() ? -1 : field->Index();
    lastWasLive = false;
    if (field->Index() == added.Index() || !SamePlacing(*field, tag, linkedTag)) continue;
    if (!field->Entry().Deleted) {
      lastWasLive = true;
      continue;
    }
    if (!firstDeleted) firstDeleted = field->Index();
    if (!twin && FieldLineWithoutLinkage(*field) == line) twin = field->Index();
  }
  if (lastWasLive) afterLastLive = -1;
  if (twin) return twin;
  if (afterLastLive) return afterLastLive;
  return firstDeleted;
}

}  // namespace

void AddFieldInPlace(Utf8MarcRecordClass& record, std::string_view tag, std::string_view indicators,
                     std::string_view text) {
  const int count = record.FldCount();
  record.FldAdd(tag, indicators, text);
  // Nothing added (a second 008 only changes the first): nothing to place.
  if (record.FldCount() == count) return;
  const std::optional<RecordField> added = record.CurrentFieldView();
  if (!added || added->Entry().Deleted) return;
  // Placed by the order rules: before another field, or as a linked field.
  if (added->Entry().NextField != -1 || !added->Entry().LinkageKey.empty()) return;
  const int index = added->Index();
  std::optional<int> place = PlaceAmongItsTag(record, *added);
  if (!place) {
    place = added->Tag() == "880" ? First880WithHigherLink(record, index, LinkedTag(*added))
                                  : FirstWithHigherTag(record, index, added->Tag());
  }
  const int before = *place;
  if (before == -1) return;
  const Utf8MarcRecordClass::CursorKeeper keep(
      record, Utf8MarcRecordClass::CursorKeeper::kField | Utf8MarcRecordClass::CursorKeeper::kSubfield);
  // One place up at a time (deleted fields count as places), until the
  // field has passed `before` or the rules hold the two fields apart.
  for (;;) {
    const int previous = record.CurrentFieldView()->Entry().PreviousField;
    if (previous == -1) return;
    record.FldShiftUp();
    if (record.CurrentFieldView()->Entry().PreviousField == previous || previous == before) return;
  }
}

}  // namespace tamsel
