#pragma once
// The two comparison forms stored with every subfield of a record: the
// catalogue form and the NACO form.
#include <string>
#include <string_view>

#include "normalize/nonfiling.h"

namespace tamsel {

// The text that the forms of a field's first $a are built from: the $a
// without its nonfiling part, read by the indicators of the field (which
// are not changed) for an authority record when leader06 is 'z', else for
// a bibliographic one; its new first word upper-cased.
std::string SubfieldFilingText(char leader06, std::string_view tag, std::string_view indicators,
                               std::string_view text, char characterSet,
                               const FirstWordUppercaser& uppercaser = {});

// Catalogue form (norm) and NACO form (naco) of a subfield's text. The NACO
// form of $a keeps its first comma when that is not its last character
// (catalogue form of the surname, ", ", form of the rest); without such a
// comma it is the catalogue form, or, when aFallbackNaco, the per-subfield
// NACO form that every other code gets. recordFormat: the record's format
// letter; characterSet: 'U', 'M', 'O', 'V' or 'L'.
void ComputeSubfieldForms(std::string_view text, std::string_view code,
                          std::string_view recordFormat, std::string_view tag, char characterSet,
                          std::string& norm, std::string& naco, bool aFallbackNaco = false);

}  // namespace tamsel
