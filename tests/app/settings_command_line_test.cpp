#include "app/settings_command_line.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

struct CommandLineCase {
  const char* commandLine;
  const char* settingsFile;
};

TEST(SettingsFileFromCommandLine, TakesThePathAfterTheSwitch) {
  const CommandLineCase cases[] = {
      {"", "Tamsel.INI"},
      {"-i C:\\data\\run.ini", "C:\\data\\run.ini"},
      {" -i C:\\data\\run.ini -x", "C:\\data\\run.ini"},
      {" -i \"C:\\my data\\run file.ini\"", "C:\\my data\\run file.ini"},
      {" -i \"/home/me/my-settings/run.ini\" -x", "/home/me/my-settings/run.ini"},
      {" -I run.ini", "Tamsel.INI"},
      // A name without a folder is the current folder's file, never the
      // configuration folder's namesake.
      {"-x -i run.ini", "./run.ini"},
      {"-i Tamsel.INI", "./Tamsel.INI"},
      {"-i \"Tamsel.INI\"", "./Tamsel.INI"},
      {"-i ./run.ini", "./run.ini"},
      {"-i sub\\run.ini", "sub\\run.ini"},
      // Hyphens inside a path are no switch.
      {" -i C:\\my-settings\\run.ini", "C:\\my-settings\\run.ini"},
      {"-i /home/me/my-settings/run.ini", "/home/me/my-settings/run.ini"},
      {"-i run.ini-2 -v", "./run.ini-2"},
      {" -i \"unclosed path", "./unclosed path"},
      // Nothing, or only another switch, after the switch: the default.
      {"-i", "Tamsel.INI"},
      {"-i   -x", "Tamsel.INI"},
      {"-i \"\"", "Tamsel.INI"},
  };
  for (const CommandLineCase& c : cases) {
    EXPECT_EQ(SettingsFileFromCommandLine(c.commandLine), c.settingsFile) << "command line: " << c.commandLine;
  }
}

}  // namespace
}  // namespace tamsel
