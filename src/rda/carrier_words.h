#pragma once
// Words that name a carrier, a medium or an extent, found in descriptive
// text (300, 305, 533, 500) wherever they stand, inside other words too:
// "phonodisc" holds "disc", "broadsheet" "sheet", "videocassettes"
// "cassette". Only a longer word that means something else hides one:
// "albumen" is no album, "cardboard" no card. Those words are the rows of
// one table (carrier_words.cpp); a number likewise hides in a longer number.
#include <initializer_list>
#include <string_view>

namespace tamsel::carrier_words {

// `word` occurs in `text`, outside the longer words of the table that hide
// it.
bool Contains(std::string_view text, std::string_view word, bool ignoreCase);

inline bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words, bool ignoreCase) {
  for (const std::string_view word : words) {
    if (Contains(text, word, ignoreCase)) return true;
  }
  return false;
}

// The extent names online resources ("1 online resource (250 pages)",
// "1 Online resource"), in any case, so that every 33X test of it agrees.
inline bool NamesOnlineResource(std::string_view extent) { return Contains(extent, "online resource", true); }

}  // namespace tamsel::carrier_words
