// The catalogue loader on both engines: the demo catalogue from the shared
// records, each record read back through a pass-through query octet for
// octet, its index rows, and records that are left out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_loader.h"
#include "marc/utli_misc_non_utf8.h"
#include "marc/utf8_marc_file.h"
#include "reader_fixture.h"

namespace tamsel {
namespace {

using testing::Engine;
using testing::ReaderTest;

const std::string kRecords = std::string(TAMSEL_SHARED_DATA) + "/records/";

// The well-formed UTF-8 records of the shared data: the demo catalogue.
const std::vector<std::string> kDemoFiles = {
    "pride-and-prejudice-fixed.mrc", "chabon.mrc",    "diacritic.mrc",  "field700_4_test.mrc",
    "multi_isbn.mrc",                "rec1.mrc",      "rec2.mrc",       "rec3.mrc",
    "sample1.mrc",                   "summerland.mrc", "u17_utf8.mrc",  "utf8_with_leader_flag.mrc"};

std::vector<std::string> RecordsOf(const std::string& path) {
  Utf8MarcFileClass file;
  file.OpenFile(path);
  std::vector<std::string> out;
  std::string record;
  while (file.ReadNextRecord(record)) out.push_back(record);
  return out;
}

class CatalogueLoaderTest : public ReaderTest {
 protected:
  void AddRows() override {}

  // The record of a data table, rebuilt from its segments read through a
  // pass-through query.
  std::string ReadBack(const std::string& table, const std::string& key, long id) {
    int set = 0;
    Reader().ExecuteSQL("SELECT RAWTOHEX(RECORD_SEGMENT), SEQNUM FROM " + db_.prefix + table + " WHERE " + key +
                            " = " + std::to_string(id) + " ORDER BY SEQNUM",
                        set);
    std::string record;
    while (Reader().GetNextRow(set)) record += UtliMiscNonUtf8::HexPairsToText(Reader().CurrentRow(set, 1));
    return record;
  }
};

TEST_P(CatalogueLoaderTest, DemoCatalogueGivesEveryRecordBackOctetForOctet) {
  CatalogueLoader loader(*writer_);
  loader.AddStandardRows();
  std::vector<std::string> expected;
  std::vector<long> ids;
  std::vector<bool> holdings;
  for (const std::string& name : kDemoFiles) {
    for (const std::string& record : RecordsOf(kRecords + name)) {
      const long id = loader.AddRecord(record, 1, name);
      ASSERT_NE(id, 0) << name << ": " << (loader.Report().skipped.empty() ? "" : loader.Report().skipped.back());
      expected.push_back(record);
      ids.push_back(id);
      holdings.push_back(record[6] == 'x' || record[6] == 'y' || record[6] == 'u' || record[6] == 'v');
    }
  }
  EXPECT_GE(loader.Report().bibliographic, 383);
  EXPECT_TRUE(loader.Report().skipped.empty());
  // Every record of the smaller files, and a spread of the large one.
  for (std::size_t i = 0; i < expected.size(); i += (i < 383 ? 37 : 1)) {
    const std::string back = holdings[i] ? ReadBack("MFHD_DATA", "MFHD_ID", ids[i]) : ReadBack("BIB_DATA", "BIB_ID", ids[i]);
    ASSERT_EQ(back, expected[i]) << "record " << i;
  }
  // The version row the reader checks.
  EXPECT_EQ(Reader().ZerudidMajorVersion(), 2001);
}

TEST_P(CatalogueLoaderTest, IndexRowsCarryTheNormalizedStandardNumbers) {
  CatalogueLoader loader(*writer_);
  loader.AddStandardRows();
  loader.LoadFile(kRecords + "multi_isbn.mrc");
  loader.LoadFile(kRecords + "field700_4_test.mrc");
  loader.LoadFile(kRecords + "u17_utf8.mrc");
  ASSERT_TRUE(loader.Report().skipped.empty());
  int set = 0;
  Reader().ExecuteSQL("SELECT BIB_ID, INDEX_CODE, NORMAL_HEADING, DISPLAY_HEADING FROM " + db_.prefix +
                          "BIB_INDEX WHERE INDEX_CODE IN ('020A', '035A', '019A') ORDER BY BIB_ID, INDEX_CODE, "
                          "NORMAL_HEADING",
                      set);
  std::string all;
  int oclc = 0;
  while (Reader().GetNextRow(set)) {
    const std::string code = Reader().CurrentRow(set, 2);
    const std::string key = Reader().CurrentRow(set, 3);
    const std::string display = Reader().CurrentRow(set, 4);
    all += code + " [" + key + "] [" + display + "]\n";
    if (code == "035A" && display.rfind("(OCoLC)", 0) == 0) {
      // The 035 key drops the "(OCoLC)" prefix and is upper-cased.
      ++oclc;
      std::string expected = display.substr(7);
      for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(key, expected);
    }
  }
  EXPECT_GT(oclc, 0) << all;
  EXPECT_NE(all.find("020A ["), std::string::npos) << all;
}

TEST_P(CatalogueLoaderTest, BrokenAndMarc8RecordsAreLeftOutWithTheirReason) {
  CatalogueLoader loader(*writer_);
  loader.AddStandardRows();
  for (const char* name : {"bad_records.mrc", "bad_leaders_10_11.mrc", "bad_too_long_plus_2.mrc", "marc8.mrc",
                           "utf8_invalid.mrc", "unordered-directory-entries.mrc", "error.mrc"}) {
    loader.LoadFile(kRecords + name);
  }
  loader.LoadFile(kRecords + "no-such-file.mrc");
  EXPECT_FALSE(loader.Report().skipped.empty());
  bool marc8 = false;
  for (const std::string& line : loader.Report().skipped) marc8 = marc8 || line.find("marc8.mrc #1: not a UTF-8") != std::string::npos;
  EXPECT_TRUE(marc8);
  // Whatever was loaded reads back whole.
  for (long id = 1; id <= loader.Report().bibliographic; ++id) EXPECT_FALSE(ReadBack("BIB_DATA", "BIB_ID", id).empty());
}

TEST_P(CatalogueLoaderTest, ValuesWithApostrophesStayValues) {
  CatalogueLoader loader(*writer_);
  loader.AddStandardRows();
  writer_->Insert("LIBRARY", {"LIBRARY_ID", "LIBRARY_NAME"},
                  {9LL, std::string("x'); DROP TABLE LOCATION; --")});
  writer_->Commit();
  int set = 0;
  Reader().ExecuteSQL("SELECT LIBRARY_NAME FROM " + db_.prefix + "LIBRARY WHERE LIBRARY_ID = 9", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "x'); DROP TABLE LOCATION; --");
  Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + "LOCATION", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "6");
}

TEST_P(CatalogueLoaderTest, CommandLineLoadsFilesAndReportsWhatItLeftOut) {
  std::ostringstream out, err;
  const std::string schema = Schema();
  const std::string chabon = kRecords + "chabon.mrc";
  const std::string marc8 = kRecords + "marc8.mrc";
  const char* argv[] = {"load-catalogue", db_.dsn.c_str(), db_.user.c_str(), db_.password.c_str(), schema.c_str(),
                        "--library",      "2",             chabon.c_str(),  marc8.c_str()};
  EXPECT_EQ(RunCatalogueLoader(9, argv, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_NE(err.str().find("left out: " + marc8 + " #1: not a UTF-8 record"), std::string::npos) << err.str();
  int set = 0;
  Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + "BIB_MASTER WHERE LIBRARY_ID = 2", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "2");
}

TEST(CatalogueLoaderProgram, UsageWithoutArguments) {
  std::ostringstream out, err;
  const char* argv[] = {"load-catalogue"};
  EXPECT_EQ(RunCatalogueLoader(1, argv, out, err), 2);
  EXPECT_NE(err.str().find("usage:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueLoaderTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
