#pragma once
// The Perform command: the one road into a run, from the main window and
// from the command-line runner alike. It fixes test or production run, checks
// the input file name, forms the report-file prefix, stores the file name
// (when asked to) and the run options in the settings file and performs the
// run.
#include <string>

#include "run/state/run_interfaces.h"
#include "run/settings/run_options_storage.h"
#include "run/state/run_state.h"

namespace tamsel {

class ZerudidReaderClass7;
struct RunComponents;

// What the main window (or the runner) hands to Perform.
struct PerformRequest {
  bool ProductionRun = false;  // "Pro&duction run" box
  std::string InputFileText;   // the input file box, as typed
  RunOptionsForm Form;         // the run options as the tabs show them
  // The window keeps the input file in [File] Name for the next start; a
  // file named on the runner's command line is for its run only.
  bool SaveInputFile = true;
  // What the window read from the settings file when it opened or last
  // saved: only what differs from it is written, and it is brought up to
  // date by the save. nullptr writes every run-option key and the file name.
  RunOptionsForm* FormAsRead = nullptr;
  std::string* InputFileAsRead = nullptr;
};

enum class PerformOutcome {
  // A check failed: a message was shown and nothing else happened; the main
  // window stays for another attempt.
  NotStarted,
  // The run ended and its summary report was written; RunErrorText empty.
  Completed,
  // The run ended with an error (RunErrorText says which, also when the
  // catalogue has no LIBRARY row); the summary report was written when it
  // could be.
  EndedWithError,
};

// Performs the command. `state.Settings.Connection` must hold the settings
// file path and the connection values loaded at start-up; the reader is the
// shell's catalogue reader, used in place. `components` replaces the two
// outside components (tests); nullptr uses ours.
PerformOutcome Perform(const PerformRequest& request, RunState& state, ZerudidReaderClass7& reader, RunUi& ui,
                       RunComponents* components = nullptr);

// The input file's name without its folder; "\" and "/" both separate
// folders. Empty when the text ends in a separator or blanks after one.
std::string InputFileName(std::string_view inputFile);

}  // namespace tamsel
