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

// The same record with its fields' data in another order, as ISO 2709
// allows: the directory lists the fields as given, each entry placing its
// data where `dataOrder` (a permutation of the fields' indices) puts it.
inline std::string MakeRecordInDataOrder(const Fields& fields, const std::vector<std::size_t>& dataOrder,
                                         std::string_view typeAndLevel = "nam a") {
  std::vector<std::string> texts;
  for (const auto& field : fields) texts.push_back(Delimiters(field.second) + '\x1E');
  std::vector<std::size_t> starts(fields.size());
  std::string data;
  for (const std::size_t i : dataOrder) {
    starts[i] = data.size();
    data += texts[i];
  }
  std::string directory;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    directory += fields[i].first + Digits(texts[i].size(), 4) + Digits(starts[i], 5);
  }
  directory += '\x1E';
  const std::size_t base = 24 + directory.size();
  return Digits(base + data.size() + 1, 5) + std::string(typeAndLevel) + "22" + Digits(base, 5) + " a 4500" +
         directory + data + '\x1D';
}

}  // namespace tamsel::testing
