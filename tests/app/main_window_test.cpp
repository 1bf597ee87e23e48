// The main window driven as the cataloguer drives it: menu commands, clicks,
// typed text and list selections, on the offscreen platform.
#include "app/main_window.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/progress_window.h"
#include "app/qt_text.h"
#include "marc/ini.h"
#include "platform/folders.h"
#include "platform/profile_file.h"
#include "run/state/rule_kinds.h"
#include "scripted_prompts.h"
#include "widget_driving.h"

namespace tamsel {
namespace {

template <typename T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Settings with a value away from its default in every group of controls.
void WriteRunOptions(const std::string& file) {
  std::string flags(50, 'T');
  for (int position : {15, 17, 23, 32, 35, 38, 40}) flags[static_cast<std::size_t>(position - 1)] = 'F';
  std::string oclcBase(50, 'T');
  for (int position : {1, 3, 10, 13, 20, 25, 31}) oclcBase[static_cast<std::size_t>(position - 1)] = 'F';
  std::string catalogueBase(50, 'T');
  for (int position : {2, 11, 14, 21, 33, 35}) catalogueBase[static_cast<std::size_t>(position - 1)] = 'F';
  std::ofstream out(file);
  out << "[General]\nBooleansDefaultTrue=" << flags
      << "\nCancelledOclcRetention=2\nFileNameOption=4\nFileNameIncludeBits=TFTFFF\nProductionDefault=True\n"
         "OmitRecordsWithCertain040Codes=aGPO cGPO\nLocationsThatMeanOnline=12 57\nLocationsThatMeanMicroform=31\n"
         "Test0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\n"
         "[Subfield5]\n2=F\n5=TDLC\n6=T\n7=F\n8=TXY ZZ\n"
         "[Reports]\n1=Weekly\t1001 1002\n2=Monthly\t2003\n3=NONE\n"
         "[OBase]\nBooleanString="
      << oclcBase
      << "\nOtherFields=856 6XX\nRemoveThese=9XX\nNote040Copy=DLC\nSubjectSubfield2=fast gnd\n"
         "[VBase]\nBooleanString="
      << catalogueBase << "\nOtherFields=500\nRemoveThese=\nNote040Copy=\nSubjectSubfield2=\n";
}

class MainWindowTest : public ::testing::Test {
 protected:
  // An empty settings file: one named with -i that is not there would be
  // asked about first.
  void SetUp() override {
    settingsFile_ = ConfigurationFolder() + "/window-" + std::to_string(++counter_) + ".ini";
    std::ofstream created(settingsFile_);
  }
  void TearDown() override { std::remove(settingsFile_.c_str()); }

  std::string settingsFile_;
  ScriptedPrompts prompts_;
  static inline int counter_ = 0;
};

TEST_F(MainWindowTest, OpensWithItsMenuTabsAndCaption) {
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.objectName(), "frmCorvelMain");
  EXPECT_EQ(window.windowTitle(), "Tamsel");
  QStringList menu;
  for (QAction* action : window.menuBar()->actions()) menu << action->text();
  EXPECT_EQ(menu, (QStringList{"E&xit", "&Perform", "&Options"}));
  auto* sstab1 = Control<QTabWidget>(window, "SSTab1");
  QStringList tabs;
  for (int i = 0; i < sstab1->count(); ++i) tabs << sstab1->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"General", "How to copy", "General actions", "Additional actions", "Locations",
                               "Reports"}));
  EXPECT_EQ(sstab1->currentIndex(), 0);
  auto* sstab2 = Control<QTabWidget>(window, "SSTab2");
  QStringList inner;
  for (int i = 0; i < sstab2->count(); ++i) inner << sstab2->tabText(i);
  EXPECT_EQ(inner, (QStringList{"Select the base record", "When Zerudid is base record", "When OCLC is base record",
                                "Not quite a match"}));
  EXPECT_TRUE(Control<QLabel>(window, "lblVersion")->text().startsWith("Program version: "));
  // A new installation: every switch on, production runs, nothing in the
  // lists.
  EXPECT_TRUE(Control<QCheckBox>(window, "chkOclcIncludePrefix")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(window, "chkProductionRun")->isChecked());
  EXPECT_TRUE(Control<QRadioButton>(window, "optCancelledOCLC(0)")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(window, "chkUrlV(0)")->isChecked());
  EXPECT_EQ(Control<QComboBox>(window, "cmbLocationType")->currentText(), "-- SELECT --");
  // Typing goes straight into the input file box.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(window, "txtInputFile"));
}

// The window manager's close button (and Alt+F4) is Exit: the edits are
// saved, once, and the program ends.
TEST_F(MainWindowTest, ClosingTheWindowSavesTheEditsAsExitDoesAndOnlyOnce) {
  // Each way says whether the window went.
  const struct {
    const char* name;
    bool (*end)(frmCorvelMain&);
  } ways[] = {
      {"Exit",
       [](frmCorvelMain& window) {
         window.Exit();
         return window.Ended();
       }},
      {"close", [](frmCorvelMain& window) { return window.close(); }},
  };
  for (const auto& way : ways) {
    std::filesystem::remove(settingsFile_);
    { std::ofstream created(settingsFile_); }
    prompts_ = ScriptedPrompts();
    {
      frmCorvelMain window(&prompts_);
      window.StartUp("-i " + settingsFile_);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      QTest::keyClicks(Control<QLineEdit>(window, "txtSubfield5(2)"), "DLC");
      EXPECT_TRUE(way.end(window)) << way.name;
      EXPECT_TRUE(window.Ended()) << way.name;
      EXPECT_FALSE(window.isVisible()) << way.name;
    }
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "6", 200), "TDLC") << way.name;
    EXPECT_TRUE(prompts_.messages.empty()) << way.name << ": " << prompts_.LastMessage();

    // A settings file that takes nothing says so at each save, and asks
    // before the edits are lost: No keeps the window, Yes ends.
    {
      frmCorvelMain window(&prompts_);
      window.StartUp("-i " + settingsFile_);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      QTest::keyClicks(Control<QLineEdit>(window, "txtSubfield5(2)"), "X");
      ASSERT_EQ(std::remove(settingsFile_.c_str()), 0);
      ASSERT_TRUE(std::filesystem::create_directory(settingsFile_));
      prompts_.answers = {false, true};
      EXPECT_FALSE(way.end(window)) << way.name;
      EXPECT_FALSE(window.Ended()) << way.name;
      EXPECT_TRUE(window.isVisible()) << way.name;
      ASSERT_EQ(prompts_.questions.size(), 1u) << way.name;
      EXPECT_EQ(prompts_.questions[0].text.rfind("The run options were not saved: cannot write ", 0), 0u)
          << prompts_.questions[0].text;
      EXPECT_NE(prompts_.questions[0].text.find(settingsFile_ + ": it is a folder."), std::string::npos)
          << prompts_.questions[0].text;
      EXPECT_NE(prompts_.questions[0].text.find("\n\nEnd the program all the same, losing the changes?"),
                std::string::npos);
      EXPECT_EQ(prompts_.questions[0].preset, DefaultAnswer::No);
      EXPECT_TRUE(way.end(window)) << way.name;
      EXPECT_TRUE(window.Ended()) << way.name;
      EXPECT_EQ(prompts_.questions.size(), 2u) << way.name;
      EXPECT_TRUE(prompts_.messages.empty()) << way.name << ": " << prompts_.LastMessage();
    }
    std::filesystem::remove(settingsFile_);
  }
}

TEST_F(MainWindowTest, LoadingAndSavingThroughTheControlsGivesTheSameFile) {
  WriteRunOptions(settingsFile_);
  {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    EXPECT_FALSE(Control<QCheckBox>(window, "chkOclcIncludePrefix")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "chkRda33xBothAandB")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "optDirectionOfTransfer(1)")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "optOclcMatchFormatNoMatch(1)")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "optOclcMatchTitleNoMatch(0)")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "optCancelledOCLC(2)")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(window, "chkSubfield5(1)")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(window, "txtSubfield5(1)")->text(), "DLC");
    EXPECT_TRUE(Control<QCheckBox>(window, "chkSubfield5(2)")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "chkAddCallO(0)")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(window, "chkAddCallO(1)")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(window, "txtOtherCallO")->text(), "856 6XX");
    EXPECT_TRUE(Control<QCheckBox>(window, "chkAddSubjectO(6)")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "chkUrlV(0)")->isChecked());
    EXPECT_EQ(Control<QListWidget>(window, "lstBaseTest")->count(), 2);
    EXPECT_EQ(Control<QListWidget>(window, "lstReports")->item(1)->text(), "Monthly");
    window.Exit();
    EXPECT_TRUE(window.Ended());
  }
  const std::string first = FileText(settingsFile_);
  EXPECT_NE(first.find("LocationsThatMeanOnline=12 57"), std::string::npos) << first;
  EXPECT_NE(first.find("Test1=TAG 6XX"), std::string::npos);
  EXPECT_NE(first.find("8=TXY ZZ"), std::string::npos);
  EXPECT_NE(first.find("2=Monthly\t2003"), std::string::npos);
  {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    window.Exit();
  }
  EXPECT_EQ(FileText(settingsFile_), first);
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
}

// Exit with nothing changed does not touch the settings file: not a
// read-only one, whose mode says "do not change this", nor any other. With a
// change, a read-only file is refused with its name and the system's reason,
// and stays as it was.
TEST_F(MainWindowTest, ExitLeavesAReadOnlySettingsFileAsItWas) {
  WriteRunOptions(settingsFile_);
  const std::string before = FileText(settingsFile_);
  for (const unsigned mode : {0444u, 0644u}) {
    SCOPED_TRACE(mode);
    std::filesystem::permissions(settingsFile_, std::filesystem::perms(mode));
    struct stat was {};
    ASSERT_EQ(::stat(settingsFile_.c_str(), &was), 0);
    for (const bool change : {false, true}) {
      if (change && mode != 0444u) continue;
      prompts_ = ScriptedPrompts();
      prompts_.answers = {true};
      frmCorvelMain window(&prompts_);
      window.StartUp("-i " + settingsFile_);
      window.show();
      if (change) QTest::keyClicks(Control<QLineEdit>(window, "txtSubfield5(2)"), "X");
      window.Exit();
      EXPECT_TRUE(window.Ended());
      EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
      if (change) {
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, "The run options were not saved: cannot write the settings file " +
                                                  settingsFile_ +
                                                  ": Permission denied.\n\nEnd the program all the same, losing the "
                                                  "changes?");
      } else {
        EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions[0].text;
      }
      struct stat is {};
      ASSERT_EQ(::stat(settingsFile_.c_str(), &is), 0);
      EXPECT_EQ(is.st_ino, was.st_ino);
      EXPECT_EQ(is.st_mode, was.st_mode);
      EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
      EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
      EXPECT_EQ(FileText(settingsFile_), before);
    }
  }
}

// Exit after nothing was changed writes nothing, whatever form the stored
// values have: each is shown in its control and read back from it, and a
// value that reads back otherwise than it was stored (blanks, letters, an
// octet that is no UTF-8, a number written another way) is still no change.
TEST_F(MainWindowTest, ExitAfterNothingWasChangedWritesNothingWhateverFormTheValuesHave) {
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Subfield5", "5", "TDLC  XY"},          {"Subfield5", "5", "tDLC"},
      {"Subfield5", "5", "T DLC "},            {"Subfield5", "8", "TBiblioth\xE8que"},
      {"Subfield5", "6", "T"},                 {"Subfield5", "2", "no"},
      {"General", "OmitRecordsWithCertain040Codes", "aGPO  cGPO"},
      {"General", "OmitRecordsWithCertain040Codes", "aGPO\tcGPO"},
      {"General", "OmitRecordsWithCertain040Codes", "a\xE9GPO"},
      {"General", "CancelledOclcRetention", "02"},
      {"General", "CancelledOclcRetention", "7"},
      {"General", "CancelledOclcRetention", "x"},
      {"General", "ProductionDefault", "yes"},
      {"General", "ProductionDefault", "0"},
      {"General", "BooleansDefaultTrue", "tftf"},
      {"General", "BooleansDefaultTrue", "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"},
      {"General", "Test0", "TAG  6XX"},
      {"General", "Test0", "SOURCE # c"},
      {"Reports", "1", "Monatlich \xFC" "bersicht\t1001  1002"},
      {"OBase", "OtherFields", "856  6XX"},
      {"OBase", "OtherFields", "856\t6XX"},
      {"OBase", "RemoveThese", " 9XX  886 "},
      {"OBase", "Note040Copy", "dlc "},
      {"OBase", "Note040Copy", "Biblioth\xE8que"},
      {"VBase", "SubjectSubfield2", "FAST  gnd"},
      {"VBase", "BooleanString", "tf"},
      {"VBase", "BooleanString", "TFX"},
      {"File", "Name", "/srv/oclc/f\xE9vrier.mrc"},
  };
  for (const auto& c : cases) {
    const std::string value = c.value;
    SCOPED_TRACE(std::string("[") + c.section + "] " + c.key + "=" + value);
    WriteRunOptions(settingsFile_);
    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, value, settingsFile_));
    const std::string before = FileText(settingsFile_);
    prompts_ = ScriptedPrompts();
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    window.show();
    window.Exit();
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(FileText(settingsFile_), before);
  }
}

// Two windows on one settings file, each changing its own run options (one
// box of the same flag string each too): the second Exit keeps what the
// first saved, and a key deleted by hand meanwhile stays deleted.
TEST_F(MainWindowTest, TwoWindowsExitingKeepEachOthersRunOptions) {
  WriteRunOptions(settingsFile_);
  ScriptedPrompts promptsB;
  frmCorvelMain a(&prompts_);
  frmCorvelMain b(&promptsB);
  for (frmCorvelMain* w : {&a, &b}) {
    w->StartUp("-i " + settingsFile_);
    w->show();
  }
  auto* subfield5 = Control<QLineEdit>(a, "txtSubfield5(1)");
  subfield5->selectAll();
  QTest::keyClicks(subfield5, "LC");
  // A box of one flag string each: merged letter by letter.
  Control<QCheckBox>(a, "chkRda33xBothAandB")->click();
  Control<QCheckBox>(b, "chkOclcIncludePrefix")->click();
  a.Exit();
  EXPECT_TRUE(a.Ended());
  std::string edited = FileText(settingsFile_);
  const std::string omit = "OmitRecordsWithCertain040Codes=aGPO cGPO\n";
  ASSERT_NE(edited.find(omit), std::string::npos);
  edited.erase(edited.find(omit), omit.size());
  {
    std::ofstream out(settingsFile_, std::ios::binary | std::ios::trunc);
    out << edited;
  }
  b.Exit();
  EXPECT_TRUE(b.Ended());
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  EXPECT_TRUE(promptsB.messages.empty()) << promptsB.LastMessage();
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 200), "TLC");
  EXPECT_EQ(ReadProfileValue(settingsFile_, "General", "OmitRecordsWithCertain040Codes"), std::nullopt);
  frmCorvelMain next(&prompts_);
  next.StartUp("-i " + settingsFile_);
  EXPECT_TRUE(Control<QCheckBox>(next, "chkOclcIncludePrefix")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(next, "chkRda33xBothAandB")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(next, "txtSubfield5(1)")->text(), "LC");
  // B changed one position of the flag string, and nothing else.
  std::string expected = edited;
  const std::size_t flags = expected.find("BooleansDefaultTrue=");
  ASSERT_NE(flags, std::string::npos);
  expected[flags + std::string_view("BooleansDefaultTrue=").size() + 14] = 'T';
  EXPECT_EQ(FileText(settingsFile_), expected);
}

// The page of "Select the base record" and the page of "Reports".
QWidget* RulesPage(frmCorvelMain& window) { return Control<QTabWidget>(window, "SSTab2")->widget(0); }
QWidget* ReportsPage(frmCorvelMain& window) { return Control<QTabWidget>(window, "SSTab1")->widget(5); }

TEST_F(MainWindowTest, TheRuleAndReportTabsHoldTheirEditors) {
  WriteRunOptions(settingsFile_);
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  QWidget* rules = RulesPage(window);
  auto* ruleList = app::Child<QListWidget>(rules, "lstBaseTest");
  ASSERT_NE(ruleList, nullptr);
  EXPECT_EQ(app::Lines(ruleList), (QStringList{"SOURCE # c", "TAG 6XX"}));
  EXPECT_EQ(ruleList->currentRow(), 0);
  EXPECT_EQ(app::Child<QLabel>(rules, "lblBaseTestExplanation(0)")->text().toStdString(),
            RuleKindTable()[kRuleSource].Explanation);
  for (const char* button : {"cmdBaseTestAction(0)", "cmdBaseTestAction(1)", "cmdBaseTestAction(2)",
                             "cmdBaseTestUpDown(0)", "cmdBaseTestUpDown(1)"}) {
    EXPECT_NE(app::Child<QPushButton>(rules, button), nullptr);
  }
  // The default direction is the editor's own frame, and there is only one.
  EXPECT_TRUE(app::Child<QRadioButton>(rules, "optDirectionOfTransfer(1)")->isChecked());
  EXPECT_EQ(window.findChildren<QRadioButton*>(QStringLiteral("optDirectionOfTransfer(1)")).size(), 1);

  QWidget* reports = ReportsPage(window);
  auto* reportList = app::Child<QListWidget>(reports, "lstReports");
  ASSERT_NE(reportList, nullptr);
  EXPECT_EQ(app::Lines(reportList), (QStringList{"Weekly", "Monthly"}));
  EXPECT_EQ(reportList->currentRow(), 0);
  EXPECT_TRUE(app::Child<QLabel>(reports, "lblReportContains")->text().startsWith("Report contains: "));
  for (const char* button : {"cmdReport(0)", "cmdReport(1)", "cmdReport(2)"}) {
    EXPECT_NE(app::Child<QPushButton>(reports, button), nullptr);
  }
  EXPECT_NE(app::Child<QWidget>(reports, "txtOmitRecordsWithCertain040Codes"), nullptr);
}

TEST_F(MainWindowTest, WhatTheEditorsChangeIsInTheSavedSettings) {
  WriteRunOptions(settingsFile_);
  {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Control<QTabWidget>(window, "SSTab1")->setCurrentIndex(1);
    QWidget* rules = RulesPage(window);
    app::Click(rules, "cmdBaseTestAction(0)");
    app::Choose(app::Child<QComboBox>(rules, "cmbBaseTest"), kRule880);
    app::Type(app::Child<QLineEdit>(rules, "txtBaseTestExtension"), "6XX");
    app::Click(rules, "cmdBaseTestDone(0)");
    app::ClickLine(app::Child<QListWidget>(rules, "lstBaseTest"), "SOURCE # c");
    app::Click(rules, "cmdBaseTestAction(1)");
    app::Child<QRadioButton>(rules, "optDirectionOfTransfer(0)")->click();

    Control<QTabWidget>(window, "SSTab1")->setCurrentIndex(5);
    QWidget* reports = ReportsPage(window);
    app::ClickLine(app::Child<QListWidget>(reports, "lstReports"), "Weekly");
    app::Click(reports, "cmdReport(2)");
    // A new report through the report dialog, which then offers Weekly's
    // elements again.
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = window.findChild<QDialog*>(QStringLiteral("frmReportWork"));
      if (dialog == nullptr || !dialog->isVisible()) return;
      opened = true;
      app::Type(app::Child<QLineEdit>(dialog, "txtReportName"), "Yearly");
      app::ClickLine(app::Child<QListWidget>(dialog, "lstAvailable"), "serial/archive");
      app::Click(dialog, "cmdReport(1)");
      app::Click(dialog, "cmdReportOK(0)");
      if (dialog->isVisible()) dialog->close();  // never leave the test hanging
    });
    app::Click(reports, "cmdReport(0)");
    EXPECT_TRUE(opened);
    EXPECT_EQ(app::Lines(app::Child<QListWidget>(reports, "lstReports")), (QStringList{"Monthly", "Yearly"}));
    window.Exit();
  }
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  const std::string saved = FileText(settingsFile_);
  EXPECT_NE(saved.find("Test0=TAG 6XX\nTest1=880 6XX\nTest2=NONE\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("1=Monthly\t2003\n2=Yearly\t7006\n3=NONE\n"), std::string::npos) << saved;

  frmCorvelMain reopened(&prompts_);
  reopened.StartUp("-i " + settingsFile_);
  EXPECT_EQ(app::Lines(app::Child<QListWidget>(RulesPage(reopened), "lstBaseTest")),
            (QStringList{"TAG 6XX", "880 6XX"}));
  EXPECT_TRUE(app::Child<QRadioButton>(RulesPage(reopened), "optDirectionOfTransfer(0)")->isChecked());
  EXPECT_EQ(reopened.Presenter().Form().Reports,
            (std::vector<ReportDefinition>{{"Monthly", "2003"}, {"Yearly", "7006"}}));
}

TEST_F(MainWindowTest, TypedSubfield5CodesCheckTheirBoxAndTheBoxDecides) {
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  auto* box = Control<QCheckBox>(window, "chkSubfield5(2)");
  auto* text = Control<QLineEdit>(window, "txtSubfield5(2)");
  EXPECT_FALSE(box->isChecked());
  QTest::keyClicks(text, "DLC");
  EXPECT_TRUE(box->isChecked());
  box->click();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(text->text(), "DLC");
  window.Exit();
  // The box is as it was read (the file had no such key): nothing to write.
  EXPECT_EQ(ReadProfileValue(settingsFile_, "Subfield5", "6"), std::nullopt);
  frmCorvelMain reopened(&prompts_);
  reopened.StartUp("-i " + settingsFile_);
  EXPECT_FALSE(Control<QCheckBox>(reopened, "chkSubfield5(2)")->isChecked());
}

TEST_F(MainWindowTest, SubjectCodesCheckAndClearTheirBox) {
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  auto* box = Control<QCheckBox>(window, "chkAddSubjectO(6)");
  auto* text = Control<QLineEdit>(window, "txtOtherSubjectsO");
  QTest::keyClicks(text, "fast");
  EXPECT_TRUE(box->isChecked());
  text->selectAll();
  QTest::keyClick(text, Qt::Key_Delete);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(MainWindowTest, The33xBoxNeverDisablesItsOwnTab) {
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  auto* add33x = Control<QCheckBox>(window, "chkRdaAdd33x");
  auto* both = Control<QCheckBox>(window, "chkRda33xBothAandB");
  auto* sstab1 = Control<QTabWidget>(window, "SSTab1");
  add33x->click();
  EXPECT_FALSE(add33x->isChecked());
  EXPECT_TRUE(sstab1->isTabEnabled(3));
  EXPECT_TRUE(sstab1->widget(3)->isEnabled());
  EXPECT_FALSE(both->isEnabled());
  add33x->click();
  EXPECT_TRUE(add33x->isChecked());
  EXPECT_TRUE(both->isEnabled());
}

TEST_F(MainWindowTest, BrowseFillsTheInputFileAndCancelKeepsIt) {
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  auto* input = Control<QLineEdit>(window, "txtInputFile");
  input->setText("/data/oclc.mrc");
  QTest::mouseClick(Control<QPushButton>(window, "Command1"), Qt::LeftButton);
  EXPECT_EQ(input->text(), "/data/oclc.mrc");
  EXPECT_EQ(prompts_.chooserFolder, "/data");
  prompts_.files = {"/data/new.mrc"};
  QTest::mouseClick(Control<QPushButton>(window, "Command1"), Qt::LeftButton);
  EXPECT_EQ(input->text(), "/data/new.mrc");
}

TEST_F(MainWindowTest, PerformWithoutAnInputFileSaysSoAndStays) {
  // A data source and a prefix: the input file is the check that fails.
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "DSN", "tamsel_nowhere"));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "TNP", "main."));
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  Control<QLineEdit>(window, "txtInputFile")->setText("   ");
  window.Perform();
  EXPECT_EQ(prompts_.LastMessage(), "Supply a file name");
  EXPECT_FALSE(window.Ended());
  // The refused Perform gives the menu back.
  window.Exit();
  EXPECT_TRUE(window.Ended());
}

// A remove list that takes a field every match compares or keeps (the 245,
// the 001, in a group or a range too), or has a token that names no field,
// is said where it is typed, under the list, and Perform refuses to start
// with it, naming the tab and why: run, it would reject every match for its
// title, or have the catalogue refuse the record, and blame the catalogue,
// or leave fields in that the list seems to take. A list without them says
// nothing.
TEST_F(MainWindowTest, ARemoveListThatTakesTheTitleOrTheNumberIsSaidWhereItIsTypedAndStopsPerform) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "DSN", "tamsel_nowhere"));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "TNP", "main."));
  const struct {
    const char* box;
    const char* list;
    std::string said;  // under the list; "" for nothing
    std::string refusal;
  } rows[] = {
      {"txtRemoveTheseFieldsO", "245 650 700",
       "No run starts while this list takes the 245, whose titles the run compares and which every catalogue record "
       "must hold.",
       "The remove list on the \"When OCLC is base record\" tab ([OBase] RemoveThese) takes the 245, whose titles "
       "the run compares and which every catalogue record must hold; take it out of the list. The run was not "
       "started."},
      {"txtRemoveTheseFieldsV", "2xx 001-005",
       "No run starts while this list takes the 001, the record's control number, which the OCLC search reads and "
       "the catalogue record must keep, and the 245, whose titles the run compares and which every catalogue "
       "record must hold.",
       "The remove list on the \"When Zerudid is base record\" tab ([VBase] RemoveThese) takes the 001"},
      // A token that names no field is neither carried out nor passed over
      // unsaid.
      {"txtRemoveTheseFieldsO", "650 0XX 000-009",
       "No run starts while this list has \"0XX\" and \"000-009\", which name no field.",
       "The remove list on the \"When OCLC is base record\" tab ([OBase] RemoveThese) has \"0XX\" and \"000-009\", "
       "which name no field; correct them or take them out of the list. The run was not started."},
      {"txtRemoveTheseFieldsV", "245 00X",
       "No run starts while this list takes the 245, whose titles the run compares and which every catalogue record "
       "must hold, and has \"00X\", which names no field.",
       "The remove list on the \"When Zerudid is base record\" tab ([VBase] RemoveThese) takes the 245, whose titles "
       "the run compares and which every catalogue record must hold, and has \"00X\", which names no field; correct "
       "the list. The run was not started."},
      // Nor is a token not read as typed: letters O for zeros would be the
      // 006, a full-width digit the 060.
      {"txtRemoveTheseFieldsO", "6OO 650",
       "No run starts while this list has \"6OO\", which names no field.",
       "The remove list on the \"When OCLC is base record\" tab ([OBase] RemoveThese) has \"6OO\", which names no "
       "field; correct it or take it out of the list. The run was not started."},
      {"txtRemoveTheseFieldsV", "65O, 6\xEF\xBC\x95" "0",
       "No run starts while this list has \"65O\" and \"6\xEF\xBC\x95" "0\", which name no field.",
       "The remove list on the \"When Zerudid is base record\" tab ([VBase] RemoveThese) has \"65O\" and "
       "\"6\xEF\xBC\x95" "0\", which name no field; correct them or take them out of the list. The run was not "
       "started."},
      {"txtRemoveTheseFieldsV", "650 700-799 246", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.list);
    prompts_ = ScriptedPrompts();
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    auto* list = Control<QLineEdit>(window, row.box);
    // Typed key by key where the keys are ASCII; a full-width digit is put
    // in as an input method puts it.
    const QString typed = QString::fromUtf8(row.list);
    if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      QTest::keyClicks(list, typed);
    } else {
      list->setText(typed);
    }
    const std::string direction(1, row.box[std::string_view(row.box).size() - 1]);
    auto* said = Control<QLabel>(window, ("lblKeptFieldsTaken" + direction).c_str());
    EXPECT_EQ(said->isHidden(), row.said.empty());
    EXPECT_EQ(FromQt(said->text()), row.said);
    if (row.refusal.empty()) continue;
    Control<QLineEdit>(window, "txtInputFile")->setText("/data/oclc.mrc");
    window.Perform();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.LastMessage().rfind(row.refusal, 0), 0u) << prompts_.LastMessage();
    EXPECT_FALSE(window.Ended());
    // Taken out, nothing is said.
    list->clear();
    EXPECT_TRUE(said->isHidden());
    window.Exit();
    EXPECT_TRUE(window.Ended());
  }
}

TEST_F(MainWindowTest, WhilePerformRunsTheProgressWindowIsTheOnlyWindowAndNoCommandGetsIn) {
  const std::string reports = ConfigurationFolder() + "/reports-" + std::to_string(counter_) + "/";
  ASSERT_TRUE(std::filesystem::create_directory(reports));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Folders", "FolderForReports", reports));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "DSN", "tamsel_nowhere"));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Connection", "TNP", "main."));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + settingsFile_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // No catalogue and no input file: the run shows its progress and ends.
  Control<QLineEdit>(window, "txtInputFile")->setText(QString::fromStdString(reports + "absent.mrc"));
  frmCorvelSplash& splash = window.ProgressWindow();

  int yields = 0;
  bool commandsTried = false;
  QStringList otherWindows;
  QTimer atEveryYield;
  atEveryYield.setInterval(0);
  QObject::connect(&atEveryYield, &QTimer::timeout, [&] {
    ++yields;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      if (shown->isVisible() && shown != &splash) otherWindows << shown->objectName();
    }
    if (commandsTried) return;
    commandsTried = true;
    // The menu commands, through the menu and as events that reach the window
    // anyway, and Escape and the close button on the progress window.
    for (QAction* command : window.menuBar()->actions()) command->trigger();
    window.OpenOptions();
    window.Perform();
    window.Exit();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(window.OptionsDialog(), nullptr);
    EXPECT_FALSE(window.Ended());
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    splash.close();
    EXPECT_TRUE(splash.isVisible());
  });
  atEveryYield.start();
  window.Perform();
  atEveryYield.stop();

  EXPECT_GT(yields, 1);
  EXPECT_TRUE(commandsTried);
  EXPECT_TRUE(otherWindows.isEmpty()) << otherWindows.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(window.OptionsDialog(), nullptr);
  EXPECT_TRUE(window.Ended());
  // The program's exit status tells that the run ended with an error.
  EXPECT_EQ(window.ExitStatus(), 1);
  EXPECT_FALSE(splash.isVisible());
  // The missing input file is said, with the summary report, before the end.
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.LastMessage().rfind("The run ended with an error:\n\nError opening your input file: ", 0), 0u)
      << prompts_.LastMessage();
  EXPECT_NE(prompts_.LastMessage().find("\n\nThe summary report is " + reports), std::string::npos)
      << prompts_.LastMessage();
}

// A value longer than the settings file keeps is read whole, said at the
// start, and never saved cut: Exit asks before it ends without saving.
TEST_F(MainWindowTest, AValueOverItsRoomIsShownWholeAndNeverSavedCut) {
  // 202 octets where 199 fit.
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Subfield5", "5", "TD" + accents));
  {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.LastMessage(),
              "The value of [Subfield5] 5 has 202 characters, more than the 199 that can be kept; it was read "
              "whole, and no run starts until it is shortened.");
    EXPECT_TRUE(Control<QCheckBox>(window, "chkSubfield5(1)")->isChecked());
    EXPECT_EQ(FromQt(Control<QLineEdit>(window, "txtSubfield5(1)")->text()), "D" + accents);
    // Changed and still too long.
    QTest::keyClicks(Control<QLineEdit>(window, "txtSubfield5(1)"), "X");
    prompts_.answers = {false};
    window.Exit();
    EXPECT_FALSE(window.Ended());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "The run options were not saved: the value of [Subfield5] 5 has 203 characters, more than the 199 that "
              "can be kept.\n\nEnd the program all the same, losing the changes?");
    // Shortened, it is saved and the program ends.
    Control<QLineEdit>(window, "txtSubfield5(1)")->setText(QStringLiteral("DLC"));
    window.Exit();
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(prompts_.questions.size(), 1u);
  }
  EXPECT_EQ(ReadProfileValue(settingsFile_, "Subfield5", "5"), "TDLC");
  // Given up on, nothing is written.
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Subfield5", "5", "TD" + accents));
  const std::string whole = FileText(settingsFile_);
  prompts_ = ScriptedPrompts();
  for (const bool change : {true, false}) {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i " + settingsFile_);
    if (change) QTest::keyClicks(Control<QLineEdit>(window, "txtSubfield5(1)"), "X");
    prompts_ = ScriptedPrompts();
    prompts_.answers = {true};
    window.Exit();
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.ExitStatus(), 0);
    // Unchanged, it is not written at all, and nothing is asked.
    EXPECT_EQ(prompts_.questions.size(), change ? 1u : 0u);
    EXPECT_EQ(FileText(settingsFile_), whole);
  }
}

// The program ends at once, with no window, on a settings file that is no
// regular file (status 2) or one the cataloguer would not have made (0).
TEST_F(MainWindowTest, ASettingsFileRefusedOrDeclinedEndsTheProgramAtOnce) {
  {
    frmCorvelMain window(&prompts_);
    window.StartUp("-i /dev/null");
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.ExitStatus(), 2);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompts_.messages.size(), 1u);
  }
  const std::string absent = ConfigurationFolder() + "/absent-" + std::to_string(counter_) + ".ini";
  frmCorvelMain window(&prompts_);
  window.StartUp("-i " + absent);
  EXPECT_TRUE(window.Ended());
  EXPECT_EQ(window.ExitStatus(), 0);
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST(ProgressWindow, EscapeAndTheCloseButtonAskForCancelAndNeverHideIt) {
  const struct {
    RunProgress::CancelButton button;
    bool asks;
  } cases[] = {
      {RunProgress::CancelButton::Disabled, false},
      {RunProgress::CancelButton::Enabled, true},
      {RunProgress::CancelButton::Hidden, false},
  };
  for (const auto& c : cases) {
    for (const bool byKey : {true, false}) {
      frmCorvelSplash splash;
      splash.ShowStarted("Started: 2026-12-12 21:00:00");
      splash.SetCancelButton(c.button);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
      if (byKey) {
        QTest::keyClick(&splash, Qt::Key_Escape);
      } else {
        EXPECT_FALSE(splash.close());
      }
      QApplication::processEvents();
      EXPECT_TRUE(splash.isVisible()) << static_cast<int>(c.button) << byKey;
      EXPECT_EQ(splash.CancelRequested(), c.asks) << static_cast<int>(c.button) << byKey;
    }
  }
}

TEST(ProgressWindow, ShowsTheRunAndItsCancelSetsTheFlag) {
  frmCorvelSplash splash;
  EXPECT_EQ(splash.windowTitle(), "Tamsel");
  EXPECT_EQ(Control<QLabel>(splash, "lblStarted")->text(), "Started:");
  auto* cancel = Control<QPushButton>(splash, "Command1");
  EXPECT_EQ(cancel->text(), "&Cancel");
  splash.ShowStarted("Started: 2026-12-12 21:00:00");
  splash.SetProcessingStep("Performing task");
  splash.SetCancelButton(RunProgress::CancelButton::Disabled);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  EXPECT_EQ(Control<QLabel>(splash, "lblStarted")->text(), "Started: 2026-12-12 21:00:00");
  EXPECT_EQ(Control<QLabel>(splash, "lblProcessingStepText")->text(), "Performing task");
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(splash.CancelRequested());
  splash.SetCancelButton(RunProgress::CancelButton::Enabled);
  splash.SetRecordsRetrieved("Read:  12");
  EXPECT_EQ(Control<QLabel>(splash, "lblRecordsRetrieved")->text(), "Read:  12");
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(splash.CancelRequested());
  splash.SetCancelButton(RunProgress::CancelButton::Hidden);
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(splash.CancelRequested());
}

}  // namespace
}  // namespace tamsel
