// The stored comparison forms are made when first asked for; they must be
// what the record made when it stored each subfield. Every record of the
// shared files goes through the same steps in a record that makes the forms
// at once and one that waits, and every subfield entry, deleted ones too,
// must then hold the same two forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

struct NamedRecord {
  std::string where;
  std::string text;
};

std::vector<NamedRecord> AllRecordTexts() {
  std::vector<NamedRecord> out;
  for (const auto& entry : fs::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    if (entry.path().extension() != ".mrc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string file = s.str();
    size_t start = 0;
    int n = 0;
    for (size_t end = file.find('\x1D'); end != std::string::npos; end = file.find('\x1D', start)) {
      out.push_back({entry.path().filename().string() + " #" + std::to_string(++n), file.substr(start, end + 1 - start)});
      start = end + 1;
    }
  }
  return out;
}

void ExpectSameForms(const Utf8MarcRecordClass& eager, const Utf8MarcRecordClass& lazy, const std::string& where) {
  ASSERT_EQ(eager.FldCount(), lazy.FldCount()) << where;
  for (int i = 0; i < eager.FldCount(); ++i) {
    const FieldEntry& e = RecordTestAccess::Field(eager, i);
    const FieldEntry& l = RecordTestAccess::Field(lazy, i);
    ASSERT_EQ(e.HighestSubfield, l.HighestSubfield) << where << " " << e.Tag;
    for (int s = 0; s <= e.HighestSubfield; ++s) {
      const SubfieldEntry& es = e.Subfields[static_cast<size_t>(s)];
      const SubfieldEntry& ls = l.Subfields[static_cast<size_t>(s)];
      ASSERT_TRUE(es.FormsReady) << where;
      EXPECT_EQ(es.NormText, lazy.StoredNorm(ls)) << where << " " << e.Tag << " $" << es.Code << es.Text;
      EXPECT_EQ(es.NacoText, lazy.StoredNaco(ls)) << where << " " << e.Tag << " $" << es.Code << es.Text;
    }
  }
}

struct Steps {
  const char* name;
  const char* outputSet;
  std::function<void(Utf8MarcRecordClass&)> after;  // what is done after the load
};

class LazyStoredFormsTest : public testing::TestWithParam<Steps> {};

TEST_P(LazyStoredFormsTest, SameAsFormsMadeWhenStored) {
  const Steps& steps = GetParam();
  const std::vector<NamedRecord> records = AllRecordTexts();
  ASSERT_GT(records.size(), 400u);
  // One pair of records for the whole run, as a run keeps one: entries are reused.
  Utf8MarcRecordClass eager;
  Utf8MarcRecordClass lazy;
  RecordTestAccess::SetEagerStoredForms(eager, true);
  eager.SetCharacterSetOut(steps.outputSet);
  lazy.SetCharacterSetOut(steps.outputSet);
  int compared = 0;
  for (const NamedRecord& record : records) {
    eager.SetMarcRecordIn(record.text);
    lazy.SetMarcRecordIn(record.text);
    if (eager.FldCount() == 0) continue;
    steps.after(eager);
    steps.after(lazy);
    ExpectSameForms(eager, lazy, record.where);
    ++compared;
  }
  EXPECT_GT(compared, 400);
}

// After the load, the record changes set, leader and fields before any form is asked for.
void ChangeEverythingTheFormsDependOn(Utf8MarcRecordClass& r) {
  r.SetCharacterSetOut(r.CharacterSetOut() == "U" ? "M" : "U");
  r.Change008Value(7, "1999");
  r.ChangeLeaderValue(6, "z");
  r.SetNormalizationScheme("P");
  if (r.FldFindFirst("245")) {
    r.SetFldInd("14");
    r.SfdMoveFirst(true);
    r.SetSfdText("The nonfiling title");
  }
  if (r.FldFindFirst("100")) r.SetFldTag("700");
}

INSTANTIATE_TEST_SUITE_P(
    EveryRecord, LazyStoredFormsTest,
    testing::Values(Steps{"LoadedIntoUtf8", "U", [](Utf8MarcRecordClass&) {}},
                    Steps{"LoadedIntoMarc8", "M", [](Utf8MarcRecordClass&) {}},
                    Steps{"Utf8ThenChanged", "U", ChangeEverythingTheFormsDependOn},
                    Steps{"Marc8ThenChanged", "M", ChangeEverythingTheFormsDependOn}),
    [](const testing::TestParamInfo<Steps>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tamsel
