#pragma once
// Words that name a carrier, a medium or an extent, found in descriptive
// text (300, 305, 533, 500). A word counts where it stands alone or with an
// ending that keeps it the same word: a plural in -s, -es or -ies
// ("transparencies"), -ed or -ing ("Microfilmed", "printed"). It counts where
// a longer word ends with it ("videodisc", "audiocassette", "postcard"), and
// not where a longer word goes on past it ("Cardinal", "cardboard",
// "filmstrip" for film). An abbreviation ("p.", "v.") counts only as a word
// of its own, so "Op." holds no page; a number hides in a longer number.
// The longer words that these rules read wrongly, either way ("placard" is no
// card, "photographic" names a photograph, "globe gores" are no globe), are
// the rows of one table (carrier_words.cpp).
#include <initializer_list>
#include <string_view>

namespace tamsel::carrier_words {

// `word` occurs in `text` as the rules above read it.
bool Contains(std::string_view text, std::string_view word, bool ignoreCase);

// `word` occurs in `text` anywhere, inside longer words too ("print" in
// "printed", "video" in "videocassette"), save in the longer words of the
// table that name something else; a plural in -ies counts. The reading of
// the test of whether a 007 describes the item.
bool ContainsWithin(std::string_view text, std::string_view word, bool ignoreCase);

inline bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words, bool ignoreCase) {
  for (const std::string_view word : words) {
    if (Contains(text, word, ignoreCase)) return true;
  }
  return false;
}

inline bool ContainsAnyWithin(std::string_view text, std::initializer_list<std::string_view> words,
                              bool ignoreCase) {
  for (const std::string_view word : words) {
    if (ContainsWithin(text, word, ignoreCase)) return true;
  }
  return false;
}

// The extent names online resources ("1 online resource (250 pages)",
// "1 Online resource"), in any case, so that every 33X test of it agrees.
inline bool NamesOnlineResource(std::string_view extent) { return Contains(extent, "online resource", true); }

}  // namespace tamsel::carrier_words
