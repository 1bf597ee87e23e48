/*
 * Carries subject headings from the source record into the base record, kind by kind, as the
 * slash-separated subject-kinds option lists them, and counts the records and fields added for
 * each kind. It also deletes an OCLC base record's FAST headings when the catalogue record's
 * differ. For that deletion to let the catalogue's FAST headings in, it has to run before
 * TransferSubjectHeadings: with no FAST heading left in the base record, that kind no longer
 * counts as held, and every source FAST heading is added.
 */
#include "run/transfer/subject_fields.h"

#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/collected_fields.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

// A subject code with the counter for records that gained headings of it and the counter for
// fields added.
struct SubjectKind {
  std::string_view Code;
  Counter Records;
  Counter Fields;
};

constexpr SubjectKind kKinds[] = {
    {"lcsh", Counter::AddedLcshRecords, Counter::AddedLcshFields},
    {"mesh", Counter::AddedMeshRecords, Counter::AddedMeshFields},
    {"lcac", Counter::AddedLcacRecords, Counter::AddedLcacFields},
    {"nal", Counter::AddedNalRecords, Counter::AddedNalFields},
    {"cash", Counter::AddedCanadianEnglishRecords, Counter::AddedCanadianEnglishFields},
    {"rvm", Counter::AddedCanadianFrenchRecords, Counter::AddedCanadianFrenchFields},
};

// Any code not in kKinds, the empty code among them, counts here.
constexpr SubjectKind kOtherKind = {"", Counter::AddedOtherSubjectRecords, Counter::AddedOtherSubjectFields};

// The kind of a code, by exact match: a "7 nalt" heading is not an NAL one.
const SubjectKind& KindOfCode(std::string_view code) {
  for (const SubjectKind& kind : kKinds) {
    if (kind.Code == code) return kind;
  }
  return kOtherKind;
}

// Splits on '/' and drops empty pieces: "0 lcsh//7 fast/" gives "0 lcsh" and "7 fast".
std::vector<std::string_view> Pieces(std::string_view kinds) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= kinds.size()) {
    std::size_t end = kinds.find('/', start);
    if (end == std::string_view::npos) end = kinds.size();
    if (end > start) pieces.push_back(kinds.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// Skips the first two characters and trims the rest: "7 fast" gives "fast", and a piece of two
// characters or fewer gives "".
std::string_view PieceCode(std::string_view piece) { return piece.size() > 2 ? TrimView(piece.substr(2)) : ""; }

// A field of the line's tag, indicators and text (links aside) is in the
// record: a heading of a removed tag that an earlier kind brought back
// already.
bool BaseHoldsLine(const Utf8MarcRecordClass& record, std::string_view line) {
  // Both sides lose their linkage, so differing $6 occurrence numbers do not make one heading look
  // like two.
  const std::string wanted = LineWithoutLinkage(line);
  const std::string_view tag = line.substr(0, 3);
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == tag && FieldLineWithoutLinkage(field) == wanted) return true;
  }
  return false;
}

bool IsFast(const RecordField& field) {
  if (!IsCollectedSubjectTag(field.Tag())) return false;
  const std::string* source = FirstSubfieldText(field, "2");
  return source != nullptr && *source == "fast";
}

}  // namespace

void TransferSubjectHeadings(TransferWork& work) {
  const std::string_view removed = work.Options.RemoveTheseExpanded;
  for (const std::string_view piece : Pieces(work.Options.SubjectKinds)) {
    YieldToEvents();
    const std::string_view code = PieceCode(piece);
    const std::string lines = CollectSubjectFields(work.Source, piece, code);
    if (lines.empty()) continue;
    // A base record that holds headings of the kind keeps them; but the
    // headings of a tag that the remove list took from it come back, or a
    // second run would lose what the first brought.
    const bool baseHoldsKind = !CollectSubjectFields(work.Base, piece, code).empty();
    std::vector<std::string_view> incoming;
    for (const std::string_view line : SplitLines(lines)) {
      const bool removedTag = InBlankList(removed, line.substr(0, 3));
      // Every line of the kind goes in when the base record holds none of it; otherwise only lines
      // of a removed tag that the base record does not hold yet.
      if (!baseHoldsKind || (removedTag && !BaseHoldsLine(work.Base, line))) incoming.push_back(line);
    }
    if (incoming.empty()) continue;
    const SubjectKind& kind = KindOfCode(code);
    // Counted once per kind per call, and only when at least one field of it is added.
    work.Count(kind.Records);
    for (const std::string_view line : incoming) {
      YieldToEvents();
      work.AddField(line);
      work.Count(kind.Fields);
    }
  }
}

void RemoveReplacedFastHeadings(TransferWork& work) {
  if (work.State.CatalogueIsBase) return;
  bool fastWanted = false;
  for (const std::string_view piece : Pieces(work.Options.SubjectKinds)) {
    // Pieces never returns an empty piece, so piece[0] always exists.
    if (piece[0] == '7' && PieceCode(piece) == "fast") fastWanted = true;
  }
  if (!fastWanted) return;
  std::vector<std::string> incoming;
  for (const RecordField& field : work.Source.LiveFields()) {
    if (IsFast(field)) incoming.push_back(FieldLineWithoutLinkage(field));
  }
  if (incoming.empty()) return;
  std::vector<std::string> held;
  std::vector<int> heldFields;
  for (const RecordField& field : work.Base.LiveFields()) {
    if (!IsFast(field)) continue;
    held.push_back(FieldLineWithoutLinkage(field));
    heldFields.push_back(field.Index());
  }
  // Nothing is deleted when the base record has no FAST headings or when SameLines finds both
  // lists alike.
  if (heldFields.empty() || SameLines(held, incoming)) return;
  for (const int index : heldFields) {
    YieldToEvents();
    work.Base.SetFldPointer(index);
    DeleteFieldAndLinked880(work.Base);
  }
  // Set once after the loop; each heading's linked 880s go with it.
  work.Changed = true;
}

}  // namespace tamsel
