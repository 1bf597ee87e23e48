// Removal of general material designations ($h) from 245 and access fields.
#include <algorithm>
#include <vector>

#include "charsets/text_scripts.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "rda/later_steps.h"
#include "rda/rda_record_access.h"

namespace tamsel::RdaAbbreviations1 {
namespace {

bool IsListed(std::string_view listOfTerms, std::string_view norm) {
  std::string framed = "/";
  framed.append(norm).append("/");
  return listOfTerms.find(framed) != std::string_view::npos;
}

// A designation in another script, "[電子資源]": a bracketed text with
// letters of a script other than Latin (as charsets/text_scripts.h tells
// scripts), which the list of terms cannot name. An 880 whose field holds no designation loses it as a listed one.
bool IsVernacularDesignation(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  const std::size_t close = trimmed.find(']');
  return !trimmed.empty() && trimmed.front() == '[' && close != std::string_view::npos &&
         !ScriptsOfText(trimmed.substr(0, close)).empty();
}

struct Outcome {
  bool found = false;
  bool refused = false;
  bool removed = false;
};

// The text of the $6 of the current field up to its first "/"; false
// without a $6.
bool LinkageText(Utf8MarcRecordClass& record, std::string& text) {
  if (!rda_access::FirstSubfieldText(record, "6", text)) return false;
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos) text.resize(slash);
  return true;
}

void RemoveFieldSubfieldH(std::string_view listOfTerms, bool uniformTitle, Utf8MarcRecordClass& record,
                          Outcome& outcome, bool vernacularToo = false) {
  if (!record.SfdFindFirst("h")) return;
  outcome.found = true;
  if (!IsListed(listOfTerms, record.SfdNorm()) && !(vernacularToo && IsVernacularDesignation(record.SfdText()))) {
    outcome.refused = true;
    return;
  }
  const std::string text = record.SfdText();
  std::string tail;
  const std::size_t close = text.find(']');
  if (close == std::string::npos) {
    if (!uniformTitle) {
      outcome.refused = true;
      return;
    }
  } else {
    const std::string_view after = std::string_view(text).substr(close + 1);
    if (!record.NormString(after, true, "V").empty()) {
      outcome.refused = true;
      return;
    }
    tail = LTrim(after);
  }
  const std::string tag = record.FldTag();
  const int h = record.SfdPointer();
  // The tail goes to the subfield before the $h; a $h that opens the field
  // has none, and nothing is appended.
  int previous = -1;
  bool needsFullStop = false;
  if (record.SfdMovePrev(true)) {
    previous = record.SfdPointer();
    const std::string joined = record.SfdText() + tail;
    if (joined != record.SfdText()) record.SetSfdText(joined);
    needsFullStop = !joined.empty() && std::string_view("-.])").find(joined.back()) == std::string_view::npos;
  }
  record.SetSfdPointer(h);
  if (record.SfdCode() != "h") record.SfdFindFirst("h");
  record.SfdDelete(false);
  outcome.removed = true;

  if (uniformTitle) {
    const std::string whole = record.FldText();
    if (!whole.empty() && whole.back() == '.') record.SetFldText(std::string_view(whole).substr(0, whole.size() - 1));
  } else if (needsFullStop && tag != "440") {
    record.SetSfdPointer(previous);
    bool onlyControlCodes = true;
    while (record.SfdMoveNext(true)) {
      const std::string code = record.SfdCode();
      if (code.empty() || std::string_view("w0123456789").find(code[0]) == std::string_view::npos) {
        onlyControlCodes = false;
        break;
      }
    }
    if (onlyControlCodes) {
      record.SetSfdPointer(previous);
      record.SetSfdText(record.SfdText() + ".");
    }
  }
}

// The indexes of the 880s paired with the current field, in record order:
// every 880 whose $6, up to any "/", is the field's tag and what follows
// the "-" of the field's own $6 ("245-01"), for a field may carry one in
// each of several scripts, and what is done to the field is done to each.
// None for an 880 or a field without such a $6. The field stays current
// (its subfield cursor on its $6).
std::vector<int> Paired880s(Utf8MarcRecordClass& record) {
  const std::string tag = record.FldTag();
  std::string linkage;
  if (tag == "880" || !LinkageText(record, linkage)) return {};
  const std::size_t dash = linkage.find('-');
  if (dash == std::string::npos) return {};
  const std::string key = tag + linkage.substr(dash);
  std::vector<int> paired;
  const Utf8MarcRecordClass::CursorKeeper keeper(record);
  for (bool found = record.FldFindFirst("880"); found; found = record.FldFindNext("880")) {
    YieldToEvents();
    std::string other;
    if (LinkageText(record, other) && other == key) paired.push_back(record.FldPointer());
  }
  return paired;
}

// The field and, through its $6, its paired 880s.
void RemoveWithPair(std::string_view listOfTerms, bool uniformTitle, Utf8MarcRecordClass& record, Outcome& outcome) {
  RemoveFieldSubfieldH(listOfTerms, uniformTitle, record, outcome);
  const std::vector<int> paired = Paired880s(record);
  if (paired.empty()) return;
  const Utf8MarcRecordClass::CursorKeeper keeper(record);
  const bool fieldHasNone = !record.SfdFindFirst("h");
  for (const int vernacular : paired) {
    record.SetFldPointer(vernacular);
    RemoveFieldSubfieldH(listOfTerms, uniformTitle, record, outcome, fieldHasNone);
  }
}

// Nothing but punctuation follows the designation of the current 245 $h
// (or of its 880): after its last "]", or, without one, after the last
// occurrence of its last letter in either case.
bool OnlyPunctuationFollows(Utf8MarcRecordClass& record, std::string_view norm) {
  const std::string text = record.SfdText();
  std::size_t cut = text.rfind(']');
  if (cut == std::string::npos && !norm.empty()) {
    // The designation's last letter, in either case.
    const std::size_t lower = text.rfind(LCaseChar(norm.back()));
    const std::size_t upper = text.rfind(UCaseChar(norm.back()));
    cut = lower == std::string::npos ? upper : upper == std::string::npos ? lower : std::max(lower, upper);
  }
  const std::string_view tail = cut == std::string::npos ? std::string_view(text) : std::string_view(text).substr(cut + 1);
  return record.NormString(tail, true, "V").empty();
}

// A title without a designation has none in its other scripts either: each
// 880 paired with the first 245 loses each listed designation, or one in its
// own script, that only punctuation follows, also one that came back with
// the 880 when the 245 had lost its own in an earlier run. True when one
// went.
bool StripPaired880Gmd(std::string_view listOfTerms, Utf8MarcRecordClass& record) {
  if (!record.FldFindFirst("245")) return false;
  bool removed = false;
  for (const int paired : Paired880s(record)) {
    record.SetFldPointer(paired);
    while (record.SfdFindFirst("h")) {
      const std::string norm = record.SfdNorm();
      if (!IsListed(listOfTerms, norm) && !IsVernacularDesignation(record.SfdText())) break;
      if (!OnlyPunctuationFollows(record, norm)) break;
      record.SfdDelete(true);
      removed = true;
    }
  }
  return removed;
}

}  // namespace

void DeleteTitleGmd(Utf8MarcRecordClass& record) {
  const std::string norm = record.SfdNorm();
  record.SfdDelete(true);
  // The title in each other script loses the same designation.
  if (record.FldPointer() < 0 || record.FldTag() != "245") return;
  const Utf8MarcRecordClass::CursorKeeper keeper(record);
  for (const int paired : Paired880s(record)) {
    record.SetFldPointer(paired);
    if (record.SfdFindFirst("h", norm) && OnlyPunctuationFollows(record, norm)) {
      record.SfdDelete(true);
    } else if (record.SfdFindFirst("h") && IsVernacularDesignation(record.SfdText()) &&
               OnlyPunctuationFollows(record, record.SfdNorm())) {
      record.SfdDelete(true);
    }
  }
}

int StripTitleGmd(std::string_view listOfTerms, Utf8MarcRecordClass& record, bool& /*unused*/) {
  if (!record.FldFindFirst("245")) return 0;
  int result = 0;
  while (record.FldFindFirst("245") && record.SfdFindFirst("h")) {
    const std::string norm = record.SfdNorm();
    if (!IsListed(listOfTerms, norm)) return -1;
    if (!OnlyPunctuationFollows(record, norm)) return -1;
    DeleteTitleGmd(record);
    result = 1;
  }
  if (StripPaired880Gmd(listOfTerms, record)) result = 1;
  return result;
}

int RemoveAccessFieldSubfieldH(std::string_view tagPattern, std::string_view listOfTerms,
                               Utf8MarcRecordClass& record, bool& /*unused*/) {
  std::vector<int> fields;
  if (record.FldMoveTop()) {
    while (record.FldMoveNext(true)) fields.push_back(record.FldPointer());
  }
  Outcome outcome;
  const bool patternX30 = tagPattern.find("X30") != std::string_view::npos;
  const bool pattern240 = tagPattern.find("240") != std::string_view::npos;
  for (const int field : fields) {
    YieldToEvents();
    record.SetFldPointer(field);
    if (record.FldPointer() != field || record.FldDeleted()) continue;
    const std::string tag = record.FldTag();
    if (tag.size() != 3) continue;
    bool treat = false;
    bool uniformTitle = false;
    if (std::string_view("14678").find(tag[0]) != std::string_view::npos) {
      treat = tagPattern.find(std::string_view(tag).substr(1)) != std::string_view::npos ||
              ((tag == "440" || tag == "740") && patternX30);
    } else if (tag[0] == '2') {
      if ((tag == "210" || tag == "242" || tag == "246" || tag == "247") && patternX30) {
        treat = true;
      } else if (tag == "240" && pattern240) {
        treat = uniformTitle = true;
      }
    }
    if (treat) RemoveWithPair(listOfTerms, uniformTitle, record, outcome);
  }
  return outcome.refused ? -1 : outcome.removed ? 1 : 0;
}

}  // namespace tamsel::RdaAbbreviations1
