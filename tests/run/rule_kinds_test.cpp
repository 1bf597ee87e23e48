// The selection-rule kinds and the run form of rule lines.
#include "run/state/rule_kinds.h"

#include <gtest/gtest.h>

#include "run/settings/run_options_storage.h"

namespace tamsel {
namespace {

// Codes match case-sensitively; a lowercase or empty code gives -1. RuleKindTable is indexed by
// kind, so entry 3 is TAG and entry 4 is 880, which needs two codes.
TEST(RuleKinds, CodesNumberTheKinds) {
  const RuleKindDictionary kinds = BuildRuleKindTable();
  const std::pair<const char*, int> cases[] = {{"SOURCE", 1}, {"E/LVL", 2}, {"TAG", 3}, {"880", 4},
                                               {"RDA", 5},    {"SUBJECT", 6}, {"source", -1}, {"", -1}};
  for (const auto& [code, kind] : cases) EXPECT_EQ(RuleKindOfCode(kinds, code), kind) << code;
  EXPECT_EQ(RuleKindTable()[3].Label, "Fields with a given tag");
  EXPECT_EQ(RuleKindTable()[4].CodesRequired, 2);
}

// The kind comes from a label or from a line's first word, and text naming no kind gives 0.
TEST(RuleKinds, KindInALabelOrALine) {
  EXPECT_EQ(RuleKindInText("Encoding level"), 2);
  EXPECT_EQ(RuleKindInText("TAG 6XX"), 3);
  EXPECT_EQ(RuleKindInText("SUBJECT 0 7fast"), 6);
  EXPECT_EQ(RuleKindInText("-- SELECT --"), 0);
}

// "#" and "_" become spaces. A trailing X in an 880 indicator expands into ten codes ending 0 to
// 9, and an unknown kind keeps the rest of the line as its codes.
TEST(RuleKinds, RuleLinesByKind) {
  const RuleKindDictionary kinds = BuildRuleKindTable();
  struct Case {
    const char* line;
    SelectionRule rule;
  } cases[] = {
      {"SOURCE cd#", {kRuleSource, "cd "}},
      {"E/LVL _ 4", {kRuleEncodingLevel, "  4"}},
      {"880 245 10X", {kRule880, "245 100 101 102 103 104 105 106 107 108 109"}},
      {"880", {kRule880, ""}},
      {"RDA", {kRuleRda, ""}},
      {"NOPE 1 2", {kRuleUnknown, "1 2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectionRuleFromLine(c.line, kinds), c.rule) << c.line;
}

}  // namespace
}  // namespace tamsel
