#pragma once
// Twins of real records that differ a little, for the vernacular property
// tests: the other record of a match with one linked field changed (a $b
// added or dropped, a word changed, its final punctuation, its indicators,
// a designation added or dropped) or its 880s changed (reworded in their
// own script, in another script, a second and a third script added, a
// second script within each, unlinked, their link number another field's,
// their link broken, their links malformed, reordered); records whose 245
// and its 880s hold a designation ($h); records with a field whose roman
// form is only its link, or two of one tag; and records whose 880s are written in a script of
// the list (Armenian, Ethiopic and Tibetan among them, every script the
// shared records hold too).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cathelpers/linkage_subfields.h"
#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/scripts_880.h"

namespace tamsel::testing {

inline constexpr char kTwinDelimiter = Utf8MarcRecordClass::kDelimiter;

enum class Neighbour {
  kTwin,
  // The linked field.
  kSubfieldAdded,
  kSubfieldDropped,
  kWordChanged,
  kFinalPunctuation,
  kIndicators,
  kDesignationAdded,
  kDesignationDropped,
  // Its 880s.
  k880Reworded,
  k880sInAnotherScript,
  k880Added,
  k880sAddedTwo,
  k880sUnlinked,
  k880NumberReused,
  k880LinkBroken,
  k880sReordered,
  k880sMixed,
  k880LinksMalformed,
};
inline constexpr Neighbour kNeighbours[] = {
    Neighbour::kTwin,           Neighbour::kSubfieldAdded,     Neighbour::kSubfieldDropped,
    Neighbour::kWordChanged,    Neighbour::kFinalPunctuation,  Neighbour::kIndicators,
    Neighbour::kDesignationAdded, Neighbour::kDesignationDropped, Neighbour::k880Reworded,
    Neighbour::k880sInAnotherScript, Neighbour::k880Added,     Neighbour::k880sAddedTwo,
    Neighbour::k880sUnlinked,   Neighbour::k880NumberReused,   Neighbour::k880LinkBroken,
    Neighbour::k880sReordered,  Neighbour::k880sMixed,         Neighbour::k880LinksMalformed};

inline const char* NeighbourName(Neighbour neighbour) {
  switch (neighbour) {
    case Neighbour::kTwin: return "the twin";
    case Neighbour::kSubfieldAdded: return "a subfield added";
    case Neighbour::kSubfieldDropped: return "a subfield dropped";
    case Neighbour::kWordChanged: return "a word changed";
    case Neighbour::kFinalPunctuation: return "its final punctuation";
    case Neighbour::kIndicators: return "its indicators";
    case Neighbour::kDesignationAdded: return "a designation added";
    case Neighbour::kDesignationDropped: return "its designation dropped";
    case Neighbour::k880Reworded: return "its 880s reworded in their script";
    case Neighbour::k880sInAnotherScript: return "its 880s in another script";
    case Neighbour::k880Added: return "an 880 added";
    case Neighbour::k880sAddedTwo: return "a second and a third script";
    case Neighbour::k880sUnlinked: return "its 880s unlinked";
    case Neighbour::k880NumberReused: return "its link number another field's";
    case Neighbour::k880LinkBroken: return "its link broken";
    case Neighbour::k880sReordered: return "its 880s reordered";
    case Neighbour::k880sMixed: return "a second script within its 880s";
    case Neighbour::k880LinksMalformed: return "its links malformed";
  }
  return "";
}

struct Script {
  const char* name;
  const char* code;  // the $6 script part; MARC 21 names none for some scripts
  const char* word;
  const char* other;  // another word in the script
};
inline const Script kScripts[] = {
    {"Greek", "/(S", "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3", "\xCE\x91\xCE\xB3\xCE\xBF\xCF\x81\xCE\xAC"},  // ΚΛΕΦΤΗΣ, Αγορά
    {"Cyrillic", "/(N", "\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB7\xD0\xB0"},  // Воры, Проза
    {"Hebrew", "/(2", "\xD7\x92\xD7\xA0\xD7\x91", "\xD7\xA1\xD7\xA4\xD7\xA8"},                              // גנב, ספר
    {"Arabic", "/(3", "\xD9\x84\xD8\xB5", "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8"},                              // لص, كتاب
    {"Han", "/$1", "\xE7\x9B\x9C\xE8\xB3\x8A", "\xE6\xAD\xB7\xE5\x8F\xB2"},                                // 盜賊, 歷史
    // Հայաստան, պատմություն: letters on both sides of U+0580.
    {"Armenian", "", "\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA1\xD5\xBD\xD5\xBF\xD5\xA1\xD5\xB6",
     "\xD5\xBA\xD5\xA1\xD5\xBF\xD5\xB4\xD5\xB8\xD6\x82\xD5\xA9\xD5\xB5\xD5\xB8\xD6\x82\xD5\xB6"},
    {"Ethiopic", "", "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D", "\xE1\x89\xB3\xE1\x88\xAA\xE1\x8A\xAD"},  // ሰላም, ታሪክ
    {"Tibetan", "", "\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91", "\xE0\xBD\x80\xE0\xBE\xB1\xE0\xBD\xB2"},   // བོད, ཀྱི
};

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

// The `turn`-th script (going round) that none of the field's 880s is
// written in.
inline const Script& OtherScript(const Utf8MarcRecordClass& record, const LinkedField& linked, std::size_t turn = 0) {
  Scripts880 held;
  for (const RecordField& field : record.LiveFields()) {
    for (const int index : linked.Vernacular) {
      if (field.Index() == index) held = ScriptsJoined(held, ScriptsOf880(field));
    }
  }
  std::vector<const Script*> others;
  for (const Script& script : kScripts) {
    if (!ScriptsWithin(ScriptsOfText(script.word), held)) others.push_back(&script);
  }
  return others.empty() ? kScripts[0] : *others[turn % others.size()];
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

// The $6 of the record's current field set to `text`.
inline void SetSubfield6(Utf8MarcRecordClass& record, const std::string& text) {
  if (record.SfdFindFirst("6")) record.SetSfdText(text);
}

// `words` added to the current field's first subfield but $6 and $h, before
// its final punctuation.
inline void AddWords(Utf8MarcRecordClass& record, const std::string& words) {
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext()) {
    if (record.SfdCode() == "6" || record.SfdCode() == "h") continue;
    std::string a = record.SfdText();
    std::string tail;
    while (!a.empty() && (a.back() == ' ' || a.back() == '/' || a.back() == ':' || a.back() == '.')) {
      tail.insert(tail.begin(), a.back());
      a.pop_back();
    }
    record.SetSfdText(a + words + tail);
    return;
  }
}

// The current 880 reworded in its own script: a word of the script that it
// holds is added to its first subfield but $6.
inline void Reword(Utf8MarcRecordClass& record) {
  std::string text;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Index() == record.FldPointer()) text = field.Text();
  }
  const Scripts880 scripts = ScriptsOfText(text);
  const Script* own = nullptr;
  for (const Script& script : kScripts) {
    if (!scripts.empty() && ScriptsOfText(script.word) == Scripts880{scripts.front()}) own = &script;
  }
  AddWords(record, std::string(" ") + (own != nullptr ? own->other : "zyzzyva"));
}

// The record with the neighbour made of its linked field; "" when the
// neighbour cannot be made of it (no $b to drop, no other link whose number
// to take). `turn` chooses among the other scripts.
inline std::string NeighbourOf(const std::string& text, const LinkedField& linked, Neighbour neighbour,
                               std::size_t turn = 0) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  record.SetFldPointer(linked.Field);
  const std::string tag = record.FldTag();
  const std::string subfield6 = record.SfdFindFirst("6") ? record.SfdText() : std::string();
  record.SetFldPointer(linked.Field);
  const auto each880 = [&](auto change) {
    for (const int index : linked.Vernacular) {
      record.SetFldPointer(index);
      change();
    }
  };
  switch (neighbour) {
    case Neighbour::kTwin:
      break;
    case Neighbour::kSubfieldAdded:
      record.SfdAdd(tag == "245" ? "b" : "x", "added part.");
      break;
    case Neighbour::kSubfieldDropped: {
      // Its $b, or else its last subfield but the $6, when it has another.
      std::vector<std::pair<std::string, int>> subfields;
      for (const RecordField& field : record.LiveFields()) {
        if (field.Index() != linked.Field) continue;
        for (const RecordSubfield& subfield : field.Subfields()) {
          if (subfield.Code() != "6") subfields.emplace_back(subfield.Code(), subfield.Index());
        }
      }
      if (subfields.size() < 2) return {};
      int dropped = subfields.back().second;
      for (const auto& [code, index] : subfields) {
        if (code == "b") {
          dropped = index;
          break;
        }
      }
      record.SetFldPointer(linked.Field);
      record.SetSfdPointer(dropped);
      record.SfdDelete();
      break;
    }
    case Neighbour::kWordChanged:
      ChangeAWord(record);
      break;
    case Neighbour::kFinalPunctuation: {
      std::string whole = record.FldText();
      if (whole.empty()) return {};
      whole = whole.back() == '.' ? whole.substr(0, whole.size() - 1) : whole + ".";
      record.SetFldText(whole);
      break;
    }
    case Neighbour::kIndicators: {
      std::string indicators = record.FldInd();
      if (indicators.size() < 2) return {};
      indicators[0] = indicators[0] == '1' ? '0' : '1';
      record.SetFldInd(indicators);
      break;
    }
    case Neighbour::kDesignationAdded: {
      if (tag != "245" || record.SfdFindFirst("h")) return {};
      for (const int index : std::vector<int>{linked.Field}) {
        record.SetFldPointer(index);
        if (!record.SfdFindFirst("a")) return {};
        std::string a = record.SfdText();
        std::string tail;
        while (!a.empty() && (a.back() == ' ' || a.back() == '/' || a.back() == ':' || a.back() == '.')) {
          tail.insert(tail.begin(), a.back());
          a.pop_back();
        }
        record.SetSfdText(a);
        record.SfdInsertAfter("h", "[electronic resource]" + tail);
      }
      break;
    }
    case Neighbour::kDesignationDropped: {
      if (!record.SfdFindFirst("h")) return {};
      record.SfdDelete(true);
      each880([&] {
        if (record.SfdFindFirst("h")) record.SfdDelete(true);
      });
      break;
    }
    case Neighbour::k880Reworded:
      each880([&] { Reword(record); });
      break;
    case Neighbour::k880Added:
    case Neighbour::k880sAddedTwo: {
      record.SetFldPointer(linked.Vernacular.back());
      const std::string indicators = record.FldInd();
      const Script& second = OtherScript(record, linked, turn);
      const std::string text880 = InScript(record, second);
      std::string third;
      if (neighbour == Neighbour::k880sAddedTwo) {
        for (std::size_t more = 1; more < std::size(kScripts) && third.empty(); ++more) {
          const Script& candidate = OtherScript(record, linked, turn + more);
          if (&candidate != &second) third = InScript(record, candidate);
        }
      }
      AddFieldInPlace(record, "880", indicators, text880);
      if (!third.empty()) AddFieldInPlace(record, "880", indicators, third);
      break;
    }
    case Neighbour::k880sReordered: {
      if (linked.Vernacular.size() < 2) return {};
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
      const Script& script = OtherScript(record, linked, turn);
      each880([&] { record.SetFldText(InScript(record, script)); });
      break;
    }
    case Neighbour::k880sUnlinked: {
      if (record.SfdFindFirst("6")) record.SfdDelete();
      each880([&] {
        if (record.SfdFindFirst("6")) record.SetSfdText(WithoutLink(record.SfdText()));
      });
      break;
    }
    case Neighbour::k880NumberReused: {
      // The number of another field's link, of another tag.
      int other = 0;
      for (const LinkedField& candidate : LinkedFieldsOf(record)) {
        record.SetFldPointer(candidate.Field);
        if (record.FldTag() != tag && record.SfdFindFirst("6")) other = LinkOf(tag, record.SfdText()).Number;
        if (other > 0) break;
      }
      if (other <= 0) return {};
      record.SetFldPointer(linked.Field);
      SetSubfield6(record, WithOccurrenceNumber(subfield6, other));
      each880([&] {
        if (record.SfdFindFirst("6")) record.SetSfdText(WithOccurrenceNumber(record.SfdText(), other));
      });
      break;
    }
    case Neighbour::k880LinkBroken:
      each880([&] {
        if (record.SfdFindFirst("6")) record.SetSfdText(WithOccurrenceNumber(record.SfdText(), 99));
      });
      break;
    case Neighbour::k880sMixed: {
      // Each 880 says more, in a script the field lacks, after its own
      // words: "Вор = ΚΛΕΦΤΗΣ".
      const Script& second = OtherScript(record, linked, turn);
      each880([&] { AddWords(record, std::string(" = ") + second.word + " " + second.other); });
      break;
    }
    case Neighbour::k880LinksMalformed:
      // "245 $6880-" and "880 $6245-": links without their numbers.
      SetSubfield6(record, "880-");
      each880([&] { SetSubfield6(record, tag + "-"); });
      break;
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

// The record with its first linked field of 5XX to 8XX (or else its last
// linked field but a 1XX or 245) holding nothing but its link: a note
// written only in the vernacular ("500 $6880-02" and its 880). "" when it
// has none such.
inline int OnlyTheLinkField(Utf8MarcRecordClass& record) {
  int chosen = -1;
  for (const LinkedField& linked : LinkedFieldsOf(record)) {
    record.SetFldPointer(linked.Field);
    const std::string tag = record.FldTag();
    if (tag[0] == '1' || tag == "245") continue;
    chosen = linked.Field;
    if (tag[0] >= '5') break;
  }
  return chosen;
}

inline std::string WithOnlyTheLink(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  const int chosen = OnlyTheLinkField(record);
  if (chosen < 0) return {};
  record.SetFldPointer(chosen);
  const std::string subfield6 = record.SfdFindFirst("6") ? record.SfdText() : std::string();
  record.SetFldPointer(chosen);
  record.SetFldText(std::string(1, kTwinDelimiter) + "6" + subfield6);
  return record.MarcRecordOut();
}

// Two fields of one tag holding nothing but their links, as a record holds
// two notes written only in the vernacular ("500 $6880-21." and
// "500 $6880-22."): WithOnlyTheLink's field, its 880s naming no field of
// its tag ("880 $6998-21", as some records' do), and after it a second
// field of its tag with a link of its own and an 880 that says more. Each
// as LinkedFieldsOf finds it in the record read from `text`.
struct TwoOfOnlyTheLink {
  std::string text;  // "" when the record has no field to make so
  LinkedField first;
  LinkedField second;
};
inline TwoOfOnlyTheLink WithTwoOfOnlyTheLink(const std::string& in) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(in);
  const int chosen = OnlyTheLinkField(record);
  if (chosen < 0) return {};
  int highest = 0;
  for (const RecordField& field : record.LiveFields()) {
    if (const std::string* subfield6 = FirstSubfieldText(field, "6")) {
      highest = std::max(highest, LinkOf(field.Tag(), *subfield6).Number);
    }
  }
  record.SetFldPointer(chosen);
  const std::string tag = record.FldTag();
  const std::string indicators = record.FldInd();
  const std::string subfield6 = record.SfdFindFirst("6") ? record.SfdText() : std::string();
  const int number = LinkOf(tag, subfield6).Number;
  const std::vector<int> vernacular = Linked880Indexes(record, LinkOf(tag, subfield6));
  if (vernacular.empty() || number <= 0) return {};
  record.SetFldPointer(chosen);
  record.SetFldText(std::string(1, kTwinDelimiter) + "6" + subfield6);
  record.SetFldPointer(vernacular.front());
  std::string indicators880 = record.FldInd();
  std::string second880;
  for (const int index : vernacular) {
    record.SetFldPointer(index);
    if (!record.SfdFindFirst("6")) continue;
    const std::string link = record.SfdText();
    const std::size_t hyphen = link.find('-');
    if (hyphen == std::string::npos) continue;
    record.SetSfdText("998" + link.substr(hyphen));
    if (!second880.empty()) continue;
    // The second field's 880: the first's, saying more, on its own link.
    Utf8MarcRecordClass scratch;
    scratch.SetMarcRecordIn(record.MarcRecordOut());
    scratch.SetFldPointer(index);
    Reword(scratch);
    scratch.SetFldPointer(index);
    if (scratch.SfdFindFirst("6")) scratch.SetSfdText(tag + "-" + OccurrenceText(highest + 1) +
                                                       std::string(AfterOccurrenceNumber(link)));
    scratch.SetFldPointer(index);
    second880 = scratch.FldText();
  }
  if (second880.empty()) return {};
  AddFieldInPlace(record, tag, indicators,
                  std::string(1, kTwinDelimiter) + "6" + WithOccurrenceNumber(subfield6, highest + 1));
  AddFieldInPlace(record, "880", indicators880, second880);
  TwoOfOnlyTheLink two{};
  two.text = record.MarcRecordOut();
  record.SetMarcRecordIn(two.text);
  for (const LinkedField& linked : LinkedFieldsOf(record)) {
    record.SetFldPointer(linked.Field);
    if (record.FldTag() != tag || !record.SfdFindFirst("6")) continue;
    const int at = LinkOf(tag, record.SfdText()).Number;
    if (at == number) two.first = linked;
    if (at == highest + 1) two.second = linked;
  }
  if (two.first.Vernacular.empty() || two.second.Vernacular.empty()) return {};
  return two;
}

// The record made a pre-publication (CIP) record: its 300 reads "p. cm."
// and its first 26X reads a little otherwise (a word changed), so that the
// CIP replacement takes both from the other record. "" without a 26X.
inline std::string AsCipRecord(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  int imprint = -1;
  for (const RecordField& field : record.LiveFields()) {
    if (imprint < 0 && (field.Tag() == "260" || field.Tag() == "264")) imprint = field.Index();
  }
  if (imprint < 0) return {};
  record.SetFldPointer(imprint);
  ChangeAWord(record);
  if (record.FldFindFirst("300")) {
    const std::string subfield6 = record.SfdFindFirst("6") ? record.SfdText() : std::string();
    record.FldFindFirst("300");
    record.SetFldText((subfield6.empty() ? std::string() : std::string(1, kTwinDelimiter) + "6" + subfield6) +
                      std::string(1, kTwinDelimiter) + "ap. cm.");
  } else {
    AddFieldInPlace(record, "300", "  ", std::string(1, kTwinDelimiter) + "ap. cm.");
  }
  return record.MarcRecordOut();
}

// The record with every 880 written in the script: titles, names and notes
// in Armenian, Ethiopic or Tibetan, say.
inline std::string WithVernacularIn(const std::string& text, const Script& script) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  std::vector<int> vernacular;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "880") vernacular.push_back(field.Index());
  }
  for (const int index : vernacular) {
    record.SetFldPointer(index);
    record.SetFldText(InScript(record, script));
  }
  return record.MarcRecordOut();
}

}  // namespace tamsel::testing
