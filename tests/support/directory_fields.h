#pragma once
// Test helper: the fields of a sound ISO 2709 record text as its directory
// gives them, for tests that look at or rebuild a stored record octet for
// octet (iso2709_fields.h splits whole files, indicators apart).
#include <string>
#include <utility>
#include <vector>

namespace tamsel::testing {

// The fields in directory order: tag, then data with its terminator.
inline std::vector<std::pair<std::string, std::string>> DirectoryFields(const std::string& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  const std::size_t base = std::stoul(record.substr(12, 5));
  for (std::size_t at = 24; at + 12 < base; at += 12) {
    const std::size_t length = std::stoul(record.substr(at + 3, 4));
    const std::size_t start = std::stoul(record.substr(at + 7, 5));
    fields.emplace_back(record.substr(at, 3), record.substr(base + start, length));
  }
  return fields;
}

// The data of the record's first field with the tag, without its terminator,
// cut before `cut` when that is given; "(none)" when there is no such field.
inline std::string FieldText(const std::string& record, const std::string& tag, const std::string& cut = "") {
  for (const auto& [fieldTag, data] : DirectoryFields(record)) {
    if (fieldTag != tag) continue;
    const std::string text = data.substr(0, data.size() - 1);
    return cut.empty() ? text : text.substr(0, text.find(cut));
  }
  return "(none)";
}

}  // namespace tamsel::testing
