#include "marc/field_placement.h"

#include <optional>
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {
namespace {

const std::string* FirstSubfieldText(const RecordField& field, std::string_view code) {
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() == code) return &subfield.Text();
  }
  return nullptr;
}

// The tag an 880 takes its place by among the 880 fields: the one its $6
// names ("650-03/$1" names 650).
std::string_view LinkedTag(const RecordField& field) {
  const std::string* subfield6 = FirstSubfieldText(field, "6");
  if (subfield6 == nullptr || subfield6->size() < 3) return field.Tag();
  return std::string_view(*subfield6).substr(0, 3);
}

// What a field is placed by: its tag, and for an 880 the tag its $6 names.
bool SamePlacing(const RecordField& field, std::string_view tag, std::string_view linkedTag) {
  return field.Tag() == tag && (tag != "880" || LinkedTag(field) == linkedTag);
}

// The same tag, indicators and subfields, the $6 subfields left out: a
// field and the one that another record brings back in its place, whose
// links are made again.
bool SameApartFromLinks(const RecordField& a, const RecordField& b) {
  if (a.Tag() != b.Tag() || a.IsControl() != b.IsControl()) return false;
  if (a.IsControl()) return a.Text() == b.Text();
  if ((a.Indicators() + "  ").substr(0, 2) != (b.Indicators() + "  ").substr(0, 2)) return false;
  auto left = a.Subfields().begin();
  auto right = b.Subfields().begin();
  const auto end = a.Subfields().end();
  for (;;) {
    while (left != end && (*left).Code() == "6") ++left;
    while (right != end && (*right).Code() == "6") ++right;
    if (left == end || right == end) return left == end && right == end;
    if ((*left).Code() != (*right).Code() || (*left).Text() != (*right).Text()) return false;
    ++left;
    ++right;
  }
}

// The field the added one is to stand directly after (-1: first), by the
// rules of AddFieldInPlace; the walk takes in deleted fields, which keep
// their places in the record's order.
int PlaceAfter(const Utf8MarcRecordClass& record, const RecordField& added) {
  const std::string& tag = added.Tag();
  const bool is880 = tag == "880";
  const std::string_view linkedTag = LinkedTag(added);
  std::optional<int> twin;
  std::optional<int> lastOfTag;
  std::optional<int> first880;
  std::optional<int> last880NotHigher;
  int lastNotHigher = -1;
  for (const RecordField& field : record.FieldsInOrder()) {
    if (field.Index() == added.Index()) continue;
    const int previous = field.Entry().PreviousField;
    if (SamePlacing(field, tag, linkedTag)) {
      // A deleted field of the tag counts as one of its tag: what comes back
      // takes its place, and a new field goes after it.
      lastOfTag = field.Index();
      if (field.Entry().Deleted && !twin && SameApartFromLinks(field, added)) twin = previous;
    }
    // A deleted field keeps its place: a 600 added where a 505 was taken
    // away stands after it, so that the 505 brought back precedes the 600.
    if (field.Tag() <= tag) lastNotHigher = field.Index();
    if (is880 && field.Tag() == "880") {
      if (!first880) first880 = previous;
      if (LinkedTag(field) <= linkedTag) last880NotHigher = field.Index();
    }
  }
  if (twin) return *twin;
  if (lastOfTag) return *lastOfTag;
  if (last880NotHigher) return *last880NotHigher;
  if (first880) return *first880;
  return lastNotHigher;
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
  const int after = PlaceAfter(record, *added);
  const Utf8MarcRecordClass::CursorKeeper keep(
      record, Utf8MarcRecordClass::CursorKeeper::kField | Utf8MarcRecordClass::CursorKeeper::kSubfield);
  // One place up at a time (deleted fields count as places), until the
  // field stands after `after` or the rules hold the two fields apart.
  for (;;) {
    const int previous = record.CurrentFieldView()->Entry().PreviousField;
    if (previous == after || previous == -1) return;
    record.FldShiftUp();
    if (record.CurrentFieldView()->Entry().PreviousField == previous) return;
  }
}

}  // namespace tamsel
