/*
 * Holds the table of run formats, found by index, and maps a format code or a MARC record to an
 * index. Index 0 is an empty row that FormatIndexByCode returns for an unknown code.
 */
#include "run/state/record_formats.h"

#include <string>

#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"

namespace tamsel {

const std::array<RunFormat, kFormatCount + 1>& RunFormats() {
  // Built once on the first call; row order is index order, and each online row directly follows
  // its printed one.
  static const std::array<RunFormat, kFormatCount + 1> formats = {{
      {"", "", "", ""},
      {"B", "Book", "book", " (printed language material)"},
      {"B+", "BookOnline", "online book", " (ONLINE printed language material)"},
      {"D", "DataFile", "data", " (data files)"},
      {"F", "Visual", "film", " (visual materials)"},
      {"M", "Music", "music", " (scores and sound recordings)"},
      {"P", "Map", "map", " (maps)"},
      {"S", "Serial", "serial", " (continuing resources)"},
      {"S+", "SerialOnline", "online serial", " (ONLINE continuing resources)"},
      {"U", "Archival", "archival", " (mixed material [archival])"},
  }};
  return formats;
}

int FormatIndexByCode(std::string_view code) {
  const auto& formats = RunFormats();
  for (int i = 1; i <= kFormatCount; ++i) {
    if (formats[static_cast<std::size_t>(i)].Code == code) return i;
  }
  return 0;
}

int RecordFormatIndex(Utf8MarcRecordClass& record) {
  int index = FormatIndexByCode(record.MarcRecordFormat());
  if (index == 0) index = 1;
  // Rows 1 (Book) and 7 (Serial) become the next, online row when any 007 field starts with "cr";
  // an unknown code counts as Book.
  if (index == 1 || index == 7) {
    for (bool more = record.FldFindFirst("007"); more; more = record.FldFindNext("007")) {
      YieldToEvents();
      if (record.FldText().rfind("cr", 0) == 0) return index + 1;
    }
  }
  return index;
}

}  // namespace tamsel
