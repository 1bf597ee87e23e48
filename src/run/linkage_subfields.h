#pragma once
// The parts of a $6 linkage text: "245-01/(N" is the linking tag "245", the
// occurrence key "01" and the script part "/(N"; occurrence 00 marks an 880
// without a regular field.
#include <string>
#include <string_view>

namespace tamsel {

struct LinkageParts {
  bool HasHyphen = false;
  std::string_view LinkTag;  // before the first "-" (the whole text without one)
  std::string_view Key;      // after the "-" up to the first "/", blanks trimmed
  std::string_view Script;   // from that "/" to the end; "" when none
};

LinkageParts SplitLinkage(std::string_view text);

// The whole number the key begins with (leading blanks skipped); 0 when it
// begins with no digit. Very long numbers are held at 99999.
int OccurrenceNumber(std::string_view key);

// The number as at least two digits ("04", "123").
std::string OccurrenceText(int number);

// The link of a $6 without its script part: "245-01/(N" gives "245-01".
std::string LinkWithoutScript(std::string_view text);

}  // namespace tamsel
