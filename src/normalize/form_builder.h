#pragma once
// Building blocks shared by the comparison forms: appending with every run
// of blanks reduced to one, trimming, and the per-text walks of the 8-bit
// and UTF-8 character sets.
#include <string>
#include <string_view>

namespace tamsel::norm_detail {

// Appends text to out, never putting a blank after a blank.
inline void AppendCollapsed(std::string& out, std::string_view piece) {
  for (char c : piece) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
}

// Reduces every run of blanks to one, in place.
inline void CollapseInPlace(std::string& s) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < s.size(); ++r) {
    if (s[r] == ' ' && w > 0 && s[w - 1] == ' ') continue;
    s[w++] = s[r];
  }
  s.resize(w);
}

// Removes leading and trailing blanks in place.
inline void TrimInPlace(std::string& s) {
  const auto last = s.find_last_not_of(' ');
  if (last == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(last + 1);
  const auto first = s.find_first_not_of(' ');
  if (first > 0) s.erase(0, first);
}

inline std::string_view TrimView(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// Appends the catalogue form of 8-bit text (character set "M", "O" or "V")
// to out, blanks collapsed, nothing trimmed.
void AppendEightBitForm(std::string_view text, char characterSet, std::string& out);

// Appends the form of Windows Latin-1 text: each octet read as its Unicode
// character and given the per-character form; a subfield delimiter and its
// code become one blank as in the other 8-bit sets.
void AppendLatin1Form(std::string_view text, std::string& out);

// Appends the per-character forms of UTF-8 text. keepAtSign, keepDelimiter
// as for CharNormOfKey. When keepComma / keepHyphen, a comma / hyphen-minus
// is kept as itself.
void AppendUtf8Form(std::string_view text, bool keepAtSign, bool keepDelimiter,
                    bool keepComma, bool keepHyphen, std::string& out);

}  // namespace tamsel::norm_detail
