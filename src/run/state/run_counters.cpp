/*
 * Sets up the per-format counter rows and keeps the record lists that the summary prints. Each
 * `RecordTable` pairs a record with its line and a sequence number, so its count and its text come
 * from the same map. `RecordsNotReplacedCount` merges five of these lists into one count.
 */
#include "run/state/run_counters.h"

#include <algorithm>
#include <set>

namespace tamsel {

bool RunCounterRow::AnyCount() const {
  for (std::int32_t count : Counts) {
    // Only a positive count makes the row worth showing; zeros do not.
    if (count > 0) return true;
  }
  return false;
}

RunCounters::RunCounters() {
  const auto& formats = RunFormats();
  for (int i = 1; i <= kFormatCount; ++i) {
    // Only the format rows are labelled here; the library rows get no label in this constructor.
    FormatCounters[static_cast<std::size_t>(i)].Label = formats[static_cast<std::size_t>(i)].Code;
    FormatCounters[static_cast<std::size_t>(i)].LongName = formats[static_cast<std::size_t>(i)].LongName;
  }
}

bool RecordTable::Add(std::string_view record, std::string_view line) {
  // `try_emplace` leaves an existing line untouched, and `next_` advances only when a record is
  // added. A record taken off and listed again therefore goes to the end.
  const bool added = lines_.try_emplace(std::string(record), Line{next_, std::string(line)}).second;
  if (added) ++next_;
  return added;
}

void RecordTable::AppendToLine(std::string_view record, std::string_view more) {
  // A record the table does not name is ignored.
  if (const auto at = lines_.find(record); at != lines_.end()) at->second.text += more;
}

bool RecordTable::Remove(std::string_view record) {
  const auto at = lines_.find(record);
  if (at == lines_.end()) return false;
  lines_.erase(at);
  return true;
}

std::string RecordTable::Text() const {
  std::vector<const Line*> inOrder;
  inOrder.reserve(lines_.size());
  for (const auto& [record, line] : lines_) inOrder.push_back(&line);
  // The map is ordered by record text, so the lines are sorted back into the order they were
  // listed. Lines "a" then "b" give "\ta\r\n\tb".
  std::sort(inOrder.begin(), inOrder.end(), [](const Line* a, const Line* b) { return a->order < b->order; });
  std::string text;
  for (const Line* line : inOrder) {
    if (!text.empty()) text += "\r\n";
    text += '\t';
    text += line->text;
  }
  return text;
}

std::int32_t RecordsNotReplacedCount(const RunTallies& tallies) {
  // The views point at the tables' own keys, so they stay valid while `tallies` lives. The set
  // counts a record named by several lists once.
  std::set<std::string_view> records;
  for (const RecordTable* table : {&tallies.NotAllowed, &tallies.FailedUpdate, &tallies.IllFormedCatalogue,
                                   &tallies.HistoryAhead, &tallies.NotHeldCatalogue}) {
    table->ForEachRecord([&records](std::string_view record) { records.insert(record); });
  }
  return static_cast<std::int32_t>(records.size());
}

}  // namespace tamsel
