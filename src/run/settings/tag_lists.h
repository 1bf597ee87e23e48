#pragma once
// Typed lists of MARC tags, tag groups ("6XX", "85X") and ranges ("857-899").
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The list upper-cased, commas, semicolons, tabs and the other white space
// turned into blanks, every other character that is not a digit, "-", a
// blank or "X" dropped, and runs of blanks made one ("650,651" and
// "650<tab>651" keep both tags).
std::string CleanTagList(std::string_view text);

// The tokens of a list as typed that are not read as typed, each as typed,
// in the order of the list. The tokens are separated as CleanTagList
// separates them (blanks, commas, semicolons, other ASCII white space). A
// token is read as typed when it is made of ASCII digits, "X" (or "x") and
// "-" alone, and ExpandTagList reads it whole as a tag of one to three
// digits, a group or a range that gives a tag. Any other is named: one with
// a character the clean-up would drop ("6OO" with the letters O, "6５0" with
// a full-width digit), a group or range of tag 000 alone ("0XX", "00X",
// "000-009"), a tag with more than three digits ("650245"), a range that is
// not two three-digit tags ("65-69"), ...
std::vector<std::string> UnreadTagTokens(std::string_view typedList);

// Every tag, group and range written out as blank-separated three-digit tags,
// in the order of the list (duplicates kept); groups and tags numbered 0 or
// without digits give nothing.
std::string ExpandTagList(std::string_view text);

}  // namespace tamsel
