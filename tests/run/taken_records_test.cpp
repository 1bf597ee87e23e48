// What a run keeps of the catalogue records it took: the first input record
// that took each, what became of a record since the run left it, and, for
// a record it replaced, its text and OCLC-number index rows as they stood,
// kept in a file of the run's own.
#include "run/loop/taken_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "expect_raised.h"
#include "scoped_temp_folder.h"

namespace tamsel::testing {
namespace {

using Rows = std::vector<OclcNumberIndexRow>;

// The records found through a row the replacements took out.
std::vector<std::string> TakenOut(const TakenRecords& taken, std::string_view code, std::string_view heading) {
  std::vector<std::string> found;
  taken.ForEachTakenOut(code, heading, [&](std::string_view record, std::string_view display) {
    found.push_back(std::string(record) + " " + std::string(display));
  });
  std::sort(found.begin(), found.end());
  return found;
}

void Replace(TakenRecords& taken, std::string_view record, std::string_view before, const Rows& rowsBefore,
             std::string_view written, const Rows& rowsWritten) {
  KeptAsItStood kept;
  std::string error;
  ASSERT_TRUE(taken.KeepAsItStands(before, rowsBefore, rowsWritten, kept, error)) << error;
  taken.Replaced(record, written, kept);
}

TEST(TakenRecordsTest, TheFirstTakerStaysAndWhatBecameOfTheRecordSinceIsTold) {
  ScopedTempFolder folder("tamsel-taken");
  TakenRecords taken(folder.Path().string());
  EXPECT_FALSE(taken.Find("12"));
  taken.Take("12", 3, "ocm00000111", "record 12 as read");
  taken.Take("12", 5, "ocm00000222", "record 12 read again");
  std::optional<TakenBy> by = taken.Find("12");
  ASSERT_TRUE(by);
  EXPECT_EQ(by->InputPosition, 3);
  EXPECT_EQ(by->OclcNumber, "ocm00000111");
  EXPECT_FALSE(by->Changed);
  taken.MarkChanged("12");
  EXPECT_TRUE(taken.Find("12")->Changed);
  EXPECT_FALSE(taken.Find("1"));
  EXPECT_FALSE(taken.Find("120"));

  // Left as it was read, changed since, or gone.
  EXPECT_EQ(taken.Since("12", "record 12 as read"), SinceTaken::AsLeft);
  EXPECT_EQ(taken.Since("12", "record 12 as another session left it"), SinceTaken::ChangedByAnother);
  EXPECT_EQ(taken.Since("12", ""), SinceTaken::Deleted);
  // Once replaced, the text the run wrote is the one it left.
  Replace(taken, "12", "record 12 as read", {}, "record 12 as written", {});
  EXPECT_EQ(taken.Since("12", "record 12 as written"), SinceTaken::AsLeft);
  EXPECT_EQ(taken.Since("12", "record 12 as read"), SinceTaken::ChangedByAnother);
  EXPECT_EQ(taken.TextAsItStood("12"), "record 12 as read");
  // Each input record's number is kept once for the records it takes.
  taken.Take("13", 7, "ocm00000333", "13");
  taken.Take("14", 7, "ocm00000333", "14");
  EXPECT_EQ(taken.Find("13")->OclcNumber, "ocm00000333");
  EXPECT_EQ(taken.Find("14")->InputPosition, 7);

  // Numbers in any form are told apart and given back as they came.
  const struct {
    const char* record;
    long position;
    const char* oclcNumber;
  } forms[] = {
      {"012", 8, "ocm00000012"}, {"0", 9, "(OCoLC)12"}, {"bench7", 10, "ocn123456789"},
      {"12345678901234567890", 11, "on1234567890"}, {"", 12, ""}, {"00", 13, "ocm"},
  };
  for (const auto& f : forms) taken.Take(f.record, f.position, f.oclcNumber, f.record);
  for (const auto& f : forms) {
    by = taken.Find(f.record);
    ASSERT_TRUE(by) << f.record;
    EXPECT_EQ(by->InputPosition, f.position) << f.record;
    EXPECT_EQ(by->OclcNumber, f.oclcNumber) << f.record;
  }
  EXPECT_EQ(taken.Find("12")->InputPosition, 3);

  // Many records: the first ones stay where they were kept.
  for (int i = 100; i < 20000; ++i) taken.Take(std::to_string(i), i, "ocm" + std::to_string(i), std::to_string(i));
  EXPECT_EQ(taken.Find("12")->OclcNumber, "ocm00000111");
  EXPECT_EQ(taken.Find("19999")->InputPosition, 19999);
  EXPECT_EQ(taken.Find("100")->OclcNumber, "ocm100");
  EXPECT_EQ(taken.Since("5000", "5000"), SinceTaken::AsLeft);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// A replaced record is found by the rows its replacement took out, not by
// those it put in; the rows it left as they were are the catalogue's.
TEST(TakenRecordsTest, ReplacedRecordsAreFoundByTheRowsTheirReplacementTookOut) {
  ScopedTempFolder folder("tamsel-taken");
  TakenRecords taken(folder.Path().string());
  const Rows before5 = {{"035A", "OCM00000111", "(OCoLC)ocm00000111"}, {"019A", "999", "999"}};
  const Rows written5 = {{"035A", "222", "(OCoLC)222"}, {"019A", "999", "999"}, {"019A", "111", "111"}};
  const Rows before6 = {{"019A", "999", "999"}, {"035A", "12345", "(DLC)12345"}};
  const Rows written6 = {{"019A", "888", "888"}};
  taken.Take("5", 1, "222", "text of 5");
  taken.Take("6", 1, "222", "text of 6");
  taken.Take("7", 2, "333", "text of 7");
  Replace(taken, "5", "text of 5", before5, "5 as written", written5);
  Replace(taken, "6", std::string(5000, '6'), before6, "6 as written", written6);

  const struct {
    const char* code;
    const char* heading;
    std::vector<std::string> takenOut;
  } searches[] = {
      {"035A", "OCM00000111", {"5 (OCoLC)ocm00000111"}},
      {"019A", "OCM00000111", {}},
      {"019A", "999", {"6 999"}},  // 5 kept its row: the catalogue finds it
      {"035A", "12345", {"6 (DLC)12345"}},
      {"035A", "222", {}},
      {"019A", "888", {}},
  };
  for (const auto& s : searches) {
    EXPECT_EQ(TakenOut(taken, s.code, s.heading), s.takenOut) << s.code << " " << s.heading;
  }

  const struct {
    const char* record;
    const char* code;
    const char* heading;
    bool putIn;
  } rows[] = {
      {"5", "035A", "222", true},   {"5", "019A", "111", true},  {"5", "019A", "999", false},
      {"5", "035A", "111", false},  {"6", "019A", "888", true},  {"6", "035A", "888", false},
      {"7", "035A", "333", false},  {"8", "035A", "222", false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(taken.PutInByRun(r.record, r.code, r.heading), r.putIn) << r.record << " " << r.code << " " << r.heading;
  }
  EXPECT_EQ(taken.TextAsItStood("5"), "text of 5");
  EXPECT_EQ(taken.TextAsItStood("6"), std::string(5000, '6'));
  EXPECT_EQ(taken.TextAsItStood("7"), std::nullopt);
  EXPECT_EQ(taken.TextAsItStood("8"), std::nullopt);
  // Replaced once: a second replacement changes nothing kept.
  Replace(taken, "5", "other text", {}, "other", {});
  EXPECT_EQ(taken.TextAsItStood("5"), "text of 5");
  EXPECT_EQ(taken.Since("5", "5 as written"), SinceTaken::AsLeft);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(TakenRecordsTest, ManyRecordsTakeOutOneNumber) {
  ScopedTempFolder folder("tamsel-taken");
  TakenRecords taken(folder.Path().string());
  std::vector<std::string> expected;
  for (int i = 1; i <= 300; ++i) {
    const std::string id = std::to_string(i);
    taken.Take(id, i, "1", id);
    Replace(taken, id, "text " + id, {{"019A", "90000000", "90000000"}, {"035A", id, "(OCoLC)" + id}}, id,
            {{"035A", id, "(OCoLC)" + id}});
    expected.push_back(id + " 90000000");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TakenOut(taken, "019A", "90000000"), expected);
  EXPECT_TRUE(TakenOut(taken, "035A", "150").empty());
  EXPECT_EQ(taken.TextAsItStood("150"), "text 150");
}

TEST(TakenRecordsTest, WhatCannotBeKeptIsSaid) {
  ScopedTempFolder folder("tamsel-taken");
  TakenRecords taken(folder.PathOf("gone"));
  KeptAsItStood kept;
  std::string error;
  EXPECT_FALSE(taken.KeepAsItStands("text", {}, {}, kept, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(taken.KeptFolder(), folder.PathOf("gone"));
  // A place that was never kept cannot be read back: the error says so.
  taken.Take("1", 1, "1", "text");
  taken.Replaced("1", "written", KeptAsItStood{{0}, {}});
  const RaisedError raised = ExpectRaised(0, [&] { taken.TextAsItStood("1"); });
  EXPECT_NE(raised.Description().find("cannot be read back"), std::string::npos) << raised.Description();
}

}  // namespace
}  // namespace tamsel::testing
