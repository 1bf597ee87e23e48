/*
 * Sizes the per-library counter rows from the catalogue's highest LIBRARY_ID and labels them with
 * the library names; LibraryRow is the bounds-checked way in. Both queries use the same result
 * set, the MAX first and then the rows, so the second query replaces the first.
 */
#include "run/loop/library_counters_setup.h"

#include <cmath>

#include "catalogue/zerudid_reader_class7.h"
#include "platform/numeric_value.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel {

bool LoadLibraryCounters(ZerudidReaderClass7& reader, int& resultSet, RunCounters& counters, std::string& error) {
  error.clear();
  const std::string table = reader.TableNamePrefix() + "LIBRARY";
  reader.ExecuteSQL("SELECT MAX(LIBRARY_ID) FROM " + table, resultSet);
  const std::string highestText = reader.GetNextRow(resultSet) ? Trim(reader.CurrentRow(resultSet, 1)) : "";
  if (highestText.empty()) {
    error = "The catalogue's LIBRARY table has no rows: the run needs its libraries to count by owning library.";
    return false;
  }
  const double highest = Val(highestText);
  // Written as !(highest >= 0) so that a value comparing false to everything is refused too. A
  // fractional id such as "12.5" fails, while "100000" passes and gives 100001 rows.
  if (!(highest >= 0) || highest > static_cast<double>(kMaxLibraryId) || std::floor(highest) != highest) {
    error = "The catalogue's highest LIBRARY_ID (" + highestText + ") is outside the range 0 to " +
            std::to_string(kMaxLibraryId) + " that the run can count.";
    return false;
  }
  // Creates rows 0 to highest, all fresh, so an earlier load's counts and labels are discarded.
  counters.LibraryCounters.assign(static_cast<std::size_t>(highest) + 1, RunCounterRow{});
  reader.ExecuteSQL("SELECT LIBRARY_ID, LIBRARY_NAME FROM " + table, resultSet);
  while (reader.GetNextRow(resultSet)) {
    YieldToEvents();
    const std::string id = Trim(reader.CurrentRow(resultSet, 1));
    // An empty id ends the read, so later rows are not labelled.
    if (id.empty()) break;
    // Ids outside the sized range get no row and are skipped.
    if (RunCounterRow* row = LibraryRow(counters, static_cast<long>(Val(id)))) {
      row->Label = reader.CurrentRow(resultSet, 2);
    }
  }
  return true;
}

RunCounterRow* LibraryRow(RunCounters& counters, long libraryId) {
  if (libraryId < 0 || static_cast<unsigned long>(libraryId) >= counters.LibraryCounters.size()) return nullptr;
  return &counters.LibraryCounters[static_cast<std::size_t>(libraryId)];
}

}  // namespace tamsel
