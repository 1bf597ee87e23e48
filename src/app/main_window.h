// The main window: the menu (Exit, Perform, Options) and the tabs of run
// options over the main window's presenter, the selection-rule and report
// editors among them.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string_view>

#include "app/catalogue_session.h"
#include "app/main_window_presenter.h"
#include "app/prompts_for_run.h"
#include "app/report_editor.h"
#include "app/report_work_dialog.h"
#include "app/selection_rule_editor.h"
#include "run/state/run_state.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tamsel {
namespace app {
class ReportEditorWidget;
class ReportWorkWindow;
class SelectionRuleEditorWidget;
}  // namespace app

class DirectionTabWidget;
class LocationsTabWidget;
class OptionsDialogPresenter;
class RunComponents;
class RunOptionControls;
class frmCorvelOptions;
class frmCorvelSplash;

class frmCorvelMain : public QMainWindow {
 public:
  // `prompts` shows the message boxes and file dialogs (tests answer them);
  // nullptr shows Qt's own.
  explicit frmCorvelMain(ShellPrompts* prompts = nullptr, QWidget* parent = nullptr);
  ~frmCorvelMain() override;

  // The start-up: settings, locations and run options onto the tabs, the
  // rule and report editors on the lists just loaded. A settings file
  // declined or refused ends the program at once (Ended), before the window
  // is shown.
  void StartUp(std::string_view commandLine);

  // Menu commands.
  void Exit();
  void Perform();
  void OpenOptions();

  MainWindowPresenter& Presenter() { return presenter_; }
  RunState& State() { return state_; }
  // The Options dialog while it is open; nullptr otherwise.
  frmCorvelOptions* OptionsDialog() const { return optionsDialog_.get(); }
  frmCorvelSplash& ProgressWindow() const { return *splash_; }
  // True once Exit, a performed run or the start-up has ended the program.
  bool Ended() const { return ended_; }
  // The program's exit status once it has ended: 1 after a run that ended
  // with an error, 2 when the settings file was refused, 0 otherwise.
  int ExitStatus() const { return exitStatus_; }
  // The outside components a run uses; nullptr (the default) uses ours.
  void SetRunComponents(RunComponents* components) { components_ = components; }

  // The controls shown from the form, and read back into it.
  void ShowForm();
  void ReadForm();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildGeneralTab();
  QWidget* BuildHowToCopyTab();
  QWidget* BuildReportsTab();
  void OptionsClosed(int outcome);
  void End(int exitStatus = 0);

  RunState state_;
  CatalogueSession session_;
  std::unique_ptr<ShellPrompts> ownPrompts_;
  ShellPrompts& prompts_;
  MainWindowPresenter presenter_;
  // The editors work on the form's rule lines and reports, so whatever they
  // change is saved with the run options.
  PromptsForRun editorMessages_;
  app::SelectionRuleEditor ruleEditor_;
  app::ReportWorkDialog reportWork_;
  std::unique_ptr<app::ReportEditor> reportEditor_;
  std::unique_ptr<RunOptionControls> controls_;
  QTabWidget* sstab1_;
  QLineEdit* txtInputFile_;
  QLabel* lblVersion_;
  app::SelectionRuleEditorWidget* ruleEditorWidget_;
  app::ReportWorkWindow* reportWorkWindow_;
  app::ReportEditorWidget* reportEditorWidget_;
  DirectionTabWidget* oclcBaseTab_;
  DirectionTabWidget* catalogueBaseTab_;
  LocationsTabWidget* locationsTab_;
  std::unique_ptr<frmCorvelSplash> splash_;
  std::unique_ptr<OptionsDialogPresenter> optionsPresenter_;
  std::unique_ptr<frmCorvelOptions> optionsDialog_;
  // A closed dialog waits here until the next opening: it must not go while
  // its own button's handler is still running.
  std::unique_ptr<frmCorvelOptions> closedDialog_;
  RunComponents* components_ = nullptr;
  bool ended_ = false;
  int exitStatus_ = 0;
};

}  // namespace tamsel
