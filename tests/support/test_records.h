#pragma once
// Small ISO 2709 records made by hand for the run's tests: "$" in a field's
// text stands for the subfield delimiter; data fields begin with their
// indicators.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamsel::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string Digits(std::size_t value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// The text with each "$" made a subfield delimiter.
inline std::string Delimiters(std::string text) {
  for (char& c : text) {
    if (c == '$') c = '\x1F';
  }
  return text;
}

// `leader` gives leader positions 5 to 9 and 17 to 19 (e.g. "cam a" and "4 a"
// for "cam a22     4a 4500" style leaders); the lengths are computed.
inline std::string MakeRecord(const Fields& fields, std::string_view typeAndLevel = "nam a",
                              std::string_view encoding = " a ") {
  std::string directory;
  std::string data;
  for (const auto& [tag, text] : fields) {
    std::string field = Delimiters(text);
    field += '\x1E';
    directory += tag + Digits(field.size(), 4) + Digits(data.size(), 5);
    data += field;
  }
  directory += '\x1E';
  const std::size_t base = 24 + directory.size();
  const std::size_t length = base + data.size() + 1;
  std::string leader = Digits(length, 5) + std::string(typeAndLevel) + "22" + Digits(base, 5) +
                       std::string(encoding) + "4500";
  return leader + directory + data + '\x1D';
}

}  // namespace tamsel::testing
