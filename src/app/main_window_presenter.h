#pragma once
// What the main window does apart from its widgets: the start-up sequence
// (settings file, connection settings, the list of all locations, the run
// options), the locations tab, the input-file browse button, the saving of
// the run options on Exit, and the Perform command with what its run ended in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue_session.h"
#include "app/location_lists_editor.h"
#include "app/location_table.h"
#include "app/shell_prompts.h"
#include "run/loop/perform.h"
#include "run/settings/run_options_storage.h"
#include "run/state/run_state.h"

namespace tamsel {

// How the start-up ended.
enum class StartUpOutcome {
  Opened,    // the window opens on the settings
  Declined,  // the cataloguer would not have a new settings file made
  Refused,   // the name is no settings file (a folder, a device, ...)
};

class MainWindowPresenter {
 public:
  MainWindowPresenter(RunState& state, CatalogueSession& session, ShellPrompts& prompts);

  // The start-up: the settings file from the command line, the connection
  // settings, the sign-on and the location list when all four sign-on values
  // are there, the input file name and the run options. A catalogue that
  // cannot be read gives a message and an empty location list; the window
  // still opens. A value longer than the settings file keeps is named in a
  // message (a connection value stops the sign-on).
  //
  // First the settings file itself: a name given with -i that is not there
  // asks whether a new settings file is to be made there (No: Declined); a
  // name that is no regular file is refused with a message (Refused). Either
  // way nothing is read or written. The default file starts without asking
  // when it is missing (first use).
  StartUpOutcome StartUp(std::string_view commandLine);

  RunState& State() { return state_; }
  CatalogueSession& Session() { return session_; }
  RunOptionsForm& Form() { return form_; }
  const std::vector<LocationEntry>& AllLocations() const { return allLocations_; }
  LocationListsEditor& Locations() { return locations_; }

  // txtInputFile.
  std::string InputFileText;

  // "Program version: 1.2.3".
  static std::string VersionCaption();

  // The shown location list stored, then the run values made from the form
  // and written. A failed write is shown, after `savedBefore` when another
  // part of the settings was saved just before ("The connection settings
  // were saved."); false then.
  bool SaveRunOptions(std::string_view savedBefore = {});
  // Exit's save: as SaveRunOptions, and when the save failed, its message
  // and the question whether to end without saving. True when the program
  // may end: saved, or the cataloguer chose to lose the changes.
  bool SaveRunOptionsForExit();

  // "Browse ..." beside the input file: a chosen file's full name replaces
  // the text; a cancelled dialog changes nothing.
  void BrowseInputFile();

  // The folder the input-file dialog starts in: the text before the last
  // folder separator when it stands after the first character; "" otherwise.
  static std::string InputFileStartFolder(std::string_view inputFile);

  // Perform is in hand from its checks to the end of its run. The run lets
  // window events through at every yield, so a menu command can still arrive
  // meanwhile: Exit, Perform and Options ask here first and are refused.
  // BeginPerform is false (and changes nothing) while one is in hand.
  bool BeginPerform();
  void EndPerform() { performing_ = false; }
  bool MenuCommandsAllowed() const { return !performing_; }

  // The Perform command on the form and input file as they stand: the run
  // shows its progress on `progress`, asks `cancel`, and its messages come
  // through the prompts.
  PerformOutcome Perform(RunProgress& progress, CancelQuery& cancel, RunComponents* components = nullptr);
  // After the run, before the program ends: what the runner's last lines
  // say (the error it ended with, if any; the counts, after an error too;
  // the records a production run could not replace or a test run would
  // leave alone; where it was cancelled) and the summary report's path;
  // otherwise it would go unseen, as the program ends with its run.
  void ReportRunEnd(PerformOutcome outcome);

 private:
  void ReadLocationList();
  StartUpOutcome CheckSettingsFile(bool named);
  // The shown location list stored, then the run values made from the form
  // and written; false with `message` set when the write failed.
  bool WriteRunOptions(std::string& message);

  RunState& state_;
  CatalogueSession& session_;
  ShellPrompts& prompts_;
  RunOptionsForm form_;
  // The run options and the input file as the settings file held them when
  // this window read it or last saved: a save writes only what differs.
  RunOptionsForm formAsRead_;
  std::string inputFileAsRead_;
  std::vector<LocationEntry> allLocations_;
  LocationListsEditor locations_;
  bool performing_ = false;
};

}  // namespace tamsel
