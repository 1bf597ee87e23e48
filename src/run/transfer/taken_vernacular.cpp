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
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/scripts_880.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

struct RegularField {
  int Index;
  std::string Tag;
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
    if (link.Number > 0) regular.emplace(link, RegularField{field.Index(), field.Tag(), *subfield6});
  }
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
        entry.FieldSubfield6 = answered->second.Subfield6;
      }
    }
    entries_.push_back(std::move(entry));
  }
  std::set<int> answered;
  for (const Entry& entry : entries_) answered.insert(entry.FieldIndex);
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880" && answered.count(field.Index()) > 0) fields_.push_back({field.Index(), field.Tag(), {}});
  }
  for (Field& field : fields_) field.Naco = NacoOf(record, field.Index);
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

  // The field that stands for each field the 880s answered as the record
  // was read: that field itself, reading as it did, or else a field of its
  // tag that reads the same (as a partner does) and came back; fields of
  // one form take those that came back one each, in order.
  std::map<int, int> fieldNow;  // field as read -> field in the record now
  {
    std::map<int, std::string> forms;
    const auto formOf = [&](int index) -> const std::string& {
      auto found = forms.find(index);
      if (found == forms.end()) found = forms.emplace(index, NacoOf(base, index)).first;
      return found->second;
    };
    std::vector<std::pair<int, std::string>> live;
    for (const RecordField& field : base.LiveFields()) {
      if (field.Tag() != "880") live.emplace_back(field.Index(), field.Tag());
    }
    std::set<int> standing;
    for (const BaseVernacular::Field& field : before.Fields()) {
      const bool there = std::any_of(live.begin(), live.end(), [&](const auto& f) { return f.first == field.Index; });
      if (there && formOf(field.Index) == field.Naco) {
        fieldNow[field.Index] = field.Index;
        standing.insert(field.Index);
      }
    }
    for (const BaseVernacular::Field& field : before.Fields()) {
      if (fieldNow.count(field.Index) > 0) continue;
      for (const auto& [index, tag] : live) {
        if (tag != field.Tag || standing.count(index) > 0 || formOf(index) != field.Naco) continue;
        fieldNow[field.Index] = index;
        standing.insert(index);
        break;
      }
    }
  }
  // What the transfer gave each field, before any 880 came back to it.
  struct Given {
    bool Linked = false;
    Scripts880 Scripts;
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
    const auto now = fieldNow.find(entry.FieldIndex);
    // The field went, and its vernacular text with it.
    if (now == fieldNow.end()) continue;
    const int field = now->second;
    base.SetFldPointer(field);
    const bool has6 = base.SfdFindFirst("6");
    const std::vector<int> linked =
        has6 ? Linked880Indexes(base, LinkOf(base.FldTag(), base.SfdText())) : std::vector<int>();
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
