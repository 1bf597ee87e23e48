#pragma once
// Spaces (only) trimmed from both ends, as the record's text helpers want it.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel::record_text {

inline std::string Trimmed(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  std::size_t e = s.size();
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace tamsel::record_text
