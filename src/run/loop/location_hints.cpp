/*
 * Reads the locations of a record's unsuppressed holdings and matches them against the
 * blank-separated location lists in the run options to set the microform and online hints.
 */
#include "run/loop/location_hints.h"

#include <string>

#include "catalogue/zerudid_reader_class7.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel {

bool LocationInList(std::string_view list, std::string_view locationId) {
  // An empty id never matches, even though a doubled blank leaves an empty piece in the list.
  if (locationId.empty()) return false;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == locationId) return true;
    start = end + 1;
  }
  return false;
}

LocationHints ReadLocationHints(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                                const RunOptions& options) {
  LocationHints hints;
  if (!options.Add33x) return hints;
  hints.Microform = true;
  const std::string& prefix = reader.TableNamePrefix();
  // bibId is pasted straight into the SQL text, so it must be digits only.
  reader.ExecuteSQL("SELECT T2.LOCATION_ID FROM " + prefix + "BIB_MFHD T1, " + prefix +
                        "MFHD_MASTER T2 WHERE T1.BIB_ID = " + std::string(bibId) +
                        " AND T2.MFHD_ID = T1.MFHD_ID AND T2.SUPPRESS_IN_OPAC = 'N'",
                    resultSet);
  while (reader.GetNextRow(resultSet)) {
    YieldToEvents();
    const std::string location = Trim(reader.CurrentRow(resultSet, 1));
    // An empty location ends the read, so the rows after it are not seen.
    if (location.empty()) break;
    // Microform starts true, and any location outside the microform list clears it: holdings at
    // "mf1" and "stk" with the list "mf1" give false.
    if (!LocationInList(options.LocationsThatMeanMicroform, location)) hints.Microform = false;
    if (LocationInList(options.LocationsThatMeanOnline, location)) hints.Online = true;
  }
  return hints;
}

}  // namespace tamsel
