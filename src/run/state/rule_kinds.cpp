/*
 * Holds the fixed table of the six selection rule kinds, giving each its label, its code, the
 * editor's explanation, its codes help and whether codes are required. The table also yields a
 * dictionary from code to kind number for rule lines. `RuleKindInText` finds a kind by searching
 * text for a code or label instead. Row 0 is a blank placeholder, and every loop starts at row 1
 * so that it is never used.
 */
#include "run/state/rule_kinds.h"

namespace tamsel {

const std::array<SelectionRuleKind, 7>& RuleKindTable() {
  // This function-local static is built once, on the first call, and the same array is returned
  // afterwards.
  static const std::array<SelectionRuleKind, 7> table = {{
      {"", "", "", "", 0},
      {"Cataloging source (008/39)", "SOURCE",
       "If the records have different cataloging source codes (008/39) and the catalgoing source codes from "
       "both records are in the following list, use as the base record the record whose cataloging source "
       "code comes first in this list.",
       "Give the cataloging source codes in priority order, highest to lowest. Use '#' or '_' for 'blank.'", 1},
      {"Encoding level", "E/LVL",
       "If the records have different encoding levels (Leader/17) and the encoding levels from both records "
       "are in the following list, use as the base record the record whose encoding level comes first in this "
       "list.",
       "Give the encoding level codes in priority order, highest to lowest. Use '#' or '_' for 'blank.'", 1},
      {"Fields with a given tag", "TAG",
       "If one record has one of the tags in the following list and the other doesn't have that tag, use the "
       "record with the tag from the following list as the base record.",
       "Give individual MARC tags, or tag ranges, or generic tags (with 'X' or 'XX' at the right end) in "
       "priority order (highest to lowest).",
       1},
      {"Presence of 880 fields", "880",
       "If one record has 880 fields and the other doesn't have 880 fields, use the record with 880 fields as "
       "the base record.",
       "If only certain tags in 880 $6 are interesting, give the individual MARC tags, or tag ranges (with 'X' "
       "or 'XX' at the right end). Blank means: consider any 880 field.",
       2},
      {"Record coded for RDA", "RDA",
       "If one of the records is coded as RDA and the other record is not coded as RDA, use the RDA record as "
       "the base record.",
       "No code or tag is used in the RDA test.", 0},
      {"Subject headings of a given type", "SUBJECT",
       "If one record has subject headings of the indicated type and the other doesn't have subject headings "
       "of the indicated type, use the record with this type of subject headings as the base record.",
       "Give 6XX second indicator codes (in priority order, highest to lowest), separated by spaces. If the "
       "code is '7', follow it (without a space) by the subfield $2 code.",
       1},
  }};
  return table;
}

RuleKindDictionary BuildRuleKindTable() {
  RuleKindDictionary kinds;
  const auto& table = RuleKindTable();
  for (int kind = 1; kind < static_cast<int>(table.size()); ++kind) {
    // Starting at 1 keeps row 0's empty code out of the dictionary, so an empty code gives -1
    // rather than 0.
    kinds.emplace(std::string(table[static_cast<std::size_t>(kind)].Code), kind);
  }
  return kinds;
}

int RuleKindOfCode(const RuleKindDictionary& kinds, std::string_view code) {
  // The transparent `std::less<>` lets a `string_view` be looked up without building a
  // `std::string`.
  const auto found = kinds.find(code);
  return found == kinds.end() ? -1 : found->second;
}

int RuleKindInText(std::string_view text) {
  const auto& table = RuleKindTable();
  // Row 0 is skipped here too: its empty code would be found in any text and would return 0 as if
  // it were a match.
  for (int kind = 1; kind < static_cast<int>(table.size()); ++kind) {
    const SelectionRuleKind& row = table[static_cast<std::size_t>(kind)];
    // Rows are tried in kind order, and each row checks its code or its label before the next row
    // is tried. The test is a plain substring search, so the line "TAG 880" gives kind 3 (TAG),
    // not kind 4 (880).
    if (text.find(row.Code) != std::string_view::npos || text.find(row.Label) != std::string_view::npos) {
      return kind;
    }
  }
  // Empty text, or text with no code or label in it, gives 0.
  return 0;
}

}  // namespace tamsel
