#include "rda/carrier_words.h"

#include "platform/string_basics.h"
#include "rda/rda_text.h"

namespace tamsel::carrier_words {
namespace {

// A word of the 33X tests, a longer word that holds it, and whether the
// longer word names the word's carrier or extent. Matched in any case.
struct LongerWord {
  std::string_view word;
  std::string_view longer;
  bool namesIt;
};

// The exceptions to the reading of carrier words, in both readings. A longer
// word that names something else hides the word where it begins, whatever
// follows ("discussion", "placards"); one that names the carrier counts with
// an ending of its own ("diskettes", "12 inches").
constexpr LongerWord kLongerWords[] = {
    {"disk", "diskette", true},            // a diskette is a computer disc
    {"photograph", "photographic", true},  // "1 photographic negative"
    {"12 in", "12 inch", true},            // "12 inches" as "12 in."
    {"side", "outside", false},            // "outside 5 cm." measures, counts no sides
    {"side", "inside", false},
    {"side", "beside", false},
    {"side", "broadside", false},          // a broadside with a sound disc has no sides
    {"number", "numbered", false},         // "unnumbered items" counts no issues
    {"card", "placard", false},            // a placard is a sheet
    {"card", "discard", false},
    {"card", "cardboard", false},          // a print mounted on cardboard is no card
    {"card", "cardstock", false},
    {"card", "carded", false},             // "carded stock" is no card
    {"roll", "payroll", false},
    {"roll", "troll", false},
    {"roll", "rolled", false},             // a poster stored rolled is a sheet
    {"roll", "controll", false},           // "1 controller" is no roll
    {"roll", "rolling", false},            // "rolling hills", "scrolling text"
    {"sheet", "spreadsheet", false},       // a spreadsheet on a computer disc
    {"reel", "newsreel", false},           // a videodisc of newsreels
    {"globe", "globe gore", false},        // gores are printed to be cut out
    {"film", "university microfilm", false},       // the publisher of a microfiche
    {"microfilm", "university microfilm", false},
    {"film", "filmed", false},             // "Filmed from a copy ..." names no microfilm
    {"film", "filming", false},
    {"film", "filmograph", false},
    {"disc", "discuss", false},            // "1 discussion guide" is no videodisc
    {"disc", "discograph", false},
    {"disc", "discover", false},           // "Discovery Channel"
    {"album", "albumen", false},           // an albumen print is a sheet
};

bool IsLetter(char c) { return rda_text::IsAsciiLetter(c); }

bool SameLetter(char a, char b, bool ignoreCase) { return ignoreCase ? UCaseChar(a) == UCaseChar(b) : a == b; }

// The letters from `end` on, up to the next character that is no letter.
std::string_view LettersFrom(std::string_view text, std::size_t end) {
  std::size_t letters = 0;
  while (end + letters < text.size() && IsLetter(text[end + letters])) ++letters;
  return text.substr(end, letters);
}

// Letters after a word that keep it the same word: none, a plural, -ed or
// -ing ("paged" for a word that ends with "e").
bool IsEnding(std::string_view tail, std::string_view word) {
  if (tail.empty()) return true;
  for (const std::string_view ending : {"s", "es", "ed", "ing"}) {
    if (EqualsNoCase(tail, ending)) return true;
  }
  return EqualsNoCase(tail, "d") && UCaseChar(word.back()) == 'E';
}

// The row of kLongerWords whose longer word holds the hit of `word` at
// `at`, which ends at `end`; nullptr without one.
const LongerWord* LongerWordAt(std::string_view text, std::size_t at, std::size_t end, std::string_view word) {
  for (const LongerWord& row : kLongerWords) {
    if (!EqualsNoCase(row.word, word)) continue;
    const std::size_t offset = rda_text::FindNoCase(row.longer, row.word);
    if (offset > at || !rda_text::MatchesAtNoCase(text, at - offset, row.longer)) continue;
    const std::size_t longerEnd = at - offset + row.longer.size();
    if (!row.namesIt || (longerEnd >= end && IsEnding(LettersFrom(text, longerEnd), row.longer))) return &row;
  }
  return nullptr;
}

// An abbreviation ("p.", "v.") stands as a word of its own, or doubled as
// its plural ("pp."): "Op." and "Nov." hold none.
bool StandsAlone(std::string_view text, std::size_t at, std::string_view word, bool ignoreCase) {
  std::size_t before = at;
  while (before > 0 && IsLetter(text[before - 1])) {
    if (!SameLetter(text[before - 1], word.front(), ignoreCase)) return false;
    --before;
  }
  return at == before || (at - before == 1 && word.size() == 2);
}

// A word that opens with a digit ("12 in", "4 3/4") inside a longer number:
// "112 in.", "1/12 in." and "0.12 in." measure no 12-inch disc.
bool InsideANumber(std::string_view text, std::size_t at, std::string_view word) {
  return rda_text::IsDigit(word.front()) && at > 0 &&
         (rda_text::IsDigit(text[at - 1]) || text[at - 1] == '/' || text[at - 1] == '.');
}

enum class Reading { kWords, kWithin };

// The hit of `word` at `at`, ending at `end` (after "ies" for the plural of
// a word in "y"), counts.
bool Counts(std::string_view text, std::size_t at, std::size_t end, std::string_view word, bool ignoreCase,
            Reading reading) {
  if (InsideANumber(text, at, word)) return false;
  if (const LongerWord* row = LongerWordAt(text, at, end, word)) return row->namesIt;
  if (reading == Reading::kWithin) return true;
  if (word.back() == '.' && IsLetter(word.front()) && !StandsAlone(text, at, word, ignoreCase)) return false;
  return !IsLetter(word.back()) || IsEnding(LettersFrom(text, end), word);
}

std::size_t Find(std::string_view text, std::string_view word, std::size_t from, bool ignoreCase) {
  return ignoreCase ? rda_text::FindNoCase(text, word, from) : text.find(word, from);
}

bool Found(std::string_view text, std::string_view word, bool ignoreCase, Reading reading) {
  if (word.empty()) return false;
  for (std::size_t at = Find(text, word, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, word, at + 1, ignoreCase)) {
    if (Counts(text, at, at + word.size(), word, ignoreCase, reading)) return true;
  }
  // The plural of a word in "y": "transparencies".
  if (word.size() < 2 || UCaseChar(word.back()) != 'Y' || !IsLetter(word[word.size() - 2])) return false;
  const std::string_view stem = word.substr(0, word.size() - 1);
  const std::string_view ies = word.back() == 'y' ? "ies" : "IES";
  for (std::size_t at = Find(text, stem, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, stem, at + 1, ignoreCase)) {
    const std::size_t after = at + stem.size();
    const bool plural = ignoreCase ? rda_text::MatchesAtNoCase(text, after, "ies") : text.substr(after, 3) == ies;
    if (plural && Counts(text, at, after + 3, word, ignoreCase, reading)) return true;
  }
  return false;
}

}  // namespace

bool Contains(std::string_view text, std::string_view word, bool ignoreCase) {
  return Found(text, word, ignoreCase, Reading::kWords);
}

bool ContainsWithin(std::string_view text, std::string_view word, bool ignoreCase) {
  return Found(text, word, ignoreCase, Reading::kWithin);
}

}  // namespace tamsel::carrier_words
