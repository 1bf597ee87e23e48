// Per-character replacements and the decomposition pass over a text.
#include "charsets/decomposition.h"

#include <algorithm>
#include <vector>

#include "chardata/unicode_tables.h"
#include "charsets/decomposition_table.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/utf8_octets.h"
#include "charsets/windows1252.h"

namespace tamsel {

namespace {

using decomposition_detail::Replacement;

// Only the entries whose values are known are held; a private-use character
// without an entry stays as it is. Three keys stand twice: the first wins.
constexpr std::string_view kPrivateUseTable =
    " EEA2B1:E3868D"
    " EEA4B0:E4BA99"
    " EEA6A7:E7A7B0 EEA6A7:E69F83"
    " EEA6A8:E7B0A7 EEA6A8:E8A688"
    " EEA797:E7A5A2 EEA797:E5B9B2"
    "  EEA880:E284AC EEA882:E28991 EEA883:E28B84";

bool PrivateUseLookup(std::string_view ch, std::string& out) {
  std::string key = " " + utf8::HexOctets(ch) + ":";
  std::size_t at = kPrivateUseTable.find(key);
  if (at == std::string_view::npos) return false;
  std::string_view digits = kPrivateUseTable.substr(at + key.size(), 6);
  out.clear();
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<char>(HexPairValue(digits[i], digits[i + 1])));
  return true;
}

const Replacement* FindReplacement(char32_t cp) {
  const Replacement* begin = decomposition_detail::kReplacements;
  const Replacement* end = begin + decomposition_detail::kReplacementCount;
  const Replacement* it =
      std::lower_bound(begin, end, cp, [](const Replacement& r, char32_t v) { return r.codePoint < v; });
  return (it != end && it->codePoint == cp) ? it : nullptr;
}

// The subfield delimiter and the field and record terminators.
bool IsStructural(std::string_view ch) {
  return ch.size() == 1 && (ch[0] == '\x1D' || ch[0] == '\x1E' || ch[0] == '\x1F');
}

// General category "Mn", by the character's key.
bool IsNonspacingMark(std::string_view ch) {
  return ch.size() > 1 && unicode_tables::FindCategory(Utf8OctetKey(ch)) == "Mn";
}

void CollapseBlanks(std::string& s) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < s.size(); ++r) {
    if (s[r] == ' ' && w > 0 && s[w - 1] == ' ') continue;
    s[w++] = s[r];
  }
  s.resize(w);
}

}  // namespace

std::string_view PrivateUseTable() { return kPrivateUseTable; }

int DecompositionTableSize() { return decomposition_detail::kDecompositionCount; }

bool SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar) {
  sReturnChar.assign(sInputChar);
  if (sInputChar.size() < 2) return false;
  const char32_t cp = utf8::DecodeChar(sInputChar);
  if (sInputChar.size() <= 3 && utf8::FromCodePoint(cp) == sInputChar) {
    if (const Replacement* r = FindReplacement(cp)) {
      sReturnChar.assign(r->text);
      if (sReturnChar != sInputChar) return true;
    }
  }
  if (sInputChar.size() == 3 && PrivateUseLookup(sInputChar, sReturnChar)) return true;
  sReturnChar.assign(sInputChar);
  return false;
}

std::string DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged) {
  bChanged = false;
  if (sField.empty() || !MayNeedDecomposition(sField)) return std::string(sField);
  static constexpr std::string_view kLigatureLeft = "\xEF\xB8\xA0", kLigatureRight = "\xEF\xB8\xA1";
  static constexpr std::string_view kTildeLeft = "\xEF\xB8\xA2", kTildeRight = "\xEF\xB8\xA3";
  std::string out;
  out.reserve(sField.size() + sField.size() / 4 + 4);
  std::string replacement;
  // A double mark written as its left half, whose right half waits for the
  // next letter of its subfield. When a delimiter, a terminator, the end of
  // the text or only the subfield's closing punctuation comes first, no
  // letter is there to take it: the mark goes back to the one character
  // keyed, rather than both halves on one letter or around a blank.
  struct Waiting {
    std::size_t leftAt;  // of the left half in `out`
    std::string_view right;
    std::string_view keyed;
  };
  std::vector<Waiting> waiting;
  const auto keepAsKeyed = [&out, &waiting] {
    // From the last, so that the places of the others stay.
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w) out.replace(w->leftAt, 3, w->keyed);
    waiting.clear();
  };
  bool split = false;
  std::size_t p = 0;
  while (p < sField.size()) {
    const auto c = static_cast<unsigned char>(sField[p]);
    std::size_t k = utf8::LeadLength(c);
    std::string_view ch;
    std::string_view right;
    bool replaced = false;
    if (k > 1 && (p + 1 >= sField.size() || (static_cast<unsigned char>(sField[p + 1]) & 0xC0) != 0x80)) {
      // A lead octet without continuation: a Windows-1252 character. Also
      // when another lead octet follows: the octet would otherwise stay as
      // a broken sequence in the text.
      replacement.clear();
      AppendMsoftAscii2Marc(replacement, c, true);
      ch = sField.substr(p, 1);
      replaced = true;
      bChanged = true;
    } else {
      // The character: its lead octet and the continuation octets that follow.
      std::size_t n = 1;
      while (n < k && p + n < sField.size() && (static_cast<unsigned char>(sField[p + n]) & 0xC0) == 0x80) ++n;
      ch = sField.substr(p, n);
      if (ch == "\xCD\xA0") {
        replacement.assign(kTildeLeft);
        right = kTildeRight;
        replaced = true;
      } else if (ch == "\xCD\xA1") {
        replacement.assign(kLigatureLeft);
        right = kLigatureRight;
        replaced = true;
      } else if (n >= 2 && SubstituteUtf8Char(ch, replacement)) {
        replaced = true;
        bChanged = true;
      }
    }
    const std::string_view text = replaced ? std::string_view(replacement) : ch;
    if (!waiting.empty() && (IsStructural(ch) || (!IsNonspacingMark(ch) && !LetterFollowsInSubfield(sField, p)))) {
      keepAsKeyed();
    }
    const std::size_t first = text.empty() ? 0 : utf8::CharAt(text, 0).size();
    if (!waiting.empty() && first > 0 && !IsNonspacingMark(text.substr(0, first))) {
      // The next letter takes the right halves; marks after the double mark
      // are passed over, as they belong to the letter before.
      out.append(text.substr(0, first));
      for (const Waiting& w : waiting) out.append(w.right);
      out.append(text.substr(first));
      waiting.clear();
      split = true;
    } else {
      if (!right.empty()) waiting.push_back({out.size(), right, ch});
      out.append(text);
    }
    p += ch.size();
  }
  keepAsKeyed();
  bChanged = bChanged || split;
  if (bChanged) CollapseBlanks(out);
  return out;
}

}  // namespace tamsel
