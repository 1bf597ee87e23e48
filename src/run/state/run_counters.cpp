#include "run/state/run_counters.h"

namespace tamsel {

bool RunCounterRow::AnyCount() const {
  for (std::int32_t count : Counts) {
    if (count > 0) return true;
  }
  return false;
}

RunCounters::RunCounters() {
  const auto& formats = RunFormats();
  for (int i = 1; i <= kFormatCount; ++i) {
    FormatCounters[static_cast<std::size_t>(i)].Label = formats[static_cast<std::size_t>(i)].Code;
    FormatCounters[static_cast<std::size_t>(i)].LongName = formats[static_cast<std::size_t>(i)].LongName;
  }
}

void AppendListLine(std::string& list, std::string_view line) {
  if (!list.empty()) list += "\r\n";
  list += '\t';
  list += line;
}

}  // namespace tamsel
