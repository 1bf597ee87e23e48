#include "run/transfer/taken_vernacular.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/link_pairs.h"
#include "run/transfer/linkage_subfields.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/scripts_880.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

struct RegularField {
  int Index;
  std::string Tag;
  std::string Naco;
  std::string Subfield6;
};

// The NACO form of the record's field at `index`.
std::string NacoOf(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.FldNormNaco();
}

// The 880's text with `subfield6` in place of its first $6 (first in the
// field when it had none; none when `subfield6` is empty and it had none).
std::string WithSubfield6(std::string_view text, std::string_view subfield6) {
  std::string out;
  if (!subfield6.empty()) out.append(1, kDelimiter).append("6").append(subfield6);
  bool replaced = false;
  std::size_t at = text.find(kDelimiter);
  if (at == std::string_view::npos) return out;
  while (at < text.size()) {
    std::size_t next = text.find(kDelimiter, at + 1);
    if (next == std::string_view::npos) next = text.size();
    const std::string_view subfield = text.substr(at, next - at);
    if (!replaced && subfield.size() >= 2 && subfield[1] == '6') {
      replaced = true;
    } else {
      out += subfield;
    }
    at = next;
  }
  return out;
}

}  // namespace

BaseVernacular::BaseVernacular(Utf8MarcRecordClass& record) {
  bool any880 = false;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "880") {
      any880 = true;
      break;
    }
  }
  if (!any880) return;
  const Utf8MarcRecordClass::CursorKeeper keep(record);
  const RecordLinks links(record);
  std::map<LinkId, RegularField> regular;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "880" || subfield6 == nullptr) continue;
    const LinkId link = LinkOf(field.Tag(), *subfield6);
    if (link.Number > 0) regular.emplace(link, RegularField{field.Index(), field.Tag(), std::string(), *subfield6});
  }
  for (auto& [link, field] : regular) field.Naco = NacoOf(record, field.Index);
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880") continue;
    Entry entry;
    entry.Index = field.Index();
    entry.Indicators = field.Indicators();
    entry.Text = field.Text();
    entry.Content = Content880(field);
    entry.Scripts = ScriptsOf880(field);
    if (const std::string* subfield6 = FirstSubfieldText(field, "6")) {
      entry.Subfield6 = *subfield6;
      const auto answered = regular.find(links.AnsweredBy880(LinkOf("880", *subfield6)));
      if (answered != regular.end()) {
        entry.FieldIndex = answered->second.Index;
        entry.FieldTag = answered->second.Tag;
        entry.FieldNaco = answered->second.Naco;
        entry.FieldSubfield6 = answered->second.Subfield6;
      }
    }
    entries_.push_back(std::move(entry));
  }
}

bool GiveBackTakenVernacular(TransferWork& work, const BaseVernacular& before) {
  if (before.Entries().empty()) return false;
  Utf8MarcRecordClass& base = work.Base;
  const Utf8MarcRecordClass::CursorKeeper keep(base);
  std::vector<std::string> held = Contents880(base);
  std::set<int> live880s;
  for (const RecordField& field : base.LiveFields()) {
    if (field.Tag() == "880") live880s.insert(field.Index());
  }

  // The field that stands for one the record held as it was read: that
  // field itself, reading as it did, or else one of its tag that reads the
  // same (as a partner does) and came back, which no other field as read
  // stands for.
  std::set<int> unchanged;
  {
    std::map<int, const std::string*> forms;
    for (const BaseVernacular::Entry& entry : before.Entries()) {
      if (entry.FieldIndex >= 0) forms.emplace(entry.FieldIndex, &entry.FieldNaco);
    }
    std::vector<int> live;
    for (const RecordField& field : base.LiveFields()) {
      if (forms.count(field.Index()) > 0) live.push_back(field.Index());
    }
    for (const int index : live) {
      if (NacoOf(base, index) == *forms.at(index)) unchanged.insert(index);
    }
  }
  std::map<int, int> standsFor;  // field in the record now -> field as read
  auto fieldNow = [&](const BaseVernacular::Entry& entry) {
    if (unchanged.count(entry.FieldIndex) > 0) return entry.FieldIndex;
    std::vector<int> candidates;
    for (const RecordField& field : base.LiveFields()) {
      if (field.Tag() != entry.FieldTag || unchanged.count(field.Index()) > 0) continue;
      const auto taken = standsFor.find(field.Index());
      if (taken != standsFor.end() && taken->second != entry.FieldIndex) continue;
      candidates.push_back(field.Index());
    }
    for (const int index : candidates) {
      if (NacoOf(base, index) == entry.FieldNaco) return index;
    }
    return -1;
  };
  // What the transfer gave each field, before any 880 came back to it.
  struct Given {
    bool Linked = false;
    std::vector<std::uint32_t> Scripts;
  };
  std::map<int, Given> given;

  bool gaveBack = false;
  for (const BaseVernacular::Entry& entry : before.Entries()) {
    YieldToEvents();
    if (live880s.count(entry.Index) > 0 || HoldsContent(held, entry.Content)) continue;
    if (entry.FieldIndex < 0) {
      // An 880 of no regular field stays one.
      AddFieldInPlace(base, "880", entry.Indicators,
                      WithSubfield6(entry.Text, entry.Subfield6.empty() ? "" : WithoutLink(entry.Subfield6)));
      held.push_back(entry.Content);
      gaveBack = true;
      continue;
    }
    const int field = fieldNow(entry);
    // The field went, and its vernacular text with it.
    if (field < 0) continue;
    standsFor.emplace(field, entry.FieldIndex);
    base.SetFldPointer(field);
    const bool has6 = base.SfdFindFirst("6");
    const std::vector<int> linked = has6 ? Linked880Indexes(base, LinkOf(base.FldTag(), base.SfdText())) : std::vector<int>();
    if (given.count(field) == 0) {
      Given& transferred = given[field];
      transferred.Linked = !linked.empty();
      for (const RecordField& vernacular : base.LiveFields()) {
        if (std::find(linked.begin(), linked.end(), vernacular.Index()) != linked.end()) {
          transferred.Scripts = ScriptsJoined(transferred.Scripts, ScriptsOf880(vernacular));
        }
      }
    }
    // The other record's 880s in its script stand in its place.
    const Given& transferred = given[field];
    if (transferred.Linked && ScriptsWithin(entry.Scripts, transferred.Scripts)) continue;

    std::string subfield6;
    if (!linked.empty()) {
      // Another script of a link the field has: on that link.
      std::string first6;
      for (const RecordField& vernacular : base.LiveFields()) {
        if (vernacular.Index() == linked.front()) first6 = *FirstSubfieldText(vernacular, "6");
      }
      subfield6 = WithAfterOccurrenceNumber(first6, AfterOccurrenceNumber(entry.Subfield6));
    } else {
      ++work.Running880Number;
      const std::string regular6 = WithOccurrenceNumber(entry.FieldSubfield6, work.Running880Number);
      if (has6) {
        base.SetSfdText(regular6);
      } else {
        base.SfdAdd("6", regular6);
      }
      subfield6 = WithOccurrenceNumber(entry.Subfield6, work.Running880Number);
    }
    AddFieldInPlace(base, "880", entry.Indicators, WithSubfield6(entry.Text, subfield6));
    held.push_back(entry.Content);
    gaveBack = true;
  }
  if (gaveBack) work.Changed = true;
  return gaveBack;
}

}  // namespace tamsel
