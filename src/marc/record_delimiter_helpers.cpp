// Helpers for field text held with its subfields inline (delimiter, code,
// text): blanks around delimiters, visible delimiters, one subfield's text.
#include "marc/record_space_trim.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

using record_text::Trimmed;

namespace {

}  // namespace

// The walk runs from the end, so inserting blanks never shifts a delimiter that is still to be
// visited. Each delimiter that has a code after it gets a blank after the code and, unless it
// starts the text, a blank before it. A delimiter in the last position has no code and is left
// alone.
std::string Utf8MarcRecordClass::AddSpacesAroundDelimiters(std::string_view input) const {
  std::string text(input);
  if (text.size() < 2) return text;
  for (size_t p = text.size() - 1; p >= 1; --p) {  // 1-based, from the second-to-last
    if (text[p - 1] != kDelimiter) continue;
    text.insert(p + 1, 1, ' ');  // after the code
    if (p > 1) text.insert(p - 1, 1, ' ');
  }
  return text;
}

// p is 1-based and walks from the end. At each delimiter, the text after its code is passed
// through Trimmed. When a blank stands just before the delimiter, the text before it is passed
// through Trimmed too.
std::string Utf8MarcRecordClass::RemoveSpacesAroundDelimiters(std::string_view input) const {
  std::string text(input);
  long p = static_cast<long>(text.size());
  while (p >= 1) {
    // The text can shrink during the walk, so p is checked against the current size before it is
    // used.
    if (p <= static_cast<long>(text.size()) && text[static_cast<size_t>(p - 1)] == kDelimiter) {
      const size_t keep = std::min(text.size(), static_cast<size_t>(p + 1));
      text = text.substr(0, keep) + Trimmed(std::string_view(text).substr(keep));
      if (p > 1 && text[static_cast<size_t>(p - 2)] == ' ') {
        text = Trimmed(std::string_view(text).substr(0, static_cast<size_t>(p - 1))) +
               text.substr(static_cast<size_t>(p - 1));
      }
    }
    --p;
  }
  return text;
}

std::string Utf8MarcRecordClass::RemoveSpaces(std::string_view input) const {
  std::string text;
  text.reserve(input.size());
  for (char c : input) {
    if (c != ' ') text.push_back(c);
  }
  return text;
}

// A replacement equal to the delimiter itself becomes "$". alternate, when given, replaces the
// delimiter as the text sought. With an empty or blank replacement, each match and the octet after
// it (its code) become one blank. Otherwise the match's first octet is replaced by the mark. For
// example, delimiter a "X" delimiter b "Y" with " " gives " X Y".
std::string Utf8MarcRecordClass::RemoveDelimiters(std::string_view marcText, std::string_view replacement,
                                                  std::string_view alternate) const {
  std::string mark(replacement);
  if (mark == std::string(1, kDelimiter)) mark = "$";
  const std::string sought = alternate.empty() ? std::string(1, kDelimiter) : std::string(alternate);
  const bool blankOut = mark.empty() || mark == " ";
  std::string text(marcText);
  // The search goes on after each replacement, so a mark that holds the
  // delimiter sought cannot make it loop.
  size_t from = 0;
  for (;;) {
    LetEventsRun();
    const size_t p = text.find(sought, from);
    if (p == std::string::npos) return text;
    if (!blankOut) {
      text.replace(p, 1, mark);
      from = p + mark.size();
    } else {
      text.replace(p, std::min<size_t>(2, text.size() - p), " ");
      from = p + 1;
    }
  }
}

// A one-character code is sought as delimiter plus code, and a longer code is sought as given,
// from the 1-based start (below 1 counts as 1). The return value is the 1-based position two
// octets past the match, where the text begins, or 0 when there is no match. out is that text,
// trimmed and cut at the next delimiter.
long Utf8MarcRecordClass::ExtractSubfield(std::string_view field, std::string_view code, std::string& out,
                                          long start) const {
  out.clear();
  if (code.empty()) return 0;
  const std::string sought = code.size() == 1 ? std::string(1, kDelimiter) + std::string(code) : std::string(code);
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > field.size()) return 0;
  const size_t found = field.find(sought, static_cast<size_t>(start - 1));
  if (found == std::string_view::npos) return 0;
  // For a match at index f, m = f - start + 2 and s = start + m + 1 = f + 3. So a match at index 4
  // gives s = 7, and the text starts at index 6.
  const long m = static_cast<long>(found) - (start - 1) + 1;  // position within the searched part
  const long s = start + m + 1;
  std::string text =
      static_cast<size_t>(s - 1) < field.size() ? Trimmed(field.substr(static_cast<size_t>(s - 1))) : std::string();
  const size_t cut = text.find(kDelimiter);
  if (cut != std::string::npos) text = Trimmed(std::string_view(text).substr(0, cut));
  out = text;
  return s;
}

}  // namespace tamsel
