#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "app/direction_tab_widget.h"
#include "app/locations_tab_widget.h"
#include "app/options_dialog.h"
#include "app/progress_window.h"
#include "app/prompts_for_run.h"
#include "app/qt_shell_prompts.h"
#include "app/qt_text.h"
#include "app/report_editor_widget.h"
#include "app/report_work_window.h"
#include "app/run_option_controls.h"
#include "app/selection_rule_editor_widget.h"
#include "run/loop/perform.h"

namespace tamsel {
namespace {

ShellPrompts& PromptsOrOwn(ShellPrompts* given, std::unique_ptr<ShellPrompts>& own, QWidget* window) {
  if (given != nullptr) return *given;
  own = std::make_unique<QtShellPrompts>(window);
  return *own;
}

// The progress window as a run from the main window sees it: the main window
// goes before the progress window first lets events through, so that at
// every later yield of the run the progress window is the only window.
class ProgressOnly : public RunProgress {
 public:
  ProgressOnly(frmCorvelSplash& splash, std::function<void()> hideMainWindow)
      : splash_(splash), hideMainWindow_(std::move(hideMainWindow)) {}
  void ShowStarted(std::string_view startedText) override {
    hideMainWindow_();
    splash_.ShowStarted(startedText);
  }
  void SetProcessingStep(std::string_view text) override { splash_.SetProcessingStep(text); }
  void SetRecordsRetrieved(std::string_view text) override { splash_.SetRecordsRetrieved(text); }
  void SetRecordsChanged(std::string_view text) override { splash_.SetRecordsChanged(text); }
  void SetCancelButton(CancelButton state) override { splash_.SetCancelButton(state); }

 private:
  frmCorvelSplash& splash_;
  std::function<void()> hideMainWindow_;
};

}  // namespace

frmCorvelMain::frmCorvelMain(ShellPrompts* prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompts_(PromptsOrOwn(prompts, ownPrompts_, this)),
      presenter_(state_, session_, prompts_),
      editorMessages_(prompts_),
      ruleEditor_(presenter_.Form().RuleLines, state_.RuleKindByCode, editorMessages_),
      reportWork_(editorMessages_) {
  setObjectName(QStringLiteral("frmCorvelMain"));
  setWindowTitle(ToQt(kProgramTitle));

  // The three commands stand on the menu bar itself, in this order.
  QAction* exitAction = menuBar()->addAction(QStringLiteral("E&xit"));
  exitAction->setObjectName(QStringLiteral("mnuExit"));
  QAction* performAction = menuBar()->addAction(QStringLiteral("&Perform"));
  performAction->setObjectName(QStringLiteral("mnuPerform"));
  QAction* optionsAction = menuBar()->addAction(QStringLiteral("&Options"));
  optionsAction->setObjectName(QStringLiteral("mnuOptions"));
  connect(exitAction, &QAction::triggered, this, [this] { Exit(); });
  connect(performAction, &QAction::triggered, this, [this] { Perform(); });
  connect(optionsAction, &QAction::triggered, this, [this] { OpenOptions(); });

  controls_ = std::make_unique<RunOptionControls>(this);
  // One report dialog for the whole program, modal over this window.
  reportWorkWindow_ = new app::ReportWorkWindow(this);
  reportEditor_ = std::make_unique<app::ReportEditor>(presenter_.Form().Reports, state_.ElementUse, state_.Elements,
                                                      reportWork_, *reportWorkWindow_, editorMessages_);
  sstab1_ = new QTabWidget(this);
  sstab1_->setObjectName(QStringLiteral("SSTab1"));
  sstab1_->addTab(BuildGeneralTab(), QStringLiteral("General"));
  sstab1_->addTab(BuildHowToCopyTab(), QStringLiteral("How to copy"));
  sstab1_->addTab(controls_->GeneralActionsPage(), QStringLiteral("General actions"));
  sstab1_->addTab(controls_->AdditionalActionsPage(), QStringLiteral("Additional actions"));
  locationsTab_ = new LocationsTabWidget(presenter_.Locations(), sstab1_);
  sstab1_->addTab(locationsTab_, QStringLiteral("Locations"));
  sstab1_->addTab(BuildReportsTab(), QStringLiteral("Reports"));
  setCentralWidget(sstab1_);

  splash_ = std::make_unique<frmCorvelSplash>();
  ShowForm();
}

frmCorvelMain::~frmCorvelMain() = default;

QWidget* frmCorvelMain::BuildGeneralTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* inputFrame = new QGroupBox(QStringLiteral("Source file of MARC records from OCLC"), page);
  auto* inputLayout = new QHBoxLayout(inputFrame);
  txtInputFile_ = new QLineEdit(inputFrame);
  txtInputFile_->setObjectName(QStringLiteral("txtInputFile"));
  txtInputFile_->setMinimumWidth(420);
  auto* browse = new QPushButton(QStringLiteral("Browse ..."), inputFrame);
  browse->setObjectName(QStringLiteral("Command1"));
  connect(browse, &QPushButton::clicked, this, [this] {
    presenter_.InputFileText = FromQt(txtInputFile_->text(), presenter_.InputFileText);
    presenter_.BrowseInputFile();
    txtInputFile_->setText(ToQt(presenter_.InputFileText));
  });
  inputLayout->addWidget(txtInputFile_, 1);
  inputLayout->addWidget(browse);
  layout->addWidget(inputFrame);
  layout->addWidget(controls_->ProductionRunBox());
  layout->addStretch(1);
  lblVersion_ = new QLabel(ToQt(MainWindowPresenter::VersionCaption()), page);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  layout->addWidget(lblVersion_);
  return page;
}

QWidget* frmCorvelMain::BuildHowToCopyTab() {
  auto* sstab2 = new QTabWidget(this);
  sstab2->setObjectName(QStringLiteral("SSTab2"));

  ruleEditorWidget_ = new app::SelectionRuleEditorWidget(ruleEditor_, sstab2);
  sstab2->addTab(ruleEditorWidget_, QStringLiteral("Select the base record"));

  catalogueBaseTab_ = new DirectionTabWidget('V', sstab2);
  sstab2->addTab(catalogueBaseTab_, QStringLiteral("When Zerudid is base record"));

  auto* oclcPage = new QWidget(sstab2);
  auto* oclcLayout = new QVBoxLayout(oclcPage);
  oclcBaseTab_ = new DirectionTabWidget('O', oclcPage);
  oclcLayout->addWidget(oclcBaseTab_);
  oclcLayout->addWidget(controls_->OverlayAlwaysBox());
  sstab2->addTab(oclcPage, QStringLiteral("When OCLC is base record"));

  sstab2->addTab(controls_->NotQuiteAMatchPage(), QStringLiteral("Not quite a match"));
  return sstab2;
}

QWidget* frmCorvelMain::BuildReportsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  reportEditorWidget_ = new app::ReportEditorWidget(*reportEditor_, page);
  layout->addWidget(reportEditorWidget_, 1);
  layout->addWidget(controls_->Omit040Frame());
  return page;
}

void frmCorvelMain::StartUp(std::string_view commandLine) {
  const StartUpOutcome outcome = presenter_.StartUp(commandLine);
  if (outcome != StartUpOutcome::Opened) {
    End(outcome == StartUpOutcome::Refused ? 2 : 0);
    return;
  }
  ruleEditor_.ListLoaded();
  reportEditor_->ListLoaded();
  ShowForm();
  sstab1_->setCurrentIndex(0);
  // The input file is what the cataloguer most often types first.
  txtInputFile_->setFocus();
  adjustSize();
  setFixedSize(sizeHint());
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

void frmCorvelMain::ShowForm() {
  const RunOptionsForm& form = presenter_.Form();
  txtInputFile_->setText(ToQt(presenter_.InputFileText));
  controls_->Show(form);
  oclcBaseTab_->Show(form.OclcBaseTab);
  catalogueBaseTab_->Show(form.CatalogueBaseTab);
  ruleEditorWidget_->SetDefaultZerudidBase(form.Shown.DefaultZerudidBase);
  ruleEditorWidget_->Refresh();
  reportEditorWidget_->Refresh();
  locationsTab_->Refresh();
}

void frmCorvelMain::ReadForm() {
  RunOptionsForm& form = presenter_.Form();
  presenter_.InputFileText = FromQt(txtInputFile_->text(), presenter_.InputFileText);
  controls_->Read(form);
  oclcBaseTab_->Read(form.OclcBaseTab);
  catalogueBaseTab_->Read(form.CatalogueBaseTab);
  // The rule lines and the reports are the form's own, edited in place.
  form.Shown.DefaultZerudidBase = ruleEditorWidget_->DefaultZerudidBase();
}

void frmCorvelMain::End(int exitStatus) {
  ended_ = true;
  exitStatus_ = exitStatus;
  close();
  // exit() would also end every event loop started later (a dialog's) when
  // none runs now, as in the tests; main takes the status from ExitStatus.
  QCoreApplication::quit();
}

void frmCorvelMain::Exit() {
  if (!presenter_.MenuCommandsAllowed()) return;
  ReadForm();
  // A refused save keeps the window and its edits, unless the cataloguer
  // chooses to lose them.
  if (!presenter_.SaveRunOptionsForExit()) return;
  End();
}

void frmCorvelMain::Perform() {
  if (!presenter_.BeginPerform()) return;
  ReadForm();
  ProgressOnly progress(*splash_, [this] {
    menuBar()->setEnabled(false);
    hide();
  });
  const PerformOutcome outcome = presenter_.Perform(progress, *splash_, components_);
  if (outcome == PerformOutcome::NotStarted) {
    presenter_.EndPerform();
    return;
  }
  // The program ends with its run: the commands stay refused.
  splash_->hide();
  presenter_.ReportRunEnd(outcome);
  End(outcome == PerformOutcome::EndedWithError ? 1 : 0);
}

void frmCorvelMain::closeEvent(QCloseEvent* event) {
  // The window manager's close button and Alt+F4 act as Exit, so the edits
  // are saved; End's own close passes. Refused, as Exit is, while a run is in
  // hand, and while the Options dialog is open (its own buttons end it).
  if (!ended_ && optionsDialog_ == nullptr) Exit();
  if (ended_) {
    event->accept();
  } else {
    event->ignore();
  }
}

void frmCorvelMain::OpenOptions() {
  if (!presenter_.MenuCommandsAllowed()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  closedDialog_.reset();
  optionsPresenter_ =
      std::make_unique<OptionsDialogPresenter>(state_.Settings.Connection, presenter_.Form().Shown, session_, prompts_);
  optionsPresenter_->Open();
  optionsDialog_ = std::make_unique<frmCorvelOptions>(
      *optionsPresenter_, [this](OptionsOutcome outcome) { OptionsClosed(static_cast<int>(outcome)); });
  optionsDialog_->ShowFields();
  optionsDialog_->show();
  optionsDialog_->adjustSize();
  if (const QScreen* screen = optionsDialog_->screen()) {
    const QRect area = screen->availableGeometry();
    optionsDialog_->move(area.x() + (area.width() - optionsDialog_->width()) / 2,
                         area.y() + (area.height() - optionsDialog_->height()) / 2);
  }
  setEnabled(false);
  QApplication::restoreOverrideCursor();
  hide();
}

void frmCorvelMain::OptionsClosed(int outcome) {
  // Giving up after a failed list goes on as a stored definition does (the
  // main window's run options are saved); nothing of the dialog was stored.
  const auto ended = static_cast<OptionsOutcome>(outcome);
  if (ended == OptionsOutcome::Saved || ended == OptionsOutcome::Abandoned) {
    ReadForm();
    presenter_.SaveRunOptions(ended == OptionsOutcome::Saved ? "The connection settings were saved." : "");
  }
  show();
  setEnabled(true);
  QApplication::processEvents();
  activateWindow();
  closedDialog_ = std::move(optionsDialog_);
}

}  // namespace tamsel
