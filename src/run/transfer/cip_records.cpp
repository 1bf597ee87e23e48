/*
 * Replaces the provisional parts of a CIP base record with those of a published source record.
 * ReplaceCipData checks that some CIP option is on, then that the base is CIP and the source is
 * not, then runs the ticked parts in the order 300, 26X, 008 dates, 504. Each part compares the
 * two records without their $6 links and leaves the base alone when they agree or the source lacks
 * the part. Otherwise it sets work.Changed and counts the change by library.
 */
#include "run/transfer/cip_records.h"

#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/match_vernacular.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

bool Is26x(std::string_view tag) { return tag == "260" || tag == "264"; }

// The first 300 of the record as a field line without its linkage; "" when
// there is none.
std::string First300Line(const Utf8MarcRecordClass& record) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "300") return FieldLineWithoutLinkage(field);
  }
  return {};
}

// The base record's first 300 takes the source record's, with the 880s that
// go with it: the base 300's own go, the source's come over.
void Replace300(TransferWork& work) {
  // FldFindFirst makes each record's first 300 current; the reads below and SetFldInd and
  // SetFldText act on those current fields.
  if (!work.Source.FldFindFirst("300") || !work.Base.FldFindFirst("300")) return;
  const int sourceField = work.Source.FldPointer();
  const std::string indicators = work.Source.FldInd();
  const std::string text = work.Source.FldText();
  // The comparison leaves out $6, so a 300 that differs only in its links is not replaced.
  if (First300Line(work.Base) == First300Line(work.Source)) return;
  work.Base.SetFldInd(indicators);
  work.Base.SetFldText(text);
  // Linked880Copied is set only when there is a Vernacular object and its FieldReplaced returns
  // true for the source 300's index.
  if (work.Vernacular != nullptr && work.Vernacular->FieldReplaced(work, sourceField)) work.Linked880Copied = true;
  work.Changed = true;
  work.CountByLibrary(Counter::Cip300Replaced);
}

// Replaces the base record's fields with the tags by the source record's,
// counting each field added.
template <typename TagTest>
void ReplaceFields(TransferWork& work, TagTest wanted, Counter counter) {
  // Lines added to the base keep their $6; the unlinked copies serve only for the comparison.
  std::vector<std::string> incoming;
  std::vector<std::string> incomingUnlinked;
  for (const RecordField& field : work.Source.LiveFields()) {
    if (!wanted(field.Tag())) continue;
    incoming.push_back(FieldLine(field));
    incomingUnlinked.push_back(FieldLineWithoutLinkage(field));
  }
  if (incoming.empty()) return;
  std::vector<std::string> held;
  std::vector<int> heldFields;
  for (const RecordField& field : work.Base.LiveFields()) {
    if (!wanted(field.Tag())) continue;
    held.push_back(FieldLineWithoutLinkage(field));
    heldFields.push_back(field.Index());
  }
  // The comparison is sorted and ignores $6, so a base holding the same 264s in another order, or
  // with other links, is left as it is.
  if (SameLines(held, incomingUnlinked)) return;
  // Every held field goes, with its linked 880s, before any source field is added.
  for (const int index : heldFields) {
    YieldToEvents();
    work.Base.SetFldPointer(index);
    DeleteFieldAndLinked880(work.Base);
  }
  for (const std::string& line : incoming) {
    YieldToEvents();
    work.AddField(line);
    // The count goes up once per added field, so Cip26xReplaced and Cip504Replaced count fields,
    // not records.
    work.CountByLibrary(counter);
  }
  work.Changed = true;
}

void Replace008Dates(TransferWork& work) {
  const std::string dates = work.Source.Get008Value(6, 9);
  const std::string held = work.Base.Get008Value(6, 9);
  // The source must give all nine characters (008/06-14), and a base with no 008 value is never
  // given one.
  if (dates.size() != 9 || held.empty() || held == dates) return;
  work.Base.Change008Value(6, dates);
  work.Changed = true;
  work.CountByLibrary(Counter::Cip008DatesReplaced);
}

}  // namespace

// The test reads FldNorm of the first 300, so it leaves that field current.
bool IsCipRecord(Utf8MarcRecordClass& record) {
  if (!record.FldFindFirst("300")) return false;
  const std::string norm = record.FldNorm();
  return norm == "P CM" || norm == "PAGE CM" || norm == "PAGES CM";
}

void ReplaceCipData(TransferWork& work) {
  const DirectionOptionSet& options = work.Options;
  // With no CIP part ticked, neither record is tested, and their current fields stay as they were.
  if (!options.CipReplace300 && !options.CipReplace26x && !options.CipReplace008Dates && !options.CipReplace504) {
    return;
  }
  // A base and a source that are both CIP, or a base that is not, leave everything unchanged.
  if (!IsCipRecord(work.Base) || IsCipRecord(work.Source)) return;
  if (options.CipReplace300) Replace300(work);
  if (options.CipReplace26x) ReplaceFields(work, Is26x, Counter::Cip26xReplaced);
  if (options.CipReplace008Dates) Replace008Dates(work);
  if (options.CipReplace504) {
    ReplaceFields(work, [](std::string_view tag) { return tag == "504"; }, Counter::Cip504Replaced);
  }
}

}  // namespace tamsel
