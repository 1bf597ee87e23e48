#pragma once
// Sorting forms of heading fields: a text that puts headings in order when
// compared octet by octet. A field's form joins, for each subfield that
// counts, a marker of blanks, "$" and the code with the subfield's own form.
// These work on plain subfield values; the record-level members read the
// current field through the record's cursor and pass its subfields here.
#include <span>
#include <string>
#include <string_view>

namespace tamsel {

// One subfield as the record stores it: code, text and the two comparison
// forms computed when it was stored.
struct SortingSubfield {
  std::string_view code;
  std::string_view text;
  std::string_view norm;      // catalogue form
  std::string_view nacoNorm;  // NACO form
};

// Sorting form of one subfield, chosen by its code: $a from its NACO form
// (names without blanks before the first ", " in a personal-name heading),
// $d the date form, $y the chronological form, others their NACO form.
std::string SfdSortingForm(const SortingSubfield& subfield, bool bSubfieldComesFromPersonalNameHeading,
                           char characterSet = 'U');

// Sorting form of a heading field of the given record format and tag from
// its subfields (the non-deleted ones, in field order). A field without
// subfields gives "".
std::string FldSortingForm(std::string_view marcRecordFormat, std::string_view tag,
                           std::span<const SortingSubfield> subfields, bool bIncludeRedundantSubfieldC,
                           char characterSet = 'U');

// True for a personal-name heading: the tag ends in "00".
bool IsPersonalNameTag(std::string_view tag);

}  // namespace tamsel
