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
#include "run/transfer/scripts_880.h"

namespace tamsel::testing {

// The subfields but $6 and $h, each as its code and NACO form.
inline std::string VernacularKey(const RecordField& field) {
  std::string key;
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() == "6" || subfield.Code() == "h") continue;
    key += subfield.Code();
    key += subfield.NormNaco();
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

}  // namespace tamsel::testing
