// The enhancement run without windows:
//   tamsel-run -i <settings file> [--production | --test] [--input <file>]
// Ctrl-C asks the run to stop after the record in hand (the summary report
// is still written) and end with 130, as a shell reports a program that
// SIGINT ended; a second Ctrl-C ends the program at once.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "platform/command_line.h"
#include "platform/file_size_limit.h"
#include "run/loop/run_command_line.h"

namespace {

volatile std::sig_atomic_t cancelRequested = 0;

extern "C" void OnInterrupt(int) {
  cancelRequested = 1;
  std::signal(SIGINT, SIG_DFL);
}

class InterruptCancel : public tamsel::CancelQuery {
 public:
  bool CancelRequested() const override { return cancelRequested != 0; }
};

}  // namespace

int main(int argc, char** argv) {
  tamsel::SetCommandLine(argc, argv);
  std::signal(SIGINT, OnInterrupt);
  // A catalogue that cannot grow past a shell's file-size limit takes no
  // writes: the run stops at the record in hand and says so.
  tamsel::IgnoreFileSizeSignal();
  InterruptCancel cancel;
  return tamsel::RunCommandLine(argc, argv, std::cout, std::cerr, cancel, isatty(STDOUT_FILENO) != 0);
}
