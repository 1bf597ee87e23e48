#include "rda/carrier_words.h"

#include "platform/string_basics.h"
#include "rda/rda_text.h"

namespace tamsel::carrier_words {
namespace {

// A word of the 33X tests and a longer word that holds it but names no such
// carrier or extent. Matched in any case.
struct HidingWord {
  std::string_view word;
  std::string_view longer;
};

constexpr HidingWord kHidingWords[] = {
    {"album", "albumen"},         // an albumen print is a sheet
    {"side", "outside"},          // "outside 5 cm." measures, counts no sides
    {"side", "inside"},
    {"side", "beside"},
    {"side", "broadside"},        // a broadside with a sound disc has no sides
    {"number", "unnumbered"},     // "unnumbered items" counts no volumes
    {"card", "cardboard"},        // a print mounted on cardboard is no card
    {"card", "cardstock"},
    {"roll", "rolled"},           // a poster stored rolled is a sheet
    {"roll", "controll"},         // "1 controller" is no roll
    {"film", "filmed"},           // "Filmed from a copy ..." names no microfilm
    {"film", "filming"},
    {"film", "filmograph"},
    {"disc", "discuss"},          // "1 discussion guide" is no videodisc
    {"disc", "discograph"},
    {"disc", "discover"},         // "Discovery Channel"
};

// The hit of `word` at `at` lies inside a longer word of the table, or, for
// a word that opens with a digit ("12 in", "4 3/4"), inside a longer number:
// "112 in.", "1/12 in." and "0.12 in." measure no 12-inch disc.
bool Hidden(std::string_view text, std::size_t at, std::string_view word) {
  if (rda_text::IsDigit(word.front()) && at > 0 &&
      (rda_text::IsDigit(text[at - 1]) || text[at - 1] == '/' || text[at - 1] == '.')) {
    return true;
  }
  for (const HidingWord& row : kHidingWords) {
    if (!EqualsNoCase(row.word, word)) continue;
    const std::size_t offset = rda_text::FindNoCase(row.longer, row.word);
    if (offset <= at && rda_text::MatchesAtNoCase(text, at - offset, row.longer)) return true;
  }
  return false;
}

std::size_t Find(std::string_view text, std::string_view word, std::size_t from, bool ignoreCase) {
  return ignoreCase ? rda_text::FindNoCase(text, word, from) : text.find(word, from);
}

}  // namespace

bool Contains(std::string_view text, std::string_view word, bool ignoreCase) {
  if (word.empty()) return false;
  for (std::size_t at = Find(text, word, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, word, at + 1, ignoreCase)) {
    if (!Hidden(text, at, word)) return true;
  }
  return false;
}

}  // namespace tamsel::carrier_words
