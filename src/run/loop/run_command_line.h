#pragma once
// The run without windows:
//   tamsel-run -i <settings file> [--production | --test] [--input <file>]
// The same settings file, checks, report files and summary report as the
// Perform command of the main window, through the same entry; a file given
// with --input is read in this run only and not written into the settings
// file. Each option at most once; --production and --test exclude each
// other. Progress goes to `out` on one line; messages to `err`.
#include <ostream>

#include "run/state/run_interfaces.h"

namespace tamsel {

// Exit codes.
inline constexpr int kRunExitOk = 0;
inline constexpr int kRunExitRunError = 1;  // the run ended with an error (see its summary)
inline constexpr int kRunExitNotStarted = 2;  // bad or repeated arguments, or Perform refused to start
// The run was cancelled (Ctrl-C): the status a shell gives a program that
// SIGINT ended, 128 + 2, whatever the records done before the cancel.
inline constexpr int kRunExitCancelled = 130;

// `cancel` is asked after each record (Ctrl-C in the program). With
// `interactive` the progress line is rewritten in place.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, CancelQuery& cancel,
                   bool interactive);

}  // namespace tamsel
