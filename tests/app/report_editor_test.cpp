// The report list and the report dialog without windows: names, element
// bookkeeping, the checks of OK and the dialog's hand-back.
#include "app/report_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "message_log.h"
#include "scripted_report_work.h"

namespace tamsel::app {
namespace {

// The four fixed refusals the OK checks can show. The duplicate-name refusal is written per case
// because it repeats the typed name.
constexpr std::string_view kNoElements = "You cannot save a report that contains no elements";
constexpr std::string_view kNoName = "You must give the report a name";
constexpr std::string_view kReportName = "You cannot name your report 'Report'; please choose another name.";
constexpr std::string_view kBadCharacter =
    "Report names may only contain A-Z, a-z, 0-9, space, comma, full stop, and hypyen";

// Builds a real ReportEditor over plain data, with no windows. runner_ opens the dialog by running
// `runner_.script` on it, and counts openings and records captions as it does so.
class ReportEditorTest : public ::testing::Test {
 protected:
  // editor_ works on reports_ itself, since the tests read its changes there. Assigning the list
  // and then calling ListLoaded is how a test starts from a given set of reports.
  void Load(std::vector<ReportDefinition> reports) {
    reports_ = std::move(reports);
    editor_.ListLoaded();
  }
  // A script that types the name, moves the named elements into the report
  // and presses OK.
  static ScriptedReportWork::Script TypeMoveOk(std::string name, std::vector<std::string> elements) {
    // Captures name and elements by value because the script runs later, when the editor opens the
    // dialog, after TypeMoveOk has returned.
    return [name, elements](ReportWorkDialog& dialog) {
      dialog.SetReportName(name);
      SelectNames(dialog.Available(), elements);
      // Button 1 moves the selected Available lines into Contains, and button 0 moves selected
      // Contains lines back out.
      dialog.cmdReport_Click(1);
      // OK button 0 accepts and button 1 cancels, as CancelChangesNothing shows.
      dialog.cmdReportOK_Click(0);
    };
  }
  // Adds a report; the messages shown while the dialog was open.
  std::vector<std::string> Add(std::string name, std::vector<std::string> elements) {
    // Cleared first so the returned vector holds only this opening's messages.
    messages_.shown.clear();
    runner_.script = TypeMoveOk(std::move(name), std::move(elements));
    // Editor button 0 is Add, 1 is Change and 2 is Remove, as the refusals in
    // ChangeAndRemoveNeedASelectedReport show.
    editor_.cmdReport_Click(0);
    return messages_.shown;
  }
  bool Offered(std::string_view element) const {
    // Reads the fixture's dialog_, the one editor_ was built with, so it also works from inside a
    // script.
    const auto& lines = dialog_.Available().Lines();
    return std::find(lines.begin(), lines.end(), element) != lines.end();
  }

  std::vector<ReportDefinition> reports_;
  // The tests expect -1 for an element held by some report and 0 for a free one.
  ReportByElement byElement_;
  const ReportElementTables elements_ = BuildReportElementTable();
  MessageLog messages_;
  ReportWorkDialog dialog_{messages_};
  ScriptedReportWork runner_;
  // Declared last because it takes every member above, and those must already be constructed; for
  // the same reason dialog_ follows messages_.
  ReportEditor editor_{reports_, byElement_, elements_, dialog_, runner_, messages_};
};

TEST(ReportNameCleaning, TrimmedWithRunsOfBlanksMadeOne) {
  // Trims both ends and collapses inner runs of spaces to one. A name of only blanks cleans to
  // empty, and comma, full stop and hyphen pass unchanged.
  EXPECT_EQ(CleanReportName("  Weekly   list "), "Weekly list");
  EXPECT_EQ(CleanReportName("   "), "");
  EXPECT_EQ(CleanReportName("A-1, b.2"), "A-1, b.2");
}

TEST_F(ReportEditorTest, AddingStoresTheCleanedNameAndTheElementsInListOrder) {
  Load({});
  EXPECT_TRUE(Add("  Weekly   list ", {"serial/no match found", "book/archive", "book/OCLC record preferred"})
                  .empty());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].ReportName, "Weekly list");
  // The three names are element ids 1006, 1010 and 7001, stored separated by spaces.
  EXPECT_EQ(reports_[0].ElementIds, "1006 1010 7001");
  EXPECT_EQ(editor_.ReportNames(), std::vector<std::string>{"Weekly list"});
  EXPECT_EQ(editor_.SelectedReport(), 0);
  // The display lists element names alphabetically, joined by "; ".
  EXPECT_EQ(editor_.ReportContains(),
            "Report contains: book/archive; book/OCLC record preferred; serial/no match found");
  EXPECT_EQ(runner_.captions, std::vector<std::string>{"Add a report"});
  // Each added element is now marked held (-1), while an element no report holds, such as 1001,
  // stays 0.
  for (const int id : {1006, 1010, 7001}) EXPECT_EQ(byElement_[id], -1) << id;
  EXPECT_EQ(byElement_[1001], 0);
}

TEST_F(ReportEditorTest, OkChecksInOrderAndKeepsTheDialogOpen) {
  struct Case {
    std::string name;
    std::vector<std::string> elements;
    std::string message;  // empty: accepted
  };
  // Each case trips at most one check, so at most one message is expected. The reserved-name and
  // duplicate checks ignore case and see the cleaned name, and the duplicate message repeats that
  // cleaned name: "weekly  list" comes back as 'weekly list.
  const std::vector<Case> cases = {
      {"Weekly", {}, std::string(kNoElements)},
      {"   ", {"book/archive"}, std::string(kNoName)},
      {"report", {"book/archive"}, std::string(kReportName)},
      {"REPORT", {"book/archive"}, std::string(kReportName)},
      {" Report ", {"book/archive"}, std::string(kReportName)},
      {"weekly  list", {"book/archive"}, "You already have a report named 'weekly list. Choose another name"},
      {"WEEKLY LIST", {"book/archive"}, "You already have a report named 'WEEKLY LIST. Choose another name"},
      {"Tom & Jerry", {"book/archive"}, std::string(kBadCharacter)},
      {"in/out", {"book/archive"}, std::string(kBadCharacter)},
      {"A-1, b.2", {"book/archive"}, ""},
      {"Monthly 12", {"book/archive"}, ""},
  };
  for (const Case& c : cases) {
    // Reset for each case so an accepted case always lands at index 1.
    Load({{"Weekly list", "7001"}});
    bool stayedOpen = false;
    runner_.script = [&](ReportWorkDialog& dialog) {
      TypeMoveOk(c.name, c.elements)(dialog);
      // Read inside the script, because after a refused OK the dialog must still be visible.
      stayedOpen = dialog.Visible();
    };
    messages_.shown.clear();
    editor_.cmdReport_Click(0);
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.shown.empty()) << c.name;
      EXPECT_FALSE(stayedOpen) << c.name;
      ASSERT_EQ(reports_.size(), 2u) << c.name;
      EXPECT_EQ(reports_[1].ReportName, c.name);
      EXPECT_EQ(editor_.SelectedReport(), 1);
    } else {
      EXPECT_EQ(messages_.shown, std::vector<std::string>{c.message}) << c.name;
      EXPECT_TRUE(stayedOpen) << c.name;
      EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"Weekly list", "7001"}})) << c.name;
      // A refused OK leaves book/archive (1006) unmarked even though it was moved into Contains.
      EXPECT_EQ(byElement_[1006], 0) << c.name;
    }
  }
}

TEST_F(ReportEditorTest, ChangingAReportKeepingItsNameIsAccepted) {
  // Daily is loaded as well so that its element 1001 is held while Weekly list is changed.
  Load({{"Daily", "1001"}, {"Weekly list", "7001 7002"}});
  editor_.SelectReport(1);
  runner_.script = [&](ReportWorkDialog& dialog) {
    // The Change opening fills in the name and Contains from the selected report. Available leaves
    // out book/no match found because Daily holds it.
    EXPECT_EQ(dialog.ReportName(), "Weekly list");
    EXPECT_EQ(dialog.Contains().Lines(), (std::vector<std::string>{"serial/match, but 245s differ",
                                                                   "serial/no match found"}));
    EXPECT_FALSE(std::count(dialog.Available().Lines().begin(), dialog.Available().Lines().end(),
                            "book/no match found"));
    // Moves serial/no match found (7001) out and map/archive (6006) in, giving "6006 7002".
    SelectNames(dialog.Contains(), {"serial/no match found"});
    dialog.cmdReport_Click(0);
    SelectNames(dialog.Available(), {"map/archive"});
    dialog.cmdReport_Click(1);
    dialog.cmdReportOK_Click(0);
  };
  editor_.cmdReport_Click(1);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(runner_.captions, std::vector<std::string>{"Change the 'Weekly list' report"});
  EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"Daily", "1001"}, {"Weekly list", "6006 7002"}}));
  EXPECT_EQ(editor_.SelectedReport(), 1);
  EXPECT_EQ(editor_.ReportContains(), "Report contains: map/archive; serial/match, but 245s differ");
  // The removed element is freed, the added one is held, and Daily's element stays held.
  EXPECT_EQ(byElement_[7001], 0);
  EXPECT_EQ(byElement_[6006], -1);
  EXPECT_EQ(byElement_[1001], -1);
}

TEST_F(ReportEditorTest, ChangingToTheNameOfAnotherReportIsRefused) {
  Load({{"Daily", "1001"}, {"Weekly list", "7001"}});
  editor_.SelectReport(1);
  runner_.script = [](ReportWorkDialog& dialog) {
    // Differs from Daily only in case. The duplicate check ignores case, and it skips only the
    // report being changed, as the previous test shows.
    dialog.SetReportName("daily");
    dialog.cmdReportOK_Click(0);
  };
  editor_.cmdReport_Click(1);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{"You already have a report named 'daily. Choose another name"});
  EXPECT_EQ(reports_[1].ReportName, "Weekly list");
}

TEST_F(ReportEditorTest, ChangeAndRemoveNeedASelectedReport) {
  Load({});
  // With an empty list nothing is selected, so Change and Remove each show a message and the
  // dialog never opens.
  editor_.cmdReport_Click(1);
  editor_.cmdReport_Click(2);
  EXPECT_EQ(messages_.shown,
            (std::vector<std::string>{"Select a report name in the list, then click the 'Change' button",
                                      "Select a report name int he list, then click the 'Remove' button"}));
  EXPECT_EQ(runner_.openings, 0);
}

TEST_F(ReportEditorTest, AnElementHeldByOneReportIsNotOfferedUntilThatReportIsRemoved) {
  Load({});
  Add("First", {"book/no match found"});
  runner_.script = [&](ReportWorkDialog& dialog) {
    EXPECT_FALSE(Offered("book/no match found"));
    // 117 element lines in all, less the one that First holds.
    EXPECT_EQ(dialog.Available().Lines().size(), 116u);
    TypeMoveOk("Second", {"book/archive"})(dialog);
  };
  editor_.cmdReport_Click(0);
  editor_.SelectReport(1);
  // Even while Second is being changed, First's element stays withheld; this opening is then
  // cancelled.
  runner_.script = [&](ReportWorkDialog& dialog) {
    EXPECT_FALSE(Offered("book/no match found"));
    dialog.cmdReportOK_Click(1);
  };
  editor_.cmdReport_Click(1);

  editor_.SelectReport(0);
  // Removing First frees its element for the next Add.
  editor_.cmdReport_Click(2);
  EXPECT_EQ(editor_.ReportNames(), std::vector<std::string>{"Second"});
  runner_.script = [&](ReportWorkDialog& dialog) {
    EXPECT_TRUE(Offered("book/no match found"));
    dialog.cmdReportOK_Click(1);
  };
  editor_.cmdReport_Click(0);
  // Two Adds, one Change and the final Add.
  EXPECT_EQ(runner_.openings, 4);
}

TEST_F(ReportEditorTest, MovingThreeSelectedLinesKeepsBothListsSorted) {
  Load({});
  runner_.script = [&](ReportWorkDialog& dialog) {
    // The selection is given out of order, yet Contains comes back sorted.
    SelectNames(dialog.Available(), {"serial/archive", "book/no match found", "map/non-English"});
    dialog.cmdReport_Click(1);
    EXPECT_EQ(dialog.Contains().Lines(),
              (std::vector<std::string>{"book/no match found", "map/non-English", "serial/archive"}));
    // 117 lines less the three that were moved.
    EXPECT_EQ(dialog.Available().Lines().size(), 114u);
    EXPECT_TRUE(std::is_sorted(dialog.Available().Lines().begin(), dialog.Available().Lines().end(),
                               [](const std::string& a, const std::string& b) {
                                 return std::lexicographical_compare(
                                     a.begin(), a.end(), b.begin(), b.end(),
                                     [](char x, char y) { return std::tolower(x) < std::tolower(y); });
                               }));
    SelectNames(dialog.Contains(), {"map/non-English"});
    dialog.cmdReport_Click(0);
    EXPECT_EQ(dialog.Contains().Lines(), (std::vector<std::string>{"book/no match found", "serial/archive"}));
    EXPECT_TRUE(Offered("map/non-English"));
    dialog.cmdReportOK_Click(1);
  };
  editor_.cmdReport_Click(0);
}

TEST_F(ReportEditorTest, ClosingTheDialogWindowChangesNothing) {
  Load({{"Weekly list", "7001"}});
  // A first opening accepted; the next one is closed through its window
  // after its checks would have passed.
  Add("Daily", {"book/archive"});
  const std::vector<ReportDefinition> before = reports_;
  const ReportByElement marksBefore = byElement_;
  // Never presses OK or Cancel, and the same script serves both the Add below and the Change after
  // it.
  runner_.script = [](ReportWorkDialog& dialog) {
    dialog.SetReportName("Closed");
    SelectNames(dialog.Available(), {"map/archive"});
    dialog.cmdReport_Click(1);
  };
  editor_.cmdReport_Click(0);
  editor_.SelectReport(0);
  editor_.cmdReport_Click(1);
  EXPECT_EQ(reports_, before);
  EXPECT_EQ(byElement_, marksBefore);
  // Closing through the window leaves Secret empty, whereas the Cancel button sets "CANCEL" (next
  // test).
  EXPECT_EQ(dialog_.Secret(), "");
}

TEST_F(ReportEditorTest, CancelChangesNothing) {
  Load({{"Weekly list", "7001"}});
  runner_.script = [](ReportWorkDialog& dialog) {
    dialog.SetReportName("Other");
    SelectNames(dialog.Available(), {"map/archive"});
    dialog.cmdReport_Click(1);
    dialog.cmdReportOK_Click(1);
  };
  editor_.cmdReport_Click(0);
  EXPECT_EQ(dialog_.Secret(), "CANCEL");
  EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"Weekly list", "7001"}}));
  // map/archive (6006) was moved in but stays free because the opening was cancelled.
  EXPECT_EQ(byElement_[6006], 0);
}

TEST_F(ReportEditorTest, RemovingTheSecondOfThreeKeepsTheOthersInOrder) {
  Load({{"One", "1001"}, {"Two", "1002"}, {"Three", "1003"}});
  editor_.SelectReport(1);
  editor_.cmdReport_Click(2);
  EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"One", "1001"}, {"Three", "1003"}}));
  EXPECT_EQ(editor_.ReportNames(), (std::vector<std::string>{"One", "Three"}));
  // Removing row 1 leaves row 0 selected, so the two further removes each find a selection and
  // show no message.
  EXPECT_EQ(editor_.SelectedReport(), 0);
  EXPECT_EQ(editor_.ReportContains(), "Report contains: book/no match found");
  EXPECT_EQ(byElement_[1002], 0);
  EXPECT_EQ(byElement_[1003], -1);
  editor_.cmdReport_Click(2);
  editor_.cmdReport_Click(2);
  EXPECT_TRUE(reports_.empty());
  // With no reports left, the contains line is empty.
  EXPECT_EQ(editor_.ReportContains(), "");
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ReportEditorTest, ElementNumbersThatNameNoElementAreDroppedFromDisplayAndDialog) {
  // 99, abc and 9014 name no element and are skipped, leaving 1001 and 2010.
  Load({{"Odd", "1001 99 abc 9014 2010"}});
  EXPECT_EQ(editor_.ReportContains(), "Report contains: book/no match found; online book/OCLC record preferred");
  runner_.script = [](ReportWorkDialog& dialog) {
    EXPECT_EQ(dialog.Contains().Lines().size(), 2u);
    dialog.cmdReportOK_Click(0);
  };
  editor_.cmdReport_Click(1);
  // Accepting the change writes back only the ids that survived.
  EXPECT_EQ(reports_[0].ElementIds, "1001 2010");
}

}  // namespace
}  // namespace tamsel::app
