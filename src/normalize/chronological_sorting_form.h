#pragma once
// Sorting form of a chronological subdivision ($y of a subject heading):
// a start key, optionally "E" and the month and day, a layout letter "C" or
// "D", and an end key. Centuries, ranges of centuries and open starts ("To
// 1500", "Before 1500") become year ranges first; years before the common
// era are inverted.
#include <string>
#include <string_view>

namespace tamsel {

// Sorting form of a chronological subdivision, e.g. "20th century" gives
// "1900D8000". characterSet is the record's output set. A century beyond the
// form's 16-bit range gives the trimmed catalogue form of the text.
std::string SfdSortingFormY(std::string_view sSfdText, char characterSet = 'U');

// Result codes of ConvertCenturiesAndOpenRanges.
inline constexpr int kCenturiesNotHandled = 0;
inline constexpr int kCenturiesFinishedForm = 1;
inline constexpr int kCenturiesYearRange = 2;
// A century number outside the 16-bit range of the form; the text is then
// left in an unspecified state.
inline constexpr int kCenturiesOutOfRange = -1;

// Turns centuries and open starts in text (which holds a blank, the last at
// lastBlank1, 1-based) into a year range "start-end" or into the finished
// sorting form; may set the era flags.
int ConvertCenturiesAndOpenRanges(std::string& text, std::size_t lastBlank1, bool& bBcFlag,
                                  bool& bEraFlag, char characterSet = 'U');

// True when text begins with an English month name (abbreviated or in full);
// monthNumber becomes its number "01".."12", or "" when it names none.
bool TestForMonthName(std::string_view text, std::string& monthNumber, char characterSet = 'U');

// True when a digit 1-9 follows the " TO " that starts at position1.
bool TestForDigitAfterTo(std::string_view text, std::size_t position1);

}  // namespace tamsel
