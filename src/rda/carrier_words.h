#pragma once
// Words that name a carrier, a medium or an extent, found in descriptive
// text (300, 305, 533, 500). A word counts where it stands alone and where a
// longer word ends with it, in its plural too: "phonodisc" holds "disc",
// "broadsheet" "sheet", "videocassettes" "cassette". A longer word that goes
// on past it names something else: "Cardinal" is no card, "enrollment" no
// roll, "albumen" no album; the few that still name the carrier ("diskette",
// "unpaged") are the rows of a table. An abbreviation ("p.", "v.") counts
// only as a word of its own, so "Op." holds no page. The few longer words
// that end with a carrier word and still name no carrier ("outside",
// "broadside") are the rows of another (carrier_words.cpp); a number likewise
// hides in a longer number.
#include <initializer_list>
#include <string_view>

namespace tamsel::carrier_words {

// `word` occurs in `text` as the rules above read it. A word that ends with
// "*" is a beginning, and a longer word may go on past it: "video*" is found
// in "videocassette", "microf*" in "microfiche".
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
