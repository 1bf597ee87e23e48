#pragma once
// Words that name a carrier or a medium, found in descriptive text (300,
// 305, 533, 500) as words of their own: "album" names a carrier, "albumen"
// does not.
#include <initializer_list>
#include <string_view>

namespace tamsel::carrier_words {

// `word` stands in `text` as a word of its own, not inside another one. Its
// plural ("s", "es") counts, and so does its run-on form after a medium
// prefix ("videocassette", "audiotape", "microfiche"), as the carrier terms
// themselves are written. Letters and digits are word characters each of
// their own kind, so "410p." holds "p."; a word that begins or ends with a
// character of neither kind (" s.", "p.") needs no boundary on that side.
// In a field text the code of a subfield does not join its first word.
bool HasWord(std::string_view text, std::string_view word, bool ignoreCase);

// `stem` begins a word of `text`: "microf" is in "microfiche" and
// "microform", not in "photomicrofilm".
bool HasWordStem(std::string_view text, std::string_view stem, bool ignoreCase);

inline bool HasAnyWord(std::string_view text, std::initializer_list<std::string_view> words, bool ignoreCase) {
  for (const std::string_view word : words) {
    if (HasWord(text, word, ignoreCase)) return true;
  }
  return false;
}

inline bool HasAnyWordStem(std::string_view text, std::initializer_list<std::string_view> stems, bool ignoreCase) {
  for (const std::string_view stem : stems) {
    if (HasWordStem(text, stem, ignoreCase)) return true;
  }
  return false;
}

}  // namespace tamsel::carrier_words
