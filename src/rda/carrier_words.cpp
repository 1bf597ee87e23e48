#include "rda/carrier_words.h"

#include "platform/string_basics.h"
#include "rda/rda_text.h"

namespace tamsel::carrier_words {
namespace {

// A word of the 33X tests and a longer word that holds it. Matched in any
// case.
struct LongerWord {
  std::string_view word;
  std::string_view longer;
};

// Longer words that end with the word but name no such carrier or extent. A
// longer word that goes on past the word ("cardboard", "rolled",
// "discussion") needs no row.
constexpr LongerWord kHidingWords[] = {
    {"side", "outside"},  // "outside 5 cm." measures, counts no sides
    {"side", "inside"},
    {"side", "beside"},
    {"side", "broadside"},  // a broadside with a sound disc has no sides
};

// Longer words that go on past the word and still name its carrier: a
// diskette is a computer disc, an unpaged text a volume.
constexpr LongerWord kKeepingWords[] = {
    {"disk", "diskette"},
    {"page", "paged"},
};

bool IsLetter(char c) { return rda_text::IsAsciiLetter(c); }

bool SameLetter(char a, char b, bool ignoreCase) { return ignoreCase ? UCaseChar(a) == UCaseChar(b) : a == b; }

// The letters that go on past the hit of `word` at `at`: none, a plural
// ending, or the rest of a longer word of kKeepingWords (in its plural too).
bool EndsTheWord(std::string_view text, std::size_t at, std::string_view word) {
  const std::size_t end = at + word.size();
  std::size_t letters = 0;
  while (end + letters < text.size() && IsLetter(text[end + letters])) ++letters;
  if (letters == 0) return true;
  const std::string_view tail = text.substr(end, letters);
  if (EqualsNoCase(tail, "s") || EqualsNoCase(tail, "es")) return true;
  for (const LongerWord& row : kKeepingWords) {
    if (!EqualsNoCase(row.word, word)) continue;
    const std::string_view rest = row.longer.substr(row.word.size());
    if (tail.size() >= rest.size() && EqualsNoCase(tail.substr(0, rest.size()), rest) &&
        (tail.size() == rest.size() || EqualsNoCase(tail.substr(rest.size()), "s"))) {
      return true;
    }
  }
  return false;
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

// The hit of `word` at `at` does not count: a longer word goes on past it
// (unless `word` is a beginning), an abbreviation is part of a longer word,
// the longer word is one of kHidingWords, or, for a word that opens with a
// digit ("12 in", "4 3/4"), the hit lies inside a longer number: "112 in.",
// "1/12 in." and "0.12 in." measure no 12-inch disc.
bool Hidden(std::string_view text, std::size_t at, std::string_view word, bool beginning, bool ignoreCase) {
  if (rda_text::IsDigit(word.front()) && at > 0 &&
      (rda_text::IsDigit(text[at - 1]) || text[at - 1] == '/' || text[at - 1] == '.')) {
    return true;
  }
  if (word.back() == '.' && IsLetter(word.front()) && !StandsAlone(text, at, word, ignoreCase)) return true;
  if (!beginning && IsLetter(word.back()) && !EndsTheWord(text, at, word)) return true;
  for (const LongerWord& row : kHidingWords) {
    if (!EqualsNoCase(row.word, word)) continue;
    const std::size_t offset = row.longer.size() - row.word.size();
    if (offset <= at && rda_text::MatchesAtNoCase(text, at - offset, row.longer)) return true;
  }
  return false;
}

std::size_t Find(std::string_view text, std::string_view word, std::size_t from, bool ignoreCase) {
  return ignoreCase ? rda_text::FindNoCase(text, word, from) : text.find(word, from);
}

}  // namespace

bool Contains(std::string_view text, std::string_view word, bool ignoreCase) {
  const bool beginning = !word.empty() && word.back() == '*';
  if (beginning) word.remove_suffix(1);
  if (word.empty()) return false;
  for (std::size_t at = Find(text, word, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, word, at + 1, ignoreCase)) {
    if (!Hidden(text, at, word, beginning, ignoreCase)) return true;
  }
  return false;
}

}  // namespace tamsel::carrier_words
