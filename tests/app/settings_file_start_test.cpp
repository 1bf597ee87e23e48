// The settings file the window program starts on: a name given with -i that
// is not there is asked about before a new file is made there; a name that
// is no regular file is refused. Neither reads nor writes anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/main_window_presenter.h"
#include "scoped_current_folder.h"
#include "scoped_environment.h"
#include "scoped_temp_folder.h"
#include "scripted_prompts.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

class SettingsFileStartTest : public ::testing::Test {
 protected:
  StartUpOutcome StartUp(const std::string& commandLine) {
    state_ = RunState();
    prompts_ = ScriptedPrompts();
    MainWindowPresenter presenter(state_, session_, prompts_);
    return presenter.StartUp(commandLine);
  }
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_.Path()), {}));
  }

  ScopedTempFolder folder_{"tamsel-settings-start"};
  RunState state_;
  CatalogueSession session_;
  ScriptedPrompts prompts_;
};

TEST_F(SettingsFileStartTest, AMissingNamedFileIsAskedAboutWithItsFullPath) {
  ScopedCurrentFolder current(folder_.Path());
  const std::string full = (fs::current_path() / "Tamsl.INI").string();
  const std::string question = "The settings file " + full +
                               " does not exist.\n\nA new settings file will be made there, starting from empty "
                               "settings. Go on?";

  // No: the program ends, and nothing is made.
  state_ = RunState();
  prompts_ = ScriptedPrompts();
  prompts_.answers = {false};
  {
    MainWindowPresenter presenter(state_, session_, prompts_);
    EXPECT_EQ(presenter.StartUp("-i Tamsl.INI"), StartUpOutcome::Declined);
  }
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(prompts_.questions[0].text, question);
  EXPECT_EQ(prompts_.questions[0].caption, "Tamsel");
  // Enter, pressed in haste on a mistyped name, makes nothing.
  EXPECT_EQ(prompts_.questions[0].preset, DefaultAnswer::No);
  EXPECT_TRUE(prompts_.messages.empty());
  EXPECT_EQ(EntriesInFolder(), 0u);

  // Yes: the window opens on empty settings; the file comes with the first
  // save.
  prompts_ = ScriptedPrompts();
  prompts_.answers = {true};
  MainWindowPresenter presenter(state_, session_, prompts_);
  EXPECT_EQ(presenter.StartUp("-i Tamsl.INI"), StartUpOutcome::Opened);
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  EXPECT_EQ(state_.Settings.Connection.SettingsFile, "./Tamsl.INI");
  // Nothing changed yet: nothing written, no file made.
  ASSERT_TRUE(presenter.SaveRunOptions());
  EXPECT_FALSE(fs::exists(full));
  presenter.Form().Shown.CancelledOclcRetention = 1;
  ASSERT_TRUE(presenter.SaveRunOptions());
  EXPECT_TRUE(fs::is_regular_file(full));
}

// A folder, a device, a FIFO, a link to nothing, a file in a folder that is
// not there: refused at once, the name and the reason said, nothing opened
// (a FIFO would block the opening) and nothing written.
TEST_F(SettingsFileStartTest, ANameThatIsNoRegularFileIsRefused) {
  fs::create_directory(folder_.PathOf("folder.INI"));
  ASSERT_EQ(::mkfifo(folder_.PathOf("fifo.INI").c_str(), 0600), 0);
  fs::create_symlink(folder_.PathOf("nowhere.INI"), folder_.PathOf("dangling.INI"));
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {folder_.PathOf("folder.INI"), "is a folder"},
      {folder_.PathOf("fifo.INI"), "is a FIFO (named pipe)"},
      {"/dev/zero", "is a device"},
      {"/dev/null", "is a device"},
      {folder_.PathOf("dangling.INI"), "is a link to a file that does not exist"},
      {folder_.PathOf("absent/Tamsel.INI"),
       "cannot be made, as its folder " + folder_.PathOf("absent") + " does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartUp("-i \"" + c.name + "\""), StartUpOutcome::Refused) << c.name;
    EXPECT_TRUE(prompts_.questions.empty()) << c.name;
    ASSERT_EQ(prompts_.messages.size(), 1u) << c.name;
    EXPECT_EQ(prompts_.LastMessage(), "The settings file " + c.name + " " + c.reason +
                                          ", so it cannot be used as a settings file. The program ends.");
    EXPECT_EQ(prompts_.messages[0].caption, "Tamsel");
  }
  EXPECT_TRUE(fs::is_empty(folder_.PathOf("folder.INI")));
  EXPECT_TRUE(fs::is_fifo(folder_.PathOf("fifo.INI")));
  EXPECT_FALSE(fs::exists(folder_.PathOf("nowhere.INI")));
  EXPECT_FALSE(fs::exists(folder_.PathOf("absent")));
  EXPECT_EQ(EntriesInFolder(), 3u);
}

// First use: the default settings file, and even its folder, may be missing.
TEST_F(SettingsFileStartTest, TheDefaultFileStartsWithoutAskingWhenMissing) {
  ScopedEnvironment config("TAMSEL_CONFIG_DIR", folder_.PathOf("config").c_str());
  for (const char* commandLine : {"", "-i", "-x"}) {
    EXPECT_EQ(StartUp(commandLine), StartUpOutcome::Opened) << commandLine;
    EXPECT_TRUE(prompts_.questions.empty()) << commandLine;
    EXPECT_TRUE(prompts_.messages.empty()) << commandLine << ": " << prompts_.LastMessage();
    EXPECT_EQ(state_.Settings.Connection.SettingsFile, "Tamsel.INI");
  }
  EXPECT_EQ(EntriesInFolder(), 0u);
}

// A regular file, or a link to one, opens as it always did.
TEST_F(SettingsFileStartTest, AnExistingFileOrALinkToOneOpensWithoutAQuestion) {
  const std::string file = folder_.PathOf("run.INI");
  { std::ofstream(file) << "[File]\nName=/data/in.mrc\n"; }
  fs::create_symlink(file, folder_.PathOf("link.INI"));
  for (const std::string& name : {file, folder_.PathOf("link.INI")}) {
    EXPECT_EQ(StartUp("-i " + name), StartUpOutcome::Opened) << name;
    EXPECT_TRUE(prompts_.questions.empty()) << name;
    EXPECT_TRUE(prompts_.messages.empty()) << name << ": " << prompts_.LastMessage();
    EXPECT_EQ(state_.Settings.Connection.InputFile, "/data/in.mrc") << name;
  }
}

}  // namespace
}  // namespace tamsel
