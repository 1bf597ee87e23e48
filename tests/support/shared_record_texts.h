#pragma once
// The records of the shared record files, one ISO 2709 text each, read once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel::testing {

// One record and the name of the file it came from.
struct SharedRecordText {
  std::string file;
  std::string text;
};

// Every record, the files in name order.
inline const std::vector<SharedRecordText>& SharedRecordFileTexts() {
  static const std::vector<SharedRecordText> records = [] {
    std::vector<SharedRecordText> out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records"))
      if (entry.path().extension() == ".mrc") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      const std::string file = s.str();
      std::size_t start = 0;
      for (std::size_t end = file.find('\x1D'); end != std::string::npos; end = file.find('\x1D', start)) {
        out.push_back({path.filename().string(), file.substr(start, end + 1 - start)});
        start = end + 1;
      }
    }
    return out;
  }();
  return records;
}

// Record `index` (from 0) of the shared file `file`; empty when it has none.
inline std::string SharedRecordOf(const std::string& file, std::size_t index) {
  std::size_t seen = 0;
  for (const SharedRecordText& record : SharedRecordFileTexts()) {
    if (record.file == file && seen++ == index) return record.text;
  }
  return {};
}

inline const std::vector<std::string>& SharedRecordTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const SharedRecordText& record : SharedRecordFileTexts()) out.push_back(record.text);
    return out;
  }();
  return texts;
}

}  // namespace tamsel::testing
