// Joining and splitting of the double-width diacritics.
#include "charsets/double_width_diacritics.h"

#include "chardata/unicode_tables.h"
#include "charsets/utf8_octets.h"

namespace tamsel {

namespace {

constexpr std::string_view kLigatureLeft = "\xEF\xB8\xA0";
constexpr std::string_view kLigatureRight = "\xEF\xB8\xA1";
constexpr std::string_view kTildeLeft = "\xEF\xB8\xA2";
constexpr std::string_view kTildeRight = "\xEF\xB8\xA3";
constexpr std::string_view kDoubleLigature = "\xCD\xA1";
constexpr std::string_view kDoubleTilde = "\xCD\xA0";

// General category "Mn", looked up by the character's key (its UTF-8
// octets read as one big-endian number).
bool IsNonspacingMark(std::string_view ch) {
  return unicode_tables::FindCategory(Utf8OctetKey(ch)) == "Mn";
}

bool At(const std::string& s, std::size_t p, std::string_view what) { return s.compare(p, what.size(), what) == 0; }

// Joins the left half at p with its right half, when one follows before a
// delimiter or another left half of the same kind.
void JoinFrom(std::string& s, std::size_t p, std::string_view right, std::string_view left,
              std::string_view joined) {
  std::size_t q = p + 3;
  while (q + 3 <= s.size()) {
    if (s[q] == '\x1F' || At(s, q, left)) return;
    if (At(s, q, right)) {
      s.erase(q, 3);
      s.replace(p, 3, joined);
      return;
    }
    q += utf8::CharAt(s, q).size();
  }
}

std::string Join(std::string s) {
  if (s.find(kLigatureLeft) == std::string::npos && s.find(kTildeLeft) == std::string::npos) return s;
  for (std::size_t p = 0; p + 3 <= s.size(); ++p) {
    if (At(s, p, kLigatureLeft))
      JoinFrom(s, p, kLigatureRight, kLigatureLeft, kDoubleLigature);
    else if (At(s, p, kTildeLeft))
      JoinFrom(s, p, kTildeRight, kTildeLeft, kDoubleTilde);
  }
  return s;
}

// Splits the double-width mark at p: the right half goes after the next
// character that is not a nonspacing mark, unless no letter is left in the
// subfield to take it (a delimiter, the end of the text or only closing
// punctuation comes first).
void SplitAt(std::string& s, std::size_t p, std::string_view left, std::string_view right) {
  std::size_t q = p + 2;
  while (q < s.size()) {
    std::string_view ch = utf8::CharAt(s, q);
    if (IsNonspacingMark(ch)) {
      q += ch.size();
      continue;
    }
    if (!LetterFollowsInSubfield(s, q)) return;
    s.insert(q + ch.size(), right);
    s.replace(p, 2, left);
    return;
  }
}

std::string Split(std::string s) {
  if (s.find(kDoubleLigature) == std::string::npos && s.find(kDoubleTilde) == std::string::npos) return s;
  for (std::size_t p = 0; p < s.size(); ++p) {
    if (At(s, p, kDoubleLigature))
      SplitAt(s, p, kLigatureLeft, kLigatureRight);
    else if (At(s, p, kDoubleTilde))
      SplitAt(s, p, kTildeLeft, kTildeRight);
  }
  return s;
}

}  // namespace

bool LetterFollowsInSubfield(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size();) {
    const std::string_view ch = utf8::CharAt(text, at);
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (lead == 0x1D || lead == 0x1E || lead == 0x1F) return false;
    if (lead < 0x80) {
      if ((lead >= '0' && lead <= '9') || ((lead | 0x20) >= 'a' && (lead | 0x20) <= 'z')) return true;
      ++at;
      continue;
    }
    // An octet that starts no whole character may be a letter of another
    // code page: it counts as one.
    bool whole = ch.size() > 1;
    for (std::size_t i = 1; i < ch.size(); ++i) whole = whole && (static_cast<unsigned char>(ch[i]) & 0xC0) == 0x80;
    if (!whole) return true;
    const std::string_view category = unicode_tables::FindCategory(Utf8OctetKey(ch));
    if (!category.empty() && (category[0] == 'L' || category[0] == 'N')) return true;
    at += ch.size();
  }
  return false;
}

bool MayNeedDoubleHalfAdjustment(std::string_view sIn, bool useDoubleWidth) {
  if (sIn.size() < 5) return false;
  if (useDoubleWidth) return sIn.find("\xEF\xB8") != std::string_view::npos;
  return sIn.find('\xCD') != std::string_view::npos;
}

std::string AdjustDoubleHalfDiacritics(std::string_view sIn, bool useDoubleWidth) {
  if (!MayNeedDoubleHalfAdjustment(sIn, useDoubleWidth)) return std::string(sIn);
  return useDoubleWidth ? Join(std::string(sIn)) : Split(std::string(sIn));
}

}  // namespace tamsel
