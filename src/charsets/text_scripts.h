#pragma once
// The scripts a catalogue text is written in: the one rule by which the
// project tells one script from another in a record's text (which 880s of
// a field stand for one another, whether a designation is written in a
// script of its own). Characters are told by the Unicode Script property
// (chardata/unicode_scripts.h), with two readings of cataloguing:
// - a character of no script of its own names none: Common and Inherited
//   (digits, punctuation, symbols, combining marks), Unknown, and Latin,
//   which is the romanized text of the regular fields;
// - Han, Hiragana, Katakana, Hangul and Bopomofo are one script, named Han,
//   as MARC 21 names Chinese, Japanese and Korean together ($1): a title
//   in kanji and kana is not told from one in hanzi.
// Bad input: an octet that begins no well-formed UTF-8 character names no
// script, and the reading goes on at the next octet.
#include <cstdint>
#include <string_view>
#include <vector>

#include "chardata/unicode_scripts.h"

namespace tamsel {

// The script a character counts in, as above; kCommon for none.
UnicodeScript CatalogueScriptOf(std::uint32_t codePoint) noexcept;

// The scripts of the text, each once, in ascending order; none for a text
// of Latin letters, digits and punctuation.
std::vector<UnicodeScript> ScriptsOfText(std::string_view text);

// The script most of the text's characters are written in (on a tie the
// one Scripts.txt names first); kCommon when it has none.
UnicodeScript MainScriptOfText(std::string_view text);

// Counts the characters of each script in `text` into `counts` (indexed by
// the UnicodeScript), so that several subfields can make one count.
void CountScripts(std::string_view text, std::vector<int>& counts);

// The script that most of the counted characters are written in; kCommon
// when none was counted.
UnicodeScript MainScriptOfCounts(const std::vector<int>& counts);

}  // namespace tamsel
