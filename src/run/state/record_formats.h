#pragma once
// The run's record formats, numbered 1 to 9: their codes, the names the
// summary report and the report elements give them, and the format number of
// a record.
#include <array>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

inline constexpr int kFormatCount = 9;

struct RunFormat {
  std::string_view Code;        // "B", "B+", "D", ...
  std::string_view LongName;    // summary counter rows
  std::string_view ReportName;  // report elements
  std::string_view Suffix;      // summary format heading
};

// Rows 1 to 9 by format number; row 0 is unused.
const std::array<RunFormat, kFormatCount + 1>& RunFormats();

// The format number of a format code; 0 when the code has none.
int FormatIndexByCode(std::string_view code);

// The record's format number; books and serials whose 007 begins "cr" are
// their online forms, and a format without a number counts as a book.
int RecordFormatIndex(Utf8MarcRecordClass& record);

}  // namespace tamsel
