#pragma once
// The settings file named on the command line after " -i".
#include <string>
#include <string_view>

namespace tamsel {

// The path after the first " -i" (the letter case counts; the command line
// may begin with "-i"). A path in double quotes is taken whole up to its
// closing quote; an unquoted one ends before the next " -" (another switch),
// so hyphens inside a path stay. A name without a folder means the file in
// the current folder ("./" is put in front). "Tamsel.INI" (the configuration
// folder's) when there is no " -i" or no path after it.
std::string SettingsFileFromCommandLine(std::string_view commandLine);

}  // namespace tamsel
