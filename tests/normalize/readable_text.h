#pragma once
// Expected forms in the tests are written with "·" for a blank and "␟" for
// the subfield delimiter, so that every blank can be counted.
#include <string>
#include <string_view>

namespace tamsel::testing_text {

inline std::string Octets(std::string_view readable) {
  std::string out;
  out.reserve(readable.size());
  for (std::size_t i = 0; i < readable.size();) {
    if (readable.substr(i, 2) == "\xC2\xB7") {  // ·
      out.push_back(' ');
      i += 2;
    } else if (readable.substr(i, 3) == "\xE2\x90\x9F") {  // ␟
      out.push_back('\x1F');
      i += 3;
    } else {
      out.push_back(readable[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace tamsel::testing_text
