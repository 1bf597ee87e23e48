#pragma once
// Test helper: splits a file of ISO 2709 records into records and fields by
// walking each directory, so the character-set tests can feed real field
// texts to the translations without the record class.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include "file_contents.h"

namespace tamsel::testing {

struct RawField {
  std::string tag;
  std::string indicators;  // empty for a control field
  std::string text;        // without the field terminator
};

struct RawRecord {
  std::string leader;
  std::vector<RawField> fields;
  bool DeclaresUtf8() const { return leader.size() > 9 && leader[9] == 'a'; }
  char Format() const { return leader.size() > 6 ? leader[6] : ' '; }
};

inline bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Records that cannot be walked (bad leader or directory) are skipped;
// fields that run past the record are cut at its end.
inline std::vector<RawRecord> SplitRecords(const std::string& data) {
  std::vector<RawRecord> records;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\x1D', start);
    if (end == std::string::npos) end = data.size();
    std::string_view rec(data.data() + start, end - start);
    start = end + 1;
    if (rec.size() < 25 || !Digits(rec.substr(12, 5))) continue;
    RawRecord r;
    r.leader = std::string(rec.substr(0, 24));
    std::size_t base = std::stoul(std::string(rec.substr(12, 5)));
    if (base > rec.size()) continue;
    for (std::size_t d = 24; d + 12 <= rec.size() && rec[d] != '\x1E'; d += 12) {
      std::string_view entry = rec.substr(d, 12);
      if (!Digits(entry.substr(3, 4)) || !Digits(entry.substr(7, 5))) break;
      std::size_t len = std::stoul(std::string(entry.substr(3, 4)));
      std::size_t at = base + std::stoul(std::string(entry.substr(7, 5)));
      if (at >= rec.size()) continue;
      std::string_view body = rec.substr(at, len);
      if (!body.empty() && body.back() == '\x1E') body.remove_suffix(1);
      RawField f;
      f.tag = std::string(entry.substr(0, 3));
      if (f.tag.compare(0, 2, "00") == 0) {
        f.text = std::string(body);
      } else {
        f.indicators = std::string(body.substr(0, 2));
        f.text = std::string(body.size() > 2 ? body.substr(2) : std::string_view());
      }
      r.fields.push_back(std::move(f));
    }
    records.push_back(std::move(r));
  }
  return records;
}

inline std::vector<RawRecord> LoadRecords(const std::string& fileName) {
  return SplitRecords(ReadFile(std::string(TAMSEL_SHARED_DATA) + "/records/" + fileName));
}

}  // namespace tamsel::testing
