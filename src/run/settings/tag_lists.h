#pragma once
// Typed lists of MARC tags, tag groups ("6XX", "85X") and ranges ("857-899").
#include <string>
#include <string_view>

namespace tamsel {

// The list upper-cased, commas and semicolons turned into blanks, every other
// character that is not a digit, "-", a blank or "X" dropped, and runs of
// blanks made one ("650,651" keeps both tags).
std::string CleanTagList(std::string_view text);

// Every tag, group and range written out as blank-separated three-digit tags,
// in the order of the list (duplicates kept); groups and tags numbered 0 or
// without digits give nothing.
std::string ExpandTagList(std::string_view text);

}  // namespace tamsel
