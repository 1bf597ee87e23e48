#pragma once
// Small text routines that the abbreviation expansions share.
#include <string>
#include <string_view>

namespace tamsel::RdaAbbreviations1 {

// Replaces every occurrence of `searchText` in `text`, ignoring ASCII case.
// After each replacement the search resumes where an occurrence could still
// reach past the replacement, so an occurrence that the replacement forms
// with the text after it is replaced too, while a replacement that contains
// the search text is not searched again. An empty search text changes
// nothing.
void ReplaceEveryOccurrence(std::string& text, std::string_view searchText, std::string_view replacement);

// Puts a blank where a number, ")" or "]" runs into a letter, where "." runs
// into anything but a blank, ")", ";" or ":", where ";" or ":" runs into the
// next character, and before a "(" that follows a non-blank. A "." between
// two digits ("13.5") or at the start of a word before a letter (".flv")
// gets no blank.
std::string InsertMissingBlanks(std::string_view text);

// Decides from a word and the text produced before it whether the term that
// follows takes the singular (1) or the plural (any other positive value).
// `result` is left as it was when neither tells. A count with a decimal
// fraction ("1.25") takes the plural.
void DetermineGrammaticalNumber(int& result, std::string_view precedingText, std::string_view word);

}  // namespace tamsel::RdaAbbreviations1
