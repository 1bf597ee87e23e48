#pragma once
// The parts of a $6 linkage text: "245-01/(N" is the linking tag "245", the
// occurrence key "01" and the script part "/(N"; occurrence 00 marks an 880
// without a regular field.
#include <compare>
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

// The $6 text with its occurrence number (the digits after the first "-"
// and any blanks) written as `number`; every other octet stays, before the
// number and after it ("880-21." gives "880-04.", "998-21/$1" gives
// "998-04/$1"). A text without digits there comes back as it is.
std::string WithOccurrenceNumber(std::string_view subfield6, int number);

// What follows the occurrence number in a $6 text (".", "/(N", ""); the
// script part when the text has no number.
std::string_view AfterOccurrenceNumber(std::string_view subfield6);

// The $6 text up to the end of its occurrence number, then `after`
// ("245-02/(N" and "/(S" give "245-02/(S"): another 880 of the same link
// in its own script.
std::string WithAfterOccurrenceNumber(std::string_view subfield6, std::string_view after);

// The $6 of an 880 kept without the field it named: the tag it named and
// occurrence 00, which links it to no field, with what followed the number
// ("998-21/(N" gives "998-00/(N", "500" gives "500-00").
std::string WithoutLink(std::string_view subfield6);

// One link between a regular field and its 880, named by the regular
// field's tag and the occurrence number. "500 $6880-03." and
// "880 $6500-03/$1" are the same link: what follows the number does not
// count, nor do the zeros before it.
struct LinkId {
  std::string Tag;
  int Number = 0;
  auto operator<=>(const LinkId&) const = default;
};

// The link named by a field's $6: an 880 names the tag in its $6, any other
// field its own tag. Number 0 when the $6 has no hyphen or no number there
// (no link).
LinkId LinkOf(std::string_view fieldTag, std::string_view subfield6);

// True when an 880's $6 gives occurrence 00 ("500-00", "500-00/(N",
// "500-00."): the 880 stands without a regular field.
bool NamesNoRegularField(std::string_view subfield6);

}  // namespace tamsel
