#include "run/transfer/transfer_work.h"

#include <algorithm>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linked_880_copy.h"

namespace tamsel {

void CountInFormatRow(RunCounters& counters, int formatIndex, Counter counter) {
  if (formatIndex < 1 || formatIndex > kFormatCount) return;
  ++counters.FormatCounters[static_cast<std::size_t>(formatIndex)][counter];
}

void CountInLibraryRow(RunCounters& counters, int libraryId, Counter counter) {
  if (libraryId < 0 || static_cast<std::size_t>(libraryId) >= counters.LibraryCounters.size()) return;
  ++counters.LibraryCounters[static_cast<std::size_t>(libraryId)][counter];
}

void TransferWork::Count(Counter counter) {
  CountInFormatRow(State.Counters, FormatIndex, counter);
  CountInLibraryRow(State.Counters, State.CurrentLibraryId, counter);
}

void TransferWork::CountByLibrary(Counter counter) {
  CountInLibraryRow(State.Counters, State.CurrentLibraryId, counter);
}

void TransferWork::AddField(std::string_view line) {
  const FieldLineParts parts = SplitFieldLine(line);
  AddField(parts.Tag, parts.Indicators, parts.Text);
}

void TransferWork::AddField(std::string_view tag, std::string_view indicators, std::string_view text) {
  Base.FldAdd(tag, indicators, text);
  Changed = true;
  if (CopiedFields) {
    std::string line(tag);
    line.append(indicators.substr(0, 2)).append(2 - std::min<std::size_t>(indicators.size(), 2), ' ');
    CopiedFields->push_back(line.append(text));
  }
  CopyLinked880ForCurrent();
}

void TransferWork::CopyLinked880ForCurrent() {
  if (CopyLinked880(State, Source, Base, Running880Number, FormatIndex)) Linked880Copied = true;
}

}  // namespace tamsel
