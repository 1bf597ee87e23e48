#pragma once
// The six kinds of selection rules: what the rule editor shows of each and
// the dictionary from a rule line's first word to its kind number.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace tamsel {

struct SelectionRuleKind {
  std::string_view Label;
  std::string_view Code;
  std::string_view Explanation;
  std::string_view CodesHelp;
  int CodesRequired;  // 1 codes needed, 2 optional, 0 none taken
};

// Rows 1 to 6 are kinds 1 to 6; row 0 is unused.
const std::array<SelectionRuleKind, 7>& RuleKindTable();

// Kind code ("SOURCE", "E/LVL", "TAG", "880", "RDA", "SUBJECT") to kind number.
using RuleKindDictionary = std::map<std::string, int, std::less<>>;
RuleKindDictionary BuildRuleKindTable();

// The kind number of a code; -1 when it is not a kind's code.
int RuleKindOfCode(const RuleKindDictionary& kinds, std::string_view code);

// The first kind (1 to 6) whose code, else whose label, occurs in the text
// (a kind-chooser label or a rule line); 0 when none does.
int RuleKindInText(std::string_view text);

}  // namespace tamsel
