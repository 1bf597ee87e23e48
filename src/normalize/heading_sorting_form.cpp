/*
 * Builds sorting forms that order headings by plain octet comparison. SfdSortingForm picks a form
 * by subfield code: the stored NACO form for most codes, the date form for $d and the
 * chronological form for $y. FldSortingForm walks a field's subfields in order, skips the
 * uncounted ones, and writes each behind a marker of blanks, "$" and the code. A personal name's
 * $q, and on request its $c, are moved to follow its $d. A two-blank marker sorts before a
 * one-blank marker because ' ' is lower than '$': " $aX  $tY" therefore sorts before " $aX $dZ".
 */
#include "normalize/heading_sorting_form.h"

#include <algorithm>

#include "normalize/chronological_sorting_form.h"
#include "normalize/date_sorting_form.h"
#include "normalize/heading_subfields.h"
#include "normalize/norm_string.h"
#include "normalize/sorting_text_helpers.h"

namespace tamsel {

// "100" and "700" give true, "110" gives false, and tags shorter than two characters give false.
bool IsPersonalNameTag(std::string_view tag) { return tag.size() >= 2 && tag.substr(tag.size() - 2) == "00"; }

std::string SfdSortingForm(const SortingSubfield& subfield, bool bSubfieldComesFromPersonalNameHeading,
                           char characterSet) {
  if (subfield.code == "a") {
    const std::string_view naco = subfield.nacoNorm;
    // Only in a personal-name heading, and only when the NACO form holds ", ", are the blanks of
    // the surname part removed; the rest is kept as stored.
    if (const auto comma = naco.find(", "); comma != std::string_view::npos && bSubfieldComesFromPersonalNameHeading) {
      return sorting_text::RemoveSpaces(naco.substr(0, comma)) + std::string(naco.substr(comma));
    }
    // Otherwise the raw text is split at its first "(". The two sides are normalized apart and
    // joined with " (", so the parenthesis survives in the form.
    if (const auto paren = subfield.text.find('('); paren != std::string_view::npos) {
      return NormString(subfield.text.substr(0, paren), true, characterSet) + " (" +
             NormString(subfield.text.substr(paren + 1), true, characterSet);
    }
    return std::string(naco);
  }
  // $d and $y are computed from the raw text, not from the stored forms.
  if (subfield.code == "d") return SfdSortingFormD(subfield.text, characterSet);
  if (subfield.code == "y") return SfdSortingFormY(subfield.text, characterSet);
  return std::string(subfield.nacoNorm);
}

std::string FldSortingForm(std::string_view marcRecordFormat, std::string_view tag,
                           std::span<const SortingSubfield> subfields, bool bIncludeRedundantSubfieldC,
                           char characterSet) {
  const std::string_view included = ListSubfieldsForNormalization(marcRecordFormat, tag);
  const bool personal = IsPersonalNameTag(tag);
  // Decides in advance whether a personal name's $q and $c wait for a $d.
  const bool hasDate = std::ranges::any_of(subfields, [](const SortingSubfield& s) { return s.code == "d"; });

  std::string form;
  std::string heldQualifier;  // $q of a personal name, written after its $d
  std::string heldTitles;     // $c of a personal name, written after its $d on request
  for (const auto& subfield : subfields) {
    const std::string_view code = subfield.code;
    // An empty code, or one missing from the counted list, contributes nothing.
    if (code.empty() || included.find(code) == std::string_view::npos) continue;
    if (code == "a") {
      form += " $a" + SfdSortingForm(subfield, personal, characterSet);
    } else if (code == "d") {
      form += " $d" + SfdSortingForm(subfield, personal, characterSet);
      // The held $q is written straight after the $d, so it sorts after the dates.
      if (!heldQualifier.empty()) {
        form += " $q" + heldQualifier;
        heldQualifier.clear();
      }
      // The held $c is the stored catalogue form, not a sorting form. Without the flag it is not
      // written at the $d.
      if (bIncludeRedundantSubfieldC && !heldTitles.empty()) {
        form += " $c" + heldTitles;
        heldTitles.clear();
      }
    } else if (code == "q") {
      // A $q outside personal names stays in place; in a personal name with a date it is held, and
      // a later $q replaces an earlier one; without a date it gets a two-blank marker.
      if (!personal) {
        form += " $q" + SfdSortingForm(subfield, false, characterSet);
      } else if (hasDate) {
        heldQualifier = SfdSortingForm(subfield, true, characterSet);
      } else {
        form += "  $q" + SfdSortingForm(subfield, true, characterSet);
      }
    } else if (code == "k") {
      // Once a title or any two-blank marker is already in the form, $k gets one blank; before
      // that it gets two.
      const bool afterTitle = sorting_text::Contains(form, "$t") || sorting_text::Contains(form, "  ");
      form += afterTitle ? " $k" : "  $k";
      form += SfdSortingForm(subfield, personal, characterSet);
    } else if (code == "c") {
      if (!personal) {
        form += "  $c" + SfdSortingForm(subfield, false, characterSet);
      } else {
        // Each $c overwrites the held text. When the field has a date, a personal name's $c is
        // written only at the next $d.
        heldTitles = subfield.norm;
        if (!hasDate) form += "  $c" + SfdSortingForm(subfield, true, characterSet);
      }
    } else if (code == "t") {
      // $t always gets the two-blank marker, so titles sort before further name parts.
      form += "  $t" + SfdSortingForm(subfield, personal, characterSet);
    } else {
      form += " $";
      form += code;
      form += SfdSortingForm(subfield, personal, characterSet);
    }
  }
  // Trimming removes the leading blank of the first marker.
  return Trim(form);
}

}  // namespace tamsel
