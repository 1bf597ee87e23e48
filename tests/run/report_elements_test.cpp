// Report elements: names, and the element use while editing and during a run.
#include "run/state/report_elements.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

// Both lookup tables are expected to hold 117 entries, and an id and its name must map to each
// other in both directions.
TEST(ReportElements, NamesAndNumbers) {
  const ReportElementTables tables = BuildReportElementTable();
  EXPECT_EQ(tables.ElementNameById.size(), 117u);
  EXPECT_EQ(tables.ElementIdByName.size(), 117u);
  EXPECT_EQ(tables.ElementNameById.at(1001), "book/no match found");
  EXPECT_EQ(tables.ElementNameById.at(2010), "online book/OCLC record preferred");
  EXPECT_EQ(tables.ElementIdByName.find("archival/records modified (MARC)")->second, 9013);
  EXPECT_EQ(tables.ElementNameById.at(7004), "serial/serial status changed");
}

// Marking gives -1 to every element some report names and 0 to every other known element; words
// that are not numbers ("abc", "1001x") and numbers outside the table (99999, 9999) add no entry.
TEST(ReportElements, MarkingAndIndexing) {
  const std::vector<ReportDefinition> reports = {
      {"One", "1001 1002"}, {"Two", "3005 abc 99999"}, {"Three", "9999"}, {"Four", "1001x"}, {"Five", "3005"}};
  ReportByElement use;
  MarkUsedReportElements(reports, use);
  EXPECT_EQ(use.at(1001), -1);
  EXPECT_EQ(use.at(1002), -1);
  EXPECT_EQ(use.at(3005), -1);
  EXPECT_EQ(use.at(1003), 0);
  EXPECT_EQ(use.at(9013), 0);
  EXPECT_EQ(use.count(9999), 0u);  // beyond the last element

  // Indexing replaces each -1 with the 1-based position of the last report naming it. Report
  // "Four" sets 1001 to 4 here, so its "1001x" counts as 1001 at this step.
  IndexReportElements(reports, use);
  EXPECT_EQ(use.at(1001), 4);  // the later report wins
  EXPECT_EQ(use.at(1002), 1);
  EXPECT_EQ(use.at(3005), 5);
  EXPECT_EQ(use.at(1003), -1);
}

}  // namespace
}  // namespace tamsel
