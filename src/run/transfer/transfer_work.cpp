#include "run/transfer/transfer_work.h"

#include <algorithm>
#include <string>

#include "cathelpers/field_subfields.h"
#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/linkage_subfields.h"
#include "run/transfer/match_vernacular.h"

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
  if (CopiedFields) {
    std::string line(tag);
    line.append(indicators.substr(0, 2)).append(2 - std::min<std::size_t>(indicators.size(), 2), ' ');
    CopiedFields->push_back(line.append(text));
  }
  // A linked field goes in under the number its link is to take: among the
  // fields of its tag it then lands after those already there, whatever
  // number it had in the source record, and a second transfer puts it in the
  // same place.
  std::string_view sourceSubfield6;
  std::string placed;
  if (cathelpers_text::FirstSubfield(text, '6', sourceSubfield6) && !sourceSubfield6.empty()) {
    const std::size_t start = static_cast<std::size_t>(sourceSubfield6.data() - text.data());
    placed.assign(text.substr(0, start));
    placed += WithOccurrenceNumber(sourceSubfield6, Running880Number + 1);
    placed += text.substr(start + sourceSubfield6.size());
  }
  AddFieldInPlace(Base, tag, indicators, placed.empty() ? text : std::string_view(placed));
  Changed = true;
  if (Vernacular != nullptr && Vernacular->FieldAdded(*this, tag, indicators, text)) Linked880Copied = true;
  // The added field stays current, its subfield cursor on its first subfield.
  Base.SetFldPointer(Base.FldPointer());
}

}  // namespace tamsel
