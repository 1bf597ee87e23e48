#pragma once
// Sorting form of a date subfield ($d of a name heading): a start key with
// the start's month and day, a layout letter "C" or "D", and an end key with
// the end's month and day, so that dates sort in time order. Years before
// the common era are inverted.
#include <string>
#include <string_view>

namespace tamsel {

// Sorting form of a date text, e.g. "1900-1950." gives "190000D804900".
// characterSet is the record's output set; texts are read in it. A century
// number too large for the form gives the trimmed catalogue form of the text.
std::string SfdSortingFormD(std::string_view sSfdText, char characterSet = 'U');

// Month and day of a date as four digits ("JAN 5" gives "0105"); "" for "".
std::string SfdSortingFormDExtension(std::string_view sMonthAndDay, char characterSet = 'U');

// Sets bBcFlag when the (upper-cased) text has a B.C. marker and bEraFlag
// when it has an A.D. or C.E. marker (or a B.C. range); the comma before a
// marker is removed or blanked.
void DetectEraMarkers(std::string& text, bool& bBcFlag, bool& bEraFlag);

// The text without era words, the qualifiers CA., FL., ACTIVE and
// APPROXIMATELY, brackets and a final comma or full stop; blanks collapsed.
std::string RemoveDateQualifiers(std::string_view text);

}  // namespace tamsel
