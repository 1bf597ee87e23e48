// The Options dialog opened from the main window's menu and driven through
// its controls, against a test catalogue.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "app/main_window.h"
#include "app/options_dialog.h"
#include "catalogue/odbc_session.h"
#include "marc/ini.h"
#include "platform/folders.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/settings_files.h"
#include "immutable_file.h"
#include "platform/profile_file.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

template <typename T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

class OptionsWindowTest : public ShellCatalogueTest {
 protected:
  void SetUp() override {
    ShellCatalogueTest::SetUp();
    if (IsSkipped()) return;
    settingsFile_ = configFolder_ + "/window.ini";
    ConnectionSettings stored;
    stored.Dsn = db_.dsn;
    stored.TableNamePrefix = db_.prefix;
    stored.ReadUid = db_.user;
    stored.ReadPwd = db_.password.empty() ? "unused" : db_.password;
    stored.WriteUid = "cat1";
    stored.WritePwd = "pw";
    stored.ZerudidPath = "/opt/zerudid/";
    stored.FolderForReports = configFolder_ + "/reports/";  // stored only
    stored.OwningLibraryString = " 17 ";
    stored.Happening = 30;
    std::string message;
    ASSERT_TRUE(SaveConnectionSettings(stored, settingsFile_, message)) << message;
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    ShellCatalogueTest::TearDown();
  }

  frmCorvelOptions& OpenDialog() {
    window_->OpenOptions();
    EXPECT_NE(window_->OptionsDialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_->OptionsDialog()));
    return *window_->OptionsDialog();
  }

  // Two more main windows on the test's settings file, each with prompts of
  // its own; OpenBoth starts them and opens their Options dialogs.
  struct TwoWindows {
    ScriptedPrompts promptsA;
    ScriptedPrompts promptsB;
    frmCorvelMain a{&promptsA};
    frmCorvelMain b{&promptsB};
  };
  void OpenBoth(TwoWindows& windows) {
    for (frmCorvelMain* w : {&windows.a, &windows.b}) {
      w->StartUp("-i " + settingsFile_);
      w->show();
      w->OpenOptions();
      ASSERT_NE(w->OptionsDialog(), nullptr);
    }
  }

  std::string settingsFile_;
  ScriptedPrompts prompts_;
  std::unique_ptr<frmCorvelMain> window_;
};

TEST_P(OptionsWindowTest, TheLocationsTabMovesCatalogueLocationsIntoTheOnlineList) {
  auto* all = Control<QListWidget>(*window_, "lstAllLocations");
  ASSERT_EQ(all->count(), 4);
  EXPECT_EQ(all->item(1)->text(), "MAIN Main stacks [12]");
  auto* type = Control<QComboBox>(*window_, "cmbLocationType");
  type->setCurrentIndex(2);
  emit type->activated(2);
  EXPECT_EQ(Control<QLabel>(*window_, "lblLocationType")->text(), "online");
  all->item(1)->setSelected(true);
  all->item(3)->setSelected(true);
  QTest::mouseClick(Control<QPushButton>(*window_, "cmdGeneric(0)"), Qt::LeftButton);
  EXPECT_TRUE(all->selectedItems().isEmpty());
  auto* shown = Control<QListWidget>(*window_, "lstSelectedLocations");
  ASSERT_EQ(shown->count(), 2);
  EXPECT_EQ(shown->item(1)->text(), "WEB Online [57]");
  shown->item(0)->setSelected(true);
  QTest::mouseClick(Control<QPushButton>(*window_, "cmdGeneric(1)"), Qt::LeftButton);
  EXPECT_EQ(shown->count(), 1);
  window_->Exit();
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "LocationsThatMeanOnline", 100), "57");
}

TEST_P(OptionsWindowTest, OpensHidingTheMainWindowAndCancelBringsItBack) {
  frmCorvelOptions& dialog = OpenDialog();
  EXPECT_EQ(dialog.windowTitle(), "Tamsel - Options");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtDSN")->text().toStdString(), db_.dsn);
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtReadPWD")->echoMode(), QLineEdit::Password);
  auto* libraries = Control<QListWidget>(dialog, "lstOwningLibrary");
  ASSERT_EQ(libraries->count(), 3);
  EXPECT_TRUE(libraries->item(1)->isSelected());
  auto* happening = Control<QComboBox>(dialog, "cmbHappening");
  EXPECT_FALSE(happening->isEditable());
  EXPECT_EQ(happening->currentText(), "ART Art library");
  EXPECT_EQ(Control<QPushButton>(dialog, "Command1(3)")->text(), "OK; &make default");
  EXPECT_TRUE(Control<QRadioButton>(dialog, "optReportFile(2)")->isChecked());
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(1)"), Qt::LeftButton);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(window_->OptionsDialog(), nullptr);
}

TEST_P(OptionsWindowTest, AnEmptyRequiredFieldGivesItsMessageAndTheDialogStays) {
  frmCorvelOptions& dialog = OpenDialog();
  auto* dsn = Control<QLineEdit>(dialog, "txtDSN");
  dsn->selectAll();
  QTest::keyClick(dsn, Qt::Key_Delete);
  // Typing into a connection field empties the lists until the next OK.
  EXPECT_EQ(Control<QListWidget>(dialog, "lstOwningLibrary")->count(), 0);
  EXPECT_FALSE(Control<QComboBox>(dialog, "cmbHappening")->isEnabled());
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  EXPECT_EQ(prompts_.LastMessage(), "You must supply a Data Set Name.");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "FileNameOption", 10), "");
}

TEST_P(OptionsWindowTest, TwoSelectedLibrariesAreStoredInListOrderAndTheRunOptionsSaved) {
  frmCorvelOptions& dialog = OpenDialog();
  auto* libraries = Control<QListWidget>(dialog, "lstOwningLibrary");
  libraries->clearSelection();
  libraries->item(0)->setSelected(true);
  libraries->item(1)->setSelected(true);
  // Clicked on their indicators: the buttons reach wider than their captions.
  QTest::mouseClick(Control<QRadioButton>(dialog, "optReportFile(4)"), Qt::LeftButton, {}, QPoint(6, 8));
  QTest::mouseClick(Control<QCheckBox>(dialog, "chkIncludeBit(1)"), Qt::LeftButton, {}, QPoint(6, 8));
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  EXPECT_EQ(window_->OptionsDialog(), nullptr);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "OwningLibraryString", 100), "3 17");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "Happening", 100), "30");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "FileNameIncludeBits", 10), "FTFFFF");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "FileNameOption", 10), "4");
}

// A new operator password typed, and OK pressed while another program holds
// the catalogue: the window answers within a few seconds, says the
// catalogue is busy, keeps the lists as they were, and saves the password.
TEST_P(OptionsWindowTest, OkBehindABusyCatalogueSaysSoAndSavesWhatWasTyped) {
  frmCorvelOptions& dialog = OpenDialog();
  auto* password = Control<QLineEdit>(dialog, "txtWritePWD");
  password->selectAll();
  QTest::keyClicks(password, "new-secret");
  EXPECT_EQ(Control<QListWidget>(dialog, "lstOwningLibrary")->count(), 0);
  OdbcSession other;
  other.ConnectToSqliteWaitingAtMost(db_.dsn, std::chrono::milliseconds(1));
  other.Execute("BEGIN EXCLUSIVE");
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  other.Execute("ROLLBACK");
  EXPECT_TRUE(prompts_.questions.empty());
  ASSERT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
  EXPECT_EQ(prompts_.LastMessage().rfind("The connection settings were saved. The owning libraries and cataloguing "
                                         "locations could not be read again now: the catalogue is busy (the wait was "
                                         "given up after ",
                                         0),
            0u)
      << prompts_.LastMessage();
  EXPECT_EQ(window_->OptionsDialog(), nullptr);
  ConnectionSettings saved;
  saved.SettingsFile = settingsFile_;
  LoadConnectionSettings(saved, configFolder_ + "/none.ini");
  EXPECT_EQ(saved.WritePwd, "new-secret");
  EXPECT_EQ(saved.OwningLibraryString, " 17 ");
  EXPECT_EQ(saved.Happening, 30);
}

// No to "try again" leaves the connection and the run options set in the
// dialog as they were, also after an OK that had reloaded the lists; the
// main window's edits are saved, and the next start shows the "Production
// run" box as before, so that Perform untouched is a test run still.
TEST_P(OptionsWindowTest, GivingUpAfterAFailedListKeepsTheConnectionAndTheDialogsRunOptions) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  for (const bool reloadedFirst : {false, true}) {
    SCOPED_TRACE(reloadedFirst ? "after an OK that reloaded the lists" : "on the first OK");
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    prompts_ = ScriptedPrompts();
    auto* subfield5 = Control<QLineEdit>(*window_, "txtSubfield5(1)");
    subfield5->selectAll();
    QTest::keyClicks(subfield5, reloadedFirst ? "LC" : "DLC");
    frmCorvelOptions& dialog = OpenDialog();
    auto* productionDefault = Control<QCheckBox>(dialog, "chkProductionRunDefault");
    ASSERT_FALSE(productionDefault->isChecked());
    productionDefault->click();
    Control<QRadioButton>(dialog, "optReportFile(1)")->click();
    auto* dsn = Control<QLineEdit>(dialog, "txtDSN");
    if (reloadedFirst) {
      dsn->selectAll();
      QTest::keyClicks(dsn, QString::fromStdString(db_.readOnlyDsn));
      QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
      ASSERT_EQ(prompts_.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u)
          << prompts_.LastMessage();
    }
    dsn->selectAll();
    QTest::keyClicks(dsn, "tamsel_no_such_source");
    prompts_.answers = {false};
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(window_->OptionsDialog(), nullptr);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->State().Settings.Connection.Dsn, db_.dsn);
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Connection", "DSN", 100), db_.dsn);
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 10), reloadedFirst ? "TLC" : "TDLC");
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "ProductionDefault", 10), "False");
    // The dialog's report file name was not stored; the file never had one.
    EXPECT_EQ(ReadProfileValue(settingsFile_, "General", "FileNameOption"), std::nullopt);
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    EXPECT_FALSE(Control<QCheckBox>(*window_, "chkProductionRun")->isChecked());
  }
}

// The connection part saved and the run options refused on the same OK: the
// message says which part was saved and which was not.
TEST_P(OptionsWindowTest, TheConnectionSavedAndTheRunOptionsRefusedSaysWhichPartWasSaved) {
  Control<QCheckBox>(*window_, "chkSubfield5(1)")->setChecked(true);
  Control<QLineEdit>(*window_, "txtSubfield5(1)")->setText(QString(199, QLatin1Char('D')));
  frmCorvelOptions& dialog = OpenDialog();
  QTest::keyClicks(Control<QLineEdit>(dialog, "txtNUC"), "XYZ");
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  EXPECT_EQ(window_->OptionsDialog(), nullptr);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.LastMessage(),
            "The connection settings were saved. The run options were not saved: the value of [Subfield5] 5 has 200 "
            "characters, more than the 199 that can be kept.");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "NucCode", 100), "XYZ");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 300), "");
}

TEST_P(OptionsWindowTest, EscapeOrClosingEndsTheDialogAsCancelDoesAndTheProgramGoesOn) {
  QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
  auto* input = Control<QLineEdit>(*window_, "txtInputFile");
  auto* production = Control<QCheckBox>(*window_, "chkProductionRun");
  QTest::keyClicks(Control<QLineEdit>(*window_, "txtSubfield5(1)"), "DLC");
  for (const bool byKey : {true, false}) {
    // Edits on the main window's tabs, then on the dialog's.
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, byKey ? "/data/by-key.mrc" : "/data/by-close.mrc");
    production->click();
    const bool productionShown = production->isChecked();
    frmCorvelOptions& dialog = OpenDialog();
    auto* nuc = Control<QLineEdit>(dialog, "txtNUC");
    QTest::keyClicks(nuc, "XYZ");
    if (byKey) {
      QTest::keyClick(nuc, Qt::Key_Escape);
    } else {
      dialog.close();
    }
    QApplication::processEvents();
    EXPECT_EQ(window_->OptionsDialog(), nullptr) << byKey;
    EXPECT_TRUE(window_->isVisible()) << byKey;
    EXPECT_TRUE(window_->isEnabled()) << byKey;
    EXPECT_FALSE(window_->Ended()) << byKey;
    EXPECT_EQ(input->text(), byKey ? "/data/by-key.mrc" : "/data/by-close.mrc");
    EXPECT_EQ(production->isChecked(), productionShown);
  }
  EXPECT_EQ(lastWindowClosed.count(), 0);
  // Nothing of the dialog was kept, and nothing written.
  EXPECT_EQ(window_->State().Settings.Connection.NucCode, "");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 10), "");
  // The edits are there for Exit to save (the box and input file are never
  // saved by Exit; the run options are).
  window_->Exit();
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 10), "TDLC");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "NucCode", 10), "");
}

TEST_P(OptionsWindowTest, EnterInATextBoxConfirmsAndNeverOpensTheFolderChooser) {
  const std::string before = ReadFile(settingsFile_);
  for (const char* box : {"txtNUC", "txtZerudidPath", "txtDSN"}) {
    frmCorvelOptions& dialog = OpenDialog();
    EXPECT_TRUE(Control<QPushButton>(dialog, "Command1(2)")->isDefault());
    EXPECT_FALSE(Control<QPushButton>(dialog, "Command1(0)")->autoDefault());
    auto* text = Control<QLineEdit>(dialog, box);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(prompts_.chooserTitle, "") << box;
    EXPECT_TRUE(prompts_.messages.empty()) << box << ": " << prompts_.LastMessage();
    EXPECT_EQ(window_->OptionsDialog(), nullptr) << box;
    EXPECT_TRUE(window_->isVisible()) << box;
  }
  // Confirmed with nothing changed: nothing written.
  EXPECT_EQ(ReadFile(settingsFile_), before);
}

// A box changed, another data source typed, OK answered with "nothing has
// been saved yet", then Cancel and Exit: the settings file keeps what it
// had, and the next start shows the run as before.
TEST_P(OptionsWindowTest, CancelAfterTheNothingSavedYetMessageKeepsTheSettingsFileAsItWas) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  const struct {
    const char* box;
    std::function<void(QDialog&)> change;
  } rows[] = {
      {"chkProductionRunDefault", [](QDialog& d) { Control<QCheckBox>(d, "chkProductionRunDefault")->click(); }},
      {"optReportFile(1)", [](QDialog& d) { Control<QRadioButton>(d, "optReportFile(1)")->click(); }},
      {"chkIncludeBit(2)",
       [](QDialog& d) {
         Control<QRadioButton>(d, "optReportFile(4)")->click();
         Control<QCheckBox>(d, "chkIncludeBit(2)")->click();
       }},
      {"txtNUC", [](QDialog& d) { QTest::keyClicks(Control<QLineEdit>(d, "txtNUC"), "XYZ"); }},
      {"lstOwningLibrary", [](QDialog& d) { Control<QListWidget>(d, "lstOwningLibrary")->item(2)->setSelected(true); }},
      {"chkAllOwningLibraries", [](QDialog& d) { Control<QCheckBox>(d, "chkAllOwningLibraries")->click(); }},
  };
  for (const auto& row : rows) {
    // Started anew on the file as it stands, as the next start would.
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    window_->Exit();
    const std::string before = ReadFile(settingsFile_);
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    ASSERT_FALSE(Control<QCheckBox>(*window_, "chkProductionRun")->isChecked()) << row.box;
    prompts_ = ScriptedPrompts();
    frmCorvelOptions& dialog = OpenDialog();
    row.change(dialog);
    auto* dsn = Control<QLineEdit>(dialog, "txtDSN");
    dsn->selectAll();
    QTest::keyClicks(dsn, QString::fromStdString(db_.readOnlyDsn));
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages.size(), 1u) << row.box;
    EXPECT_EQ(prompts_.LastMessage().rfind("Everything you've supplied so far is fine, but nothing has been saved yet.",
                                           0),
              0u)
        << row.box << ": " << prompts_.LastMessage();
    ASSERT_NE(window_->OptionsDialog(), nullptr) << row.box;
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(1)"), Qt::LeftButton);
    EXPECT_EQ(window_->OptionsDialog(), nullptr) << row.box;
    EXPECT_EQ(window_->State().Settings.Connection.Dsn, db_.dsn) << row.box;
    window_->Exit();
    EXPECT_EQ(ReadFile(settingsFile_), before) << row.box;
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "ProductionDefault", 10), "False") << row.box;
  }
}

// Two windows on one settings file: each dialog is changed and its "OK; make
// default" stops at the default file (a folder stands there), A's after an
// OK that reloaded the lists for another data source. Neither wrote
// anything, so however the two are cancelled, A first or B first, the file
// is as it was, each window keeps its connection, and the next session's
// untouched Perform is a test run on the stored catalogue.
TEST_P(OptionsWindowTest, TwoWindowsCancelledInEitherOrderLeaveTheFileAsItWas) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  std::filesystem::create_directories(fallback);
  const std::string before = ReadFile(settingsFile_);
  const ConnectionSettings stored = window_->State().Settings.Connection;
  for (const bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A cancelled first" : "B cancelled first");
    TwoWindows windows;
    ASSERT_NO_FATAL_FAILURE(OpenBoth(windows));
    auto& [promptsA, promptsB, a, b] = windows;
    frmCorvelOptions& dialogA = *a.OptionsDialog();
    frmCorvelOptions& dialogB = *b.OptionsDialog();
    auto* dsn = Control<QLineEdit>(dialogA, "txtDSN");
    dsn->selectAll();
    QTest::keyClicks(dsn, QString::fromStdString(db_.readOnlyDsn));
    QTest::keyClicks(Control<QLineEdit>(dialogA, "txtNUC"), "AAA");
    QTest::keyClicks(Control<QLineEdit>(dialogA, "txtValidationPath"), "/srv/a");
    QTest::mouseClick(Control<QPushButton>(dialogA, "Command1(3)"), Qt::LeftButton);
    ASSERT_EQ(promptsA.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u)
        << promptsA.LastMessage();
    QTest::mouseClick(Control<QPushButton>(dialogA, "Command1(3)"), Qt::LeftButton);
    Control<QCheckBox>(dialogB, "chkProductionRunDefault")->click();
    QTest::keyClicks(Control<QLineEdit>(dialogB, "txtNUC"), "BBB");
    QTest::mouseClick(Control<QPushButton>(dialogB, "Command1(3)"), Qt::LeftButton);
    for (ScriptedPrompts* prompts : {&promptsA, &promptsB}) {
      EXPECT_EQ(prompts->LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                            fallback + ": it is a folder.");
    }
    EXPECT_EQ(ReadFile(settingsFile_), before);
    for (frmCorvelOptions* dialog : aFirst ? std::vector{&dialogA, &dialogB} : std::vector{&dialogB, &dialogA}) {
      QTest::mouseClick(Control<QPushButton>(*dialog, "Command1(1)"), Qt::LeftButton);
      EXPECT_EQ(ReadFile(settingsFile_), before);
    }
    EXPECT_EQ(a.OptionsDialog(), nullptr);
    EXPECT_EQ(b.OptionsDialog(), nullptr);
    EXPECT_EQ(a.State().Settings.Connection, stored);
    EXPECT_EQ(b.State().Settings.Connection, stored);
    EXPECT_EQ(a.Presenter().Session().Reader().DSN(), db_.dsn);
    EXPECT_EQ(promptsA.messages.size(), 2u) << promptsA.LastMessage();
    EXPECT_EQ(promptsB.messages.size(), 1u) << promptsB.LastMessage();
    ScriptedPrompts nextPrompts;
    frmCorvelMain next(&nextPrompts);
    next.StartUp("-i " + settingsFile_);
    EXPECT_EQ(next.State().Settings.Connection, stored);
    EXPECT_FALSE(Control<QCheckBox>(next, "chkProductionRun")->isChecked());
  }
}

// "OK; make default" with the "Production run" default ticked stops at the
// default file and writes neither file; then another data source that
// cannot be read, and No to "Do you want to try again ?", on either OK: the
// dialog closes having stored nothing of it. Only the main window's edits
// are saved, and the next session's untouched Perform is a test run.
TEST_P(OptionsWindowTest, NoAfterAFailedMakeDefaultStoresNothingOfTheDialog) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  std::filesystem::create_directories(fallback);
  const ConnectionSettings stored = window_->State().Settings.Connection;
  for (const bool makeDefault : {false, true}) {
    SCOPED_TRACE(makeDefault ? "No on OK; make default" : "No on OK");
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    prompts_ = ScriptedPrompts();
    auto* subfield5 = Control<QLineEdit>(*window_, "txtSubfield5(1)");
    subfield5->selectAll();
    QTest::keyClicks(subfield5, makeDefault ? "LC" : "DLC");
    frmCorvelOptions& dialog = OpenDialog();
    Control<QCheckBox>(dialog, "chkProductionRunDefault")->click();
    Control<QRadioButton>(dialog, "optReportFile(1)")->click();
    QTest::keyClicks(Control<QLineEdit>(dialog, "txtNUC"), "XYZ");
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(3)"), Qt::LeftButton);
    ASSERT_EQ(prompts_.LastMessage().rfind("The connection settings were not saved: ", 0), 0u)
        << prompts_.LastMessage();
    auto* dsn = Control<QLineEdit>(dialog, "txtDSN");
    dsn->selectAll();
    QTest::keyClicks(dsn, "tamsel_no_such_source");
    prompts_.answers = {false, false};
    QTest::mouseClick(Control<QPushButton>(dialog, makeDefault ? "Command1(3)" : "Command1(2)"), Qt::LeftButton);
    EXPECT_EQ(prompts_.questions.size(), makeDefault ? 2u : 1u);
    EXPECT_EQ(window_->OptionsDialog(), nullptr);
    EXPECT_EQ(window_->State().Settings.Connection, stored);
    EXPECT_FALSE(window_->Presenter().Form().Shown.ProductionDefault);
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "ProductionDefault", 10), "False");
    EXPECT_EQ(ReadProfileValue(settingsFile_, "General", "FileNameOption"), std::nullopt);
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "NucCode", 10), "");
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 10), makeDefault ? "TLC" : "TDLC");
    ScriptedPrompts nextPrompts;
    frmCorvelMain next(&nextPrompts);
    next.StartUp("-i " + settingsFile_);
    EXPECT_EQ(next.State().Settings.Connection, stored);
    EXPECT_FALSE(Control<QCheckBox>(next, "chkProductionRun")->isChecked());
  }
  EXPECT_TRUE(std::filesystem::is_directory(fallback));
}

// While a dialog stays open having stored nothing (its "OK; make default"
// stopped at the default file, or its OK reloaded the lists), another window
// saves the same NUC code to the file, and its own run options, having
// started before or after that OK. The dialog is then cancelled: the other
// window's save stands whole, and nothing is said.
TEST_P(OptionsWindowTest, ASaveOfTheSameValueByAnotherWindowStands) {
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  const std::string noFallback = configFolder_ + "/none.ini";
  ConnectionSettings stored;
  stored.SettingsFile = settingsFile_;
  LoadConnectionSettings(stored, noFallback);
  for (const bool reload : {false, true}) {
    for (const bool otherFirst : {true, false}) {
      SCOPED_TRACE(std::string(reload ? "after a reload" : "after a failed make default") +
                   (otherFirst ? ", the other window started first" : ", the other window started after the OK"));
      ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Miscellaneous", "NucCode", ""));
      if (!reload) std::filesystem::create_directories(fallback);
      ScriptedPrompts otherPrompts;
      std::unique_ptr<frmCorvelMain> other;
      const auto startOther = [&] {
        other = std::make_unique<frmCorvelMain>(&otherPrompts);
        other->StartUp("-i " + settingsFile_);
        other->show();
      };
      if (otherFirst) startOther();
      prompts_ = ScriptedPrompts();
      frmCorvelOptions& dialog = OpenDialog();
      QTest::keyClicks(Control<QLineEdit>(dialog, "txtNUC"), "XYZ");
      if (reload) {
        Control<QLineEdit>(dialog, "txtWriteUID")->setText(QStringLiteral("cat1"));
        emit Control<QLineEdit>(dialog, "txtWriteUID")->textEdited(QStringLiteral("cat1"));
      }
      QTest::mouseClick(Control<QPushButton>(dialog, reload ? "Command1(2)" : "Command1(3)"), Qt::LeftButton);
      ASSERT_EQ(prompts_.messages.size(), 1u);
      EXPECT_EQ(prompts_.LastMessage().rfind(reload ? "Everything you've supplied so far is fine"
                                                    : "The connection settings were not saved: ",
                                             0),
                0u)
          << prompts_.LastMessage();
      ASSERT_NE(window_->OptionsDialog(), nullptr);

      if (!otherFirst) startOther();
      other->OpenOptions();
      ASSERT_NE(other->OptionsDialog(), nullptr);
      QTest::keyClicks(Control<QLineEdit>(*other->OptionsDialog(), "txtNUC"), "XYZ");
      QTest::mouseClick(Control<QPushButton>(*other->OptionsDialog(), "Command1(2)"), Qt::LeftButton);
      ASSERT_EQ(other->OptionsDialog(), nullptr) << otherPrompts.LastMessage();
      auto* subfield5 = Control<QLineEdit>(*other, "txtSubfield5(1)");
      subfield5->selectAll();
      QTest::keyClicks(subfield5, otherFirst ? "DLC" : "LC");
      other->Exit();
      EXPECT_TRUE(otherPrompts.messages.empty()) << otherPrompts.LastMessage();
      const std::string saved = ReadFile(settingsFile_);

      QTest::mouseClick(Control<QPushButton>(dialog, "Command1(1)"), Qt::LeftButton);
      EXPECT_EQ(window_->OptionsDialog(), nullptr);
      EXPECT_EQ(ReadFile(settingsFile_), saved);
      ConnectionSettings expected = stored;
      expected.NucCode = "XYZ";
      ConnectionSettings loaded;
      loaded.SettingsFile = settingsFile_;
      LoadConnectionSettings(loaded, noFallback);
      EXPECT_EQ(loaded, expected);
      EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Subfield5", "5", 10), otherFirst ? "TDLC" : "TLC");
      EXPECT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
      EXPECT_EQ(window_->State().Settings.Connection, stored);
      std::filesystem::remove(fallback);
    }
  }
}

// Every way of closing the dialog (its button, Escape, Alt+C, the window
// manager), untouched, after an OK that reloaded the lists and after an
// "OK; make default" that stopped at the default file, with an edit saved by
// another window meanwhile: nothing is said, the settings file holds what it
// held (the other window's edit too), the default file is not made, and the
// window keeps its connection and its reader's sign-on.
TEST_P(OptionsWindowTest, EveryWayOfClosingLeavesTheFilesAsTheyStand) {
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  const struct {
    const char* how;
    std::function<void(frmCorvelOptions&)> close;
  } closings[] = {
      {"button",
       [](frmCorvelOptions& d) { QTest::mouseClick(Control<QPushButton>(d, "Command1(1)"), Qt::LeftButton); }},
      {"Escape", [](frmCorvelOptions& d) { QTest::keyClick(Control<QLineEdit>(d, "txtNUC"), Qt::Key_Escape); }},
      {"Alt+C",
       [](frmCorvelOptions& d) {
         // A mnemonic reaches the active window only.
         d.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
         QTest::keyClick(Control<QLineEdit>(d, "txtNUC"), Qt::Key_C, Qt::AltModifier);
         // The mnemonic presses the button and lets it go a moment later.
         EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
       }},
      {"window manager", [](frmCorvelOptions& d) { d.close(); }},
  };
  enum class Before { kNothing, kReload, kFailedDefault };
  const struct {
    const char* what;
    Before before;
  } befores[] = {{"untouched", Before::kNothing}, {"after a reload", Before::kReload},
                 {"after a failed make default", Before::kFailedDefault}};
  const ConnectionSettings stored = window_->State().Settings.Connection;
  const bool productionDefault = window_->Presenter().Form().Shown.ProductionDefault;
  for (const auto& before : befores) {
    for (const auto& closing : closings) {
      SCOPED_TRACE(std::string(closing.how) + ", " + before.what);
      if (before.before == Before::kFailedDefault) std::filesystem::create_directories(fallback);
      prompts_ = ScriptedPrompts();
      frmCorvelOptions& dialog = OpenDialog();
      QTest::keyClicks(Control<QLineEdit>(dialog, "txtNUC"), "XYZ");
      Control<QCheckBox>(dialog, "chkProductionRunDefault")->click();
      if (before.before == Before::kReload) {
        auto* dsn = Control<QLineEdit>(dialog, "txtDSN");
        dsn->selectAll();
        QTest::keyClicks(dsn, QString::fromStdString(db_.readOnlyDsn));
      }
      if (before.before != Before::kNothing) {
        QTest::mouseClick(
            Control<QPushButton>(dialog, before.before == Before::kReload ? "Command1(2)" : "Command1(3)"),
            Qt::LeftButton);
        ASSERT_EQ(prompts_.messages.size(), 1u);
      }
      // Another window's edit meanwhile.
      ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Folders", "FolderForReports", closing.how));
      const std::string held = ReadFile(settingsFile_);
      closing.close(dialog);
      QApplication::processEvents();
      EXPECT_EQ(window_->OptionsDialog(), nullptr);
      EXPECT_TRUE(window_->isVisible());
      EXPECT_TRUE(window_->isEnabled());
      EXPECT_FALSE(window_->Ended());
      EXPECT_EQ(prompts_.messages.size(), before.before == Before::kNothing ? 0u : 1u) << prompts_.LastMessage();
      EXPECT_EQ(ReadFile(settingsFile_), held);
      EXPECT_EQ(window_->State().Settings.Connection, stored);
      EXPECT_EQ(window_->Presenter().Form().Shown.ProductionDefault, productionDefault);
      EXPECT_EQ(window_->Presenter().Session().Reader().DSN(), db_.dsn);
      EXPECT_EQ(std::filesystem::is_directory(fallback), before.before == Before::kFailedDefault);
      std::filesystem::remove(fallback);
      EXPECT_FALSE(std::filesystem::exists(fallback));
    }
  }
}

// Two windows on one settings file, both dialogs open: A saves a NUC code,
// the "Production run" default and another data source; then B, opened
// before A's save, changes only the validation folder and presses OK. B
// writes only that: A's save stands, and the next start runs on A's data
// source. B's Exit, with nothing changed in its main window, writes nothing.
TEST_P(OptionsWindowTest, ASecondWindowsOkKeepsWhatTheFirstSaved) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "ProductionDefault", "False"));
  TwoWindows windows;
  ASSERT_NO_FATAL_FAILURE(OpenBoth(windows));
  auto& [promptsA, promptsB, a, b] = windows;
  frmCorvelOptions& dialogA = *a.OptionsDialog();
  auto* dsn = Control<QLineEdit>(dialogA, "txtDSN");
  dsn->selectAll();
  QTest::keyClicks(dsn, QString::fromStdString(db_.readOnlyDsn));
  QTest::keyClicks(Control<QLineEdit>(dialogA, "txtNUC"), "AAA");
  Control<QCheckBox>(dialogA, "chkProductionRunDefault")->click();
  QTest::mouseClick(Control<QPushButton>(dialogA, "Command1(2)"), Qt::LeftButton);
  ASSERT_EQ(promptsA.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u) << promptsA.LastMessage();
  QTest::mouseClick(Control<QPushButton>(dialogA, "Command1(2)"), Qt::LeftButton);
  ASSERT_EQ(a.OptionsDialog(), nullptr) << promptsA.LastMessage();
  EXPECT_EQ(promptsA.messages.size(), 1u) << promptsA.LastMessage();

  frmCorvelOptions& dialogB = *b.OptionsDialog();
  QTest::keyClicks(Control<QLineEdit>(dialogB, "txtValidationPath"), "/srv/b");
  QTest::mouseClick(Control<QPushButton>(dialogB, "Command1(2)"), Qt::LeftButton);
  ASSERT_EQ(b.OptionsDialog(), nullptr) << promptsB.LastMessage();
  EXPECT_TRUE(promptsB.messages.empty()) << promptsB.LastMessage();
  const auto value = [this](const char* section, const char* key) {
    return Ini::ReadProfileStringOrEmpty(settingsFile_, section, key, 300);
  };
  EXPECT_EQ(value("Miscellaneous", "NucCode"), "AAA");
  EXPECT_EQ(value("General", "ProductionDefault"), "True");
  EXPECT_EQ(value("Connection", "DSN"), db_.readOnlyDsn);
  EXPECT_EQ(value("Miscellaneous", "ValidationPath"), "/srv/b/");

  const std::string saved = ReadFile(settingsFile_);
  b.Exit();
  EXPECT_TRUE(b.Ended());
  EXPECT_TRUE(promptsB.messages.empty()) << promptsB.LastMessage();
  EXPECT_EQ(ReadFile(settingsFile_), saved);

  ScriptedPrompts nextPrompts;
  frmCorvelMain next(&nextPrompts);
  next.StartUp("-i " + settingsFile_);
  EXPECT_EQ(next.State().Settings.Connection.Dsn, db_.readOnlyDsn);
  EXPECT_EQ(next.State().Settings.Connection.NucCode, "AAA");
  EXPECT_TRUE(Control<QCheckBox>(next, "chkProductionRun")->isChecked());
}

// While the dialog is open, another program changes the NUC code and a run
// option the dialog does not show, and deletes keys by hand. The dialog's OK
// with only the validation folder changed, and the main window's Exit after
// it, keep every one of those edits; a key deleted by hand stays deleted.
TEST_P(OptionsWindowTest, AnotherProgramsEditsWhileTheDialogIsOpenStay) {
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Subfield5", "7", "TDLC"));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "General", "CancelledOclcRetention", "2"));
  window_ = std::make_unique<frmCorvelMain>(&prompts_);
  window_->StartUp("-i " + settingsFile_);
  window_->show();
  frmCorvelOptions& dialog = OpenDialog();

  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Miscellaneous", "NucCode", "OTHER"));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "OBase", "OtherFields", "856"));
  std::string edited = ReadFile(settingsFile_);
  for (const std::string line : {"7=TDLC\n", "CancelledOclcRetention=2\n"}) {
    const std::size_t at = edited.find(line);
    ASSERT_NE(at, std::string::npos) << edited;
    edited.erase(at, line.size());
  }
  {
    std::ofstream out(settingsFile_, std::ios::binary | std::ios::trunc);
    out << edited;
  }

  QTest::keyClicks(Control<QLineEdit>(dialog, "txtValidationPath"), "/srv/mine");
  QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  ASSERT_EQ(window_->OptionsDialog(), nullptr) << prompts_.LastMessage();
  window_->Exit();
  EXPECT_TRUE(window_->Ended());
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Miscellaneous", "NucCode", 300), "OTHER");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "OBase", "OtherFields", 300), "856");
  EXPECT_EQ(ReadProfileValue(settingsFile_, "Subfield5", "7"), std::nullopt);
  EXPECT_EQ(ReadProfileValue(settingsFile_, "General", "CancelledOclcRetention"), std::nullopt);
  // The one line that changed is the validation folder's.
  std::string saved = ReadFile(settingsFile_);
  const std::string validation = "ValidationPath=/srv/mine/";
  const std::size_t at = saved.find(validation);
  ASSERT_NE(at, std::string::npos) << saved;
  EXPECT_EQ(saved.replace(at, validation.size(), "ValidationPath="), edited);
}

// A settings file made read-only: OK refuses with the file and the system's
// reason and leaves it as it was, mode and all; Exit with nothing changed
// touches nothing. The same for the default file under "OK; make default"
// when it is immutable: neither file is written.
TEST_P(OptionsWindowTest, AReadOnlyOrImmutableFileIsRefusedWithTheReasonAndBothFilesStay) {
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  {
    std::ofstream out(fallback);
    out << "[Connection]\nDSN=default\n";
  }
  const std::string fallbackText = ReadFile(fallback);
  const std::string before = ReadFile(settingsFile_);
  struct stat was {};
  for (const bool immutableDefault : {false, true}) {
    SCOPED_TRACE(immutableDefault ? "immutable default file" : "read-only settings file");
    std::optional<ScopedImmutableFile> flag;
    if (immutableDefault) {
      flag.emplace(fallback);
      if (!flag->Refusal().empty()) {
        if (ScopedImmutableFile::InContinuousIntegration()) FAIL() << flag->Refusal();
        GTEST_SKIP() << flag->Refusal();
      }
    } else {
      std::filesystem::permissions(settingsFile_, std::filesystem::perms(0444));
    }
    ASSERT_EQ(::stat(settingsFile_.c_str(), &was), 0);
    window_ = std::make_unique<frmCorvelMain>(&prompts_);
    window_->StartUp("-i " + settingsFile_);
    window_->show();
    prompts_ = ScriptedPrompts();
    frmCorvelOptions& dialog = OpenDialog();
    QTest::keyClicks(Control<QLineEdit>(dialog, "txtNUC"), "XYZ");
    QTest::mouseClick(Control<QPushButton>(dialog, immutableDefault ? "Command1(3)" : "Command1(2)"),
                      Qt::LeftButton);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                          (immutableDefault ? fallback : settingsFile_) + ": " +
                                          (immutableDefault ? "Operation not permitted." : "Permission denied."));
    ASSERT_NE(window_->OptionsDialog(), nullptr);
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(1)"), Qt::LeftButton);
    window_->Exit();
    EXPECT_TRUE(window_->Ended());
    EXPECT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
    struct stat is {};
    ASSERT_EQ(::stat(settingsFile_.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(ReadFile(settingsFile_), before);
    EXPECT_EQ(ReadFile(fallback), fallbackText);
    flag.reset();
    std::filesystem::permissions(settingsFile_, std::filesystem::perms(0600));
  }
  std::filesystem::remove(fallback);
}

// The operator's sign-on is checked at OK as the reader's is, by signing on:
// an operator the catalogue does not take is refused there, saying why in
// the run's words, and nothing is saved; one that may not replace records
// is saved with a word of it. This catalogue has no accounts, so a password
// typed is not checked, and the OK says so rather than "fine".
TEST_P(OptionsWindowTest, TheOperatorsSignOnIsCheckedAtOk) {
  writer_->Insert("CAT_OPERATOR", {"OPERATOR_ID", "CAT_PROFILE_ID"}, {std::string("cat3"), 7LL});
  writer_->Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {7LL, 12LL});
  AddOperator("cat4", 8);
  writer_->Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {8LL, 12LL});
  writer_->Commit();
  Exec("UPDATE " + db_.prefix + "CAT_PROFILE SET BIB_UPDATE = 'N' WHERE CAT_PROFILE_ID = 8");
  const std::string before = ReadFile(settingsFile_);
  const auto type = [](frmCorvelOptions& dialog, const char* box, const char* text) {
    auto* line = Control<QLineEdit>(dialog, box);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QString::fromLatin1(text));
  };
  const auto ok = [](frmCorvelOptions& dialog) {
    QTest::mouseClick(Control<QPushButton>(dialog, "Command1(2)"), Qt::LeftButton);
  };

  // No profile: the catalogue has no such cataloguing operator.
  frmCorvelOptions& refused = OpenDialog();
  type(refused, "txtWriteUID", "cat3");
  ok(refused);
  ASSERT_NE(window_->OptionsDialog(), nullptr);
  EXPECT_EQ(prompts_.LastMessage().rfind("Cannot sign on to Zerudid.", 0), 0u) << prompts_.LastMessage();
  EXPECT_NE(prompts_.LastMessage().find("no cataloguing operator cat3"), std::string::npos) << prompts_.LastMessage();
  // No accounts: the user ID is to be corrected, never a password.
  EXPECT_NE(prompts_.LastMessage().find("Correct the Zerudid user ID. Nothing was saved."), std::string::npos);
  ok(refused);  // refused again, never stored
  EXPECT_EQ(prompts_.LastMessage().rfind("Cannot sign on to Zerudid.", 0), 0u) << prompts_.LastMessage();
  QTest::mouseClick(Control<QPushButton>(refused, "Command1(1)"), Qt::LeftButton);
  EXPECT_EQ(ReadFile(settingsFile_), before);
  EXPECT_EQ(window_->State().Settings.Connection.WriteUid, "cat1");

  // Another password: taken, and said not to have been checked.
  prompts_ = ScriptedPrompts();
  frmCorvelOptions& password = OpenDialog();
  type(password, "txtWritePWD", "another");
  ok(password);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u);
  EXPECT_NE(prompts_.LastMessage().find("The Zerudid user password was not checked: this catalogue has no accounts"),
            std::string::npos)
      << prompts_.LastMessage();
  ok(password);
  ASSERT_EQ(window_->OptionsDialog(), nullptr) << prompts_.LastMessage();
  EXPECT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
  EXPECT_EQ(window_->State().Settings.Connection.WritePwd, "another");

  // An operator who may not replace records: saved, with a word of it.
  prompts_ = ScriptedPrompts();
  frmCorvelOptions& noRight = OpenDialog();
  type(noRight, "txtWriteUID", "cat4");
  ok(noRight);
  EXPECT_NE(prompts_.LastMessage().find("a production run will not replace records with them.  Reason: 28"),
            std::string::npos)
      << prompts_.LastMessage();
  ok(noRight);
  ASSERT_EQ(window_->OptionsDialog(), nullptr) << prompts_.LastMessage();
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "Write", "UID", 100), "cat4");
}

INSTANTIATE_TEST_SUITE_P(Engines, OptionsWindowTest, ::testing::Values(Engine::SQLite), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
