/*
 * Compares the $6-linked fields of two records by NACO form, and runs one match's 880 transfer
 * through a vernacular model. Check880Pairing reads the first record's linked fields and all of
 * the second's up front. For each linked field it counts every second-record field of the same tag
 * and form, with 440 and 830 standing in for each other. It sorts the field's tag into a paired or
 * unpaired list and turns the counts into a result code. Transfer880Fields leaves the matching and
 * writing to MatchVernacular.
 */
#include "run/transfer/linked_880.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/field_text_forms.h"
#include "display/record_text_display.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/match_vernacular.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

// Tags in the order first met, each once, joined by single blanks.
class TagList {
 public:
  void Add(const std::string& tag) {
    if (InBlankList(text_, tag)) return;
    if (!text_.empty()) text_ += ' ';
    text_ += tag;
  }
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  std::string text_;
};

// The NACO forms of a record's fields, made once each; valid while the
// record does not change.
class NacoForms {
 public:
  explicit NacoForms(Utf8MarcRecordClass& record) : record_(record) {}
  // The first request for an index moves the record's field cursor to build the form; later
  // requests come from the map.
  const std::string& Of(int index) {
    auto found = forms_.find(index);
    if (found == forms_.end()) {
      record_.SetFldPointer(index);
      found = forms_.emplace(index, record_.FldNormNaco()).first;
    }
    return found->second;
  }

 private:
  Utf8MarcRecordClass& record_;
  std::unordered_map<int, std::string> forms_;
};

std::string DisplayText(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return FldTextFormatted(record, 0, false, 10, kAllSubfieldCodes);
}

const char* const kAsterisks = "**********************************************";

// The asterisk line is written once per check, before the first match. Both lines show the
// examined field's tag, so a 440 paired with an 830 prints 440 twice.
void TracePartner(std::ostream& trace, bool& starred, Utf8MarcRecordClass& first, int examined,
                  Utf8MarcRecordClass& second, int partner) {
  if (!starred) trace << kAsterisks << "\n";
  starred = true;
  first.SetFldPointer(examined);
  const std::string tag = first.FldTag();
  trace << "MATCH: " << tag << ":" << first.FldInd() << ":" << DisplayText(first, examined) << "\n";
  second.SetFldPointer(partner);
  trace << "       " << tag << ":" << second.FldInd() << ":" << DisplayText(second, partner) << "\n\n";
}

bool HasSubfield6(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.SfdFindFirst("6");
}

}  // namespace

int Check880Pairing(std::ostream* trace, Utf8MarcRecordClass& firstRecord, Utf8MarcRecordClass& secondRecord,
                    std::string& detailText) {
  detailText.clear();
  int partners = 0;
  int linkedPartners = 0;
  bool examinedAny = false;
  bool starred = false;
  TagList paired;
  TagList unpaired;
  NacoForms secondForms(secondRecord);

  struct Examined {
    int Index;
    std::string Tag;
  };
  std::vector<Examined> examined;
  // Both field lists are read before the loop below, which moves the cursors of both records.
  for (const RecordField& field : firstRecord.LiveFields()) {
    YieldToEvents();
    if (field.Tag() == "880" || FirstSubfieldText(field, "6") == nullptr) continue;
    examined.push_back({field.Index(), field.Tag()});
  }
  std::vector<std::pair<int, std::string>> secondFields;
  for (const RecordField& field : secondRecord.LiveFields()) secondFields.emplace_back(field.Index(), field.Tag());

  for (const Examined& field : examined) {
    YieldToEvents();
    examinedAny = true;
    firstRecord.SetFldPointer(field.Index);
    const std::string naco = firstRecord.FldNormNaco();
    bool found = false;
    // Every matching field counts, so one examined field with two partners of its form adds 2 to
    // partners.
    auto visit = [&](std::string_view tag) {
      for (const auto& [index, otherTag] : secondFields) {
        if (otherTag != tag || secondForms.Of(index) != naco) continue;
        found = true;
        ++partners;
        if (HasSubfield6(secondRecord, index)) ++linkedPartners;
        if (trace != nullptr) TracePartner(*trace, starred, firstRecord, field.Index, secondRecord, index);
      }
    };
    visit(field.Tag);
    // The other tag is tried only when the field's own tag gave no partner.
    if (!found && field.Tag == "440") visit("830");
    if (!found && field.Tag == "830") visit("440");
    (found ? paired : unpaired).Add(field.Tag);
  }

  int result;
  // Example: partners 3 and linkedPartners 3 with one unpaired tag give kSomeUnpairedAllLinked,
  // with the unpaired tags as detail.
  if (!unpaired.Empty()) {
    if (partners == 0) {
      result = kNonePaired;
    } else if (linkedPartners == 0) {
      result = kSomeUnpairedNoneLinked;
    } else if (linkedPartners == partners) {
      result = kSomeUnpairedAllLinked;
    } else {
      result = kSomeUnpairedSomeLinked;
    }
    detailText = unpaired.Text();
  } else if (!examinedAny) {
    result = kNoLinkedFields;
  } else if (linkedPartners == 0) {
    result = kAllPairedNoneLinked;
    detailText = "none paired";
  } else if (linkedPartners == partners) {
    result = kAllPairedAllLinked;
  } else {
    // Every examined tag found a partner on this branch, so the detail lists all of them, not only
    // those with linked partners.
    result = kAllPairedSomeLinked;
    detailText = "some paired: " + paired.Text();
  }

  // Result 0 writes nothing; the FROM and TO listings are limited to 001 and the unpaired tags.
  if (trace != nullptr) {
    if (!unpaired.Empty()) {
      if (!starred) *trace << kAsterisks << "\n";
      *trace << (partners > 0 ? "SOME FIELDS UNMATCHED: " : "ALL FIELDS UNMATCHED: ") << unpaired.Text() << "\n\n";
      const std::string tags = "001 " + unpaired.Text();
      *trace << "FROM:\n" << TextFormatted(firstRecord, 0, 2, tags, false, 10, 0) << "\n";
      *trace << "TO:\n" << TextFormatted(secondRecord, 0, 2, tags, false, 10, 0) << "\n\n";
    } else if (result >= kAllPairedAllLinked && result <= kAllPairedNoneLinked) {
      *trace << "ALL FIELDS WITH $6 WERE MATCHED\n\n";
    }
  }
  return result;
}

// New links take numbers above running880Number, which comes back as the work's running number
// after Write.
bool Transfer880Fields(RunState& state, int& running880Number, Utf8MarcRecordClass& sourceRecord,
                       Utf8MarcRecordClass& baseRecord, std::string& unmatchedText, int formatIndex,
                       std::vector<std::string>* unplaced880s) {
  const Utf8MarcRecordClass::CursorKeeper keepSource(sourceRecord);
  TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, formatIndex};
  work.Running880Number = running880Number;
  MatchVernacular vernacular(baseRecord, sourceRecord);
  work.Vernacular = &vernacular;
  bool broughtOver = false;
  // Transfer880s must run before Write. The model set the base record's 880s aside when it was
  // made, and Write brings back those that stay; a second Write returns an empty result.
  unmatchedText = vernacular.Transfer880s(work, broughtOver);
  const VernacularWritten written = vernacular.Write(work);
  running880Number = work.Running880Number;
  if (unplaced880s != nullptr) *unplaced880s = written.Unplaced;
  return written.Changed;
}

}  // namespace tamsel
