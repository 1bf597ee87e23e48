#pragma once
// The counter rows of the owning libraries: one per LIBRARY_ID from 0 to the
// highest, labelled with the library's name.
#include <string>

#include "run/state/run_counters.h"

namespace tamsel {

class ZerudidReaderClass7;

// The most library rows the run keeps; a catalogue numbering its libraries
// beyond this is refused rather than given rows it cannot count in.
inline constexpr long kMaxLibraryId = 100000;

// Sizes and labels `counters.LibraryCounters` from the LIBRARY table through
// the reader's pass-through query on `resultSet`. False, with `error` saying
// why, when the table yields no highest LIBRARY_ID or one outside 0 to
// kMaxLibraryId; errors of the reader pass to the caller.
bool LoadLibraryCounters(ZerudidReaderClass7& reader, int& resultSet, RunCounters& counters, std::string& error);

// The library row of an owning-library number, or nullptr when the number is
// not one of the rows (no count can go there).
RunCounterRow* LibraryRow(RunCounters& counters, long libraryId);

}  // namespace tamsel
