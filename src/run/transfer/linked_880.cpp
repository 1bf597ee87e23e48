#include "run/transfer/linked_880.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/field_text_forms.h"
#include "display/record_text_display.h"
#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/scripts_880.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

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

// The first field of the record with the tag whose NACO form is `naco` and
// that is not among `taken`; with `unlinkedOnly`, one without a $6. -1 when
// none.
int FindPartner(Utf8MarcRecordClass& record, std::string_view tag, const std::string& naco, bool unlinkedOnly,
                const std::vector<int>& taken = {}) {
  std::vector<std::pair<int, bool>> candidates;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == tag) candidates.emplace_back(field.Index(), FirstSubfieldText(field, "6") != nullptr);
  }
  for (const auto& [index, linked] : candidates) {
    YieldToEvents();
    if (unlinkedOnly && linked) continue;
    if (std::find(taken.begin(), taken.end(), index) != taken.end()) continue;
    record.SetFldPointer(index);
    if (record.FldNormNaco() == naco) return index;
  }
  return -1;
}

// The scripts of the record's 880 at `index` (none when it is gone).
Scripts880 ScriptsAt(const Utf8MarcRecordClass& record, int index) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() == index) return ScriptsOf880(field);
  }
  return {};
}

bool HasSubfield6(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.SfdFindFirst("6");
}

// An 880 made of a new $6 and every subfield of `linked` but its first $6.
std::string Copy880Text(Utf8MarcRecordClass& record, int linked, std::string_view subfield6) {
  record.SetFldPointer(linked);
  std::string text(1, kDelimiter);
  text += '6';
  text += subfield6;
  bool skipped = false;
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext()) {
    if (!skipped && record.SfdCode() == "6") {
      skipped = true;
      continue;
    }
    text += kDelimiter;
    text += record.SfdCode();
    text += record.SfdText();
  }
  return text;
}

// The content of the record's field at `index` ("" when it is gone).
std::string Content880Of(const Utf8MarcRecordClass& record, int index) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() == index) return Content880(field);
  }
  return {};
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
    if (!found && field.Tag == "440") visit("830");
    if (!found && field.Tag == "830") visit("440");
    (found ? paired : unpaired).Add(field.Tag);
  }

  int result;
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
    result = kAllPairedSomeLinked;
    detailText = "some paired: " + paired.Text();
  }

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

bool Transfer880Fields(RunState& state, int& running880Number, Utf8MarcRecordClass& sourceRecord,
                       Utf8MarcRecordClass& baseRecord, std::string& unmatchedText, int formatIndex,
                       std::vector<std::string>* unplaced880s) {
  unmatchedText.clear();
  if (unplaced880s != nullptr) unplaced880s->clear();
  bool broughtOver = false;
  Utf8MarcRecordClass::CursorKeeper keepSource(sourceRecord);

  struct Linked {
    int Index;
    std::string Tag;
    std::string Subfield6;
    std::size_t Own880 = 0;  // an 880's place in source880s
  };
  // What became of a source 880: placed in the base record (or found there
  // already), spoken for by its regular field's unmatched entry, or neither
  // yet.
  enum class Fate { kOpen, kPlaced, kWithItsField };
  struct Source880 {
    int Index;
    const std::string* Subfield6;  // nullptr without a $6
    LinkId Link;
    Fate Outcome = Fate::kOpen;
  };
  // The source record's fields with a $6, in record order, and its 880s
  // (those without a $6 too), each with the link it answers.
  std::vector<Linked> inOrder;
  std::vector<Source880> source880s;
  const RecordLinks sourceLinks(sourceRecord);
  for (const RecordField& field : sourceRecord.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    const bool is880 = field.Tag() == "880";
    if (is880) {
      const LinkId link = subfield6 == nullptr ? LinkId{} : sourceLinks.AnsweredBy880(LinkOf("880", *subfield6));
      source880s.push_back({field.Index(), subfield6, link});
    }
    if (subfield6 != nullptr) {
      inOrder.push_back({field.Index(), field.Tag(), *subfield6, is880 ? source880s.size() - 1 : 0});
    }
  }
  // Every 880 that answers the link, in record order: a field may carry one
  // in each of two scripts.
  auto linked880sOf = [&](const LinkId& link) {
    std::vector<Source880*> linked;
    if (link.Number <= 0) return linked;
    for (Source880& candidate : source880s) {
      if (candidate.Link == link) linked.push_back(&candidate);
    }
    return linked;
  };
  auto copy880 = [&](const Source880& field, std::string_view subfield6) {
    sourceRecord.SetFldPointer(field.Index);
    const std::string indicators = sourceRecord.FldInd();
    const std::string text = field.Subfield6 == nullptr ? sourceRecord.FldText()
                                                        : Copy880Text(sourceRecord, field.Index, subfield6);
    AddFieldInPlace(baseRecord, "880", indicators, text);
    broughtOver = true;
  };

  // The base fields already partnered with a source field.
  std::vector<int> taken;
  auto addUnmatched = [&](int index, std::string_view tag) {
    if (!unmatchedText.empty()) unmatchedText += "\r\n";
    unmatchedText += std::string(tag) + " " + DisplayText(sourceRecord, index);
  };

  for (const Linked& field : inOrder) {
    YieldToEvents();
    const LinkageParts link = SplitLinkage(field.Subfield6);
    if (field.Tag != "880") {
      if (!link.HasHyphen) continue;
      const std::vector<Source880*> linked880s = linked880sOf(LinkOf(field.Tag, field.Subfield6));
      sourceRecord.SetFldPointer(field.Index);
      const std::string naco = sourceRecord.FldNormNaco();
      // Source fields of one form (differing in case, say) each take a base
      // field of their own, in order.
      int partner = FindPartner(baseRecord, field.Tag, naco, false, taken);
      if (partner == -1 && field.Tag == "440") partner = FindPartner(baseRecord, "830", naco, true, taken);
      if (partner == -1 && field.Tag == "830") partner = FindPartner(baseRecord, "440", naco, true, taken);
      if (partner == -1) {
        // Every partner went to an earlier field of the same form: its 880s
        // have no place and are listed on their own (left open).
        if (FindPartner(baseRecord, field.Tag, naco, false) != -1) continue;
        addUnmatched(field.Index, field.Tag);
        // The field's entry speaks for its 880s.
        for (Source880* linked880 : linked880s) linked880->Outcome = Fate::kWithItsField;
        continue;
      }
      taken.push_back(partner);
      if (linked880s.empty()) continue;
      // The partner's own 880s stand for this field's in their scripts; an
      // 880 in a script they lack joins them, on their link. A partner
      // whose $6 leads to no 880 takes this field's in their place.
      // (HasSubfield6 left the partner's $6 current.)
      const bool partnerHas6 = HasSubfield6(baseRecord, partner);
      const std::vector<int> own880s =
          partnerHas6 ? Linked880Indexes(baseRecord, LinkOf(baseRecord.FldTag(), baseRecord.SfdText()))
                      : std::vector<int>();
      if (!own880s.empty()) {
        Scripts880 ownScripts;
        std::string ownSubfield6;
        for (const RecordField& own : baseRecord.LiveFields()) {
          if (std::find(own880s.begin(), own880s.end(), own.Index()) == own880s.end()) continue;
          ownScripts = ScriptsJoined(ownScripts, ScriptsOf880(own));
          if (ownSubfield6.empty()) ownSubfield6 = *FirstSubfieldText(own, "6");
        }
        std::vector<Source880*> further;
        for (Source880* linked880 : linked880s) {
          linked880->Outcome = Fate::kPlaced;
          if (!ScriptsWithin(ScriptsAt(sourceRecord, linked880->Index), ownScripts)) {
            further.push_back(linked880);
          }
        }
        for (const Source880* linked880 : further) {
          CountInFormatRow(state.Counters, formatIndex, Counter::Own880NonZeroFields);
          copy880(*linked880, WithAfterOccurrenceNumber(ownSubfield6, AfterOccurrenceNumber(*linked880->Subfield6)));
        }
        continue;
      }

      ++running880Number;
      const std::string number = OccurrenceText(running880Number);
      baseRecord.SetFldPointer(partner);
      const std::string partnerTag = baseRecord.FldTag();
      // Only the number changes: what follows it in the source field's $6
      // ("880-21." gives "880-04.") stays, as on the 880.
      const std::string subfield6 = WithOccurrenceNumber(field.Subfield6, running880Number);
      if (partnerHas6 && baseRecord.SfdFindFirst("6")) {
        baseRecord.SetSfdText(subfield6);
      } else {
        baseRecord.SfdAdd("6", subfield6);
      }
      // Each 880 keeps its own indicators (a vernacular title's nonfiling
      // count is its own) and what follows its number; they come in the
      // source record's order.
      for (Source880* linked880 : linked880s) {
        CountInFormatRow(state.Counters, formatIndex, Counter::Own880NonZeroFields);
        copy880(*linked880, partnerTag + "-" + number + std::string(AfterOccurrenceNumber(*linked880->Subfield6)));
        linked880->Outcome = Fate::kPlaced;
      }
      continue;
    }

    // An 880 without a regular field; a script code or other text after the
    // number does not change that.
    if (!NamesNoRegularField(field.Subfield6)) continue;
    source880s[field.Own880].Outcome = Fate::kPlaced;
    sourceRecord.SetFldPointer(field.Index);
    const std::string naco = sourceRecord.FldNormNaco();
    if (FindPartner(baseRecord, "880", naco, false) != -1) continue;
    CountInFormatRow(state.Counters, formatIndex, Counter::Own880ZeroFields);
    copy880(source880s[field.Own880], field.Subfield6);
  }

  // An 880 that answers no regular field of the source record (its $6 names
  // a tag no field of its number carries, or has no number) is kept as one
  // without a regular field, unless the base record says the same already.
  std::vector<std::string> baseContents;
  bool baseContentsRead = false;
  for (Source880& field : source880s) {
    if (field.Outcome != Fate::kOpen || sourceLinks.HasRegularField(field.Link)) continue;
    if (!baseContentsRead) baseContents = Contents880(baseRecord);
    baseContentsRead = true;
    const std::string content = Content880Of(sourceRecord, field.Index);
    field.Outcome = Fate::kPlaced;
    if (HoldsContent(baseContents, content)) continue;
    CountInFormatRow(state.Counters, formatIndex, Counter::Own880ZeroFields);
    copy880(field, field.Subfield6 == nullptr ? std::string() : WithoutLink(*field.Subfield6));
    baseContents.push_back(content);
  }

  // What is left has no place in the base record (the 880s of a field
  // without a partner, or of a second field of one form whose partner the
  // first took): the cataloguer hears of it rather than losing it.
  for (const Source880& field : source880s) {
    if (field.Outcome == Fate::kOpen) addUnmatched(field.Index, "880");
    if (field.Outcome == Fate::kPlaced || unplaced880s == nullptr) continue;
    sourceRecord.SetFldPointer(field.Index);
    unplaced880s->push_back("880 " + FldTextFormatted(sourceRecord, 3));
  }
  if (broughtOver) CountInFormatRow(state.Counters, formatIndex, Counter::Own880Records);
  return broughtOver;
}

}  // namespace tamsel
