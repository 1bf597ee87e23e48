/*
 * Deletes unwanted fields from a MARC record and tests its 040. Every test matches a piece against
 * a blank-separated code list that is framed with a blank at each end. Each deletion goes through
 * DeleteFieldAndLinked880, so the linked 880s are removed too, and the field loops carry on with
 * FldMoveNext after it.
 */
#include "run/loop/oclc_record_cleanup.h"

#include <string>

#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/linked_880_copy.h"

namespace tamsel {
namespace {

bool InFramedList(std::string_view framed, std::string_view tag) {
  if (tag.empty()) return false;
  for (std::size_t at = framed.find(tag); at != std::string_view::npos; at = framed.find(tag, at + 1)) {
    // A hit counts only with a blank on both sides, so "24" does not match within " 245 ", and a
    // list without edge blanks cannot match its first or last piece.
    if (at > 0 && framed[at - 1] == ' ' && at + tag.size() < framed.size() && framed[at + tag.size()] == ' ') {
      return true;
    }
  }
  return false;
}

}  // namespace

bool DeleteListedFields(Utf8MarcRecordClass& record, std::string_view tags, bool yieldAtEachField) {
  if (TrimView(tags).empty()) return false;
  const std::string framed = " " + std::string(tags) + " ";
  bool deleted = false;
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    if (yieldAtEachField) YieldToEvents();
    if (InFramedList(framed, record.FldTag())) {
      DeleteFieldAndLinked880(record);
      deleted = true;
    }
  }
  return deleted;
}

std::string Subfield5Code(std::string_view text) {
  std::string_view code = TrimView(text);
  const std::size_t hyphen = code.find('-');
  if (hyphen != std::string_view::npos) code = TrimView(code.substr(0, hyphen));
  // Examples: "DLC-R" gives "DLC" and "NjP." gives "NjP".
  if (!code.empty() && code.back() == '.') code = TrimView(code.substr(0, code.size() - 1));
  return std::string(code);
}

bool ApplySubfield5Rules(Utf8MarcRecordClass& record, const std::array<Subfield5Rule, 10>& rules) {
  bool deleted = false;
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    const std::string tag = record.FldTag();
    // An empty tag, or one that does not start with a digit, uses group 0's rule.
    const char first = tag.empty() ? '0' : tag.front();
    const std::size_t group = first >= '0' && first <= '9' ? static_cast<std::size_t>(first - '0') : 0;
    const Subfield5Rule& rule = rules[group];
    if (!rule.Enabled || !record.SfdFindFirst("5")) continue;
    bool keep = false;
    // Codes shorter than three characters allow nothing, so every field of the group that has a $5
    // is deleted.
    if (rule.Codes.size() >= 3) {
      const std::string code = Subfield5Code(record.SfdText());
      keep = InFramedList(rule.Codes, code);
    }
    if (!keep) {
      DeleteFieldAndLinked880(record);
      deleted = true;
    }
  }
  return deleted;
}

bool OmittedBy040Codes(Utf8MarcRecordClass& record, std::string_view codes) {
  // Empty codes, or a record without a 040, never omit the record.
  if (codes.empty() || !record.FldFindFirst("040")) return false;
  const std::string framed = " " + std::string(codes) + " ";
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext()) {
    // Each subfield of the first 040 is tested as its code followed by its text, so $a DLC becomes
    // "aDLC"; any hit omits the record.
    if (InFramedList(framed, record.SfdCode() + record.SfdText())) return true;
  }
  return false;
}

}  // namespace tamsel
