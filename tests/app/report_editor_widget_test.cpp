// The report list and the dialog frmReportWork driven by clicks, typing and
// list selections while the dialog is open.
#include "app/report_editor_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/report_work_window.h"
#include "message_log.h"
#include "widget_driving.h"

namespace tamsel::app {
namespace {

// Same wiring as the windowless tests, but window_, a real dialog window, opens the dialog, and
// ReportEditorWidget shows the list and buttons over editor_. Controls are found by object name,
// such as "lstReports" or "cmdReport(0)".
class ReportEditorWidgetTest : public ::testing::Test {
 protected:
  // Called again for each case in loops. The new widget replaces the old one, and list_ is looked
  // up again from it.
  void Start(std::vector<ReportDefinition> reports) {
    reports_ = std::move(reports);
    editor_.ListLoaded();
    widget_ = std::make_unique<ReportEditorWidget>(editor_);
    widget_->show();
    list_ = Child<QListWidget>(widget_.get(), "lstReports");
  }
  // Presses a main-window button; `whileOpen` runs once the dialog is open.
  void PressWithDialog(const char* button, std::function<void(QDialog*)> whileOpen) {
    bool opened = false;
    // The zero-delay timer is queued before the click, so it fires once events are processed
    // during the press. `opened` records whether the dialog window was showing at that moment.
    QTimer::singleShot(0, [&] {
      opened = window_.isVisible();
      whileOpen(&window_);
      if (window_.isVisible()) window_.close();  // never leave the test hanging
    });
    Click(widget_.get(), button);
    EXPECT_TRUE(opened) << button;
  }
  QString Contains() { return Child<QLabel>(widget_.get(), "lblReportContains")->text(); }

  std::vector<ReportDefinition> reports_;
  ReportByElement byElement_;
  const ReportElementTables elements_ = BuildReportElementTable();
  MessageLog messages_;
  ReportWorkDialog dialog_{messages_};
  ReportWorkWindow window_;
  // window_ takes the place the windowless tests give to ScriptedReportWork.
  ReportEditor editor_{reports_, byElement_, elements_, dialog_, window_, messages_};
  std::unique_ptr<ReportEditorWidget> widget_;
  QListWidget* list_ = nullptr;
};

// Types a name, picks elements in "Available:" and moves them in.
void Fill(QDialog* dialog, const char* name, const QStringList& elements) {
  Type(Child<QLineEdit>(dialog, "txtReportName"), name);
  auto* available = Child<QListWidget>(dialog, "lstAvailable");
  // Ctrl-clicks add each line to the selection instead of replacing it, so several elements move
  // with one press of cmdReport(1).
  for (const QString& element : elements) ClickLine(available, element, Qt::ControlModifier);
  Click(dialog, "cmdReport(1)");
}

TEST_F(ReportEditorWidgetTest, AddedReportIsListedWithItsCleanedName) {
  Start({});
  PressWithDialog("cmdReport(0)", [](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add a report"));
    // With no reports, every element is offered: 117 lines.
    EXPECT_EQ(Child<QListWidget>(dialog, "lstAvailable")->count(), 117);
    Fill(dialog, "  Weekly   list ", {"serial/archive", "book/no match found", "map/non-English"});
    EXPECT_EQ(Lines(Child<QListWidget>(dialog, "lstContains")),
              (QStringList{"book/no match found", "map/non-English", "serial/archive"}));
    Click(dialog, "cmdReportOK(0)");
    EXPECT_FALSE(dialog->isVisible());
  });
  EXPECT_EQ(Lines(list_), QStringList{"Weekly list"});
  EXPECT_EQ(list_->currentRow(), 0);
  EXPECT_EQ(Contains(), QStringLiteral("Report contains: book/no match found; map/non-English; serial/archive"));
  // The three chosen names are ids 1001, 6008 and 7006.
  EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"Weekly list", "1001 6008 7006"}}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ReportEditorWidgetTest, RefusedNamesKeepTheDialogOpen) {
  struct Case {
    const char* name;
    QStringList elements;
    std::string message;
  };
  // Each case ends in Cancel (cmdReportOK(1)) after the refused OK. So the list must come back
  // unchanged, with only the refusal message shown.
  const std::vector<Case> cases = {
      {"Empty", {}, "You cannot save a report that contains no elements"},
      {"Report", {"book/archive"}, "You cannot name your report 'Report'; please choose another name."},
      {"weekly  list", {"book/archive"}, "You already have a report named 'weekly list. Choose another name"},
      {"Tom & Jerry", {"book/archive"},
       "Report names may only contain A-Z, a-z, 0-9, space, comma, full stop, and hypyen"},
  };
  for (const Case& c : cases) {
    Start({{"Weekly list", "7001"}});
    messages_.shown.clear();
    PressWithDialog("cmdReport(0)", [&](QDialog* dialog) {
      Fill(dialog, c.name, c.elements);
      Click(dialog, "cmdReportOK(0)");
      EXPECT_TRUE(dialog->isVisible()) << c.name;
      Click(dialog, "cmdReportOK(1)");
    });
    EXPECT_EQ(messages_.shown, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(reports_, (std::vector<ReportDefinition>{{"Weekly list", "7001"}})) << c.name;
  }
}

TEST_F(ReportEditorWidgetTest, AcceptedNameWithPunctuation) {
  Start({{"Weekly list", "7001"}});
  PressWithDialog("cmdReport(0)", [](QDialog* dialog) {
    Fill(dialog, "A-1, b.2", {"book/archive"});
    Click(dialog, "cmdReportOK(0)");
  });
  EXPECT_EQ(Lines(list_), (QStringList{"Weekly list", "A-1, b.2"}));
  EXPECT_EQ(list_->currentRow(), 1);
}

TEST_F(ReportEditorWidgetTest, ChangeKeepsItsOwnNameAndClosingTheWindowChangesNothing) {
  Start({{"Daily", "1001"}, {"Weekly list", "7001"}});
  // Selecting row 1 updates the label before any button is pressed.
  ClickLine(list_, 1);
  EXPECT_EQ(Contains(), QStringLiteral("Report contains: serial/no match found"));
  PressWithDialog("cmdReport(1)", [](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change the 'Weekly list' report"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtReportName")->text(), QStringLiteral("Weekly list"));
    // Daily holds book/no match found, so it is withheld.
    EXPECT_TRUE(Child<QListWidget>(dialog, "lstAvailable")->findItems("book/no match found", Qt::MatchExactly)
                    .isEmpty());
    // No name is typed, so the filled-in name stays, and the duplicate check must let a report
    // keep its own name.
    Fill(dialog, "", {"map/archive"});
    Click(dialog, "cmdReportOK(0)");
  });
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(reports_[1], (ReportDefinition{"Weekly list", "6006 7001"}));
  EXPECT_EQ(Contains(), QStringLiteral("Report contains: map/archive; serial/no match found"));

  const auto before = reports_;
  PressWithDialog("cmdReport(1)", [](QDialog* dialog) {
    // Closing the window, rather than pressing OK or Cancel, must discard both the rename and the
    // moved element.
    Fill(dialog, " renamed", {"book/archive"});
    dialog->close();
  });
  EXPECT_EQ(reports_, before);
  // book/archive (1006) was moved in before the close, yet it stays free.
  EXPECT_EQ(byElement_[1006], 0);
}

TEST_F(ReportEditorWidgetTest, RemoveNeedsASelectionAndKeepsTheOthersInOrder) {
  Start({{"One", "1001"}, {"Two", "1002"}, {"Three", "1003"}});
  ClickLine(list_, 1);
  // Removing row 1 of three leaves "One" selected, so the next two presses empty the list without
  // a message.
  Click(widget_.get(), "cmdReport(2)");
  EXPECT_EQ(Lines(list_), (QStringList{"One", "Three"}));
  EXPECT_EQ(list_->currentRow(), 0);
  Click(widget_.get(), "cmdReport(2)");
  Click(widget_.get(), "cmdReport(2)");
  EXPECT_EQ(list_->count(), 0);
  EXPECT_EQ(Contains(), QString());
  // On the empty list, Remove and Change each show their select-first message, in click order.
  Click(widget_.get(), "cmdReport(2)");
  Click(widget_.get(), "cmdReport(1)");
  EXPECT_EQ(messages_.shown,
            (std::vector<std::string>{"Select a report name int he list, then click the 'Remove' button",
                                      "Select a report name in the list, then click the 'Change' button"}));
}

}  // namespace
}  // namespace tamsel::app
