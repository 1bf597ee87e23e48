#pragma once
// Normalized forms of whole heading fields: the catalogue form as one line
// of words, the NACO form subfield by subfield, and the NACO form of an
// authority heading given as raw field text.
#include <string>
#include <string_view>

#include "normalize/nonfiling.h"

namespace tamsel {

// The form of a field's text (delimiter, code and text of each subfield)
// under sNormalizationScheme: "P" the NACO form, "Q" the NACO form with the
// first comma of $a kept only in personal-name fields, anything else the
// catalogue form. Only the subfields that count for the format and tag are
// taken, from the first $a on, $a without its nonfiling part.
// sReturnedSubfieldsOfInterestButNotNormalized receives those subfields in
// raw form. sIndicators is only read.
std::string NormalizeWholeField(std::string_view sNormalizationScheme, std::string_view sMarcFormat,
                                std::string_view sTag, std::string_view sIndicators,
                                std::string_view sInputText,
                                std::string& sReturnedSubfieldsOfInterestButNotNormalized,
                                char characterSet = 'U',
                                const FirstWordUppercaser& uppercaser = {});

// NACO form of an authority heading field: $a as surname, comma and the
// rest; the numeric subfields and $w left out; a later $a starts over.
std::string GenerateNacoFormFromRaw(std::string_view sTag, std::string_view sField,
                                    char characterSet = 'U');

}  // namespace tamsel
