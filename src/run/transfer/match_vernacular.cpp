#include "run/transfer/match_vernacular.h"

#include <algorithm>
#include <set>

#include "cathelpers/linkage_subfields.h"
#include "cathelpers/linked_field_changes.h"
#include "cathelpers/record_links.h"
#include "display/field_text_forms.h"
#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/state/run_state.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

// The 880's text with `subfield6` as its first $6, where that stands (first
// in the field when it has none); without a $6 when `subfield6` is empty.
std::string WithSubfield6(std::string_view text, std::string_view subfield6) {
  std::string out;
  bool replaced = false;
  std::size_t at = text.find(kDelimiter);
  while (at != std::string_view::npos && at < text.size()) {
    std::size_t next = text.find(kDelimiter, at + 1);
    if (next == std::string_view::npos) next = text.size();
    const std::string_view subfield = text.substr(at, next - at);
    if (!replaced && subfield.size() >= 2 && subfield[1] == '6') {
      replaced = true;
      if (!subfield6.empty()) out.append(1, kDelimiter).append("6").append(subfield6);
    } else {
      out += subfield;
    }
    at = next;
  }
  if (!replaced && !subfield6.empty()) out.insert(0, std::string(1, kDelimiter) + "6" + std::string(subfield6));
  return out;
}

bool HoldsAnyLink(const Utf8MarcRecordClass& record) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "880" || FirstSubfieldText(field, "6") != nullptr) return true;
  }
  return false;
}

// The regular fields of a record that have a $6, and its 880s: each with
// the field whose link it answers, or among those of no field.
void ReadLinks(const Utf8MarcRecordClass& record, std::vector<MatchVernacular::LinkedField>& fields,
               std::map<int, std::size_t>& at, std::vector<HeldVernacular880>& ofNoField) {
  if (!HoldsAnyLink(record)) return;
  const RecordLinks links(record);
  std::map<LinkId, std::size_t> byLink;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "880") continue;
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    MatchVernacular::LinkedField linked;
    linked.Field = field.Index();
    linked.Tag = field.Tag();
    linked.Subfield6 = *subfield6;
    const LinkId link = LinkOf(field.Tag(), *subfield6);
    linked.Linked = link.Number > 0;
    if (linked.Linked) byLink.emplace(link, fields.size());
    at.emplace(field.Index(), fields.size());
    fields.push_back(std::move(linked));
  }
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880") continue;
    HeldVernacular880 vernacular = ReadHeld880(field);
    const auto answered = vernacular.Subfield6.empty()
                              ? byLink.end()
                              : byLink.find(links.AnsweredBy880(LinkOf("880", vernacular.Subfield6)));
    if (answered == byLink.end()) {
      ofNoField.push_back(std::move(vernacular));
    } else {
      fields[answered->second].Vernacular.push_back(std::move(vernacular));
    }
  }
}

// A field the record's text holds: MarcRecordOut leaves out a field
// without text (one the clean-up emptied) and one without a tag of three.
bool Written(const RecordField& field) { return field.Tag().size() == 3 && !field.Text().empty(); }

// The place of each field of the record's text among its fields, by index.
std::map<int, int> Places(const Utf8MarcRecordClass& record) {
  std::map<int, int> places;
  int place = 0;
  for (const RecordField& field : record.LiveFields()) {
    if (Written(field)) places.emplace(field.Index(), place++);
  }
  return places;
}

std::string DisplayText(Utf8MarcRecordClass& record, int index, int form) {
  const Utf8MarcRecordClass::CursorKeeper keep(record);
  record.SetFldPointer(index);
  return form == 0 ? FldTextFormatted(record, 0, false, 10, kAllSubfieldCodes) : FldTextFormatted(record, form);
}

// The field's line, links aside ("" when the record holds no such field).
std::string LineOf(const Utf8MarcRecordClass& record, int index) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() == index) return FieldLineWithoutLinkage(field);
  }
  return {};
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The 880 (its indicators and text) as the summary names it.
std::string Display880(std::string_view indicators, std::string_view text) {
  Utf8MarcRecordClass scratch;
  scratch.NewRecord("a", "m");
  scratch.FldAdd("880", indicators, text);
  return FldTextFormatted(scratch, 3);
}

// What `vernacular` would say had it been linked to a field of `tag` that
// the RDA changes changed from `before` to `after` (field texts): their
// change followed into it as into the field's own 880s
// (linked_field_changes.h). "" where that leaves it as it is.
std::string RdaContentAlong(std::string_view tag, std::string_view before, std::string_view after,
                            const HeldVernacular880& vernacular) {
  Utf8MarcRecordClass scratch;
  scratch.NewRecord("a", "m");
  const std::string link = std::string(1, kDelimiter) + "6880-01";
  scratch.FldAdd(tag, "  ", link + WithSubfield6(before, ""));
  const int field = scratch.FldPointer();
  scratch.FldAdd("880", vernacular.Indicators, WithSubfield6(vernacular.Text, std::string(tag) + "-01"));
  const int linked = scratch.FldPointer();
  const LinkedFieldChanges changes(scratch);
  scratch.SetFldPointer(field);
  scratch.SetFldText(link + WithSubfield6(after, ""));
  changes.Follow(scratch);
  for (const RecordField& changed : scratch.LiveFields()) {
    if (changed.Index() != linked) continue;
    std::string content = VernacularContent(changed);
    return content == vernacular.Content ? std::string() : content;
  }
  return {};
}

// The tag an 880's $6 names ("" without one).
std::string LinkTagOf(const HeldVernacular880& vernacular) {
  if (vernacular.Subfield6.empty()) return {};
  return std::string(TrimView(SplitLinkage(vernacular.Subfield6).LinkTag));
}

}  // namespace

HeldVernacular880 ReadHeld880(const RecordField& field) {
  HeldVernacular880 vernacular;
  vernacular.Index = field.Index();
  vernacular.Indicators = field.Indicators();
  vernacular.Text = field.Text();
  if (const std::string* subfield6 = FirstSubfieldText(field, "6")) vernacular.Subfield6 = *subfield6;
  vernacular.Content = VernacularContent(field);
  vernacular.Scripts = ScriptsOf880(field);
  return vernacular;
}

bool SayTheSame(const HeldVernacular880& a, const HeldVernacular880& b) {
  if (a.Content == b.Content) return true;
  if (!a.RdaContent.empty() && (a.RdaContent == b.Content || a.RdaContent == b.RdaContent)) return true;
  return !b.RdaContent.empty() && b.RdaContent == a.Content;
}

std::string VernacularContent(const RecordField& field) { return Content880(field, "h"); }

// ------------------------------------------------- the OCLC record as read

OclcVernacularAsRead::OclcVernacularAsRead(Utf8MarcRecordClass& record) {
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    const LinkageParts parts = SplitLinkage(*subfield6);
    if (!parts.HasHyphen) continue;
    const int number = OccurrenceNumber(parts.Key);
    highestNumber_ = std::max(highestNumber_, number);
    if (number > 0 && (lowestNumber_ == 0 || number < lowestNumber_)) lowestNumber_ = number;
  }
  std::vector<MatchVernacular::LinkedField> linked;
  std::map<int, std::size_t> at;
  ReadLinks(record, linked, at, ofNoField_);
  const Utf8MarcRecordClass::CursorKeeper keep(record);
  for (MatchVernacular::LinkedField& field : linked) {
    if (field.Vernacular.empty()) continue;
    Field kept;
    kept.Index = field.Field;
    kept.Tag = field.Tag;
    kept.Subfield6 = field.Subfield6;
    for (const RecordField& live : record.LiveFields()) {
      if (live.Index() != field.Field) continue;
      kept.Line = FieldLineWithoutLinkage(live);
      kept.Indicators = live.Indicators();
      for (const RecordSubfield& subfield : live.Subfields()) {
        if (subfield.Code() == "6") break;
        ++kept.Subfield6Place;
      }
    }
    record.SetFldPointer(field.Field);
    kept.Form = record.FldNormNaco();
    kept.Vernacular = std::move(field.Vernacular);
    fields_.push_back(std::move(kept));
  }
}

void OclcVernacularAsRead::RemoveListApplied(const Utf8MarcRecordClass& record) {
  liveAfterList_.clear();
  for (const RecordField& field : record.LiveFields()) liveAfterList_.push_back(field.Index());
}

void OclcVernacularAsRead::NoteTaken(const Utf8MarcRecordClass& record, OclcRecordForms& forms) const {
  forms.LowestNumberAsRead = lowestNumber_;
  forms.HighestNumberAsRead = highestNumber_;
  const std::map<int, int> places = Places(record);
  const auto takenByList = [this](const HeldVernacular880& vernacular) {
    return !Contains(liveAfterList_, vernacular.Index);
  };
  std::vector<int> live;
  for (const RecordField& field : record.LiveFields()) live.push_back(field.Index());
  for (const Field& field : fields_) {
    const auto place = places.find(field.Index);
    if (place == places.end()) {
      if (Contains(liveAfterList_, field.Index)) {
        // The list emptied the field, taking its 880s and with them the
        // link that was all it held; the $5 rules' fields go for good.
        if (!Contains(live, field.Index)) continue;
        OclcRecordForms::EmptiedField emptied{field.Tag, field.Indicators, field.Subfield6, {}};
        for (HeldVernacular880 vernacular : field.Vernacular) {
          if (!takenByList(vernacular)) continue;
          vernacular.Index = -1;
          vernacular.Taken = true;
          emptied.Vernacular.push_back(std::move(vernacular));
        }
        if (!emptied.Vernacular.empty()) forms.EmptiedFields.push_back(std::move(emptied));
        continue;
      }
      OclcRecordForms::TakenField taken{field.Tag, field.Line, field.Form, field.Subfield6, field.Vernacular};
      for (HeldVernacular880& vernacular : taken.Vernacular) {
        vernacular.Index = -1;
        vernacular.Taken = true;
      }
      forms.TakenFields.push_back(std::move(taken));
      continue;
    }
    OclcRecordForms::TakenFromField taken;
    taken.Subfield6 = field.Subfield6;
    taken.Subfield6Place = field.Subfield6Place;
    for (HeldVernacular880 vernacular : field.Vernacular) {
      if (!takenByList(vernacular)) continue;
      vernacular.Index = -1;
      vernacular.Taken = true;
      taken.Vernacular.push_back(std::move(vernacular));
    }
    if (!taken.Vernacular.empty()) forms.TakenFromFields.emplace(place->second, std::move(taken));
  }
  for (HeldVernacular880 vernacular : ofNoField_) {
    if (!takenByList(vernacular)) continue;
    vernacular.Index = -1;
    vernacular.Taken = true;
    forms.TakenOfNoField.push_back(std::move(vernacular));
  }
}

std::vector<std::pair<int, std::string>> FieldTexts(const Utf8MarcRecordClass& record, bool linksTaken) {
  std::vector<std::pair<int, std::string>> texts;
  if (!linksTaken && !HoldsAnyLink(record)) return texts;
  for (const RecordField& field : record.LiveFields()) {
    if (Written(field)) texts.emplace_back(field.Index(), field.Text());
  }
  return texts;
}

void NoteRdaForms(Utf8MarcRecordClass& record, const std::vector<std::pair<int, std::string>>& before,
                  OclcRecordForms& forms) {
  if (before.empty()) return;
  std::map<int, const RecordField*> now;
  const std::vector<RecordField> live(record.LiveFields().begin(), record.LiveFields().end());
  for (const RecordField& field : live) now.emplace(field.Index(), &field);
  for (std::size_t place = 0; place < before.size(); ++place) {
    const auto field = now.find(before[place].first);
    if (field == now.end() || field->second->Text() == before[place].second) continue;
    OclcRecordForms::RdaForm form;
    form.Text = field->second->Text();
    if (field->second->Tag() == "880") {
      form.Form = VernacularContent(*field->second);
    } else {
      const Utf8MarcRecordClass::CursorKeeper keep(record);
      record.SetFldPointer(field->first);
      form.Form = record.FldNormNaco();
    }
    forms.Rda.emplace(static_cast<int>(place), std::move(form));
  }

  // The 880s of no field, and those the list took, as the change of a
  // field of their tag would make them.
  struct Changed {
    std::string Tag;
    const std::string* Before;
    std::string After;
  };
  std::vector<Changed> changed;
  std::map<int, int> placeOf;
  for (std::size_t place = 0; place < before.size(); ++place) {
    placeOf.emplace(before[place].first, static_cast<int>(place));
    const auto field = now.find(before[place].first);
    if (field == now.end() || field->second->Tag() == "880" || field->second->Text() == before[place].second) continue;
    changed.push_back({field->second->Tag(), &before[place].second, field->second->Text()});
  }
  if (changed.empty()) return;
  const auto along = [&changed](const HeldVernacular880& vernacular) {
    const std::string tag = LinkTagOf(vernacular);
    for (const Changed& field : changed) {
      if (field.Tag != tag) continue;
      std::string content = RdaContentAlong(tag, *field.Before, field.After, vernacular);
      if (!content.empty()) return content;
    }
    return std::string();
  };
  std::vector<MatchVernacular::LinkedField> linked;
  std::map<int, std::size_t> at;
  std::vector<HeldVernacular880> ofNoField;
  ReadLinks(record, linked, at, ofNoField);
  for (const HeldVernacular880& vernacular : ofNoField) {
    const auto place = placeOf.find(vernacular.Index);
    if (place == placeOf.end() || forms.Rda.count(place->second) > 0) continue;
    std::string content = along(vernacular);
    if (!content.empty()) forms.RdaContentOfNoField.emplace(place->second, std::move(content));
  }
  for (HeldVernacular880& vernacular : forms.TakenOfNoField) vernacular.RdaContent = along(vernacular);
  for (auto& [place, taken] : forms.TakenFromFields) {
    if (place < 0 || static_cast<std::size_t>(place) >= before.size()) continue;
    const auto field = now.find(before[static_cast<std::size_t>(place)].first);
    if (field == now.end() || field->second->Text() == before[static_cast<std::size_t>(place)].second) continue;
    for (HeldVernacular880& vernacular : taken.Vernacular) {
      vernacular.RdaContent = RdaContentAlong(field->second->Tag(), before[static_cast<std::size_t>(place)].second,
                                              field->second->Text(), vernacular);
    }
  }
}

void NameUnchanged880s(RunState& state, Utf8MarcRecordClass& record, const std::vector<int>& indexes) {
  if (indexes.empty()) return;
  const std::string& number = state.CurrentZerudidBibId;
  std::string line = "B " + number + ".  880 field(s) not changed as their field was: ";
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    line += (i == 0 ? "880 " : " // 880 ") + DisplayText(record, indexes[i], 3);
  }
  state.Counters.Tallies.Unchanged880.Add(number, line);
}

// ------------------------------------------------------------------ model

MatchVernacular::MatchVernacular(Utf8MarcRecordClass& base, Utf8MarcRecordClass& source,
                                 const OclcRecordForms* oclc, bool oclcIsBase)
    : base_(base), source_(source), oclc_(oclc != nullptr && !oclc->Empty() ? oclc : nullptr),
      oclcIsBase_(oclcIsBase) {
  ReadSource();
  ReadBase();
  // The links the OCLC tab's list took, 880s or none, count where the
  // record's numbering began (held even where nothing else was noted).
  if (oclc != nullptr && oclcIsBase) {
    highestNumber_ = std::max(highestNumber_, oclc->HighestNumberAsRead);
    const int lowest = oclc->LowestNumberAsRead;
    if (lowest > 0 && (lowestNumber_ == 0 || lowest < lowestNumber_)) lowestNumber_ = lowest;
  }
}

MatchVernacular::~MatchVernacular() {
  if (written_) return;
  const Utf8MarcRecordClass::CursorKeeper keep(base_);
  for (const int index : aside_) {
    base_.SetFldPointer(index);
    base_.FldUndelete();
  }
}

const OclcRecordForms::RdaForm* MatchVernacular::OclcRda(int index) const {
  if (oclc_ == nullptr) return nullptr;
  const auto found = oclc_->Rda.find(index);
  return found == oclc_->Rda.end() ? nullptr : &found->second;
}

void MatchVernacular::NoteOclcRdaContents(std::vector<LinkedField>& fields,
                                           std::vector<HeldVernacular880>& ofNoField) const {
  if (oclc_ == nullptr) return;
  const auto note = [this](HeldVernacular880& vernacular) {
    if (const OclcRecordForms::RdaForm* changed = OclcRda(vernacular.Index)) {
      if (changed->Form != vernacular.Content) vernacular.RdaContent = changed->Form;
      return;
    }
    const auto along = oclc_->RdaContentOfNoField.find(vernacular.Index);
    if (along != oclc_->RdaContentOfNoField.end()) vernacular.RdaContent = along->second;
  };
  for (LinkedField& field : fields) {
    for (HeldVernacular880& vernacular : field.Vernacular) note(vernacular);
  }
  for (HeldVernacular880& vernacular : ofNoField) note(vernacular);
}

void MatchVernacular::ReadSource() {
  ReadLinks(source_, sourceFields_, sourceFieldAt_, sourceOfNoField_);
  if (!oclcIsBase_) NoteOclcRdaContents(sourceFields_, sourceOfNoField_);
}

void MatchVernacular::NoteNumber(std::string_view subfield6) {
  const LinkageParts parts = SplitLinkage(subfield6);
  if (!parts.HasHyphen) return;
  const int number = OccurrenceNumber(parts.Key);
  highestNumber_ = std::max(highestNumber_, number);
  if (number > 0 && (lowestNumber_ == 0 || number < lowestNumber_)) lowestNumber_ = number;
}

void MatchVernacular::ReadBase() {
  // The fields the OCLC record's list emptied come back as they were, to
  // take their 880s again.
  std::vector<std::pair<int, const OclcRecordForms::EmptiedField*>> emptied;
  if (oclc_ != nullptr && oclcIsBase_) {
    for (const OclcRecordForms::EmptiedField& field : oclc_->EmptiedFields) {
      AddFieldInPlace(base_, field.Tag, field.Indicators, std::string(1, kDelimiter) + "6" + field.Subfield6);
      emptied.emplace_back(base_.FldPointer(), &field);
    }
  }
  for (const RecordField& field : base_.FieldsInOrder()) loadedFields_ = std::max(loadedFields_, field.Index() + 1);
  for (const RecordField& field : base_.LiveFields()) {
    if (const std::string* subfield6 = FirstSubfieldText(field, "6")) NoteNumber(*subfield6);
  }
  std::vector<LinkedField> fields;
  std::map<int, std::size_t> at;
  ReadLinks(base_, fields, at, baseOfNoField_);
  if (oclcIsBase_) NoteOclcRdaContents(fields, baseOfNoField_);
  const Utf8MarcRecordClass::CursorKeeper keep(base_);
  for (LinkedField& read : fields) {
    BaseField& field = BaseFieldAt(read.Field);
    if (!read.Vernacular.empty()) {
      base_.SetFldPointer(read.Field);
      field.Form = base_.FldNormNaco();
      for (const RecordField& live : base_.LiveFields()) {
        if (live.Index() == read.Field) field.Line = FieldLineWithoutLinkage(live);
      }
    }
    field.Read = std::move(read);
  }
  if (oclc_ != nullptr && oclcIsBase_) {
    for (const auto& [place, taken] : oclc_->TakenFromFields) {
      BaseField& field = BaseFieldAt(place);
      base_.SetFldPointer(place);
      if (base_.FldPointer() != place) continue;
      if (field.Read.Tag.empty()) {
        field.Read.Field = place;
        field.Read.Tag = base_.FldTag();
      }
      if (field.Form.empty()) field.Form = base_.FldNormNaco();
      if (field.Read.Subfield6.empty()) {
        field.Read.Subfield6 = taken.Subfield6;
        field.Read.RestoreSubfield6At = taken.Subfield6Place;
      }
      field.Read.Linked = LinkOf(field.Read.Tag, field.Read.Subfield6).Number > 0;
      NoteNumber(taken.Subfield6);
      field.Read.Vernacular.insert(field.Read.Vernacular.end(), taken.Vernacular.begin(), taken.Vernacular.end());
    }
    for (const auto& [index, taken] : emptied) {
      BaseField& field = BaseFieldAt(index);
      base_.SetFldPointer(index);
      field.Form = base_.FldNormNaco();
      for (const RecordField& live : base_.LiveFields()) {
        if (live.Index() == index) field.Line = FieldLineWithoutLinkage(live);
      }
      field.Read.Vernacular.insert(field.Read.Vernacular.end(), taken->Vernacular.begin(), taken->Vernacular.end());
    }
    baseOfNoField_.insert(baseOfNoField_.end(), oclc_->TakenOfNoField.begin(), oclc_->TakenOfNoField.end());
    for (const HeldVernacular880& vernacular : oclc_->TakenOfNoField) NoteNumber(vernacular.Subfield6);
    // The fields the list took, which went before the match.
    for (const OclcRecordForms::TakenField& taken : oclc_->TakenFields) {
      NoteNumber(taken.Subfield6);
      BaseField field;
      field.Own = true;
      field.Read.Tag = taken.Tag;
      field.Read.Subfield6 = taken.Subfield6;
      field.Read.Linked = true;
      field.Read.Vernacular = taken.Vernacular;
      field.Form = taken.Form;
      field.Line = taken.Line;
      baseFields_.push_back(std::move(field));
    }
  }
  // The 880s stand aside until Write.
  for (const RecordField& field : base_.LiveFields()) {
    if (field.Tag() == "880") aside_.push_back(field.Index());
  }
  for (const int index : aside_) {
    base_.SetFldPointer(index);
    base_.FldDelete();
  }
}

void MatchVernacular::TakeBase880s() {
  for (BaseField& field : baseFields_) {
    if (!field.Own) continue;
    for (HeldVernacular880& vernacular : field.Read.Vernacular) vernacular.Taken = true;
  }
  for (HeldVernacular880& vernacular : baseOfNoField_) vernacular.Taken = true;
}

void MatchVernacular::TransferBegins() {
  transferBegan_ = true;
  liveAtTransfer_.clear();
  for (const RecordField& field : base_.LiveFields()) liveAtTransfer_.push_back(field.Index());
}

MatchVernacular::BaseField& MatchVernacular::BaseFieldAt(int index) {
  if (const auto found = baseFieldAt_.find(index); found != baseFieldAt_.end()) return baseFields_[found->second];
  BaseField field;
  field.Field = index;
  field.Own = index < loadedFields_;
  baseFieldAt_.emplace(index, baseFields_.size());
  baseFields_.push_back(std::move(field));
  return baseFields_.back();
}

const MatchVernacular::LinkedField* MatchVernacular::SourceLinked(int sourceField) const {
  const auto found = sourceFieldAt_.find(sourceField);
  return found == sourceFieldAt_.end() ? nullptr : &sourceFields_[found->second];
}

int MatchVernacular::SourceFieldOf(std::string_view tag, std::string_view indicators, std::string_view text) {
  const std::string wanted = (std::string(indicators) + "  ").substr(0, 2);
  int first = -1;
  for (const RecordField& field : source_.LiveFields()) {
    if (field.Tag() != tag || field.Text() != text) continue;
    if (!field.IsControl() && (field.Indicators() + "  ").substr(0, 2) != wanted) continue;
    if (!Contains(usedSource_, field.Index())) {
      usedSource_.push_back(field.Index());
      return field.Index();
    }
    if (first < 0) first = field.Index();
  }
  return first;
}

bool MatchVernacular::Attach(TransferWork& work, BaseField& field, int sourceField) {
  field.SourceField = sourceField;
  const LinkedField* linked = SourceLinked(sourceField);
  const Utf8MarcRecordClass::CursorKeeper keep(base_);
  if (linked == nullptr || linked->Vernacular.empty()) {
    // A $6 that links to no 880 of the source record goes.
    if (base_.SfdFindFirst("6")) base_.SfdDelete();
    return false;
  }
  ++work.Running880Number;
  field.NewNumber = work.Running880Number;
  if (base_.SfdFindFirst("6")) {
    field.NewSubfield6 = WithOccurrenceNumber(base_.SfdText(), field.NewNumber);
    if (field.NewSubfield6 != base_.SfdText()) base_.SetSfdText(field.NewSubfield6);
  }
  for (const HeldVernacular880& vernacular : linked->Vernacular) {
    field.In.push_back({vernacular, sourceField});
    fates_[vernacular.Index] = Fate::kPlaced;
    CountInFormatRow(work.State.Counters, work.FormatIndex, Counter::Added880Fields);
    CountInLibraryRow(work.State.Counters, work.State.CurrentLibraryId, Counter::Added880Fields);
  }
  return true;
}

bool MatchVernacular::FieldAdded(TransferWork& work, std::string_view tag, std::string_view indicators,
                                 std::string_view text) {
  const int index = base_.FldPointer();
  if (index < 0 || written_) return false;
  const int sourceField = SourceFieldOf(tag, indicators, text);
  return Attach(work, BaseFieldAt(index), sourceField);
}

bool MatchVernacular::FieldReplaced(TransferWork& work, int sourceField) {
  const int index = base_.FldPointer();
  if (index < 0 || written_) return false;
  BaseField& field = BaseFieldAt(index);
  field.OwnDropped = true;
  field.In.clear();
  field.NewNumber = 0;
  field.NewSubfield6.clear();
  return Attach(work, field, sourceField);
}

const std::string& MatchVernacular::SourceForm(int sourceField) {
  auto found = sourceForms_.find(sourceField);
  if (found == sourceForms_.end()) {
    const Utf8MarcRecordClass::CursorKeeper keep(source_);
    source_.SetFldPointer(sourceField);
    found = sourceForms_.emplace(sourceField, source_.FldNormNaco()).first;
  }
  return found->second;
}

const std::string& MatchVernacular::BaseFormNow(int baseField) {
  auto found = baseForms_.find(baseField);
  if (found == baseForms_.end()) {
    const Utf8MarcRecordClass::CursorKeeper keep(base_);
    base_.SetFldPointer(baseField);
    found = baseForms_.emplace(baseField, base_.FldNormNaco()).first;
  }
  return found->second;
}

bool MatchVernacular::Partners(int baseField, int sourceField) {
  const std::string& form = BaseFormNow(baseField);
  if (form == SourceForm(sourceField)) return true;
  if (oclc_ == nullptr) return false;
  // The catalogue record was written with the RDA changes the OCLC record
  // has not had.
  if (!oclcIsBase_) {
    const OclcRecordForms::RdaForm* changed = OclcRda(sourceField);
    return changed != nullptr && changed->Form == form;
  }
  const BaseField* field = nullptr;
  if (const auto found = baseFieldAt_.find(baseField); found != baseFieldAt_.end()) field = &baseFields_[found->second];
  if (baseField >= loadedFields_ || (field != nullptr && (field->OwnDropped || field->SourceField >= 0))) return false;
  const OclcRecordForms::RdaForm* changed = OclcRda(baseField);
  return changed != nullptr && changed->Form == SourceForm(sourceField);
}

int MatchVernacular::FindPartner(std::string_view tag, int sourceField, bool unlinkedOnly,
                                 const std::vector<int>& taken) {
  std::vector<std::pair<int, bool>> candidates;
  for (const RecordField& field : base_.LiveFields()) {
    if (field.Tag() == tag) candidates.emplace_back(field.Index(), FirstSubfieldText(field, "6") != nullptr);
  }
  std::vector<int> partners;
  for (const auto& [index, linked] : candidates) {
    YieldToEvents();
    if (unlinkedOnly && linked) continue;
    if (Contains(taken, index)) continue;
    if (Partners(index, sourceField)) partners.push_back(index);
  }
  if (partners.empty()) return -1;
  if (partners.size() == 1) return partners.front();
  // Of fields that read alike, the one that reads as the source field word
  // for word, links aside, is its partner first ("ĖKSMO" and "Ėksmo"); of
  // those (or of all), the one whose own 880s (those the list took
  // included) say what the source field's say: two fields of only their
  // link ("500 $6880-21.", "500 $6880-22.") read alike word for word
  // whatever their notes, and a field the list emptied comes back after
  // the others of its tag. Then the first.
  const LinkedField* source = SourceLinked(sourceField);
  const auto saysTheSame = [&](int index) {
    if (source == nullptr) return false;
    const auto found = baseFieldAt_.find(index);
    if (found == baseFieldAt_.end() || baseFields_[found->second].OwnDropped) return false;
    for (const HeldVernacular880& own : baseFields_[found->second].Read.Vernacular) {
      for (const HeldVernacular880& theirs : source->Vernacular) {
        if (SayTheSame(own, theirs)) return true;
      }
    }
    return false;
  };
  const std::string line = LineOf(source_, sourceField);
  int best = partners.front();
  int bestScore = -1;
  for (const int index : partners) {
    const int score = (LineOf(base_, index) == line ? 2 : 0) + (saysTheSame(index) ? 1 : 0);
    if (score > bestScore) {
      best = index;
      bestScore = score;
    }
  }
  return best;
}

std::vector<HeldVernacular880> MatchVernacular::IncomingForms(const LinkedField& source, int partner) {
  std::vector<HeldVernacular880> forms = source.Vernacular;
  if (oclc_ == nullptr || oclcIsBase_) return forms;
  const OclcRecordForms::RdaForm* field = OclcRda(source.Field);
  if (field == nullptr) return forms;
  // The partner reads as the OCLC field reads once the RDA changes are
  // made: so do the 880s it takes.
  std::string partnerText;
  for (const RecordField& live : base_.LiveFields()) {
    if (live.Index() == partner) partnerText = FieldLineWithoutLinkage(live).substr(5);
  }
  if (partnerText != LineWithoutLinkage("000  " + field->Text).substr(5)) return forms;
  for (HeldVernacular880& vernacular : forms) {
    const OclcRecordForms::RdaForm* changed = OclcRda(vernacular.Index);
    if (changed == nullptr) continue;
    vernacular.Text = changed->Text;
    vernacular.Content = changed->Form;
  }
  return forms;
}

bool MatchVernacular::HasLink(const BaseField& field) const {
  if (field.NewNumber > 0) return true;
  return field.Own && !field.OwnDropped && field.Read.Linked && !field.Read.Vernacular.empty();
}

std::string MatchVernacular::Transfer880s(TransferWork& work, bool& broughtOver) {
  broughtOver = false;
  sourceOfNoFieldWanted_ = true;
  baseForms_.clear();
  std::string unmatched;
  const auto addUnmatched = [&](int index, std::string_view tag) {
    if (!unmatched.empty()) unmatched += "\r\n";
    unmatched += std::string(tag) + " " + DisplayText(source_, index, 0);
  };
  std::vector<int> taken;
  std::vector<int> open;
  for (const LinkedField& source : sourceFields_) {
    YieldToEvents();
    if (!SplitLinkage(source.Subfield6).HasHyphen) continue;
    int partner = FindPartner(source.Tag, source.Field, false, taken);
    if (partner == -1 && source.Tag == "440") partner = FindPartner("830", source.Field, true, taken);
    if (partner == -1 && source.Tag == "830") partner = FindPartner("440", source.Field, true, taken);
    if (partner == -1) {
      // Every partner went to an earlier field of the same form: its 880s
      // have no place and are listed on their own.
      if (FindPartner(source.Tag, source.Field, false, {}) != -1) {
        for (const HeldVernacular880& vernacular : source.Vernacular) {
          if (fates_.emplace(vernacular.Index, Fate::kOpen).second) open.push_back(vernacular.Index);
        }
        continue;
      }
      addUnmatched(source.Field, source.Tag);
      for (const HeldVernacular880& vernacular : source.Vernacular) fates_.emplace(vernacular.Index, Fate::kWithItsField);
      continue;
    }
    taken.push_back(partner);
    if (source.Vernacular.empty()) continue;
    BaseField& field = BaseFieldAt(partner);
    const std::vector<HeldVernacular880> forms = IncomingForms(source, partner);
    bool took = false;
    // The scripts the field's own 880s hold (those the list did not take).
    Scripts880 ownScripts;
    if (!field.OwnDropped) {
      for (const HeldVernacular880& own : field.Read.Vernacular) {
        if (!own.Taken) ownScripts = ScriptsJoined(ownScripts, own.Scripts);
      }
    }
    for (const HeldVernacular880& vernacular : forms) {
      fates_[vernacular.Index] = Fate::kPlaced;
      // The field's own hold its scripts, or an earlier field's did.
      const bool ownSays = ScriptsWithin(vernacular.Scripts, ownScripts);
      // Come already (the field was added with it), or another field's in
      // its scripts came before it, or one that says the same.
      const bool come = std::any_of(field.In.begin(), field.In.end(), [&](const Incoming& in) {
        return (in.From.Index == vernacular.Index && in.SourceField == source.Field) || SayTheSame(in.From, vernacular);
      });
      Scripts880 saidScripts;
      for (const Incoming& in : field.In) {
        if (in.SourceField != source.Field) saidScripts = ScriptsJoined(saidScripts, in.From.Scripts);
      }
      const bool saidBefore = ScriptsWithin(vernacular.Scripts, saidScripts);
      if (ownSays || come || saidBefore) continue;
      if (!HasLink(field)) GiveLink(work, field, WithOccurrenceNumber(source.Subfield6, work.Running880Number + 1));
      field.In.push_back({vernacular, source.Field});
      CountInFormatRow(work.State.Counters, work.FormatIndex, Counter::Own880NonZeroFields);
      took = true;
    }
    if (took) broughtOver = true;
  }
  // The source's 880s of no field come as such at the end, where the record
  // says them no more.
  for (const HeldVernacular880& vernacular : sourceOfNoField_) fates_.emplace(vernacular.Index, Fate::kPlaced);
  for (const int index : open) addUnmatched(index, "880");
  if (broughtOver) broughtOver_ = true;
  return unmatched;
}

void MatchVernacular::GiveLink(TransferWork& work, BaseField& field, const std::string& subfield6) {
  ++work.Running880Number;
  field.NewNumber = work.Running880Number;
  field.NewSubfield6 = WithOccurrenceNumber(subfield6, field.NewNumber);
}

// A field of the base that a step took away and that came back as a field
// the transfer added (its tag, reading the same): the 880s it had in the
// scripts the added field lacks go with that field. A field that came back
// word for word is its own first; then one reading the same as a partner
// reads. Fields of one form take those that came back one each, in order.
void MatchVernacular::CameBackAs() {
  baseForms_.clear();
  std::vector<std::size_t> went;
  for (std::size_t i = 0; i < baseFields_.size(); ++i) {
    const BaseField& field = baseFields_[i];
    if (!field.Own || field.Read.Vernacular.empty()) continue;
    if (field.Field >= 0) {
      base_.SetFldPointer(field.Field);
      if (base_.FldPointer() == field.Field && !base_.FldDeleted()) continue;
    }
    went.push_back(i);
  }
  if (went.empty()) return;
  std::vector<std::size_t> added;
  std::map<std::size_t, std::string> lines;
  for (std::size_t j = 0; j < baseFields_.size(); ++j) {
    const BaseField& field = baseFields_[j];
    if (field.Own || field.SourceField < 0) continue;
    for (const RecordField& live : base_.LiveFields()) {
      if (live.Index() == field.Field) lines.emplace(j, FieldLineWithoutLinkage(live));
    }
    if (lines.count(j) > 0) added.push_back(j);
  }
  std::set<std::pair<std::string, int>> givenBack;  // the links given back, by tag and number
  const auto cameBack = [&](std::size_t i, std::size_t j) {
    BaseField& into = baseFields_[j];
    into.CameBack = true;
    baseFields_[i].WentBack = true;
    Scripts880 scripts;
    for (const Incoming& in : into.In) scripts = ScriptsJoined(scripts, in.From.Scripts);
    for (HeldVernacular880 own : baseFields_[i].Read.Vernacular) {
      const bool said = ScriptsWithin(own.Scripts, scripts) || std::any_of(into.In.begin(), into.In.end(),
                                                                            [&](const Incoming& in) {
                                                                              return SayTheSame(in.From, own);
                                                                            });
      if (said) continue;
      own.Index = -1;  // it stands aside under the field that went
      into.In.push_back({own, -1});
    }
    if (into.In.empty()) return;
    // It takes the link number of the field it came back as, which that
    // field's going freed, so that a field that comes back keeps its number.
    const LinkedField& own = baseFields_[i].Read;
    const int number = own.Linked ? LinkOf(own.Tag, own.Subfield6).Number : 0;
    // Not where another field still holds that link.
    const auto held = [&] {
      const LinkId link = LinkOf(own.Tag, own.Subfield6);
      for (const RecordField& live : base_.LiveFields()) {
        const std::string* subfield6 = FirstSubfieldText(live, "6");
        if (live.Index() != into.Field && subfield6 != nullptr && LinkOf(live.Tag(), *subfield6) == link) return true;
      }
      return false;
    };
    if (number > 0 && !held() && givenBack.insert({own.Tag, number}).second) {
      into.NewSubfield6 = WithOccurrenceNumber(into.NewSubfield6.empty() ? own.Subfield6 : into.NewSubfield6, number);
      into.NewNumber = number;
    } else if (into.NewNumber == 0) {
      into.NewSubfield6 = own.Subfield6;
    }
  };
  std::vector<bool> placed(went.size(), false);
  for (std::size_t w = 0; w < went.size(); ++w) {
    const BaseField& field = baseFields_[went[w]];
    for (const std::size_t j : added) {
      if (baseFields_[j].CameBack || lines[j] != field.Line) continue;
      cameBack(went[w], j);
      placed[w] = true;
      break;
    }
  }
  for (std::size_t w = 0; w < went.size(); ++w) {
    if (placed[w]) continue;
    const BaseField& field = baseFields_[went[w]];
    const OclcRecordForms::RdaForm* ownRda = oclcIsBase_ ? OclcRda(field.Field) : nullptr;
    for (const std::size_t j : added) {
      BaseField& into = baseFields_[j];
      if (into.CameBack || lines[j].compare(0, 3, field.Read.Tag) != 0) continue;
      const std::string& now = BaseFormNow(into.Field);
      const OclcRecordForms::RdaForm* addedRda = !oclcIsBase_ ? OclcRda(into.SourceField) : nullptr;
      if (now != field.Form && (addedRda == nullptr || addedRda->Form != field.Form) &&
          (ownRda == nullptr || ownRda->Form != now)) {
        continue;
      }
      cameBack(went[w], j);
      break;
    }
  }
}

VernacularWritten MatchVernacular::Write(TransferWork& work) {
  VernacularWritten written;
  if (written_) return written;
  written_ = true;
  const Utf8MarcRecordClass::CursorKeeper keep(base_);
  CameBackAs();

  // The 880s that come anew go in in one order, whatever order the steps
  // met them in: by their field's place in the record, then as the field
  // holds them (its own first), so that the record, read back, gives it
  // again.
  struct Addition {
    std::pair<int, int> Order;
    std::string Indicators;
    std::string Text;
  };
  std::vector<Addition> additions;
  std::map<int, int> places;
  for (const RecordField& live : base_.LiveFields()) places.emplace(live.Index(), static_cast<int>(places.size()));
  int sequence = 0;
  // What the written record's 880s say, each with the field it links (-1
  // for none).
  struct Said {
    const HeldVernacular880* Vernacular;
    int Field;
  };
  std::vector<Said> said;
  const auto saysFrom = [&said](std::size_t from, const HeldVernacular880& vernacular) {
    for (std::size_t i = from; i < said.size(); ++i) {
      if (SayTheSame(*said[i].Vernacular, vernacular)) return true;
    }
    return false;
  };
  const auto restore = [&](int index) {
    base_.SetFldPointer(index);
    base_.FldUndelete();
  };
  // An own 880 that stays deleted: the record changes if it held it.
  const auto leaveOut = [&written](const HeldVernacular880& own) {
    if (own.Index >= 0) written.Changed = true;
  };
  constexpr int kStays = -1;
  constexpr int kGoes = -2;

  for (BaseField& field : baseFields_) {
    YieldToEvents();
    if (field.Field >= 0) base_.SetFldPointer(field.Field);
    // A field that went took its 880s along (the step that took it changed
    // the record).
    if (field.Field < 0 || base_.FldPointer() != field.Field || base_.FldDeleted()) continue;
    const std::string tag = base_.FldTag();
    // New links got their numbers as they were made; links the record had
    // keep theirs.
    if (!field.In.empty() && field.NewNumber == 0 && !HasLink(field)) {
      ++work.Running880Number;
      field.NewNumber = work.Running880Number;
      field.NewSubfield6 = WithOccurrenceNumber(field.NewSubfield6.empty() ? "880-01" : field.NewSubfield6,
                                                field.NewNumber);
    }
    int number = field.NewNumber;
    if (number == 0) number = LinkOf(tag, field.Read.Subfield6).Number;
    const int place = places.count(field.Field) > 0 ? places.at(field.Field) : 0;
    sequence = 0;
    // Each of the field's own 880s stays; a taken one goes where the other
    // record's bring all its scripts, one of them taking its place.
    Scripts880 inScripts;
    for (const Incoming& in : field.In) inScripts = ScriptsJoined(inScripts, in.From.Scripts);
    std::vector<bool> used(field.In.size(), false);
    std::vector<int> placeOf;  // by own 880: kStays, kGoes, or the incoming that takes its place
    if (!field.OwnDropped) {
      for (const HeldVernacular880& own : field.Read.Vernacular) {
        if (!own.Taken || !ScriptsWithin(own.Scripts, inScripts)) {
          placeOf.push_back(kStays);
          continue;
        }
        int in = kGoes;
        for (std::size_t k = 0; k < field.In.size(); ++k) {
          const Scripts880& scripts = field.In[k].From.Scripts;
          if (!used[k] && std::find_first_of(scripts.begin(), scripts.end(), own.Scripts.begin(), own.Scripts.end()) !=
                              scripts.end()) {
            used[k] = true;
            in = static_cast<int>(k);
            break;
          }
        }
        placeOf.push_back(in);
      }
    } else if (!field.Read.Vernacular.empty()) {
      written.Changed = true;
    }
    // An incoming 880 whose scripts the own that stay hold is the base's to
    // say.
    Scripts880 staying;
    for (std::size_t o = 0; o < placeOf.size(); ++o) {
      if (placeOf[o] == kStays) staying = ScriptsJoined(staying, field.Read.Vernacular[o].Scripts);
    }
    for (std::size_t k = 0; k < field.In.size(); ++k) {
      if (!used[k] && ScriptsWithin(field.In[k].From.Scripts, staying)) used[k] = true;
    }
    // The link as the field's own 880s that the list did not take name it
    // ("998-21" for a 500 whose 880 names no field of its tag), so that one
    // link holds them all; by the field's tag where the list took them, its
    // own that stay too, as the other record's that take their place name
    // it, so that a second run, whose list takes what the first wrote,
    // names it the same.
    std::string linkTag = tag;
    for (std::size_t o = 0; o < placeOf.size(); ++o) {
      const HeldVernacular880& own = field.Read.Vernacular[o];
      if (placeOf[o] == kStays && !own.Taken && !own.Subfield6.empty() &&
          LinkOf("880", own.Subfield6).Number == number) {
        linkTag = LinkTagOf(own);
        break;
      }
    }
    // A taken 880 that stays beside the other record's, named by the
    // link's tag (alone, it keeps its own).
    const auto ownText = [&](const HeldVernacular880& own) {
      const std::size_t hyphen = own.Subfield6.find('-');
      if (!own.Taken || field.In.empty() || hyphen == std::string::npos || LinkTagOf(own) == linkTag) return own.Text;
      return WithSubfield6(own.Text, linkTag + own.Subfield6.substr(hyphen));
    };
    const auto linkedText = [&](const HeldVernacular880& vernacular) {
      return WithSubfield6(vernacular.Text, linkTag + "-" + OccurrenceText(number) +
                                                std::string(AfterOccurrenceNumber(vernacular.Subfield6)));
    };
    // The field holds no two 880s that say the same.
    const std::size_t fieldSaid = said.size();
    bool any = false;
    for (std::size_t o = 0; o < placeOf.size(); ++o) {
      const HeldVernacular880& own = field.Read.Vernacular[o];
      if (placeOf[o] == kGoes) {
        leaveOut(own);
        continue;
      }
      if (placeOf[o] == kStays) {
        if (saysFrom(fieldSaid, own)) {
          leaveOut(own);
          continue;
        }
        any = true;
        const std::string text = ownText(own);
        if (own.Index >= 0) {
          restore(own.Index);
          if (text != own.Text) {
            base_.SetFldText(text);
            written.Changed = true;
          }
        } else {
          additions.push_back({{place, sequence++}, own.Indicators, text});
          written.Changed = true;
        }
        said.push_back({&own, field.Field});
        continue;
      }
      const Incoming& coming = field.In[static_cast<std::size_t>(placeOf[o])];
      if (saysFrom(fieldSaid, coming.From)) {
        leaveOut(own);
        continue;
      }
      any = true;
      const std::string text = linkedText(coming.From);
      said.push_back({&coming.From, field.Field});
      if (own.Index < 0) {
        additions.push_back({{place, sequence++}, coming.From.Indicators, text});
        written.Changed = true;
        continue;
      }
      restore(own.Index);
      if (base_.FldInd() != coming.From.Indicators) {
        base_.SetFldInd(coming.From.Indicators);
        written.Changed = true;
      }
      if (base_.FldText() != text) {
        base_.SetFldText(text);
        written.Changed = true;
      }
    }
    for (std::size_t k = 0; k < field.In.size(); ++k) {
      if (used[k]) continue;
      const HeldVernacular880& coming = field.In[k].From;
      if (saysFrom(fieldSaid, coming)) continue;
      additions.push_back({{place, sequence++}, coming.Indicators, linkedText(coming)});
      said.push_back({&coming, field.Field});
      written.Changed = true;
      any = true;
    }
    if (!any) continue;
    // The field's $6 names its link.
    base_.SetFldPointer(field.Field);
    if (field.NewNumber > 0) {
      if (base_.SfdFindFirst("6")) {
        if (base_.SfdText() != field.NewSubfield6) {
          base_.SetSfdText(field.NewSubfield6);
          written.Changed = true;
        }
      } else {
        base_.SetFldPointer(field.Field);
        base_.SfdAdd("6", field.NewSubfield6);
        written.Changed = true;
      }
    } else if (field.Read.RestoreSubfield6At >= 0 && !base_.SfdFindFirst("6")) {
      base_.SetFldPointer(field.Field);
      int at = 0;
      bool placed = false;
      for (bool more = base_.SfdMoveFirst(); more; more = base_.SfdMoveNext()) {
        if (at++ == field.Read.RestoreSubfield6At) {
          base_.SfdInsertBefore("6", field.Read.Subfield6);
          placed = true;
          break;
        }
      }
      if (!placed) {
        base_.SetFldPointer(field.Field);
        base_.SfdAdd("6", field.Read.Subfield6);
      }
      written.Changed = true;
    }
  }

  // The 880s of no field: the base's own stay, but where a linked 880, or
  // one of them before, says the same; the source's come where the record
  // says them no more.
  for (const HeldVernacular880& own : baseOfNoField_) {
    if (saysFrom(0, own)) {
      leaveOut(own);
      continue;
    }
    if (own.Index >= 0) {
      restore(own.Index);
    } else {
      additions.push_back({{static_cast<int>(places.size()), sequence++}, own.Indicators, own.Text});
      written.Changed = true;
    }
    said.push_back({&own, -1});
  }
  std::sort(additions.begin(), additions.end(),
            [](const Addition& a, const Addition& b) { return a.Order < b.Order; });
  for (const Addition& addition : additions) {
    AddFieldInPlace(base_, "880", addition.Indicators, addition.Text);
  }
  bool ofNoFieldCame = false;
  if (sourceOfNoFieldWanted_) {
    for (const HeldVernacular880& vernacular : sourceOfNoField_) {
      YieldToEvents();
      if (saysFrom(0, vernacular)) continue;
      const std::string subfield6 =
          vernacular.Subfield6.empty() || NamesNoRegularField(vernacular.Subfield6) ? vernacular.Subfield6
                                                                                    : WithoutLink(vernacular.Subfield6);
      AddFieldInPlace(base_, "880", vernacular.Indicators,
                      vernacular.Subfield6.empty() ? vernacular.Text : WithSubfield6(vernacular.Text, subfield6));
      said.push_back({&vernacular, -1});
      CountInFormatRow(work.State.Counters, work.FormatIndex, Counter::Own880ZeroFields);
      ofNoFieldCame = true;
      written.Changed = true;
    }
  }
  if (broughtOver_ || ofNoFieldCame) CountInFormatRow(work.State.Counters, work.FormatIndex, Counter::Own880Records);

  // The other record's 880s that found no place, unless the record says
  // what they say.
  std::map<int, const HeldVernacular880*> sourceHeld;
  for (const LinkedField& field : sourceFields_) {
    for (const HeldVernacular880& vernacular : field.Vernacular) sourceHeld.emplace(vernacular.Index, &vernacular);
  }
  for (const HeldVernacular880& vernacular : sourceOfNoField_) sourceHeld.emplace(vernacular.Index, &vernacular);
  std::set<int> named;
  for (const auto& [index, fate] : fates_) {
    if (fate == Fate::kPlaced) continue;
    const auto held = sourceHeld.find(index);
    if (held != sourceHeld.end() && saysFrom(0, *held->second)) continue;
    named.insert(index);
  }
  for (const RecordField& field : source_.LiveFields()) {
    if (named.count(field.Index()) > 0) written.Unplaced.push_back("880 " + DisplayText(source_, field.Index(), 3));
  }

  // The base's 880s whose field a step of the transfer took away or
  // replaced, and that came back nowhere: named, unless the record says
  // what they say, or a field of their tag that the transfer brought holds
  // their scripts.
  for (const BaseField& field : baseFields_) {
    if (!field.Own || field.Read.Vernacular.empty() || field.WentBack) continue;
    bool went = field.OwnDropped;
    if (!went && field.Field >= 0 && transferBegan_ && Contains(liveAtTransfer_, field.Field)) {
      base_.SetFldPointer(field.Field);
      went = base_.FldPointer() != field.Field || base_.FldDeleted();
    }
    if (!went) continue;
    Scripts880 brought;
    for (const BaseField& other : baseFields_) {
      if (other.SourceField < 0 || other.Field < 0) continue;
      base_.SetFldPointer(other.Field);
      if (base_.FldPointer() != other.Field || base_.FldDeleted() || base_.FldTag() != field.Read.Tag) continue;
      for (const Incoming& in : other.In) brought = ScriptsJoined(brought, in.From.Scripts);
    }
    for (const HeldVernacular880& own : field.Read.Vernacular) {
      if (saysFrom(0, own) || ScriptsWithin(own.Scripts, brought)) continue;
      written.Gone.push_back("880 " + Display880(own.Indicators, own.Text));
    }
  }
  return written;
}

}  // namespace tamsel
