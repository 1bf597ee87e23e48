/*
 * Keeps one process-wide command line text, built from main's arguments or set directly, and hands
 * it back by reference.
 */
#include "platform/command_line.h"

namespace tamsel {
namespace {
std::string commandLine;
}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text.push_back(' ');
    // A null argument counts as empty. Only a blank brings quotes; quotes or tabs inside an
    // argument are copied as they are.
    const std::string_view argument = argv[i] == nullptr ? std::string_view() : argv[i];
    if (argument.find(' ') != std::string_view::npos) {
      text.push_back('"');
      text += argument;
      text.push_back('"');
    } else {
      text += argument;
    }
  }
  commandLine = std::move(text);
}

void SetCommandLineText(std::string_view text) { commandLine = std::string(text); }

const std::string& CommandLine() { return commandLine; }

}  // namespace tamsel
