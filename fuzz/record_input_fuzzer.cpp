// Feeds arbitrary octets to the record input as one record text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"
#include "marc/subfielded_007.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  tamsel::iso2709::RepairLeader(text);
  const std::string error = tamsel::iso2709::StructureError(text);
  if (error.empty()) {
    // Walk the directory as the loader does and write the fields back out.
    const long base = tamsel::iso2709::NumberOf(std::string_view(text).substr(12, 5));
    const std::string_view directory =
        std::string_view(text).substr(24, base > 25 ? static_cast<std::size_t>(base) - 25 : 0);
    const std::string_view record = std::string_view(text).substr(static_cast<std::size_t>(base));
    tamsel::iso2709::RecordWriter writer;
    for (std::size_t at = 0; at < directory.size(); at += tamsel::iso2709::kEntryLength) {
      const std::string_view entry = directory.substr(at, tamsel::iso2709::kEntryLength);
      const long length = tamsel::iso2709::NumberOf(entry.substr(std::min<std::size_t>(3, entry.size()), 4)) - 1;
      const long start = tamsel::iso2709::NumberOf(entry.substr(std::min<std::size_t>(7, entry.size())));
      if (length < 1 || start < 0 || static_cast<std::size_t>(start) >= record.size()) continue;
      const std::string_view field = record.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
      const std::string_view tag = entry.substr(0, 3);
      if (tag == "007") (void)tamsel::Positional007FromSubfields(field);
      writer.AddField(tag, "", field);
    }
    (void)writer.Finish(text);
  }
  return 0;
}
