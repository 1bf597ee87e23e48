#pragma once
// The moments a zone file says its clock changes: its transitions and, in a
// zone that counts leap seconds, its leap seconds, read from the file itself
// (TZif, the 64-bit data of version 2 and later, else the 32-bit data), so
// that a test finds every change of every zone of the system without
// asking the C library where they are. And the zone files of the system.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tamsel::testing {

struct ZoneFileEvents {
  bool read = false;
  std::vector<std::int64_t> transitions;
  std::vector<std::int64_t> leapSeconds;  // the moments their correction takes effect
};

inline ZoneFileEvents ReadZoneFileEvents(const std::string& path) {
  ZoneFileEvents events;
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto number = [&data](std::size_t at, int octets) -> std::int64_t {
    std::uint64_t value = 0;
    for (int i = 0; i < octets; ++i) value = value << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    if (octets == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
  };
  constexpr std::size_t kHeader = 44;
  if (data.size() < kHeader || data.compare(0, 4, "TZif") != 0) return events;
  // Counts: UT indicators, standard indicators, leap records, transitions,
  // types, abbreviation characters.
  const auto counts = [&](std::size_t at) {
    std::vector<std::int64_t> c;
    for (int i = 0; i < 6; ++i) c.push_back(number(at + 20 + 4 * static_cast<std::size_t>(i), 4));
    return c;
  };
  std::size_t at = 0;
  int timeOctets = 4;
  std::vector<std::int64_t> c = counts(0);
  if (data[4] >= '2') {
    // Past the 32-bit data to the 64-bit header.
    at = kHeader + static_cast<std::size_t>(c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0]);
    if (data.size() < at + kHeader) return events;
    c = counts(at);
    timeOctets = 8;
  }
  const auto t = static_cast<std::size_t>(timeOctets);
  const std::size_t transitionsAt = at + kHeader;
  const std::size_t leapsAt = transitionsAt + static_cast<std::size_t>(c[3]) * (t + 1) +
                              static_cast<std::size_t>(c[4]) * 6 + static_cast<std::size_t>(c[5]);
  if (data.size() < leapsAt + static_cast<std::size_t>(c[2]) * (t + 4)) return events;
  for (std::int64_t i = 0; i < c[3]; ++i) {
    events.transitions.push_back(number(transitionsAt + static_cast<std::size_t>(i) * t, timeOctets));
  }
  for (std::int64_t i = 0; i < c[2]; ++i) {
    events.leapSeconds.push_back(number(leapsAt + static_cast<std::size_t>(i) * (t + 4), timeOctets));
  }
  events.read = true;
  return events;
}

// Every zone file of the system's zone folder (links once, as their
// target), leap-second zones (right/...) among them; each as its path.
inline std::vector<std::string> SystemZoneFiles(const std::string& folder = "/usr/share/zoneinfo") {
  std::vector<std::string> files;
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    if (!entry->is_regular_file() || entry->is_symlink()) continue;
    std::ifstream in(entry->path(), std::ios::binary);
    char magic[4] = {};
    if (in.read(magic, 4) && std::string(magic, 4) == "TZif") files.push_back(entry->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tamsel::testing
