// A start reads the settings file as it is saved: one text, under one lock,
// every value of the connection and of the run options taken from that
// text, and the values the default connection file gives taken from one
// text of it. Checked while another program saves both files again and
// again, each save changing every key at once: no load ever takes values of
// two saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/run_options_storage.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

// The keys of one save of the settings file, every value of generation n.
std::vector<ProfileKeyValue> SettingsKeys(int n) {
  const std::string g = std::to_string(n);
  return {
      {"Connection", "DSN", "dsn" + g},
      {"Connection", "TNP", "tnp" + g + "."},
      {"Folders", "FolderForReports", "/reports/" + g + "/"},
      {"Miscellaneous", "NucCode", "NUC" + g},
      {"Miscellaneous", "Happening", g},
      {"General", "OmitRecordsWithCertain040Codes", "aGPO" + g},
      {"General", "Test0", "SOURCE " + g},
      {"General", "Test1", "NONE"},
      {"OBase", "OtherFields", "5" + g.substr(g.size() - 1) + "X"},
      {"VBase", "Note040Copy", "DLC" + g},
      {"Reports", "1", "Weekly" + g + "\t1001"},
      {"Reports", "2", "NONE"},
  };
}

// The keys of one save of the default connection file: the sign-ons, which
// the settings file leaves to it.
std::vector<ProfileKeyValue> FallbackKeys(int n) {
  const std::string g = std::to_string(n);
  return {
      {"Read", "UID", "reader" + g},
      {"Read", "PWD", "readpass" + g},
      {"Write", "UID", "operator" + g},
      {"Write", "PWD", "writepass" + g},
      {"Miscellaneous", "ValidationPath", "/validation/" + g + "/"},
  };
}

class SettingsLoadWholeTest : public SettingsFolderTest {};

TEST_F(SettingsLoadWholeTest, ALoadDuringSavesTakesEveryValueFromOneSave) {
  const std::string settings = PathOf("Tamsel.INI");
  const std::string fallback = PathOf("DravikDefaultConnection.ini");
  ASSERT_TRUE(WritePrivateProfileStrings(SettingsKeys(0), settings));
  ASSERT_TRUE(WritePrivateProfileStrings(FallbackKeys(0), fallback));
  // Another program saves both files, each save all its keys at once, until
  // it is stopped.
  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    for (int n = 1;; ++n) {
      if (!WritePrivateProfileStrings(SettingsKeys(n), settings)) ::_exit(1);
      if (!WritePrivateProfileStrings(FallbackKeys(n), fallback)) ::_exit(2);
    }
  }
  constexpr int kLoads = 300;
  int mixed = 0;
  std::vector<int> generations;
  for (int load = 0; load < kLoads; ++load) {
    // As a start loads: the settings file once, for the connection and the
    // run options; the default connection file once.
    const ProfileText text = ProfileText::Read(settings);
    ASSERT_EQ(text.Result(), ProfileReadResult::kRead) << text.Problem();
    ConnectionSettings connection;
    connection.SettingsFile = settings;
    LoadConnectionSettings(connection, text, ProfileText::Read(fallback), fallback);
    RunOptionsForm form;
    RunSettings run;
    LoadRunOptions(text, form, run);

    const std::string dsn = connection.Dsn;
    ASSERT_EQ(dsn.rfind("dsn", 0), 0u) << dsn;
    const int n = std::stoi(dsn.substr(3));
    generations.push_back(n);
    const std::string g = std::to_string(n);
    const bool whole = connection.TableNamePrefix == "tnp" + g + "." &&
                       connection.FolderForReports == "/reports/" + g + "/" && connection.NucCode == "NUC" + g &&
                       connection.Happening == n && form.Omit040Text == "aGPO" + g &&
                       form.RuleLines == std::vector<std::string>{"SOURCE " + g} &&
                       form.OclcBaseTab.OtherFields == "5" + g.substr(g.size() - 1) + "X" &&
                       form.CatalogueBaseTab.Note040Copy == "DLC" + g && form.Reports.size() == 1 &&
                       form.Reports[0].ReportName == "Weekly" + g;
    // The sign-ons from one text of the default file.
    const std::string m = connection.ReadUid.substr(6);
    const bool wholeFallback = connection.ReadUid.rfind("reader", 0) == 0 && connection.ReadPwd == "readpass" + m &&
                               connection.WriteUid == "operator" + m && connection.WritePwd == "writepass" + m &&
                               connection.ValidationPath == "/validation/" + m + "/";
    if (!whole || !wholeFallback) {
      ++mixed;
      ADD_FAILURE() << "load " << load << " took values of two saves: DSN " << dsn << ", TNP "
                    << connection.TableNamePrefix << ", NUC " << connection.NucCode << ", reader "
                    << connection.ReadUid << ", reader's password " << connection.ReadPwd << ", operator "
                    << connection.WriteUid;
    }
  }
  ::kill(saver, SIGKILL);
  int status = 0;
  ::waitpid(saver, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the saver stopped: " << status;
  std::sort(generations.begin(), generations.end());
  const auto distinct = std::unique(generations.begin(), generations.end()) - generations.begin();
  std::cout << "[ property ] " << kLoads << " loads during saves of " << distinct << " generations, " << mixed
            << " took values of two saves\n";
}

}  // namespace
}  // namespace tamsel
