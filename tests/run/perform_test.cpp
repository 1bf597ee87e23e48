// The Perform command's checks of the input file name, its prefix and the
// keys it stores before a run.
#include "run/loop/perform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/zerudid_reader_class7.h"
#include "marc/ini.h"
#include "scoped_time_zone.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

TEST(InputFileName, BothSeparatorsEndTheFolder) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"oclc.mrc", "oclc.mrc"},
      {"c:\\files\\oclc.mrc", "oclc.mrc"},
      {"/home/me/oclc.mrc", "oclc.mrc"},
      {"c:\\files/sub\\oclc.mrc", "oclc.mrc"},
      {"files/sub\\ oclc.mrc ", "oclc.mrc"},
      {"c:\\files\\", ""},
      {"/home/me/   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(InputFileName(c.path), c.name) << c.path;
}

// Sets a prefix that passes the checks and a data source that cannot be reached. A run that gets
// past the checks then ends for want of a catalogue rather than reading one.
class PerformChecks : public SettingsFolderTest {
 protected:
  PerformChecks() {
    state_.Settings.Connection.TableNamePrefix = "main.";
    state_.Settings.Connection.Dsn = "tamsel_nowhere";  // no such data source
  }
  // Each call builds a fresh request from the given text, with the same file-name option for every
  // case.
  PerformOutcome Run(const std::string& inputText) {
    PerformRequest request;
    request.InputFileText = inputText;
    request.Form.Shown.FileNameOption = 3;
    RunUi ui{progress_, cancel_, messages_, files_};
    return Perform(request, state_, reader_, ui);
  }
  RunState state_;
  ZerudidReaderClass7 reader_;
  SilentProgress progress_;
  NeverCancel cancel_;
  RecordedMessages messages_;
  NoFileChooser files_;
};

TEST_F(PerformChecks, EmptyNameAndFolderOnlyAreRefusedWithTheirMessages) {
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Supply a file name"},
      {"   ", "Supply a file name"},
      {"\t", "Supply a file name"},
      {" \t\r\n\v\f ", "Supply a file name"},
      {"c:\\oclc\\", "Supply a file name, not just a folder name"},
      {"/data/oclc/  ", "Supply a file name, not just a folder name"},
  };
  for (const auto& c : cases) {
    // The messages are reset for each case, so Last and Count describe only this run.
    messages_ = RecordedMessages();
    EXPECT_EQ(Run(c.text), PerformOutcome::NotStarted) << c.text;
    EXPECT_EQ(messages_.Last, c.message);
    EXPECT_EQ(messages_.LastCaption, "Tamsel");
    // The prefix stays empty because the refusal comes before the report prefix is derived from
    // the name.
    EXPECT_EQ(state_.ReportFilePrefix, "");
  }
  // No refused case creates the settings file.
  EXPECT_FALSE(std::filesystem::exists(PathOf("Tamsel.INI")));
}

// A time zone the system cannot read (a name misspelt, a city alone, TZ
// empty) would be kept as UTC, every date an hour or more off: the run is
// not started, and the message names it. Nothing is written.
TEST_F(PerformChecks, AZoneTheSystemCannotReadStopsTheRunNamingIt) {
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  const struct {
    const char* tz;
    const char* words;
  } cases[] = {
      {"Europe/Londn", "The time zone TZ names (\"Europe/Londn\") is not one this system knows"},
      {"London", "The time zone TZ names (\"London\") is not one this system knows"},
      {"", "TZ is set but empty, which names no time zone"},
  };
  for (const auto& c : cases) {
    // TZ holds the case's value only within this loop pass.
    const ScopedTimeZone zone(c.tz);
    messages_ = RecordedMessages();
    EXPECT_EQ(Run("oclc.mrc"), PerformOutcome::NotStarted) << c.tz;
    // rfind(words, 0) == 0 checks only that the message begins with the words. The middle may
    // vary, so only its ending is checked below.
    EXPECT_EQ(messages_.Last.rfind(c.words, 0), 0u) << messages_.Last;
    EXPECT_TRUE(messages_.Last.ends_with(". The run was not started.")) << messages_.Last;
    EXPECT_EQ(messages_.LastCaption, "Tamsel");
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("Tamsel.INI")));
}

// Connection values that would send the run elsewhere: refused before
// anything is written or connects, the key (and its room) named, the value
// left whole.
TEST_F(PerformChecks, ConnectionValuesThatCannotBeUsedAreRefusedBeforeTheRun) {
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  // Thirty characters is one more than the 29 the messages name. prefix30 ends in ".", so only its
  // length is at fault.
  const std::string dsn30(30, 'd');
  const std::string prefix30 = std::string(29, 'p') + ".";
  const std::string user30(30, 'u');
  const struct {
    const char* name;
    std::string ConnectionSettings::*field;
    std::string value;
    std::string message;
  } cases[] = {
      {"empty prefix", &ConnectionSettings::TableNamePrefix, "",
       "The table name prefix is empty (it must be letters, digits and \"_\", followed by one \".\"); correct it "
       "in the Options. The run was not started."},
      {"prefix that is no name", &ConnectionSettings::TableNamePrefix, "a b.",
       "The table name prefix \"a b.\" is not a plain name (letters, digits and \"_\", followed by one \".\"); "
       "correct it in the Options. The run was not started."},
      // The reader refuses an empty data source and keeps the one it had.
      {"no data source", &ConnectionSettings::Dsn, " ",
       "No data source (DSN) is named in the settings; correct it in the Options. The run was not started."},
      {"long data source", &ConnectionSettings::Dsn, dsn30,
       "The value of [Connection] DSN has 30 characters, more than the 29 that can be kept; correct it in the "
       "Options. The run was not started."},
      {"long prefix", &ConnectionSettings::TableNamePrefix, prefix30,
       "The value of [Connection] TNP has 30 characters, more than the 29 that can be kept; correct it in the "
       "Options. The run was not started."},
      {"long read-only user", &ConnectionSettings::ReadUid, user30,
       "The value of [Read] UID has 30 characters, more than the 29 that can be kept; correct it in the Options. "
       "The run was not started."},
      {"long operator", &ConnectionSettings::WriteUid, user30,
       "The value of [Write] UID has 30 characters, more than the 29 that can be kept; correct it in the Options. "
       "The run was not started."},
  };
  for (const auto& c : cases) {
    const ConnectionSettings before = state_.Settings.Connection;
    // A pointer to member picks the field each case edits. The settings saved before are restored
    // at the end of the pass, so one case does not leak into the next.
    state_.Settings.Connection.*c.field = c.value;
    messages_ = RecordedMessages();
    // The name carries a D130315 part a prefix could come from, yet the run is still refused.
    EXPECT_EQ(Run(PathOf("oclc.D130315.T1200.001.mrc")), PerformOutcome::NotStarted) << c.name;
    EXPECT_EQ(messages_.Count, 1) << c.name;
    EXPECT_EQ(messages_.Last, c.message) << c.name;
    EXPECT_EQ(messages_.LastCaption, "Tamsel") << c.name;
    // The offending value is neither trimmed nor cut: a DSN of " " stays " ".
    EXPECT_EQ(state_.Settings.Connection.*c.field, c.value) << c.name;
    // No SQL statement is submitted, so the refusal comes before the reader is used.
    EXPECT_EQ(reader_.SqlStatementsSubmitted(), 0) << c.name;
    state_.Settings.Connection = before;
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("Tamsel.INI")));
}

// Run options and an input file name that the settings file could keep only
// cut: refused before anything is written, the key and its room named.
TEST_F(PerformChecks, ValuesLongerThanTheSettingsFileKeepsAreRefusedBeforeTheRun) {
  // Each case starts from a valid input name and edits one value, so only that value can be at
  // fault.
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  const std::string input = PathOf("oclc.D130315.T1200.001.mrc");
  const struct {
    const char* name;
    void (*edit)(PerformRequest&);
    std::string message;
  } cases[] = {
      {"040 list", [](PerformRequest& r) { r.Form.Omit040Text = std::string(1000, 'a'); },
       "The box \"Ignore 'no match found' records with these 040 characteristics\" on the \"Reports\" tab "
       "([General] OmitRecordsWithCertain040Codes) has 1000 characters, more than the 999 that can be kept; shorten "
       "it. The run was not started."},
      {"selection rule", [](PerformRequest& r) { r.Form.RuleLines = {"TAG " + std::string(296, '5')}; },
       "Selection rule 1 on the \"Select the base record\" tab ([General] Test0) has 300 characters, more than the "
       "299 that can be kept; shorten it. The run was not started."},
      {"$5 group", [](PerformRequest& r) {
         // The 199 letters are counted as 200, so the stored value holds more than the text alone.
         r.Form.Subfield5Boxes[3] = true;
         // The count of 5000 below covers more than the 4993-character text, so the report's
         // stored value also takes its name.
         r.Form.Subfield5Texts[3] = std::string(199, 'D');
       },
       "The value of [Subfield5] 7 has 200 characters, more than the 199 that can be kept; shorten it. The run was "
       "not started."},
      {"report line", [](PerformRequest& r) { r.Form.Reports = {{"Weekly", std::string(4993, '1')}}; },
       "The value of [Reports] 1 has 5000 characters, more than the 4999 that can be kept; shorten it. The run was "
       "not started."},
      {"online locations",
       [](PerformRequest& r) { r.Form.Shown.LocationsThatMeanOnline = " " + std::string(1000, '5') + " "; },
       "The value of [General] LocationsThatMeanOnline has 1000 characters, more than the 999 that can be kept; "
       "shorten it. The run was not started."},
      {"fields to remove", [](PerformRequest& r) { r.Form.OclcBaseTab.RemoveThese = std::string(1000, '9'); },
       "The value of [OBase] RemoveThese has 1000 characters, more than the 999 that can be kept; shorten it. The "
       "run was not started."},
      {"input file", [](PerformRequest& r) { r.InputFileText = "/" + std::string(254, 'i'); },
       "The value of [File] Name has 255 characters, more than the 254 that can be kept; supply a shorter name. "
       "The run was not started."},
  };
  for (const auto& c : cases) {
    PerformRequest request;
    request.InputFileText = input;
    c.edit(request);
    messages_ = RecordedMessages();
    RunUi ui{progress_, cancel_, messages_, files_};
    EXPECT_EQ(Perform(request, state_, reader_, ui), PerformOutcome::NotStarted) << c.name;
    EXPECT_EQ(messages_.Count, 1) << c.name;
    EXPECT_EQ(messages_.Last, c.message) << c.name;
    EXPECT_EQ(messages_.LastCaption, "Tamsel") << c.name;
    EXPECT_EQ(reader_.SqlStatementsSubmitted(), 0) << c.name;
  }
  // Oversized values are refused before the settings file is written.
  EXPECT_FALSE(std::filesystem::exists(PathOf("Tamsel.INI")));
}

// The failed write still ends the run as NotStarted with one message. By then the prefix
// "TAMSEL.D130315" has already been taken from the D130315 part of the name, so the prefix is
// derived before the write.
TEST_F(PerformChecks, FailedWriteOfTheFileNameIsReported) {
  // A folder where the settings file should be: nothing can be written.
  std::filesystem::create_directories(PathOf("Tamsel.INI"));
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  EXPECT_EQ(Run("in/oclc.D130315.T1200.001.mrc"), PerformOutcome::NotStarted);
  EXPECT_EQ(messages_.Count, 1);
  EXPECT_EQ(messages_.Last, "The input file name was not saved: cannot write the settings file " +
                               PathOf("Tamsel.INI") + ": it is a folder.");
  EXPECT_EQ(state_.ReportFilePrefix, "TAMSEL.D130315");
}

// The name is trimmed of its surrounding spaces before it is stored, both in the settings file's
// [File] Name and in the run state.
TEST_F(PerformChecks, FileNameIsStoredBeforeTheRun) {
  state_.Settings.Connection.SettingsFile = PathOf("Tamsel.INI");
  state_.Settings.Connection.FolderForReports = PathOf("");
  Run("  " + PathOf("oclc.D130315.T1200.001.mrc") + " ");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(PathOf("Tamsel.INI"), "File", "Name", 1000),
            PathOf("oclc.D130315.T1200.001.mrc"));
  EXPECT_EQ(state_.Settings.Connection.InputFile, PathOf("oclc.D130315.T1200.001.mrc"));
  // The prefix comes from the D130315 part of the input name.
  EXPECT_EQ(state_.ReportFilePrefix, "TAMSEL.D130315");
  // The run went on to its end: no catalogue to read, and a summary saying so.
  EXPECT_FALSE(state_.Counters.Tallies.RunErrorText.empty());
}

}  // namespace
}  // namespace tamsel
