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

bool ListCatalogueRecord(RunTallies& tallies, RecordList list, std::string_view number, std::string_view line) {
  const auto bit = static_cast<unsigned>(list);
  auto found = tallies.ListsOfRecord.find(number);
  if (found == tallies.ListsOfRecord.end()) found = tallies.ListsOfRecord.emplace(std::string(number), 0u).first;
  if ((found->second & bit) != 0) return false;
  found->second |= bit;
  const auto [text, count] = [&tallies, list]() -> std::pair<std::string*, std::int32_t*> {
    switch (list) {
      case RecordList::kEmpty:
        return {&tallies.EmptyRecordList, &tallies.EmptyRecordCount};
      case RecordList::kNotAllowed:
        return {&tallies.NotAllowedList, &tallies.NotAllowedCount};
      case RecordList::kFailedUpdate:
        return {&tallies.FailedUpdateList, &tallies.FailedUpdateCount};
      case RecordList::kIllFormedCatalogue:
        return {&tallies.IllFormedCatalogueList, &tallies.IllFormedCatalogueCount};
      case RecordList::kMaybeReplaced:
        return {&tallies.MaybeReplacedList, &tallies.MaybeReplacedCount};
      case RecordList::kNotHeldCatalogue:
        return {&tallies.NotHeldCatalogueList, &tallies.NotHeldCatalogueCount};
      case RecordList::kHistoryAhead:
        break;
    }
    return {&tallies.HistoryAheadList, &tallies.HistoryAheadCount};
  }();
  AppendListLine(*text, line);
  ++*count;
  return true;
}

std::int32_t RecordsListed(const RunTallies& tallies, unsigned lists) {
  std::int32_t count = 0;
  for (const auto& [number, listed] : tallies.ListsOfRecord) {
    if ((listed & lists) != 0) ++count;
  }
  return count;
}

}  // namespace tamsel
