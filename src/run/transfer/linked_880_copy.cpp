#include "run/transfer/linked_880_copy.h"

#include <string>
#include <vector>

#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

// The text of an 880 copy: its new $6, then every subfield of the 880 but
// its first $6, in order.
std::string Copy880Text(const RecordField& linked, std::string_view newSubfield6) {
  std::string text(1, kDelimiter);
  text += '6';
  text += newSubfield6;
  bool skipped = false;
  for (const RecordSubfield& subfield : linked.Subfields()) {
    if (!skipped && subfield.Code() == "6") {
      skipped = true;
      continue;
    }
    text += kDelimiter;
    text += subfield.Code();
    text += subfield.Text();
  }
  return text;
}

}  // namespace

bool CopyLinked880(RunState& state, Utf8MarcRecordClass& sourceRecord, Utf8MarcRecordClass& baseRecord,
                   int& running880Number, int formatIndex, std::string_view sourceSubfield6) {
  if (baseRecord.FldPointer() < 0) return false;
  Utf8MarcRecordClass::CursorKeeper keepSource(sourceRecord);
  if (!baseRecord.SfdFindFirst("6")) {
    baseRecord.SetFldPointer(baseRecord.FldPointer());
    return false;
  }
  const std::string subfield6 = baseRecord.SfdText();
  const std::string tag = baseRecord.FldTag();
  // A $6 that links to no 880 of the source record goes.
  const auto dropLink = [&baseRecord] {
    baseRecord.SfdDelete();
    baseRecord.SetFldPointer(baseRecord.FldPointer());
    return false;
  };
  // Number 0 without a hyphen.
  const LinkId wanted = LinkOf(tag, sourceSubfield6.empty() ? std::string_view(subfield6) : sourceSubfield6);
  if (wanted.Number <= 0) return dropLink();
  // Every 880 that answers the link comes, in order: a field may carry one
  // in each of two scripts.
  const RecordLinks sourceLinks(sourceRecord);
  std::vector<RecordField> linked;
  for (const RecordField& field : sourceRecord.LiveFields()) {
    YieldToEvents();
    if (field.Tag() != "880") continue;
    const std::string* linked6 = FirstSubfieldText(field, "6");
    if (linked6 != nullptr && sourceLinks.AnsweredBy880(LinkOf("880", *linked6)) == wanted) linked.push_back(field);
  }
  if (linked.empty()) return dropLink();

  // Both ends keep what follows the number ("880-02.", "500-02/(N").
  ++running880Number;
  const std::string numbered = WithOccurrenceNumber(subfield6, running880Number);
  if (numbered != subfield6) baseRecord.SetSfdText(numbered);
  const std::string number = tag + "-" + OccurrenceText(running880Number);
  for (const RecordField& field : linked) {
    const std::string text =
        Copy880Text(field, number + std::string(AfterOccurrenceNumber(*FirstSubfieldText(field, "6"))));
    {
      // Kept after the change of subfield, which may have moved the field.
      const Utf8MarcRecordClass::CursorKeeper keeper(baseRecord);
      AddFieldInPlace(baseRecord, "880", field.Indicators(), text);
    }
    CountInFormatRow(state.Counters, formatIndex, Counter::Added880Fields);
    CountInLibraryRow(state.Counters, state.CurrentLibraryId, Counter::Added880Fields);
  }
  return true;
}

std::vector<int> Linked880Indexes(const Utf8MarcRecordClass& record, const LinkId& link) {
  std::vector<int> linked;
  if (link.Number <= 0) return linked;
  const RecordLinks links(record);
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880") continue;
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 != nullptr && links.AnsweredBy880(LinkOf("880", *subfield6)) == link) linked.push_back(field.Index());
  }
  return linked;
}

int DeleteLinked880(Utf8MarcRecordClass& record) {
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
