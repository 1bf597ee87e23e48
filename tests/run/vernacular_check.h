#pragma once
// What a run must do with vernacular text, read off a record before and
// after it (links as record_links.h reads them, texts in NACO form, $6 left
// out, and $h too, which the designation removal may take):
// - every 880 of the catalogue record whose field stays (a field of its tag
//   that reads the same, as a partner does in the 880 transfer, is in the
//   record after) or that has no field is in the record after;
// - every 880 of the other record is in the record after, or one of the
//   field's 880s there is in its script, or it is named as not placed;
// - a 245 without a designation has none in any of its 880s.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/field_text_forms.h"
#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"
#include "charsets/text_scripts.h"
#include "linkage_check.h"
#include "run/transfer/cip_records.h"
#include "run/transfer/scripts_880.h"

namespace tamsel::testing {

// A subfield's text as it reads before the RDA changes: "[S.l.]" for
// "[Place of publication not identified]", "c1999" for "©1999".
inline std::string BeforeRdaChanges(std::string text) {
  const std::pair<const char*, const char*> changes[] = {
      {"[Place of publication not identified]", "[S.l.]"},
      {"[Publisher not identified]", "[s.n.]"},
      {"\xC2\xA9", "c"},
  };
  for (const auto& [after, before] : changes) {
    for (std::size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + 1)) {
      text.replace(at, std::string(after).size(), before);
    }
  }
  return text;
}

// The NACO form of a subfield as it reads before the RDA changes.
inline std::string NacoBeforeRdaChanges(const RecordSubfield& subfield) {
  const std::string before = BeforeRdaChanges(subfield.Text());
  if (before == subfield.Text()) return subfield.NormNaco();
  Utf8MarcRecordClass scratch;
  scratch.NewRecord("a", "m");
  scratch.FldAdd("880", "  ", std::string(1, Utf8MarcRecordClass::kDelimiter) + subfield.Code() + before);
  scratch.SfdMoveFirst();
  return scratch.SfdNormNaco();
}

// The subfields but $6 and $h, each as its code and NACO form, as they read
// before the RDA changes: two 880s that say the same, in either record's
// RDA form, have one key.
inline std::string VernacularKey(const RecordField& field) {
  std::string key;
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() == "6" || subfield.Code() == "h") continue;
    key += subfield.Code();
    key += NacoBeforeRdaChanges(subfield);
    key += '\x1F';
  }
  return key;
}

// The record's regular field each 880 answers (-1 for none), by index.
inline std::map<int, int> FieldsOf880s(const Utf8MarcRecordClass& record) {
  const RecordLinks links(record);
  std::map<LinkId, int> regular;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() != "880" && subfield6 != nullptr) regular.emplace(LinkOf(field.Tag(), *subfield6), field.Index());
  }
  std::map<int, int> answered;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "880") continue;
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    int index = -1;
    if (subfield6 != nullptr) {
      const auto found = regular.find(links.AnsweredBy880(LinkOf("880", *subfield6)));
      if (found != regular.end()) index = found->second;
    }
    answered.emplace(field.Index(), index);
  }
  return answered;
}

// The fields whose link leads nowhere, as the run reads links: a regular
// field whose $6 no 880 answers, an 880 with a number that answers no
// regular field (lines without their $6).
inline std::multiset<std::string> UnansweredLinks(const Utf8MarcRecordClass& record) {
  const std::map<int, int> answered = FieldsOf880s(record);
  std::set<int> regularAnswered;
  for (const auto& [vernacular, regular] : answered) regularAnswered.insert(regular);
  std::multiset<std::string> unanswered;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr || LinkOf(field.Tag(), *subfield6).Number <= 0) continue;
    const bool holds =
        field.Tag() == "880" ? answered.at(field.Index()) >= 0 : regularAnswered.count(field.Index()) > 0;
    if (!holds) unanswered.insert(FieldLineWithoutLinkage(field));
  }
  return unanswered;
}

inline const RecordField* FieldAt(const std::vector<RecordField>& fields, int index) {
  for (const RecordField& field : fields) {
    if (field.Index() == index) return &field;
  }
  return nullptr;
}

// The 880 as the summary names it.
inline std::string Display880(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return "880 " + FldTextFormatted(record, 3);
}

struct VernacularFindings {
  std::vector<std::string> lost;          // the catalogue record's, of fields that stay
  std::vector<std::string> dropped;       // the other record's, dropped unsaid
  std::vector<std::string> designations;  // 880s of a 245 without one that keep theirs
  int held = 0;                           // the catalogue record's 880s checked
};

// The tag and NACO form of the record's field at `index`: what a partner
// shares with it.
inline std::string PartnerForm(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.FldTag() + record.FldNormNaco();
}

inline VernacularFindings CheckVernacular(Utf8MarcRecordClass& catalogue, Utf8MarcRecordClass& other,
                                          Utf8MarcRecordClass& after, const std::string& unplaced) {
  VernacularFindings findings;
  const std::vector<RecordField> afterFields(after.LiveFields().begin(), after.LiveFields().end());
  std::multiset<std::string> afterKeys;
  std::set<std::string> afterLines;
  for (const RecordField& field : afterFields) {
    if (field.Tag() == "880") {
      afterKeys.insert(VernacularKey(field));
    } else {
      afterLines.insert(PartnerForm(after, field.Index()));
    }
  }
  const std::map<int, int> afterAnswered = FieldsOf880s(after);
  // The scripts of the 880s of each field of the record after, by the field's line.
  std::map<std::string, Scripts880> afterScripts;
  for (const auto& [vernacular, regular] : afterAnswered) {
    if (regular < 0) continue;
    const std::string line = PartnerForm(after, regular);
    afterScripts[line] = ScriptsJoined(afterScripts[line], ScriptsOf880(*FieldAt(afterFields, vernacular)));
  }

  const std::vector<RecordField> before(catalogue.LiveFields().begin(), catalogue.LiveFields().end());
  for (const auto& [vernacular, regular] : FieldsOf880s(catalogue)) {
    const RecordField& field = *FieldAt(before, vernacular);
    const std::string key = VernacularKey(field);
    if (key.empty() || afterKeys.count(key) > 0) {
      ++findings.held;
      continue;
    }
    // A field that went takes its vernacular text along.
    if (regular >= 0 && afterLines.count(PartnerForm(catalogue, regular)) == 0) continue;
    ++findings.held;
    findings.lost.push_back(Display880(catalogue, vernacular));
  }

  const std::vector<RecordField> otherFields(other.LiveFields().begin(), other.LiveFields().end());
  for (const auto& [vernacular, regular] : FieldsOf880s(other)) {
    const RecordField& field = *FieldAt(otherFields, vernacular);
    const std::string key = VernacularKey(field);
    if (key.empty() || afterKeys.count(key) > 0) continue;
    const std::string display = Display880(other, vernacular);
    if (unplaced.find(display) != std::string::npos) continue;
    if (regular >= 0) {
      const auto scripts = afterScripts.find(PartnerForm(other, regular));
      if (scripts != afterScripts.end() && ScriptsWithin(ScriptsOf880(field), scripts->second)) continue;
    }
    findings.dropped.push_back(display);
  }

  for (const auto& [vernacular, regular] : afterAnswered) {
    if (regular < 0) continue;
    const RecordField& title = *FieldAt(afterFields, regular);
    if (title.Tag() != "245" || FirstSubfieldText(title, "h") != nullptr) continue;
    if (FirstSubfieldText(*FieldAt(afterFields, vernacular), "h") != nullptr) {
      findings.designations.push_back(Display880(after, vernacular));
    }
  }
  return findings;
}

// The rule of the whole match, read off the base record as read, the other
// record as read and the record written, with the summary's lines of 880s
// not placed (`unplaced`), of 880s not changed as their field was
// (`unchanged`) and of 880s gone with their field (`gone`); `removeList` the
// base record's tab's remove list (tags), `rda` when the RDA changes were
// made. A field "stays" when the written record holds a field of its tag
// that reads the same (as a partner reads it), or, with the RDA changes, the
// field of its tag in its place when the record holds as many of that tag.
// Scripts are sets: an 880 is in every script it is written in. Texts are
// read as before the RDA changes.
// - lost: an 880 of the base record whose field stays is not linked to that
//   field in its scripts (nor, without 880 on the list and the RDA changes,
//   as it was); one of no field is not in the record; a field whose roman
//   form was only its link (not on the list) is not in the record with an
//   880;
// - dropped: an 880 of the other record is not in the record, not in its
//   scripts with the field that stands for its own, and not named;
// - named though held: the summary names as not placed an 880 the record
//   says;
// - unchanged: the field lost a designation, [S.l.], [s.n.] or a c before a
//   year that its 880 still holds, and the 880 is not named;
// - broken: a link that leads nowhere, that did not before;
// - twice: the record says one text twice where the base record did not,
//   in two 880s of one field, or in an 880 of no field beside another;
// - renumbered: a field of the base record whose own 880s stay with it has
//   another link number, in a record whose links began at 01;
// - gone unsaid: an 880 of the base record whose field went (not by the
//   list) is not in the record and not named.
struct MatchFindings {
  std::vector<std::string> lost;
  std::vector<std::string> dropped;
  std::vector<std::string> namedHeld;
  std::vector<std::string> unchanged;
  std::vector<std::string> broken;
  std::vector<std::string> twice;
  std::vector<std::string> renumbered;
  std::vector<std::string> goneUnsaid;
  int checked = 0;
  bool Holds() const {
    return lost.empty() && dropped.empty() && namedHeld.empty() && unchanged.empty() && broken.empty() &&
           twice.empty() && renumbered.empty() && goneUnsaid.empty();
  }
};

struct WrittenIndex {
  // By tag: the regular fields, in record order, each with its NACO form.
  std::map<std::string, std::vector<std::pair<int, std::string>>> byTag;
  // By regular field: its 880s' scripts and what they say.
  std::map<int, std::vector<std::pair<Scripts880, std::string>>> vernacular;
  std::multiset<std::string> says;  // every 880 of the record
};

inline WrittenIndex IndexOf(Utf8MarcRecordClass& record) {
  WrittenIndex index;
  const std::vector<RecordField> fields(record.LiveFields().begin(), record.LiveFields().end());
  for (const RecordField& field : fields) {
    if (field.Tag() == "880") {
      index.says.insert(VernacularKey(field));
      continue;
    }
    record.SetFldPointer(field.Index());
    index.byTag[field.Tag()].emplace_back(field.Index(), record.FldNormNaco());
  }
  for (const auto& [vernacular, regular] : FieldsOf880s(record)) {
    if (regular < 0) continue;
    const RecordField& field = *FieldAt(fields, vernacular);
    index.vernacular[regular].emplace_back(ScriptsOf880(field), VernacularKey(field));
  }
  return index;
}

// The written field that stands for each regular field of `record` with a
// $6 (-1 when it went): one of its tag that reads the same, fields of one
// form (linked or not) taking those of the written record one each, in
// order.
inline std::map<int, int> StandingFields(Utf8MarcRecordClass& record, const WrittenIndex& written, bool rda,
                                          const std::string& removeList, bool cipReplaced = false) {
  std::map<int, int> stands;
  std::map<std::string, std::vector<bool>> claimed;
  std::map<std::string, std::vector<int>> ofTag;
  const std::vector<RecordField> fields(record.LiveFields().begin(), record.LiveFields().end());
  for (const RecordField& field : fields) {
    if (field.Tag() != "880") ofTag[field.Tag()].push_back(field.Index());
  }
  for (const RecordField& field : fields) {
    if (field.Tag() == "880") continue;
    // A field without a link takes the written field of its form too, so
    // that a linked one of the same form after it takes its own.
    const bool linked = FirstSubfieldText(field, "6") != nullptr;
    if (linked) stands[field.Index()] = -1;
    const auto tagged = written.byTag.find(field.Tag());
    if (tagged == written.byTag.end()) continue;
    std::vector<bool>& taken = claimed[field.Tag()];
    taken.resize(tagged->second.size(), false);
    record.SetFldPointer(field.Index());
    const std::string form = record.FldNormNaco();
    for (std::size_t k = 0; k < tagged->second.size(); ++k) {
      if (taken[k] || tagged->second[k].second != form) continue;
      taken[k] = true;
      if (linked) stands[field.Index()] = tagged->second[k].first;
      break;
    }
    if (!linked || stands[field.Index()] >= 0 || !rda || InBlankList(removeList, field.Tag())) continue;
    // The CIP replacement put other fields in the places of these.
    const std::string& tag = field.Tag();
    if (cipReplaced && (tag == "260" || tag == "264" || tag == "300" || tag == "504")) continue;
    // The RDA changes may have changed its words: the field in its place
    // (where the list took none of its tag for the other record's).
    const std::vector<int>& same = ofTag[field.Tag()];
    if (same.size() != tagged->second.size()) continue;
    const std::size_t rank = static_cast<std::size_t>(std::find(same.begin(), same.end(), field.Index()) - same.begin());
    if (rank < taken.size() && !taken[rank]) {
      taken[rank] = true;
      stands[field.Index()] = tagged->second[rank].first;
    }
  }
  return stands;
}

inline bool HoldsWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + word.size();
    const bool ends = end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (starts && ends) return true;
  }
  return false;
}

// "c1999" standing as a word.
inline bool HoldsCopyrightC(const std::string& text) {
  for (std::size_t at = text.find('c'); at != std::string::npos; at = text.find('c', at + 1)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
    std::size_t digits = 0;
    while (at + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1 + digits]))) ++digits;
    if (digits == 4) return true;
  }
  return false;
}

// The texts the record says twice (their keys): in two 880s linked to one
// field, or in an 880 of no field beside another 880.
inline std::multiset<std::string> TextsTwice(Utf8MarcRecordClass& record) {
  const std::vector<RecordField> fields(record.LiveFields().begin(), record.LiveFields().end());
  std::map<std::string, std::vector<int>> byKey;  // the regular field of each 880 saying it
  for (const auto& [vernacular, regular] : FieldsOf880s(record)) {
    const std::string key = VernacularKey(*FieldAt(fields, vernacular));
    if (!key.empty()) byKey[key].push_back(regular);
  }
  std::multiset<std::string> twice;
  for (const auto& [key, regulars] : byKey) {
    for (std::size_t i = 0; i < regulars.size(); ++i) {
      for (std::size_t j = i + 1; j < regulars.size(); ++j) {
        if (regulars[i] == regulars[j] || regulars[i] < 0 || regulars[j] < 0) twice.insert(key);
      }
    }
  }
  return twice;
}

// The record's links: each regular field's number, by index; whether any
// $6 has no hyphen; the lowest number above 0.
struct LinkNumbers {
  std::map<int, int> byField;
  bool unhyphenated = false;
  int lowest = 0;
};

inline LinkNumbers NumbersOf(const Utf8MarcRecordClass& record) {
  LinkNumbers numbers;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    if (!SplitLinkage(*subfield6).HasHyphen) numbers.unhyphenated = true;
    const int number = LinkOf(field.Tag(), *subfield6).Number;
    if (number > 0 && (numbers.lowest == 0 || number < numbers.lowest)) numbers.lowest = number;
    if (field.Tag() != "880") numbers.byField[field.Index()] = number;
  }
  return numbers;
}

// Every subfield of the field is its $6.
inline bool OnlyItsLink(const RecordField& field) {
  bool any = false;
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() != "6") return false;
    any = true;
  }
  return any;
}

inline MatchFindings CheckMatch(Utf8MarcRecordClass& base, Utf8MarcRecordClass& other, Utf8MarcRecordClass& written,
                                const std::string& unplaced, const std::string& unchanged, const std::string& gone,
                                const std::string& removeList, bool rda) {
  const bool list880 = InBlankList(removeList, "880");
  MatchFindings findings;
  const WrittenIndex index = IndexOf(written);
  // The field's 880s in the written record hold the scripts (and, when
  // given, one says `says`).
  const auto linkedIn = [&index](int field, const Scripts880& scripts, const std::string* says) {
    const auto found = index.vernacular.find(field);
    if (found == index.vernacular.end()) return false;
    Scripts880 held;
    for (const auto& [heldScripts, key] : found->second) {
      if (says != nullptr && key == *says) return true;
      held = ScriptsJoined(held, heldScripts);
    }
    return says == nullptr && ScriptsWithin(scripts, held);
  };

  // The CIP replacement (on wherever the checks run) replaced the base's
  // 26X, 300 and 504 fields.
  const bool cipReplaced = IsCipRecord(base) && !IsCipRecord(other);
  const std::map<int, int> baseStands = StandingFields(base, index, rda, removeList, cipReplaced);
  const std::map<int, int> otherStands = StandingFields(other, index, rda, removeList, cipReplaced);
  const LinkNumbers baseNumbers = NumbersOf(base);
  const LinkNumbers writtenNumbers = NumbersOf(written);
  const std::vector<RecordField> baseFields(base.LiveFields().begin(), base.LiveFields().end());
  std::set<int> ownStaying;  // the base's regular fields whose own 880s stay with them
  for (const auto& [vernacular, regular] : FieldsOf880s(base)) {
    const RecordField& field = *FieldAt(baseFields, vernacular);
    const std::string key = VernacularKey(field);
    if (regular < 0) {
      ++findings.checked;
      if (index.says.count(key) == 0) findings.lost.push_back(Display880(base, vernacular));
      continue;
    }
    base.SetFldPointer(regular);
    const std::string tag = base.FldTag();
    const int stands = baseStands.at(regular);
    if (stands < 0) {
      // The field went, and its vernacular text with it: by the list, or
      // named.
      if (InBlankList(removeList, tag)) continue;
      const RecordField& own = *FieldAt(baseFields, regular);
      if (OnlyItsLink(own)) {
        ++findings.checked;
        findings.lost.push_back(tag + " of only its link " + *FirstSubfieldText(own, "6") + ", with " +
                                Display880(base, vernacular));
        continue;
      }
      const std::string display = Display880(base, vernacular);
      if (index.says.count(key) == 0 && gone.find(display) == std::string::npos) {
        findings.goneUnsaid.push_back(display);
      }
      continue;
    }
    ++findings.checked;
    // The base's tab's list takes a field's 880s (or the field) only for
    // the other record's to stand in their place; else they stand as they
    // were, but for the RDA changes.
    const bool asItWas = !list880 && !rda && !InBlankList(removeList, tag);
    if (!linkedIn(stands, ScriptsOf880(field), asItWas ? &key : nullptr)) {
      findings.lost.push_back(Display880(base, vernacular));
    }
    if (linkedIn(stands, {}, &key)) ownStaying.insert(regular);
  }
  // A field whose own 880s stay keeps its number.
  if (!baseNumbers.unhyphenated && baseNumbers.lowest == 1) {
    for (const int regular : ownStaying) {
      const int stands = baseStands.at(regular);
      const auto was = baseNumbers.byField.find(regular);
      const auto is = writtenNumbers.byField.find(stands);
      if (was == baseNumbers.byField.end() || is == writtenNumbers.byField.end() || was->second <= 0 ||
          was->second == is->second) {
        continue;
      }
      base.SetFldPointer(regular);
      findings.renumbered.push_back(base.FldTag() + " " + std::to_string(was->second) + " to " +
                                    std::to_string(is->second));
    }
  }

  const std::vector<RecordField> otherFields(other.LiveFields().begin(), other.LiveFields().end());
  for (const auto& [vernacular, regular] : FieldsOf880s(other)) {
    const RecordField& field = *FieldAt(otherFields, vernacular);
    const std::string key = VernacularKey(field);
    const std::string display = Display880(other, vernacular);
    const bool named = unplaced.find(display) != std::string::npos;
    const bool held = index.says.count(key) > 0;
    if (named && held) findings.namedHeld.push_back(display);
    if (held || named) continue;
    if (regular >= 0) {
      const int stands = otherStands.at(regular);
      if (stands >= 0 && linkedIn(stands, ScriptsOf880(field), nullptr)) continue;
    }
    findings.dropped.push_back(display);
  }

  if (rda) {
    const std::vector<RecordField> writtenFields(written.LiveFields().begin(), written.LiveFields().end());
    for (const auto& [vernacular, regular] : FieldsOf880s(written)) {
      if (regular < 0) continue;
      const RecordField& field = *FieldAt(writtenFields, regular);
      const RecordField& own = *FieldAt(writtenFields, vernacular);
      const std::string fieldText = field.Text();
      const std::string ownText = own.Text();
      bool kept = false;
      if (field.Tag() == "245" && FirstSubfieldText(field, "h") == nullptr) {
        const std::string* h = FirstSubfieldText(own, "h");
        kept = h != nullptr && !h->empty() && h->find('[') != std::string::npos;
      }
      for (const std::string word : {"S.l.", "s.n."}) {
        kept = kept || (HoldsWord(ownText, word) && !HoldsWord(fieldText, word));
      }
      kept = kept || (HoldsCopyrightC(ownText) && !HoldsCopyrightC(fieldText) &&
                      fieldText.find("\xC2\xA9") != std::string::npos);
      const std::string display = Display880(written, vernacular);
      if (kept && unchanged.find(display) == std::string::npos) findings.unchanged.push_back(display);
    }
  }

  for (const std::string& line : NewOnes(UnansweredLinks(written), UnansweredLinks(base))) {
    findings.broken.push_back(line);
  }
  for (const std::string& key : NewOnes(TextsTwice(written), TextsTwice(base))) findings.twice.push_back(key);
  return findings;
}

}  // namespace tamsel::testing
