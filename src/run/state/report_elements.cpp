/*
 * Names the thirteen result categories and builds the table between report element numbers (format
 * times 1000 plus category) and their "format/category" names. Parses a report's blank-separated
 * list of element numbers. It fills the element-to-report map in two phases:
 * `MarkUsedReportElements` while reports are edited, and `IndexReportElements` for a run.
 */
#include "run/state/report_elements.h"

#include <array>
#include <cmath>

#include "platform/numeric_value.h"
#include "platform/yield_to_events.h"
#include "run/state/record_formats.h"

namespace tamsel {
namespace {

// Row 0 is empty so that a category number indexes its name directly.
constexpr std::array<std::string_view, kCategoryCount + 1> kCategoryNames = {
    "",
    "no match found",
    "match, but 245s differ",
    "wrong type",
    "serial status changed",
    "unmatched 880",
    "archive",
    "no change, but OK",
    "non-English",
    "880 fields resequenced",
    "OCLC record preferred",
    "records modified (text)",
    "records modified (rtf)",
    "records modified (MARC)",
};

// 9 * 1000 + 13 = 9013, the highest element number.
constexpr int kHighestElement = kFormatCount * 1000 + kCategoryCount;

// The element tokens of a report, yielding to the window system between them.
template <typename Visit>
void ForEachElementToken(std::string_view ids, Visit visit) {
  for (const int id : ReportElementNumbers(ids)) {
    // The yield is made before each element is visited, so a long list keeps the window
    // responsive.
    YieldToEvents();
    visit(id);
  }
}

}  // namespace

std::vector<int> ReportElementNumbers(std::string_view ids) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start < ids.size()) {
    std::size_t end = ids.find(' ', start);
    if (end == std::string_view::npos) end = ids.size();
    // Two blanks in a row give an empty token, which is skipped rather than read as 0.
    if (end > start) {
      // The leading number is rounded half to even: "1001.5" gives 1002 and "1002.5" gives 1002.
      // Values that are not finite or lie outside -32768 to 32767 are dropped.
      const double value = RoundHalfEven(Val(ids.substr(start, end - start)));
      if (std::isfinite(value) && value >= -32768 && value <= 32767) numbers.push_back(static_cast<int>(value));
    }
    start = end + 1;
  }
  return numbers;
}

std::string_view ReportCategoryName(int category) {
  return category >= 1 && category <= kCategoryCount ? kCategoryNames[static_cast<std::size_t>(category)]
                                                     : std::string_view();
}

ReportElementTables BuildReportElementTable() {
  ReportElementTables tables;
  const auto& formats = RunFormats();
  for (int f = 1; f <= kFormatCount; ++f) {
    for (int c = 1; c <= kCategoryCount; ++c) {
      // For format 1 and category 1 this gives element 1001 and the name "book/no match found",
      // and the same name-number pair is entered in both maps.
      std::string name = std::string(formats[static_cast<std::size_t>(f)].ReportName) + "/" +
                         std::string(kCategoryNames[static_cast<std::size_t>(c)]);
      tables.ElementIdByName.emplace(name, ReportElementId(f, c));
      tables.ElementNameById.emplace(ReportElementId(f, c), std::move(name));
    }
  }
  return tables;
}

void MarkUsedReportElements(const std::vector<ReportDefinition>& reports, ReportByElement& byElement) {
  for (int f = 1; f <= kFormatCount; ++f) {
    // All 117 element numbers are reset to 0. Keys outside the format and category grid keep
    // whatever value they had.
    for (int c = 1; c <= kCategoryCount; ++c) byElement[ReportElementId(f, c)] = 0;
  }
  for (const ReportDefinition& report : reports) {
    ForEachElementToken(report.ElementIds, [&](int id) {
      // Only numbers from 1 to 9013 are marked, so a token read as 0 or a negative number adds no
      // key.
      if (id > 0 && id <= kHighestElement) byElement[id] = -1;
    });
  }
}

void IndexReportElements(const std::vector<ReportDefinition>& reports, ReportByElement& byElement) {
  // Every key already in the map is set to -1 first, including ones left from editing that are not
  // in the grid.
  for (auto& [id, row] : byElement) row = -1;
  for (int f = 1; f <= kFormatCount; ++f) {
    for (int c = 1; c <= kCategoryCount; ++c) byElement[ReportElementId(f, c)] = -1;
  }
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // Reports are visited in order, so a later report listing the same element overwrites an
    // earlier one. Rows count from 1, so 0 never means a report.
    ForEachElementToken(reports[i].ElementIds, [&](int id) { byElement[id] = static_cast<int>(i + 1); });
  }
}

}  // namespace tamsel
