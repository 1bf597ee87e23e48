#pragma once
// The scripts an 880 is written in, so that two records' 880s for one field
// can be told apart by script: a field may carry one 880 in each of several
// scripts, and one record may hold a script the other lacks. Scripts are
// told as charsets/text_scripts.h tells them (the Unicode Script property;
// Latin and what is common to scripts name none; Chinese, Japanese and
// Korean are one).
#include <string_view>
#include <vector>

#include "charsets/text_scripts.h"
#include "marc/record_walk.h"

namespace tamsel {

using Scripts880 = std::vector<UnicodeScript>;

// The scripts of every subfield of the field but $6; an 880 of none of them
// (romanized, or a damaged one) counts as written in a script of its own
// (kCommon).
Scripts880 ScriptsOf880(const RecordField& field);

// True when every script of `scripts` is among `held` (both ascending).
bool ScriptsWithin(const Scripts880& scripts, const Scripts880& held);

// The scripts of both, each once, ascending.
Scripts880 ScriptsJoined(const Scripts880& a, const Scripts880& b);

}  // namespace tamsel
