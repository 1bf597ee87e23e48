#pragma once
// The program's command line as one text: the arguments after the program's
// name, joined by blanks, an argument holding a blank put in double quotes
// (so " -i" followed by a quoted path reads as it was typed).
#include <string>
#include <string_view>

namespace tamsel {

// Records the arguments `main` received.
void SetCommandLine(int argc, const char* const* argv);

// Sets the text directly (tests, or a caller that builds it itself).
void SetCommandLineText(std::string_view text);

// The recorded text; "" when none was recorded.
const std::string& CommandLine();

}  // namespace tamsel
