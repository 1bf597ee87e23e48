// Real records of many formats through the assistant with the run's
// switches on, each shown as the fields it lost ("-") and gained ("+"),
// compared with a hand-checked file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "marc/utf8_marc_file.h"
#include "rda/rda_assistant_bib_class.h"
#include "rda_test_support.h"

namespace tamsel {
namespace {

using rda_test::Dollars;

struct Sample {
  const char* file;
  int index;  // from 0 in the file
  const char* what;
};

constexpr Sample kSamples[] = {
    {"chabon.mrc", 0, "book"},
    {"185258.mrc", 0, "book in MARC-8"},
    {"diacritic.mrc", 0, "book in MARC-8 with diacritics"},
    {"one.mrc", 0, "book with accompanying disc"},
    {"u335.mrc", 0, "serial"},
    {"pride-and-prejudice-fixed.mrc", 38, "serial component part"},
    {"pride-and-prejudice-fixed.mrc", 156, "book on microform"},
    {"pride-and-prejudice-fixed.mrc", 196, "online book"},
    {"pride-and-prejudice-fixed.mrc", 24, "sound recording"},
    {"pride-and-prejudice-fixed.mrc", 211, "videocassette"},
    {"chinese_mangled_multibyte.mrc", 3, "video with 880 fields"},
    {"pride-and-prejudice-fixed.mrc", 319, "computer optical disc"},
    {"rec1.mrc", 0, "computer file"},
};

std::string RecordOfFile(const char* name, int index) {
  Utf8MarcFileClass file;
  file.OpenFile(rda_test::SharedRecordPath(name));
  std::string record;
  for (int i = 0; i <= index; ++i) {
    if (!file.ReadNextRecord(record)) return {};
  }
  return record;
}

std::vector<std::string> FieldLines(Utf8MarcRecordClass& record) {
  std::vector<std::string> lines;
  for (bool more = record.FldMoveTop() && record.FldMoveNext(true); more; more = record.FldMoveNext(true)) {
    const std::string tag = record.FldTag();
    lines.push_back(tag + " " + (tag < "010" ? std::string("  ") : record.FldInd()) + " " + Dollars(record.FldText()));
  }
  return lines;
}

bool InTagOrder(const std::vector<std::string>& lines) {
  return std::is_sorted(lines.begin(), lines.end(),
                        [](const std::string& a, const std::string& b) { return a.substr(0, 3) < b.substr(0, 3); });
}

// The lines of `before` missing from `after` as "- ", the new ones as "+ ",
// in record order (a longest common subsequence of the two).
std::string Difference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const std::size_t n = before.size(), m = after.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::string out;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && before[i] == after[j]) {
      ++i;
      ++j;
    } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
      out += "- " + before[i++] + "\n";
    } else {
      out += "+ " + after[j++] + "\n";
    }
  }
  return out;
}

// The switches the run sets from its options (33X without both $a and $b);
// the 040 lists keep their defaults, as in the run: English cataloguing
// (a record without 040 $b counts as English), and 5XX notes only in RDA
// records.
void SetUpAsTheRun(RdaAssistantBibClass& assistant) {
  for (auto set : {&RdaAssistantBibClass::SetBibAdd33xFields, &RdaAssistantBibClass::SetBibExpandAbbreviation245,
                   &RdaAssistantBibClass::SetBibExpandAbbreviation255, &RdaAssistantBibClass::SetBibExpandAbbreviation260,
                   &RdaAssistantBibClass::SetBibExpandAbbreviation300, &RdaAssistantBibClass::SetBibExpandAbbreviation5xx,
                   &RdaAssistantBibClass::SetBibRecast502Fields, &RdaAssistantBibClass::SetBibRemove245SubfieldH}) {
    (assistant.*set)(true);
  }
}

TEST(RdaBeforeAfter, RecordsOfEveryFormatMatchTheGoldenFile) {
  RdaAssistantBibClass assistant;
  SetUpAsTheRun(assistant);
  std::string report;
  for (const Sample& sample : kSamples) {
    const std::string original = RecordOfFile(sample.file, sample.index);
    ASSERT_FALSE(original.empty()) << sample.file << " " << sample.index;
    // As the run holds records: in UTF-8, MARC-8 ones translated on loading.
    Utf8MarcRecordClass record;
    record.SetCharacterSetIn("U");
    record.SetCharacterSetOut("U");
    record.SetMarcRecordIn(original);
    const std::vector<std::string> before = FieldLines(record);
    std::string text = record.MarcRecordOut();
    const std::string loaded = text;
    assistant.BibliographicAddFields(text, record, true);
    report += "== " + std::string(sample.file) + " #" + std::to_string(sample.index) + ": " + sample.what +
              " (format " + record.MarcRecordFormat() + ")\n";
    report += Difference(before, FieldLines(record));
    // The fields the assistant adds stand where their tags belong: a record
    // whose fields stood in tag order still does.
    if (InTagOrder(before)) {
      EXPECT_TRUE(InTagOrder(FieldLines(record))) << sample.file << " " << sample.index;
    }
    EXPECT_EQ(assistant.MarcRecordChanged(), text != loaded) << sample.file << " " << sample.index;
    if (assistant.MarcRecordChanged()) {
      EXPECT_EQ(text, record.MarcRecordOut());
    }
    // The run calls the assistant twice; the second call finds nothing to do.
    const std::string once = record.MarcRecordOut();
    assistant.BibliographicAddFields(text, record, true);
    EXPECT_FALSE(assistant.MarcRecordChanged()) << sample.file << " " << sample.index;
    EXPECT_EQ(record.MarcRecordOut(), once) << sample.file << " " << sample.index;
    report += "\n";
  }
  const std::string path = std::string(TAMSEL_TEST_DATA) + "/rda/before_after_by_format.txt";
  const char* write = std::getenv("TAMSEL_WRITE_GOLDEN");
  if (write != nullptr && std::string(write) == "1") std::ofstream(path, std::ios::binary) << report;
  std::ifstream golden(path, std::ios::binary);
  ASSERT_TRUE(golden) << path;
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(report, expected);
}

}  // namespace
}  // namespace tamsel
