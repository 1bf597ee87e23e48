#include "run/transfer/transfer_work.h"

#include <algorithm>
#include <string>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linkage_subfields.h"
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

namespace {

// Where the text of the first $6 of a field text stands; npos when none.
struct Subfield6Span {
  std::size_t Start = std::string_view::npos;
  std::size_t End = std::string_view::npos;
};

Subfield6Span FirstSubfield6(std::string_view text) {
  constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;
  for (std::size_t at = text.find(kDelimiter); at != std::string_view::npos; at = text.find(kDelimiter, at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '6') return {at + 2, text.find(kDelimiter, at + 2)};
  }
  return {};
}

}  // namespace

void TransferWork::AddField(std::string_view tag, std::string_view indicators, std::string_view text) {
  if (CopiedFields) {
    std::string line(tag);
    line.append(indicators.substr(0, 2)).append(2 - std::min<std::size_t>(indicators.size(), 2), ' ');
    CopiedFields->push_back(line.append(text));
  }
  const Subfield6Span span = FirstSubfield6(text);
  if (span.Start == std::string_view::npos) {
    Base.FldAdd(tag, indicators, text);
    Changed = true;
    CopyLinked880ForCurrent();
    return;
  }
  // A linked field goes in under the number its link is to take: among the
  // fields of its tag it then lands after those already there, whatever
  // number it had in the source record, and a second transfer puts it in the
  // same place.
  const std::string_view sourceSubfield6 = text.substr(span.Start, span.End - span.Start);
  std::string placed(text.substr(0, span.Start));
  placed += WithOccurrenceNumber(sourceSubfield6, Running880Number + 1);
  if (span.End != std::string_view::npos) placed += text.substr(span.End);
  Base.FldAdd(tag, indicators, placed);
  Changed = true;
  if (CopyLinked880(State, Source, Base, Running880Number, FormatIndex, sourceSubfield6)) Linked880Copied = true;
}

void TransferWork::CopyLinked880ForCurrent() {
  if (CopyLinked880(State, Source, Base, Running880Number, FormatIndex)) Linked880Copied = true;
}

}  // namespace tamsel
