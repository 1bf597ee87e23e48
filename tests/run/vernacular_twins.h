#pragma once
// Twins of real records that differ a little, for the vernacular property
// tests: the OCLC record of a catalogue record with one linked field
// changed (a subfield added, a word changed) or its 880s changed (one added
// in a script the field lacks, reordered, in another script), and records
// whose 245 and its 880s hold a designation ($h).
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/linkage_subfields.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/scripts_880.h"

namespace tamsel::testing {

inline constexpr char kTwinDelimiter = Utf8MarcRecordClass::kDelimiter;

enum class Neighbour { kTwin, kSubfieldAdded, kWordChanged, k880Added, k880sReordered, k880sInAnotherScript };
inline constexpr Neighbour kNeighbours[] = {Neighbour::kTwin,          Neighbour::kSubfieldAdded,
                                            Neighbour::kWordChanged,   Neighbour::k880Added,
                                            Neighbour::k880sReordered, Neighbour::k880sInAnotherScript};

inline const char* NeighbourName(Neighbour neighbour) {
  switch (neighbour) {
    case Neighbour::kTwin:
      return "the twin";
    case Neighbour::kSubfieldAdded:
      return "a subfield added";
    case Neighbour::kWordChanged:
      return "a word changed";
    case Neighbour::k880Added:
      return "an 880 added";
    case Neighbour::k880sReordered:
      return "its 880s reordered";
    case Neighbour::k880sInAnotherScript:
      return "its 880s in another script";
  }
  return "";
}

struct Script {
  const char* code;  // the $6 script part
  const char* word;
};
inline const Script kScripts[] = {{"/(S", "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3"},  // ΚΛΕΦΤΗΣ
                                  {"/(N", "\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B"},                          // Воры
                                  {"/(2", "\xD7\x92\xD7\xA0\xD7\x91"}};                                 // גנב

// A linked field of the record: the regular field and its 880s, in record
// order.
struct LinkedField {
  int Field;
  std::vector<int> Vernacular;
};

inline std::vector<LinkedField> LinkedFieldsOf(const Utf8MarcRecordClass& record) {
  std::vector<LinkedField> linked;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "880" || subfield6 == nullptr) continue;
    const std::vector<int> vernacular = Linked880Indexes(record, LinkOf(field.Tag(), *subfield6));
    if (!vernacular.empty()) linked.push_back({field.Index(), vernacular});
  }
  return linked;
}

// A script none of the field's 880s is written in.
inline const Script& OtherScript(const Utf8MarcRecordClass& record, const LinkedField& linked) {
  Scripts880 held;
  for (const RecordField& field : record.LiveFields()) {
    for (const int index : linked.Vernacular) {
      if (field.Index() == index) held = ScriptsJoined(held, ScriptsOf880(field));
    }
  }
  for (const Script& script : kScripts) {
    if (!ScriptsWithin(ScriptsOfText(script.word), held)) return script;
  }
  return kScripts[0];
}

// The current field's text with each subfield but its $6 (and a $h in
// Latin letters) written in the script, and the script's code after the
// number of its $6.
inline std::string InScript(const Utf8MarcRecordClass& record, const Script& script) {
  std::string text;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() != record.FldPointer()) continue;
    for (const RecordSubfield& subfield : field.Subfields()) {
      text += kTwinDelimiter;
      text += subfield.Code();
      if (subfield.Code() == "6") {
        text += WithAfterOccurrenceNumber(subfield.Text(), script.code);
      } else if (subfield.Code() == "h") {
        // A designation: in Latin letters it stays, in another script it
        // is written in this one.
        text += ScriptsOfText(subfield.Text()).empty() ? subfield.Text() : "[" + std::string(script.word) + "]";
      } else {
        text += script.word;
      }
    }
  }
  return text;
}

// The first word of three letters or more in the first subfield but $6 and
// $h, changed; or a word appended.
inline void ChangeAWord(Utf8MarcRecordClass& record) {
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext()) {
    if (record.SfdCode() == "6" || record.SfdCode() == "h") continue;
    std::string text = record.SfdText();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = start;
      while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
      if (end - start >= 3) {
        text.replace(start, end - start, "Zyzzyva");
        record.SetSfdText(text);
        return;
      }
      start = end + 1;
    }
    record.SetSfdText(text + " zyzzyva");
    return;
  }
}

// The record with the neighbour made of its linked field.
inline std::string NeighbourOf(const std::string& text, const LinkedField& linked, Neighbour neighbour) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  record.SetFldPointer(linked.Field);
  const std::string tag = record.FldTag();
  switch (neighbour) {
    case Neighbour::kTwin:
      break;
    case Neighbour::kSubfieldAdded:
      record.SfdAdd(tag == "245" ? "b" : "x", "added part.");
      break;
    case Neighbour::kWordChanged:
      ChangeAWord(record);
      break;
    case Neighbour::k880Added: {
      record.SetFldPointer(linked.Vernacular.back());
      const std::string indicators = record.FldInd();
      const std::string text880 = InScript(record, OtherScript(record, linked));
      AddFieldInPlace(record, "880", indicators, text880);
      break;
    }
    case Neighbour::k880sReordered: {
      std::vector<std::pair<std::string, std::string>> moved;
      for (const int index : linked.Vernacular) {
        record.SetFldPointer(index);
        moved.emplace_back(record.FldInd(), record.FldText());
        record.FldDelete();
      }
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) record.FldAdd("880", it->first, it->second);
      break;
    }
    case Neighbour::k880sInAnotherScript: {
      const Script& script = OtherScript(record, linked);
      for (const int index : linked.Vernacular) {
        record.SetFldPointer(index);
        record.SetFldText(InScript(record, script));
      }
      break;
    }
  }
  return record.MarcRecordOut();
}

// The 245 and each of its 880s with a designation after their $a.
inline std::string WithDesignation(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  std::vector<int> fields;
  for (const LinkedField& linked : LinkedFieldsOf(record)) {
    record.SetFldPointer(linked.Field);
    if (record.FldTag() != "245" || record.SfdFindFirst("h")) continue;
    fields.push_back(linked.Field);
    fields.insert(fields.end(), linked.Vernacular.begin(), linked.Vernacular.end());
  }
  for (const int index : fields) {
    record.SetFldPointer(index);
    if (!record.SfdFindFirst("a")) continue;
    std::string a = record.SfdText();
    std::string tail;
    while (!a.empty() && (a.back() == ' ' || a.back() == '/' || a.back() == ':' || a.back() == '.')) {
      tail.insert(tail.begin(), a.back());
      a.pop_back();
    }
    record.SetSfdText(a);
    record.SfdInsertAfter("h", "[electronic resource]" + tail);
  }
  return record.MarcRecordOut();
}

}  // namespace tamsel::testing
