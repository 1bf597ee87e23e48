#pragma once
// The truth test of stored settings: "TRUE", "YES", "Y", "T", "1" and "-1"
// are true after catalogue normalization (case and end blanks do not
// matter); anything else is false.
#include <string_view>

namespace tamsel {

bool IsTruthText(std::string_view text);

}  // namespace tamsel
