#pragma once
// What the steps of one field transfer share: the two records, the options
// and counters of the run, the format index, the running 880 number and what
// the steps have done so far.
#include <string>
#include <vector>

#include "run/state/run_state.h"

namespace tamsel {

class Utf8MarcRecordClass;
class MatchVernacular;

// Adds one to a counter of a format row (1 to 9; other numbers count nowhere).
void CountInFormatRow(RunCounters& counters, int formatIndex, Counter counter);

// Adds one to a counter of a library row; a library without a row counts
// nowhere.
void CountInLibraryRow(RunCounters& counters, int libraryId, Counter counter);

struct TransferWork {
  RunState& State;
  const DirectionOptionSet& Options;
  Utf8MarcRecordClass& Source;
  Utf8MarcRecordClass& Base;
  int FormatIndex = 1;
  // The highest $6 occurrence number in use in the base record; each new
  // link takes the next one.
  int Running880Number = 0;
  // The base record changed in a way that must be saved (the transfer flag).
  bool Changed = false;
  bool Linked880Copied = false;
  bool Added505 = false;
  bool Added520 = false;
  // When set, every source field added to the base record, as a field line.
  std::vector<std::string>* CopiedFields = nullptr;
  // The vernacular text of the two records (match_vernacular.h): a field
  // added takes the source field's 880s through it.
  MatchVernacular* Vernacular = nullptr;

  // Counts in the format row and the owning library's row.
  void Count(Counter counter);
  // Counts in the owning library's row alone.
  void CountByLibrary(Counter counter);

  // Adds a source field (line form) to the base record where its tag
  // belongs (AddFieldInPlace), with the source's 880s for it
  // (MatchVernacular::FieldAdded), and marks the base record changed. The
  // added field is current afterwards.
  void AddField(std::string_view line);
  void AddField(std::string_view tag, std::string_view indicators, std::string_view text);
};

}  // namespace tamsel
