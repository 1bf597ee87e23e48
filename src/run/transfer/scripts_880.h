#pragma once
// The scripts an 880 is written in, so that two records' 880s for one field
// can be told apart by script: a field may carry one 880 in each of several
// scripts, and one record may hold a script the other lacks.
//
// Scripts are those MARC 21 names in $6: Greek, Cyrillic, Hebrew, Arabic,
// and Chinese, Japanese and Korean as one (with their punctuation and full-
// width forms); any other script is told by its Unicode block of 128 code
// points. Latin letters, combining marks, digits, punctuation and symbols
// name no script. Text that is not well-formed UTF-8 is read octet by octet
// and its stray octets name no script.
#include <cstdint>
#include <string_view>
#include <vector>

#include "marc/record_walk.h"

namespace tamsel {

// The scripts of the text, each once, in ascending order.
std::vector<std::uint32_t> ScriptsOfText(std::string_view text);

// The scripts of every subfield of the field but $6; an 880 of none of them
// (romanized, or a damaged one) counts as written in a script of its own.
std::vector<std::uint32_t> ScriptsOf880(const RecordField& field);

// True when every script of `scripts` is among `held` (both ascending).
bool ScriptsWithin(const std::vector<std::uint32_t>& scripts, const std::vector<std::uint32_t>& held);

// The scripts of both, each once, ascending.
std::vector<std::uint32_t> ScriptsJoined(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

}  // namespace tamsel
