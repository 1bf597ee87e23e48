#pragma once
// Report elements: one kind of run result (a category) for one record
// format, numbered format * 1000 + category (1001 to 9013). Each element
// belongs to at most one named report.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_values.h"

namespace tamsel {

inline constexpr int kCategoryCount = 13;

// Result categories.
enum ResultCategory : int {
  kNoMatchFound = 1,
  kTitlesDiffer = 2,
  kWrongType = 3,
  kSerialStatusChanged = 4,
  kUnmatched880 = 5,
  kArchive = 6,
  kNoChangeButOk = 7,
  kNonEnglish = 8,
  k880Resequenced = 9,
  kOclcRecordPreferred = 10,
  kModifiedText = 11,
  kModifiedRtf = 12,
  kModifiedMarc = 13,
};

// The name of category 1 to 13 ("no match found" ...).
std::string_view ReportCategoryName(int category);

inline int ReportElementId(int format, int category) { return format * 1000 + category; }

struct ReportElementTables {
  std::map<int, std::string> ElementNameById;  // 1001 -> "book/no match found"
  std::map<std::string, int, std::less<>> ElementIdByName;
};

ReportElementTables BuildReportElementTable();

// The element numbers of a report's blank-separated list: each token's leading
// number (0 when it has no digits); tokens beyond the 16-bit range are left out.
std::vector<int> ReportElementNumbers(std::string_view ids);

// Element number to 0 / -1 while reports are edited, to -1 / report row (1
// upward) during a run.
using ReportByElement = std::map<int, int>;

// Editing phase: -1 for every element a report lists, 0 for the others.
void MarkUsedReportElements(const std::vector<ReportDefinition>& reports, ReportByElement& byElement);

// Run phase: the row (1 upward) of the report that lists an element (the
// later report when two do), -1 for the others.
void IndexReportElements(const std::vector<ReportDefinition>& reports, ReportByElement& byElement);

}  // namespace tamsel
