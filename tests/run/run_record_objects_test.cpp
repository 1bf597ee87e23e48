// The run's record objects and RDA assistant with the services of the
// layers above the record core.
#include "run/loop/run_record_objects.h"

#include <gtest/gtest.h>

#include "display/record_text_display.h"
#include "settings_folder.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::MakeRecord;

// The 502 note holds degree, institution and year in one $a, which the recast splits into $b, $c
// and $d, as the expectations at the two recast tests show.
const std::string kThesisRecord =
    MakeRecord({{"001", "ocm1"},
                {"008", "900101s1990    xx            000 0 eng d"},
                {"040", "  $aDLC$beng$cDLC"},
                {"245", "10$aA study."},
                {"502", "  $aThesis (Ph. D.)--Some University, 1990."}});

// Returns the text of the first field with the tag, or an empty string when the record has none;
// the expected texts begin at the first subfield delimiter, with no indicators.
std::string Field(Utf8MarcRecordClass& record, std::string_view tag) {
  return record.FldFindFirst(tag) ? record.FldText() : "";
}

// folder_ and PathOf come from SettingsFolderTest; each test hands folder_ to a RunRecordObject as
// its settings folder.
class RunRecordObjectsTest : public SettingsFolderTest {};

TEST_F(RunRecordObjectsTest, SetUpAsTheRunSetsUpItsObjects) {
  // Only the folder is given, so the record options are whatever RunRecordObject takes by default;
  // the 502 recast and NACO switch services come out on.
  RunRecordObject object(folder_.string());
  Utf8MarcRecordClass& record = object.Record();
  EXPECT_EQ(record.CharacterSetIn(), "U");
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_EQ(record.FldOrderFolder(), folder_.string() + "/");
  EXPECT_EQ(record.NormalizationScheme(), "V");
  ASSERT_NE(object.ValueCheck(), nullptr);
  EXPECT_TRUE(record.Services().RecastAll502Fields);
  EXPECT_TRUE(record.Services().FixedFieldsNacoSwitchSet);
}

// The record's own 502 option decides whether its output recasts the notes.
TEST_F(RunRecordObjectsTest, OutputRecastsThe502WhenTheRecordsOptionIsOn) {
  // Both values are tried so the off case proves the recast follows the record's own option and
  // not a default of the output path.
  for (const bool on : {false, true}) {
    RecordOptions options;
    options.RdaReCast502Fields = on;
    RunRecordObject object(folder_.string(), RecordOptionsSource::Given(options));
    object.Record().SetMarcRecordIn(kThesisRecord);
    Utf8MarcRecordClass copy;
    // The output is read back into a fresh record so the check sees what MarcRecordOut wrote, not
    // the in-memory fields.
    copy.SetMarcRecordIn(object.Record().MarcRecordOut());
    EXPECT_EQ(Field(copy, "502"), on ? "\x1F" "bPh. D.\x1F" "cSome University\x1F" "d1990"
                                     : "\x1F" "aThesis (Ph. D.)--Some University, 1990.")
        << on;
  }
}

// The record's NACO switch reaches the value check its displays use.
TEST_F(RunRecordObjectsTest, TheNacoSwitchReachesTheValueCheck) {
  // One tab-separated fixed-field rule line for 008/39 is enough for the value check to hold a
  // rule list the NACO switch can narrow.
  WriteWhole(PathOf("FfdEdit.cfg"), "x\t008/39\tY\tSource\t#acd\n");
  RunRecordObject object(folder_.string());
  Utf8MarcRecordClass& record = object.Record();
  record.NewRecord("z", "");
  record.FldAdd("008", "", "840112n| acannaabn          |a aaa     d", false);
  SetRtfColorTableExtension(record, "\\red225\\green255\\blue225;");  // switches the check on
  const std::string before = object.Display().RtfDisplay(record);
  // The RTF display is the formatted text with the value check passed in, while the plain text
  // display at the end is formatted without it.
  EXPECT_EQ(before, TextFormatted(record, 10, 2, "", true, 10, 0, object.ValueCheck()));
  EXPECT_EQ(object.ValueCheck()->Rules008().at(40), " acd");
  // Setting the NACO switch on the record narrows the rule the value check already holds from "
  // acd" to " ac", with no new object built.
  record.SetFixedFieldsContainOnlyNacoValues(true);
  EXPECT_EQ(object.ValueCheck()->Rules008().at(40), " ac");
  EXPECT_EQ(object.Display().TextDisplay(record), TextFormatted(record, 0, 2, "", true, 10, 0));
}

// Each pair ties a run option to the assistant getter it must drive.
TEST(RunRdaAssistant, SwitchesComeFromTheRunOptions) {
  using Getter = bool (RdaAssistantBibClass::*)() const;
  const std::pair<bool RunOptions::*, Getter> pairs[] = {
      {&RunOptions::Add33x, &RdaAssistantBibClass::BibAdd33xFields},
      {&RunOptions::Add33xBothAandB, &RdaAssistantBibClass::BibAdd33xFieldsUseBothAandB},
      {&RunOptions::Expand245, &RdaAssistantBibClass::BibExpandAbbreviation245},
      {&RunOptions::Expand255, &RdaAssistantBibClass::BibExpandAbbreviation255},
      {&RunOptions::Expand260, &RdaAssistantBibClass::BibExpandAbbreviation260},
      {&RunOptions::Expand300, &RdaAssistantBibClass::BibExpandAbbreviation300},
      {&RunOptions::Expand5xx, &RdaAssistantBibClass::BibExpandAbbreviation5xx},
      {&RunOptions::Recast502, &RdaAssistantBibClass::BibRecast502Fields},
      {&RunOptions::Remove245H, &RdaAssistantBibClass::BibRemove245SubfieldH},
  };
  // Each option is turned on alone; its own getter must read true and the other eight false, so no
  // option sets another's switch and none is on by default.
  for (const auto& [option, getter] : pairs) {
    RunOptions options;
    options.*option = true;
    RdaAssistantBibClass assistant;
    SetUpRunRdaAssistant(assistant, options);
    for (const auto& [otherOption, otherGetter] : pairs) {
      EXPECT_EQ((assistant.*otherGetter)(), otherGetter == getter);
    }
  }
}

// The run's 502 switch recasts the first 502 through the cataloguing
// helpers' thesis-note parser.
TEST(RunRdaAssistant, Recasts502WithTheThesisNoteParser) {
  RunOptions options;
  options.Recast502 = true;
  RdaAssistantBibClass assistant;
  SetUpRunRdaAssistant(assistant, options);
  // An empty folder is enough here, since only the record's parsing is used.
  RunRecordObject object("");
  std::string text = kThesisRecord;
  object.Record().SetMarcRecordIn(text);
  // BibliographicAddFields changes both the record object and the text string, as the checks on
  // each below show.
  assistant.BibliographicAddFields(text, object.Record(), true);
  EXPECT_TRUE(assistant.MarcRecordChanged());
  EXPECT_TRUE(assistant.Bib502WasRecast());
  // One 502 in the record gives a return of 1.
  EXPECT_EQ(assistant.Bib502WasRecastReturn(), 1);
  EXPECT_EQ(Field(object.Record(), "502"), "\x1F" "bPh. D.\x1F" "cSome University\x1F" "d1990");
  EXPECT_NE(text, kThesisRecord);
}

// The run's RDA changes never touch an 856: with every option of the run
// on, an 856 on the institution's own server keeps its notes as they were
// and gets no access-restriction note, whatever the server's prefix.
TEST(RunRdaAssistant, MakesNoChangeTo856Fields) {
  RunOptions options;
  // All nine options are switched on, so no RDA change can be left out of the check.
  for (bool RunOptions::*option : {&RunOptions::Add33x, &RunOptions::Add33xBothAandB, &RunOptions::Expand245,
                                   &RunOptions::Expand255, &RunOptions::Expand260, &RunOptions::Expand300,
                                   &RunOptions::Expand5xx, &RunOptions::Recast502, &RunOptions::Remove245H}) {
    options.*option = true;
  }
  const std::string record = MakeRecord({{"001", "ocm2"},
                                         {"008", "900101s1990    xx            000 0 eng d"},
                                         {"040", "  $aDLC$beng$cDLC"},
                                         {"245", "10$aA study."},
                                         {"856", "40$3Table of contents$uhttp://lib.example.edu/toc$yClick here"},
                                         {"856", "40$zAccess restricted to subscribing institutions"}});
  // The empty prefix matches no URL, and the second matches the host of the first 856's $u;
  // neither may change an 856.
  for (const char* prefix : {"", "http://lib.example.edu"}) {
    RdaAssistantBibClass assistant;
    SetUpRunRdaAssistant(assistant, options);
    EXPECT_FALSE(assistant.NulOnlyConsolidationOf856z());
    assistant.SetOwnServerUrlPrefix(prefix);
    RunRecordObject object("");
    std::string text = record;
    object.Record().SetMarcRecordIn(text);
    assistant.BibliographicAddFields(text, object.Record(), true);
    // The text is parsed into a fresh record so the 856s are read as they were written back, in
    // their order.
    Utf8MarcRecordClass after;
    after.SetMarcRecordIn(text);
    ASSERT_TRUE(after.FldFindFirst("856"));
    EXPECT_EQ(after.FldText(), "\x1F" "3Table of contents\x1F" "uhttp://lib.example.edu/toc\x1F" "yClick here") << prefix;
    ASSERT_TRUE(after.FldFindNext("856"));
    EXPECT_EQ(after.FldText(), "\x1F" "zAccess restricted to subscribing institutions") << prefix;
  }
}

}  // namespace
}  // namespace tamsel
