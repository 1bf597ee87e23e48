#pragma once
// The two comparison forms that every stored subfield carries: the
// catalogue form (letters folded to unaccented capitals, marks and most
// punctuation gone, runs of blanks reduced to one) and the NACO form, which
// keeps the commas of names and the hyphens of their dates.
//
// Texts are octet strings in the record's character set, named by its
// one-letter code: 'U' UTF-8, 'M' MARC-8, 'O' and 'V' the single-byte MARC-8
// variants, 'L' Windows Latin-1. objectScheme is the scheme ('V' or 'P') the
// record has set on its character object; under 'P' a subfield delimiter in
// UTF-8 text is kept.
#include <string>
#include <string_view>

namespace tamsel {

// Catalogue form of a text; with bTrim the ends lose their blanks.
std::string NormString(std::string_view sCharacterString, bool bTrim,
                       char characterSet = 'U', char objectScheme = 'V');

// NACO form of one subfield's text. sScheme "P" gives the NACO rules (in
// UTF-8 text only: commas kept in $a of name and title headings, hyphens in
// $d of personal names); any other scheme gives the catalogue form. The
// result is always trimmed.
std::string NormStringNaco(std::string_view sCharacterString, bool bTrim,
                           std::string_view sScheme, std::string_view sRecordFormat,
                           std::string_view sTag, std::string_view sSfdCode,
                           char characterSet = 'U', char objectScheme = 'P');

// Appends the untrimmed catalogue form of a text to out, blanks collapsed
// against what out already ends with.
void AppendNormString(std::string_view text, char characterSet, char objectScheme,
                      std::string& out);

}  // namespace tamsel
