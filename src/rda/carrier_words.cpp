#include "rda/carrier_words.h"

#include "marc/iso2709_structure.h"
#include "rda/rda_text.h"

namespace tamsel::carrier_words {
namespace {

enum class Kind { Letter, Digit, Other };

// Octets of multi-octet characters are letters: "é" continues a word.
Kind KindOf(char c) {
  if (rda_text::IsDigit(c)) return Kind::Digit;
  if (rda_text::IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80) return Kind::Letter;
  return Kind::Other;
}

std::size_t Find(std::string_view text, std::string_view word, std::size_t from, bool ignoreCase) {
  return ignoreCase ? rda_text::FindNoCase(text, word, from) : text.find(word, from);
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view word, bool ignoreCase) {
  if (ignoreCase) return rda_text::MatchesAtNoCase(text, at, word);
  return at <= text.size() && text.substr(at).starts_with(word);
}

// A word begins at `at`: no character of `kind` stands before it, or the
// character before it is the code of a subfield (field texts hold the
// delimiter and the code before each subfield's text).
bool BeginsThere(std::string_view text, std::size_t at, Kind kind) {
  return at == 0 || KindOf(text[at - 1]) != kind || (at >= 2 && text[at - 2] == iso2709::kDelimiter);
}

// No character of `kind` stands at `at`.
bool EndsThere(std::string_view text, std::size_t at, Kind kind) {
  return at >= text.size() || KindOf(text[at]) != kind;
}

// A word starting at `at` is not the tail of another word; a medium prefix
// that itself starts a word may go before it.
bool StartsWord(std::string_view text, std::size_t at, bool ignoreCase) {
  const Kind kind = KindOf(text[at]);
  if (kind == Kind::Other || BeginsThere(text, at, kind)) return true;
  if (kind != Kind::Letter) return false;
  for (const std::string_view prefix : {"audio", "video", "micro"}) {
    if (at < prefix.size()) continue;
    const std::size_t start = at - prefix.size();
    if (MatchesAt(text, start, prefix, ignoreCase) && BeginsThere(text, start, Kind::Letter)) {
      return true;
    }
  }
  return false;
}

// The word ending before `end` is not the head of another word; a plural
// ending may follow it.
bool EndsWord(std::string_view text, std::size_t end) {
  const Kind kind = KindOf(text[end - 1]);
  if (kind == Kind::Other || EndsThere(text, end, kind)) return true;
  if (kind != Kind::Letter) return false;
  if (MatchesAt(text, end, "s", true)) return EndsThere(text, end + 1, kind);
  return MatchesAt(text, end, "es", true) && EndsThere(text, end + 2, kind);
}

}  // namespace

bool HasWord(std::string_view text, std::string_view word, bool ignoreCase) {
  if (word.empty()) return false;
  for (std::size_t at = Find(text, word, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, word, at + 1, ignoreCase)) {
    if (StartsWord(text, at, ignoreCase) && EndsWord(text, at + word.size())) return true;
  }
  return false;
}

bool HasWordStem(std::string_view text, std::string_view stem, bool ignoreCase) {
  if (stem.empty()) return false;
  for (std::size_t at = Find(text, stem, 0, ignoreCase); at != std::string_view::npos;
       at = Find(text, stem, at + 1, ignoreCase)) {
    if (StartsWord(text, at, ignoreCase)) return true;
  }
  return false;
}

}  // namespace tamsel::carrier_words
