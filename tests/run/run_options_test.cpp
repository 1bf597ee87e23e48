// Run options and the direction option sets: the settings file's sections
// "General", "Subfield5", "Reports", "OBase" and "VBase".
#include "run/settings/run_options_storage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "marc/ini.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

// Joins every tag number from first to last, inclusive, with one space between them. For example,
// Tags(600, 602) gives "600 601 602", and Tags(600, 699) is the spelling the tests expect for
// "6XX".
std::string Tags(int first, int last) {
  std::string out;
  for (int tag = first; tag <= last; ++tag) {
    if (!out.empty()) out += ' ';
    out += std::to_string(tag);
  }
  return out;
}

// Each test works on one settings file, Tamsel.INI, in the test's settings folder. settings_
// belongs to the fixture, so within one test it is the same object across every Load and Save.
class RunOptionsTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    file_ = PathOf("Tamsel.INI");
  }
  // The whole file is replaced by text before it is read. Each call therefore sees exactly that
  // text and nothing left over from an earlier case.
  RunOptionsForm Load(std::string_view text) {
    WriteWhole(file_, text);
    RunOptionsForm form;
    LoadRunOptions(file_, form, settings_);
    return form;
  }
  void Save(const RunOptionsForm& form) {
    std::string message;
    // An ASSERT inside a void helper returns only from Save. The test goes on, and the failure
    // prints the storage's message.
    ASSERT_TRUE(SaveRunOptions(file_, form, kinds_, settings_, message)) << message;
  }
  std::string Key(std::string_view section, std::string_view key) {
    // Reads one key straight from the file, giving empty when it is missing. Checks then see what
    // was written to disk rather than what the form holds.
    return Ini::ReadProfileStringOrEmpty(file_, section, key, 6000);
  }

  std::string file_;
  RunSettings settings_;
  // Built once per test and passed to each SaveRunOptions call, which uses it to turn rule lines
  // into SelectionRule values by kind.
  const RuleKindDictionary kinds_ = BuildRuleKindTable();
};

// An empty file has no sections, so every value comes from its default. Among the boxes checked
// here, the two direction tabs differ only in TocUrl.
TEST_F(RunOptionsTest, MissingSectionsGiveTheDefaultsAndAProductionRun) {
  const RunOptionsForm form = Load("");
  EXPECT_TRUE(form.ProductionRunBox);
  EXPECT_TRUE(settings_.Options.ProductionDefault);
  EXPECT_TRUE(form.Shown.IncludeOclcPrefix);
  EXPECT_TRUE(form.Shown.OclcBaseOverlayAlways);
  EXPECT_TRUE(form.Shown.DefaultZerudidBase);
  EXPECT_EQ(form.Shown.FormatMismatchAction, 0);
  EXPECT_EQ(form.Shown.Mismatch880Action, 0);
  EXPECT_EQ(settings_.Options.FileNameOption, 2);
  EXPECT_EQ(settings_.Options.FileNameIncludeBits, "FFFFFF");
  EXPECT_EQ(settings_.Options.CancelledOclcRetention, 0);
  EXPECT_TRUE(form.RuleLines.empty());
  EXPECT_TRUE(form.Reports.empty());
  for (bool box : form.Subfield5Boxes) EXPECT_FALSE(box);
  for (const DirectionTab* tab : {&form.OclcBaseTab, &form.CatalogueBaseTab}) {
    for (bool box : tab->CallNumbers) EXPECT_TRUE(box);
    for (bool box : tab->Subjects) EXPECT_TRUE(box);
    EXPECT_EQ(tab->OtherFields, "");
  }
  EXPECT_TRUE(form.CatalogueBaseTab.TocUrl);
  EXPECT_FALSE(form.OclcBaseTab.TocUrl);
}

TEST_F(RunOptionsTest, StoredProductionDefaultIsReadAsItIs) {
  struct Case {
    const char* stored;
    bool production;
  } cases[] = {{"True", true}, {"False", false}, {"TRUE", true}, {"-1", true}, {"0", false}, {"", false},
                {nullptr, true}};
  // True, TRUE and -1 read as true; False, 0 and empty read as false. Only a missing key gives the
  // default, true. The nullptr case writes another General key so the section is still there.
  for (const auto& c : cases) {
    // nullptr: the section without the key.
    const RunOptionsForm form = Load(c.stored == nullptr ? std::string("[General]\nFileNameOption=1\n")
                                                         : std::string("[General]\nProductionDefault=") + c.stored + "\n");
    // A null char* cannot be streamed into the failure message, so the missing key gets a label of
    // its own.
    const char* stored = c.stored == nullptr ? "(no key)" : c.stored;
    EXPECT_EQ(form.ProductionRunBox, c.production) << stored;
    EXPECT_EQ(settings_.Options.ProductionDefault, c.production) << stored;
  }
}

// The cases show the kept ranges: FileNameOption keeps 0 and 4, while 7 and -1 become 2.
// CancelledOclcRetention keeps 2 and 3, while 5 and "x" become 0. In each case the key not written
// takes its default.
TEST_F(RunOptionsTest, NumbersOutOfRangeAreRepaired) {
  struct Case {
    const char* key;
    const char* stored;
    int fileNameOption;
    int retention;
  } cases[] = {
      {"FileNameOption", "7", 2, 0},          {"FileNameOption", "-1", 2, 0},
      {"FileNameOption", "4", 4, 0},          {"FileNameOption", "0", 0, 0},
      {"CancelledOclcRetention", "5", 2, 0},  {"CancelledOclcRetention", "2", 2, 2},
      {"CancelledOclcRetention", "3", 2, 3},  {"CancelledOclcRetention", "x", 2, 0},
  };
  for (const auto& c : cases) {
    Load(std::string("[General]\n") + c.key + "=" + c.stored + "\n");
    EXPECT_EQ(settings_.Options.FileNameOption, c.fileNameOption) << c.key << "=" << c.stored;
    EXPECT_EQ(settings_.Options.CancelledOclcRetention, c.retention) << c.key << "=" << c.stored;
  }
}

// Padding is with F. A one-letter "T" becomes the seven letters "TFFFFFF", while the default with
// no key is "FFFFFF".
TEST_F(RunOptionsTest, ShortIncludeBitsArePadded) {
  Load("[General]\nFileNameIncludeBits=T\n");
  EXPECT_EQ(settings_.Options.FileNameIncludeBits, "TFFFFFF");
}

// Letter 15 of BooleansDefaultTrue (index 14) drives IncludeOclcPrefix. A 15-letter string leaves
// the later letters as T, and a save writes all 50: 14 T, one F, then 35 T.
TEST_F(RunOptionsTest, FlagStringPositions) {
  RunOptionsForm form = Load("[General]\nBooleansDefaultTrue=TTTTTTTTTTTTTTF\n");
  EXPECT_FALSE(form.Shown.IncludeOclcPrefix);
  EXPECT_TRUE(form.Shown.IncludeLeadingZeroes);
  EXPECT_TRUE(form.Shown.Expand245);
  Save(form);
  EXPECT_EQ(Key("General", "BooleansDefaultTrue"), std::string(14, 'T') + "F" + std::string(35, 'T'));

  // A 50-letter flag string is read whole: position 50 is not lost.
  std::string fifty(50, 'T');
  fifty[31] = 'F';  // 32: the OCLC record is the default base
  fifty[37] = 'F';  // 38: formats differ, make no change
  // Position 50 set to F reads as TitleMismatchAction 0, and the save below writes T there.
  fifty[49] = 'F';
  form = Load("[General]\nBooleansDefaultTrue=" + fifty + "\n");
  EXPECT_FALSE(form.Shown.DefaultZerudidBase);
  EXPECT_EQ(form.Shown.FormatMismatchAction, 1);
  EXPECT_EQ(form.Shown.TitleMismatchAction, 0);
  Save(form);
  // Save also copies the form's Shown values into settings_.Options, not just into the file.
  EXPECT_FALSE(settings_.Options.DefaultZerudidBase);
  EXPECT_EQ(settings_.Options.FormatMismatchAction, 1);
  std::string written(50, 'T');
  written[31] = 'F';
  written[37] = 'F';
  EXPECT_EQ(Key("General", "BooleansDefaultTrue"), written);
}

// Subfield5 key n maps to box index n - 4, so key 6 is index 2 and key 8 is index 4. The first
// letter of a stored value is the flag: 1 or T means on, F means off. The run value keeps the
// codes with one space on each side, as in " DLC ".
TEST_F(RunOptionsTest, Subfield5Rules) {
  RunOptionsForm form = Load("[Subfield5]\n6=1DLC\n2=F\n5=\n");
  EXPECT_TRUE(form.Subfield5Boxes[2]);
  EXPECT_EQ(form.Subfield5Texts[2], "DLC");
  EXPECT_TRUE(settings_.Subfield5Rules[6].Enabled);
  EXPECT_EQ(settings_.Subfield5Rules[6].Codes, " DLC ");
  EXPECT_FALSE(form.Subfield5Boxes[0]);
  EXPECT_EQ(form.Subfield5Texts[0], "");
  EXPECT_FALSE(settings_.Subfield5Rules[2].Enabled);

  // Spaces around the typed text are trimmed. "  DLC NjP " becomes " DLC NjP " in the run values
  // and "TDLC NjP" in the file. A box turned off stores just "F", and its codes become a single
  // space.
  form.Subfield5Texts[2] = "  DLC NjP ";
  form.Subfield5Boxes[4] = false;
  Save(form);
  EXPECT_TRUE(settings_.Options.Subfield5RulesOn);
  EXPECT_EQ(settings_.Subfield5Rules[6].Codes, " DLC NjP ");
  EXPECT_EQ(settings_.Subfield5Rules[8].Codes, " ");
  EXPECT_EQ(Key("Subfield5", "6"), "TDLC NjP");
  EXPECT_EQ(Key("Subfield5", "8"), "F");
}

// Rule keys Test0, Test1 and so on are read in order up to NONE, so Test7 after Test6=NONE is
// ignored. The stored line for Test0 drops the "$b" token. In the built rule, "#" and "_" become
// spaces, giving "  c" and " 4". "6XX" expands to Tags(600, 699), and an unknown keyword keeps
// only its argument.
TEST_F(RunOptionsTest, SelectionRulesAreStoredAndBuiltByKind) {
  RunOptionsForm form = Load("[General]\nTest0=SOURCE $b # c\nTest1=TAG 6XX\nTest2=SUBJECT 0 7fast\n"
                             "Test3=RDA\nTest4=E/LVL _4\nTest5=FOO bar\nTest6=NONE\nTest7=880\n");
  const std::vector<std::string> lines = {"SOURCE # c", "TAG 6XX", "SUBJECT 0 7fast", "RDA", "E/LVL _4", "FOO bar"};
  EXPECT_EQ(form.RuleLines, lines);
  Save(form);
  EXPECT_EQ(Key("General", "Test0"), "SOURCE # c");
  EXPECT_EQ(Key("General", "Test6"), "NONE");
  const std::vector<SelectionRule> rules = {
      {kRuleSource, "  c"},           {kRuleTag, Tags(600, 699)}, {kRuleSubject, "0 7fast"},
      {kRuleRda, ""},                 {kRuleEncodingLevel, " 4"}, {kRuleUnknown, "bar"},
  };
  EXPECT_EQ(settings_.SelectionRules, rules);

  // With no lines left, Test0 itself becomes NONE, which marks the list as empty.
  form.RuleLines.clear();
  Save(form);
  EXPECT_EQ(Key("General", "Test0"), "NONE");
  EXPECT_TRUE(settings_.SelectionRules.empty());
}

// A line with no tab ("Weekly") and a line with no name ("\t1003") are dropped, and reading stops
// at NONE. Saving renumbers the kept reports from 1 and writes NONE right after the last one.
TEST_F(RunOptionsTest, Reports) {
  RunOptionsForm form = Load("[Reports]\n1=Weekly\n2=Books\t1001 1002\n3=\t1003\n4=Maps\t6001\n5=NONE\n6=Late\t1\n");
  const std::vector<ReportDefinition> reports = {{"Books", "1001 1002"}, {"Maps", "6001"}};
  EXPECT_EQ(form.Reports, reports);
  EXPECT_EQ(settings_.Reports, reports);
  Save(form);
  EXPECT_EQ(Key("Reports", "1"), "Books\t1001 1002");
  EXPECT_EQ(Key("Reports", "3"), "NONE");
  form.Reports.clear();
  Save(form);
  EXPECT_EQ(Key("Reports", "1"), "NONE");
}

// The shell's load and save leave the element use in its editing phase:
// -1 for each element a report lists, 0 for every other element.
TEST_F(RunOptionsTest, LoadAndSaveMarkTheElementsReportsUse) {
  WriteWhole(file_, "[Reports]\n1=Books\t1001 1002\n2=Maps\t6001 x 99999\n3=NONE\n");
  RunState state;
  state.ElementUse[2001] = 4;  // left from an earlier phase
  RunOptionsForm form;
  LoadRunOptions(file_, form, state);
  // 117 entries is 9 formats times 13 categories, matching the element numbers the run fixture
  // builds. The size stays 117, so "x" and 99999 add no entry, and the stale 4 for element 2001 is
  // reset to 0.
  EXPECT_EQ(state.ElementUse.size(), 117U);
  for (const auto& [element, use] : state.ElementUse) {
    const bool listed = element == 1001 || element == 1002 || element == 6001;
    EXPECT_EQ(use, listed ? -1 : 0) << element;
  }

  // The nameless report is dropped, so Serials is saved as key 2 and element 9013 stays unmarked.
  form.Reports = {{"Books", "1002"}, {"", "9013"}, {"Serials", "7001"}};
  std::string message;
  ASSERT_TRUE(SaveRunOptions(file_, form, state, message)) << message;
  EXPECT_EQ(Key("Reports", "2"), "Serials\t7001");
  EXPECT_EQ(state.ElementUse.at(1001), 0);
  EXPECT_EQ(state.ElementUse.at(1002), -1);
  EXPECT_EQ(state.ElementUse.at(6001), 0);
  EXPECT_EQ(state.ElementUse.at(7001), -1);
  EXPECT_EQ(state.ElementUse.at(9013), 0);  // a report without a name is not kept

  // A save that cannot write still marks from the reports it set.
  form.Reports = {{"Maps", "6001"}};
  // file_ is a file, so no folder can be made beneath it and the write fails. Even so, ElementUse
  // is remarked from the new reports.
  EXPECT_FALSE(SaveRunOptions(file_ + "/nowhere/Tamsel.INI", form, state, message));
  EXPECT_EQ(state.ElementUse.at(1002), 0);
  EXPECT_EQ(state.ElementUse.at(6001), -1);
}

// A location list gets one space on each side, so "12 57" becomes " 12 57 ", and a missing key
// stays empty. LocationCodeList takes the bracketed number from each label; "none" has no bracket
// and adds nothing.
TEST_F(RunOptionsTest, LocationListsAndThe040Box) {
  RunOptionsForm form = Load("[General]\nLocationsThatMeanOnline=12 57\nOmitRecordsWithCertain040Codes=aGPO\n");
  EXPECT_EQ(settings_.Options.LocationsThatMeanOnline, " 12 57 ");
  EXPECT_EQ(settings_.Options.LocationsThatMeanMicroform, "");
  EXPECT_EQ(form.Omit040Text, "aGPO");

  form.Shown.LocationsThatMeanMicroform = LocationCodeList({"MAIN Main stacks [12]", "WEB Online [57]", "none"});
  EXPECT_EQ(form.Shown.LocationsThatMeanMicroform, " 12 57 ");
  // Line breaks and trailing spaces collapse to single spaces. A non-empty 040 list also sets
  // OmitBy040Codes.
  form.Omit040Text = "aGPO\r\ncGPO\ndGPO ";
  Save(form);
  EXPECT_EQ(Key("General", "LocationsThatMeanMicroform"), "12 57");
  EXPECT_EQ(Key("General", "OmitRecordsWithCertain040Codes"), "aGPO cGPO dGPO");
  EXPECT_EQ(settings_.Options.OmitRecordsWithCertain040Codes, "aGPO cGPO dGPO");
  EXPECT_TRUE(settings_.Options.OmitBy040Codes);
}

TEST_F(RunOptionsTest, DirectionSets) {
  // Only the OBase string is given, so only the OCLC tab's first five flags (its call-number
  // boxes) turn off. Its later letters, and the whole catalogue tab, stay at T.
  RunOptionsForm form = Load("[OBase]\nBooleanString=FFFFF\n");
  for (bool box : form.OclcBaseTab.CallNumbers) EXPECT_FALSE(box);
  for (bool box : form.OclcBaseTab.Notes) EXPECT_TRUE(box);
  for (bool box : form.CatalogueBaseTab.CallNumbers) EXPECT_TRUE(box);

  DirectionTab& v = form.CatalogueBaseTab;
  v.Notes = {false, false};
  v.Fields33x = {true, false, false};
  v.OtherFields = "856 6xx";
  v.Subjects = {true, false, false, false, false, true};
  v.SubjectCodes = " FAST  gnd";
  v.RemoveThese = "650,651";
  v.Note040Copy = " DLC ";
  form.Cip = {true, true, true, false};
  // On save, other-field tags are upper-cased and "6XX" is expanded. The first Fields33x box adds
  // 336 to the expanded list. Subject codes are lower-cased and single-spaced, commas in the
  // remove list become spaces, and the 040 copy text is trimmed.
  Save(form);

  const DirectionOptionSet& set = settings_.Directions[kCatalogueBaseRow];
  EXPECT_EQ(set.OtherFields, "856 6XX");
  EXPECT_EQ(set.OtherFieldsExpanded, "856 " + Tags(600, 699) + " 336");
  EXPECT_EQ(set.SubjectSubfield2, "fast gnd");
  EXPECT_EQ(set.SubjectKinds, "0 lcsh/6 rvm/7 fast/7 gnd");
  EXPECT_EQ(set.RemoveThese, "650 651");
  EXPECT_EQ(set.RemoveTheseExpanded, "650 651");
  EXPECT_EQ(set.Note040Copy, "DLC");
  EXPECT_TRUE(set.CopyTocUrl);
  EXPECT_TRUE(set.CipReplace300);
  EXPECT_FALSE(set.CipReplace504);
  EXPECT_FALSE(settings_.Directions[kOclcBaseRow].CopyTocUrl);
  EXPECT_FALSE(settings_.Directions[kOclcBaseRow].CallNumberLc);

  const std::string vFlags = Key("VBase", "BooleanString");
  const std::string oFlags = Key("OBase", "BooleanString");
  ASSERT_EQ(vFlags.size(), 50u);
  EXPECT_EQ(vFlags[9], 'F');   // 505
  EXPECT_EQ(vFlags[11], 'T');  // 336
  EXPECT_EQ(vFlags[29], 'T');  // CIP 300
  EXPECT_EQ(vFlags[32], 'F');  // CIP 504
  EXPECT_EQ(oFlags[32], 'F');
  EXPECT_EQ(oFlags.substr(0, 5), "FFFFF");
  EXPECT_EQ(oFlags[34], 'T');
  EXPECT_EQ(Key("VBase", "SubjectSubfield2"), "fast gnd");

  // The reload parses the saved file itself. OtherFields comes back as typed ("856 6XX"), not as
  // its expansion.
  const RunOptionsForm reloaded = Load(ReadWhole(file_));
  EXPECT_FALSE(reloaded.CatalogueBaseTab.Notes[0]);
  EXPECT_EQ(reloaded.CatalogueBaseTab.OtherFields, "856 6XX");
}

// A remove list with a token not read as typed ("6OO" with letters O, a
// full-width digit) is kept as it was typed: cleaned, it would be stored as
// another tag (the 006) and said no more. Loaded again, it is still said.
TEST_F(RunOptionsTest, ARemoveListNotReadAsTypedIsKeptAsTyped) {
  // For each typed list, the set keeps the text exactly as typed and its expanded list stays
  // empty. After a reload, the refusal text still names the list.
  for (const std::string& typed : {std::string("6OO 650"), std::string("65O,6\xEF\xBC\x95" "0")}) {
    SCOPED_TRACE(typed);
    RunOptionsForm form = Load("");
    form.OclcBaseTab.RemoveThese = typed;
    Save(form);
    EXPECT_EQ(settings_.Directions[kOclcBaseRow].RemoveThese, typed);
    EXPECT_EQ(settings_.Directions[kOclcBaseRow].RemoveTheseExpanded, "");
    EXPECT_EQ(Key("OBase", "RemoveThese"), typed);
    const RunOptionsForm again = Load(ReadWhole(file_));
    EXPECT_EQ(again.OclcBaseTab.RemoveThese, typed);
    EXPECT_NE(RemoveListRefusal('O', again.OclcBaseTab.RemoveThese).find("which name"), std::string::npos);
  }
}

// A settings file written by hand from the examples loads as they say, and
// load -> save -> load gives the same form, run values and file.
TEST_F(RunOptionsTest, HandWrittenFileRoundTrips) {
  // The text is written in the very form a save produces: keys in save order and 50-letter flag
  // strings. That is why the last check can compare the saved bytes with it.
  const std::string text =
      "[General]\nProductionDefault=True\nOmitRecordsWithCertain040Codes=aGPO cGPO\n"
      "LocationsThatMeanOnline=12 57\nLocationsThatMeanMicroform=3\nFileNameOption=4\nFileNameIncludeBits=TTFFFF\n"
      "BooleansDefaultTrue=TTTTTTTTTTTTTTFTTTTTTTTTTTTTTTTFTTTTTFTTTTTTTTTTTT\nCancelledOclcRetention=2\n"
      "Test0=SOURCE # c\nTest1=TAG 6XX\nTest2=RDA\nTest3=NONE\n"
      "[Subfield5]\n2=F\n5=TDLC\n6=TDLC NjP\n7=F\n8=F\n"
      "[Reports]\n1=Books\t1001 1002\n2=Maps\t6001\n3=NONE\n"
      "[OBase]\nOtherFields=856 6XX\nRemoveThese=9XX\nNote040Copy=DLC\nSubjectSubfield2=fast\n"
      "BooleanString=FFFFFTTTTFTTTTTTTTTTTTTTTTTTTTTTFTTTTTTTTTTTTTTTTT\n"
      "[VBase]\nOtherFields=\nRemoveThese=\nNote040Copy=\nSubjectSubfield2=\n"
      "BooleanString=TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTFTFTTTTTTTTTTTTTTT\n";
  const RunOptionsForm form = Load(text);
  EXPECT_TRUE(form.ProductionRunBox);
  EXPECT_EQ(settings_.Options.FileNameOption, 4);
  EXPECT_EQ(settings_.Options.CancelledOclcRetention, 2);
  EXPECT_FALSE(form.Shown.IncludeOclcPrefix);
  EXPECT_FALSE(form.Shown.DefaultZerudidBase);
  EXPECT_EQ(form.Shown.FormatMismatchAction, 1);
  EXPECT_EQ(form.Cip, (CipBoxes{true, true, true, false}));
  Save(form);
  const std::string saved = ReadWhole(file_);
  const RunSettings firstValues = settings_;
  const RunOptionsForm reloaded = Load(saved);
  // A second load of the saved file gives an equal form. Saving that form writes identical bytes
  // and leaves identical run values.
  EXPECT_EQ(reloaded, form);
  Save(reloaded);
  EXPECT_EQ(ReadWhole(file_), saved);
  EXPECT_EQ(settings_, firstValues);
  EXPECT_EQ(saved, text);
}

TEST_F(RunOptionsTest, ASaveThatWouldNotFitIsRefused) {
  RunOptionsForm form = Load("");
  // A 400-letter tag list makes the save fail before anything is written. The file stays as Load
  // left it, empty here, and a message is set.
  form.RuleLines = {"TAG " + std::string(400, '6')};
  std::string message;
  EXPECT_FALSE(SaveRunOptions(file_, form, kinds_, settings_, message));
  EXPECT_NE(message, "");
  EXPECT_EQ(ReadWhole(file_), "");
}

TEST_F(RunOptionsTest, AWriteFailureIsReported) {
  // A folder sits where the file should be, so the write must fail and a message must be given.
  std::filesystem::create_directories(PathOf("folder.INI"));
  RunOptionsForm form;
  std::string message;
  EXPECT_FALSE(SaveRunOptions(PathOf("folder.INI"), form, kinds_, settings_, message));
  EXPECT_NE(message, "");
}

// Saved against the form as read, only what changed is written, merged into
// the file as it stands: another program's edits stay, a key deleted by hand
// stays deleted, and a list (the selection rules, the reports) changed
// anywhere is written whole, so that it is never half one window's and half
// another's. Nothing changed: the file is not touched.
TEST_F(RunOptionsTest, OnlyWhatChangedFromTheFormAsReadIsWritten) {
  const std::string text =
      "[General]\nTest0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\nFileNameOption=1\nCancelledOclcRetention=2\n"
      "[Subfield5]\n5=TDLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=NONE\n";
  // Each case changes the form as read. expected shows the merge: the outside FileNameOption=3
  // survives, and the deleted retention key comes back only when the form changed it.
  const struct {
    const char* name;
    void (*edit)(RunOptionsForm&);
    // What the file holds after the save, another program's edits made.
    std::string expected;
  } cases[] = {
      {"nothing changed", [](RunOptionsForm&) {},
       "[General]\nTest0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\nFileNameOption=3\n"
       "[Subfield5]\n5=TDLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=NONE\n"},
      {"a $5 text", [](RunOptionsForm& f) { f.Subfield5Texts[1] = "LC"; },
       "[General]\nTest0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\nFileNameOption=3\n"
       "[Subfield5]\n5=TLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=NONE\n"},
      {"the last rule: the list whole", [](RunOptionsForm& f) { f.RuleLines[1] = "TAG 5XX"; },
       "[General]\nTest0=SOURCE # c\nTest1=TAG 5XX\nTest2=NONE\nFileNameOption=3\n"
       "[Subfield5]\n5=TDLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=NONE\n"},
      {"a report added", [](RunOptionsForm& f) { f.Reports.push_back({"Monthly", "2003"}); },
       "[General]\nTest0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\nFileNameOption=3\n"
       "[Subfield5]\n5=TDLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=Monthly\t2003\n3=NONE\n"},
      {"the retention deleted by hand, then changed", [](RunOptionsForm& f) { f.Shown.CancelledOclcRetention = 1; },
       "[General]\nTest0=SOURCE # c\nTest1=TAG 6XX\nTest2=NONE\nFileNameOption=3\nCancelledOclcRetention=1\n"
       "[Subfield5]\n5=TDLC\n6=F\n[Reports]\n1=Weekly\t1001\n2=NONE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptionsForm asRead = Load(text);
    // Another program: a changed option, a key deleted by hand.
    std::string edited = text;
    // This plays the other program. "FileNameOption=1" is 16 characters and is replaced by the 3
    // form. "CancelledOclcRetention=2\n" is 25 characters and is removed whole.
    edited.replace(edited.find("FileNameOption=1"), 16, "FileNameOption=3");
    edited.erase(edited.find("CancelledOclcRetention=2\n"), 25);
    WriteWhole(file_, edited);
    RunOptionsForm form = asRead;
    c.edit(form);
    // When nothing changed, the file is made read-only, so any write would fail the ASSERT. That
    // is how the test shows the file is not touched.
    std::filesystem::permissions(file_, std::filesystem::perms(form == asRead ? 0444 : 0644));
    std::string message;
    // Passing &asRead makes the save write only what differs from it. Afterwards asRead equals the
    // saved form, ready for a later save.
    ASSERT_TRUE(SaveRunOptions(file_, form, kinds_, settings_, message, &asRead)) << message;
    EXPECT_EQ(ReadWhole(file_), c.expected);
    EXPECT_EQ(asRead, form);
    std::filesystem::permissions(file_, std::filesystem::perms(0644));
  }
}

}  // namespace
}  // namespace tamsel
