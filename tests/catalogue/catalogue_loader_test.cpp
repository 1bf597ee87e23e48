// The catalogue loader on both engines: the demo catalogue from the shared
// records, each record read back through a pass-through query octet for
// octet, its index rows, and records that are left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_control_numbers.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/records_holding_control_numbers.h"
#include "chardata/utf8_sequence.h"
#include "catalogue/zerudid_reader_dll_class6.h"
#include "platform/raised_error.h"
#include "demo_catalogue.h"
#include "directory_fields.h"
#include "load_catalogue_command.h"
#include "marc/iso2709_control_field.h"
#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"
#include "marc/record_services.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "marc/utf8_marc_file.h"
#include "platform/clock.h"
#include "platform/string_basics.h"
#include "platform/new_file.h"
#include "dated_record.h"
#include "reader_fixture.h"
#include "scoped_temp_folder.h"
#include "scoped_time_zone.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Engine;
using testing::ReaderTest;
using testing::RecordWithDates;
using testing::Fields;
using testing::MakeRecord;

const std::string kRecords = std::string(TAMSEL_SHARED_DATA) + "/records/";

// The well-formed UTF-8 records of the shared data, stored as they are.
const std::vector<std::string> kDemoFiles = {
    "pride-and-prejudice-fixed.mrc", "chabon.mrc",    "diacritic.mrc",  "field700_4_test.mrc",
    "multi_isbn.mrc",                "rec1.mrc",      "rec2.mrc",       "rec3.mrc",
    "sample1.mrc",                   "summerland.mrc", "u17_utf8.mrc",  "utf8_with_leader_flag.mrc"};

// Well-formed MARC-8 records of the shared data (leader/09 blank).
const std::vector<std::string> kMarc8Files = {"marc8.mrc",      "cyrillic_capital_e.mrc", "chabon-loc.mrc",
                                              "diacritic4.mrc", "185258.mrc",             "u335.mrc"};

// A record's UTF-8 form as the record class writes it, leaving out nothing
// it reads (as the loader's record object).
std::string Utf8FormOf(const std::string& record) {
  RecordOptions keepAll;
  keepAll.RemoveDuplicative035Fields = false;
  Utf8MarcRecordClass r(RecordServices{}, RecordOptionsSource::Given(keepAll));
  r.SetCharacterSetIn("U");
  r.SetCharacterSetOut("U");
  r.SetMarcRecordIn(record);
  return r.MarcRecordOut();
}

std::vector<std::string> RecordsOf(const std::string& path) {
  Utf8MarcFileClass file;
  file.OpenFile(path);
  std::vector<std::string> out;
  std::string record;
  while (file.ReadNextRecord(record)) out.push_back(record);
  return out;
}

// Today as the platform clock gives it, fixed for one test.
struct FixedToday {
  explicit FixedToday(const DateTimeValue& today) { SetNowForTesting(today); }
  ~FixedToday() { SetNowForTesting(std::nullopt); }
};

class CatalogueLoaderTest : public ReaderTest {
 protected:
  void AddRows() override {}

  // How the database refuses a row: the statement alone, with the whole
  // transaction, or by ending the connection (PostgreSQL).
  enum class Refusal { Statement, Transaction, Connection };

  // A trigger that refuses the rows of `table` for which `condition` (on NEW) holds.
  void Refuse(const std::string& table, const std::string& condition, Refusal how) {
    const std::string name = "refuse_" + table;
    if (GetParam() == Engine::SQLite) {
      const std::string raise = how == Refusal::Statement ? "ABORT" : "ROLLBACK";
      Exec("CREATE TRIGGER " + db_.prefix + name + " BEFORE INSERT ON " + table + " WHEN " + condition +
           " BEGIN SELECT RAISE(" + raise + ", 'refused by the test'); END");
      return;
    }
    const std::string body = how == Refusal::Connection
                                 ? "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END"
                                 : "BEGIN RAISE EXCEPTION 'refused by the test'; END";
    Exec("CREATE FUNCTION " + db_.prefix + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ " + body + " $$");
    Exec("CREATE TRIGGER " + name + " BEFORE INSERT ON " + db_.prefix + table + " FOR EACH ROW WHEN (" + condition +
         ") EXECUTE FUNCTION " + db_.prefix + name + "()");
  }

  // COUNT(*) of a table, with any condition after its name.
  std::string Count(const std::string& tableAndCondition) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + tableAndCondition, set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1) : std::string("none");
  }

  // A bibliographic record saved as another writer saves it by plain SQL:
  // its data in segments of `segment` octets and its master row, nothing else.
  void WriteAsAnotherWriter(long long id, const std::string& record, std::size_t segment) {
    long long seqnum = 0;
    for (std::string_view piece : RecordSegments(record, segment)) {
      writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"}, {id, ++seqnum, SqlRaw{std::string(piece)}});
    }
    writer_->Insert("BIB_MASTER", {"BIB_ID", "LIBRARY_ID", "SUPPRESS_IN_OPAC", "CREATE_DATE"},
                    {id, 1LL, std::string("N"), std::string("2024-01-01 00:00:00")});
  }

  // Each holdings record's link, "title:holdings ", in the holdings' order.
  std::string HoldingsLinks() {
    int set = 0;
    Reader().ExecuteSQL("SELECT BIB_ID, MFHD_ID FROM " + db_.prefix + "BIB_MFHD ORDER BY MFHD_ID", set);
    std::string links;
    while (Reader().GetNextRow(set)) links += Reader().CurrentRow(set, 1) + ":" + Reader().CurrentRow(set, 2) + " ";
    return links;
  }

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
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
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
  loader.Commit();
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
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  loader.LoadFile(kRecords + "multi_isbn.mrc");
  loader.LoadFile(kRecords + "field700_4_test.mrc");
  loader.LoadFile(kRecords + "u17_utf8.mrc");
  loader.FinishLoad();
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

// Made-up MARC-8 records whose translation, read back, would lose or change
// something are stored as they came, each with what would change and what a
// run then does; those it keeps whole are stored translated, without a word.
TEST_P(CatalogueLoaderTest, AMarc8RecordIsTranslatedOnlyWhereItReadsBackTheSame) {
  AddDemoCatalogueRows(*writer_);
  const std::string f008 = "240101s2024    xxu           000 0 eng d";
  const auto marc8 = [&](Fields fields) {
    fields.insert(fields.begin(), {{"001", "m8"}, {"008", f008}});
    return MakeRecord(fields, "nam  ", "   ");
  };
  // Octets between the 001 and the 008 that no directory entry reaches.
  std::string unreached = marc8({{"245", "10$aTitle."}});
  const std::size_t base = std::stoul(unreached.substr(12, 5));
  unreached.insert(base + 3, "JUNK");
  for (std::size_t entry = 24 + 12; entry + 12 < base; entry += 12) {
    unreached.replace(entry + 7, 5, testing::Digits(std::stoul(unreached.substr(entry + 7, 5)) + 4, 5));
  }
  unreached.replace(0, 5, testing::Digits(unreached.size(), 5));
  struct Case {
    const char* name;
    std::string record;
    std::string change;  // what the translation would change; "" when it is stored translated
  };
  const Case cases[] = {
      {"blanks at a subfield's start and end", marc8({{"245", "10$a Title $bsub."}}), "245: its subfields"},
      {"blanks at a field's end", marc8({{"245", "10$aTitle."}, {"500", "  $aNote.  "}}), "500: its subfields"},
      {"an empty last subfield", marc8({{"245", "10$aTitle."}, {"500", "  $aNote.$b"}}), "500: its subfields"},
      {"040 in its own order", marc8({{"040", "  $aDLC$erda$cDLC"}, {"245", "10$aTitle."}}), "040: its subfields"},
      {"an indicator 0xB2", marc8({{"082", "\xB2 $a155.4"}, {"245", "10$aTitle."}}), "082: its indicators"},
      {"an 008 of 80 characters", MakeRecord({{"001", "m8"}, {"008", f008 + f008}, {"245", "10$aTitle."}}, "nam  ", "   "),
       "008: its text"},
      {"a subfield holding only an escape", marc8({{"245", "10$aTitle."}, {"500", "  $aNote$b\x1B(N$kSMO."}}),
       "500: its subfields"},
      {"data no entry reaches", unreached, "leave out"},
      // A mark keyed before no letter would land on the letter before it.
      {"a diacritic at the field's end", marc8({{"245", "10$aTitle."}, {"500", "  $aNote\xE2"}}), "500: its subfields"},
      {"a diacritic before a delimiter", marc8({{"245", "10$aTitle."}, {"500", "  $aNote\xE2$bmore."}}),
       "500: its subfields"},
      // Every field that would change is named, each with all that changes in it.
      {"five changes",
       marc8({{"040", "  $aDLC$erda$cDLC"}, {"082", "\xB2 $a155.4"}, {"245", "10$a Title $bsub."},
              {"300", "  $a300 p. "}, {"500", "  $aNote.$b"}}),
       "040: its subfields; 082: its indicators; 245: its subfields; 300: its subfields; 500: its subfields"},
      // Kept whole: stored translated.
      {"an empty subfield before another", marc8({{"245", "10$aTitle."}, {"500", "  $a$bText."}}), ""},
      {"a subfield only an escape leaves empty", marc8({{"245", "10$aTitle."}, {"500", "  $a\x1B(B"}}), ""},
      {"a diacritic", marc8({{"245", "10$aCaf\xE2" "e."}}), ""},
  };
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  for (const Case& c : cases) {
    const std::size_t notes = loader.Report().noted.size();
    const std::string& record = c.record;
    const long id = loader.AddRecord(record, 1, c.name);
    ASSERT_NE(id, 0) << c.name << ": " << (loader.Report().skipped.empty() ? "" : loader.Report().skipped.back());
    loader.Commit();
    const std::string back = ReadBack("BIB_DATA", "BIB_ID", id);
    std::string said;
    for (std::size_t i = notes; i < loader.Report().noted.size(); ++i) said += loader.Report().noted[i] + "\n";
    if (c.change.empty()) {
      EXPECT_EQ(back, Utf8FormOf(record)) << c.name;
      EXPECT_EQ(back[9], 'a') << c.name;
      EXPECT_EQ(said.find("stored in MARC-8"), std::string::npos) << c.name << ": " << said;
      continue;
    }
    EXPECT_EQ(back, record) << c.name;
    const std::string clause = c.change == "leave out"
                                   ? "would leave out data that no directory entry reaches (octet 0x4A at offset " +
                                         std::to_string(base + 3) + " of the catalogue record)"
                                   : "would change what its fields hold (" + c.change + ")";
    EXPECT_NE(said.find(std::string(c.name) + " (bibliographic record " + std::to_string(id) +
                        "): stored in MARC-8 as it came, since its translation into UTF-8 " + clause +
                        ": a run that changes it writes it in UTF-8 as it reads it"),
              std::string::npos)
        << c.name << ": " << said;
  }
}

// A MARC-8 record is stored as its translation where that, read back, gives
// the same fields, indicators and subfields; three of the shared records
// would not (an 040 whose subfields the record object puts in its order, a
// subfield holding only an escape, an indicator no character set holds) and
// are stored as they came, with every field their translation would change.
TEST_P(CatalogueLoaderTest, Marc8RecordsAreStoredAsTheirUtf8Translation) {
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  const std::map<std::string, std::string> keptAsTheyCame = {
      {"cyrillic_capital_e.mrc #1", "040: its subfields; 880: its subfields"},
      {"cyrillic_capital_e.mrc #2", "880: its subfields"},
      {"185258.mrc #1", "082: its indicators"}};
  int translated = 0;
  for (const std::string& name : kMarc8Files) {
    int n = 0;
    for (const std::string& record : RecordsOf(kRecords + name)) {
      const std::string origin = name + " #" + std::to_string(++n);
      ASSERT_EQ(record[9], ' ') << origin;
      const std::size_t notes = loader.Report().noted.size();
      const long id = loader.AddRecord(record, 1, origin);
      ASSERT_NE(id, 0) << origin << ": " << (loader.Report().skipped.empty() ? "" : loader.Report().skipped.back());
      loader.Commit();
      const std::string back = ReadBack("BIB_DATA", "BIB_ID", id);
      const auto kept = keptAsTheyCame.find(origin);
      if (kept != keptAsTheyCame.end()) {
        EXPECT_EQ(back, record) << origin;
        ASSERT_EQ(loader.Report().noted.size(), notes + 1) << origin;
        EXPECT_EQ(loader.Report().noted.back(),
                  origin + " (bibliographic record " + std::to_string(id) +
                      "): stored in MARC-8 as it came, since its translation into UTF-8 would change what its fields "
                      "hold (" + kept->second + "): a run that changes it writes it in UTF-8 as it reads it");
        continue;
      }
      ++translated;
      EXPECT_EQ(loader.Report().noted.size(), notes) << origin << ": " << loader.Report().noted.back();
      EXPECT_EQ(back, Utf8FormOf(record)) << origin;
      EXPECT_EQ(iso2709::StructureError(back), "") << origin;
      ASSERT_GT(back.size(), 9u);
      EXPECT_EQ(back[9], 'a') << origin;
      EXPECT_EQ(back.find('\x1B'), std::string::npos) << origin << ": an escape sequence was kept";
    }
  }
  EXPECT_EQ(translated, 5);
  // A blank is a blank in every set named by escape: runs of subscripts,
  // superscripts and Greek symbols, East Asian text, a set named into G1.
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "blanks");
  writer.AddField("100", "1 ", "\x1F" "aSmith, H\x1B" "b2 4\x1Bs,\x1F" "d1920-");
  writer.AddField("245", "10", "\x1F" "6880-01\x1F" "aOn \x1Bga b\x1Bs rays and x\x1Bp2 3\x1Bs.");
  writer.AddField("500", "  ", "\x1F" "a\x1B)N\xC1\xA0\xC1\x1B)E.");
  writer.AddField("880", "10", "\x1F" "6245-01/$1\x1F" "a\x1B$1!0! !0!\x1B(B.");
  const std::string blanks = writer.Finish("00000nam  2200000   4500");
  ASSERT_FALSE(blanks.empty()) << writer.Error();
  const long id = loader.AddRecord(blanks, 1, "blanks");
  ASSERT_NE(id, 0);
  loader.Commit();
  const std::string back = ReadBack("BIB_DATA", "BIB_ID", id);
  ASSERT_EQ(back[9], 'a');
  EXPECT_EQ(testing::FieldText(back, "100"), "1 \x1F" "aSmith, H\xE2\x82\x82 \xE2\x82\x84,\x1F" "d1920-");
  EXPECT_EQ(testing::FieldText(back, "245"),
            "10\x1F" "6880-01\x1F" "aOn \xCE\xB1 \xCE\xB2 rays and x\xC2\xB2 \xC2\xB3.");
  EXPECT_EQ(testing::FieldText(back, "880"), "10\x1F" "6245-01/$1\x1F" "a\xE4\xB8\x80 \xE4\xB8\x80.");
  EXPECT_EQ(testing::FieldText(back, "500"), "  \x1F" "a\xD0\xB0 \xD0\xB0.");
  EXPECT_TRUE(loader.Report().skipped.empty());
  // The translated record's standard numbers are indexed like any other.
  int set = 0;
  Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + "BIB_INDEX WHERE INDEX_CODE = '035A'", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_NE(Reader().CurrentRow(set, 1), "0");
}

// A MARC-8 record whose $K follows an escape to Cyrillic at the end of $b:
// the subfield order moves the $K while the record is read, and it keeps its
// Cyrillic letters in what the loader stores.
TEST_P(CatalogueLoaderTest, AMovedSubfieldKeepsItsCharacters) {
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "moved");
  writer.AddField("260", "  ", "\x1F" "aMoskva :\x1F" "b\x1B(N\x1F" "KSMO\x1B(B,\x1F" "c2013.");
  const std::string record = writer.Finish("00000nam  2200000   4500");
  ASSERT_FALSE(record.empty()) << writer.Error();
  const long id = loader.AddRecord(record, 1, "moved");
  ASSERT_NE(id, 0);
  loader.Commit();
  Utf8MarcRecordClass back;
  back.SetMarcRecordIn(ReadBack("BIB_DATA", "BIB_ID", id));
  ASSERT_TRUE(back.FldFindFirst("260"));
  EXPECT_EQ(back.FldText(), "\x1F" "aMoskva :\x1F" "c2013.\x1F" "K\xD1\x81\xD0\xBC\xD0\xBE,");
}

// A record that is sound MARC is loaded whole, also one whose directory names
// no field that a UTF-8 translation could write: it is kept as it came.
TEST_P(CatalogueLoaderTest, BrokenRecordsAreLeftOutWithTheirReason) {
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  for (const char* name : {"bad_records.mrc", "bad_leaders_10_11.mrc", "bad_too_long_plus_2.mrc", "utf8_invalid.mrc",
                           "unordered-directory-entries.mrc", "error.mrc"}) {
    loader.LoadFile(kRecords + name);
  }
  loader.LoadFile(kRecords + "no-such-file.mrc");
  loader.FinishLoad();
  bool badBase = false;
  bool missingFile = false;
  for (const std::string& line : loader.Report().skipped) {
    badBase = badBase || line == kRecords + "bad_records.mrc #2: Base address of data longer than record length";
    missingFile = missingFile || line == kRecords + "no-such-file.mrc: not read: the file does not exist";
  }
  bool noFields = false;
  for (const std::string& line : loader.Report().noted) {
    noFields = noFields ||
               (line.find(kRecords + "bad_records.mrc #5 (bibliographic record ") == 0 &&
                line.find("stored in MARC-8 as it came, since its translation into UTF-8 would be no record "
                          "(Record has no field to write)") != std::string::npos);
  }
  // Only the missing file is a file not read; the records are not sound MARC.
  EXPECT_EQ(loader.Report().filesNotRead, 1);
  EXPECT_EQ(loader.Report().refused, 0);
  EXPECT_TRUE(badBase);
  EXPECT_TRUE(noFields);
  EXPECT_TRUE(missingFile);
  // Whatever was loaded reads back whole and well-formed.
  for (long id = 1; id <= loader.Report().bibliographic; ++id) {
    EXPECT_EQ(iso2709::StructureError(ReadBack("BIB_DATA", "BIB_ID", id)), "") << id;
  }
}

// A record whose rows the database refuses is undone alone: the records
// before and after it are kept whole, and the report says why it was left
// out. Refusals one after another, and one that is the first statement after
// a commit (psqlODBC then undoes the whole transaction, savepoint and all),
// poison nothing.
TEST_P(CatalogueLoaderTest, ARecordTheDatabaseRefusesIsUndoneAlone) {
  AddDemoCatalogueRows(*writer_);
  // Record 2 is refused after its segments were written, 3 and 5 at their first row.
  Refuse("BIB_MASTER", "NEW.BIB_ID = 2", Refusal::Statement);
  Refuse("BIB_DATA", "NEW.BIB_ID IN (3, 5)", Refusal::Statement);
  CatalogueLoadSettings settings = DemoLoadSettings();
  settings.recordsPerCommit = 2;
  CatalogueLoader loader(*writer_, settings);
  const std::vector<std::string> records = RecordsOf(kRecords + "rec1.mrc");
  const std::vector<std::string> more = RecordsOf(kRecords + "rec2.mrc");
  ASSERT_FALSE(records.empty());
  ASSERT_FALSE(more.empty());
  EXPECT_EQ(loader.AddRecord(records[0], 1, "first"), 1);
  EXPECT_EQ(loader.AddRecord(more[0], 1, "second"), 0);
  EXPECT_EQ(loader.AddRecord(more[0], 1, "third"), 0);
  EXPECT_EQ(loader.AddRecord(more[0], 1, "fourth"), 4);  // the second kept: committed
  EXPECT_EQ(loader.AddRecord(more[0], 1, "fifth"), 0);
  EXPECT_EQ(loader.AddRecord(records[0], 1, "sixth"), 6);
  EXPECT_EQ(loader.AddRecord(more[0], 1, "seventh"), 7);
  loader.Commit();
  EXPECT_EQ(loader.Report().bibliographic, 4);
  EXPECT_EQ(loader.Report().refused, 3);
  ASSERT_EQ(loader.Report().skipped.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string origin[] = {"second", "third", "fifth"};
    EXPECT_EQ(loader.Report().skipped[i].rfind(origin[i] + ": the database refused it: ", 0), 0u)
        << loader.Report().skipped[i];
  }
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 1), records[0]);
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 4), more[0]);
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 6), records[0]);
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 7), more[0]);
  // Nothing else of the refused records stayed: no segment, master, history or index rows.
  for (const char* table : {"BIB_DATA", "BIB_MASTER", "BIB_HISTORY", "BIB_INDEX"}) {
    EXPECT_EQ(Count(std::string(table) + " WHERE BIB_ID IN (2, 3, 5)"), "0") << table;
  }
  EXPECT_EQ(Count("BIB_MASTER"), "4");
}

// A driver that undoes the whole transaction when a record is refused (a
// psqlODBC data source set up so, a trigger's RAISE(ROLLBACK) on SQLite)
// takes the records added since the last commit with it: they are written
// again under their numbers, and the load goes on.
TEST_P(CatalogueLoaderTest, RecordsARefusalUndidWithItsTransactionAreWrittenAgain) {
  AddDemoCatalogueRows(*writer_);
  Refuse("BIB_MASTER", "NEW.BIB_ID = 4", Refusal::Transaction);
  writer_.reset();
  CatalogueWriter writer(db_.rollbackDsn, db_.user, db_.password, Schema());
  CatalogueLoadSettings settings = DemoLoadSettings();
  settings.recordsPerCommit = 3;
  CatalogueLoader loader(writer, settings);
  const std::string bib = RecordsOf(kRecords + "rec1.mrc").at(0);
  const std::string other = RecordsOf(kRecords + "rec2.mrc").at(0);
  // The first holdings record of a file and, first, the record it belongs to.
  std::string holdings;
  std::string holdingsBib;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    if (record[6] == 'x' && holdings.empty()) holdings = record;
    if (record[6] != 'x' && holdings.empty()) holdingsBib = record;
  }
  ASSERT_FALSE(holdings.empty());
  ASSERT_FALSE(holdingsBib.empty());
  // Records 1-3 are committed; the holdings record is not when record 4 is refused.
  EXPECT_EQ(loader.AddRecord(holdingsBib, 1, "bib"), 1);
  for (long id = 2; id <= 3; ++id) EXPECT_EQ(loader.AddRecord(bib, 1, "bib"), id);
  EXPECT_EQ(loader.AddRecord(holdings, 1, "holdings"), 1);
  EXPECT_EQ(loader.AddRecord(bib, 1, "refused"), 0);
  EXPECT_EQ(loader.AddRecord(other, 1, "after"), 5);
  loader.Commit();
  EXPECT_EQ(loader.Report().bibliographic, 4);
  EXPECT_EQ(loader.Report().holdings, 1);
  EXPECT_EQ(loader.Report().refused, 1);
  ASSERT_EQ(loader.Report().skipped.size(), 1u);
  EXPECT_EQ(loader.Report().skipped[0].rfind("refused: the database refused it: ", 0), 0u) << loader.Report().skipped[0];
  EXPECT_EQ(ReadBack("MFHD_DATA", "MFHD_ID", 1), holdings);
  EXPECT_EQ(Count("MFHD_MASTER"), "1");
  EXPECT_EQ(Count("MFHD_HISTORY"), "1");
  EXPECT_EQ(Count("BIB_MFHD"), "1");
  EXPECT_EQ(Count("BIB_MFHD WHERE BIB_ID = 1 AND MFHD_ID = 1"), "1");
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 3), bib);
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 5), other);
  EXPECT_EQ(Count("BIB_MASTER"), "4");
  EXPECT_EQ(Count("BIB_DATA WHERE BIB_ID = 4"), "0");
}

// A catalogue that already holds records gets the new ones after its
// highest numbers, of each kind, whichever table holds the highest.
TEST_P(CatalogueLoaderTest, ALoadAddsToACatalogueThatHoldsRecords) {
  AddDemoCatalogueRows(*writer_);
  std::string authority = RecordsOf(kRecords + "rec1.mrc").at(0);
  authority[6] = 'z';
  {
    CatalogueLoader first(*writer_, DemoLoadSettings());
    first.LoadFile(kRecords + "sample1.mrc");
    EXPECT_EQ(first.AddRecord(authority, 1, "authority"), 1);
    first.Commit();
    ASSERT_EQ(first.Report().bibliographic, 4);
    ASSERT_EQ(first.Report().holdings, 4);
  }
  // A history row without its master still holds its number.
  writer_->Insert("BIB_HISTORY", {"BIB_ID", "OPERATOR_ID"}, {9LL, std::string("someone")});
  writer_->Commit();
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  loader.LoadFile(kRecords + "sample1.mrc");
  EXPECT_EQ(loader.AddRecord(authority, 1, "authority"), 2);
  loader.Commit();
  EXPECT_TRUE(loader.Report().skipped.empty()) << loader.Report().skipped.front();
  EXPECT_EQ(loader.Report().bibliographic, 4);
  EXPECT_EQ(loader.Report().holdings, 4);
  EXPECT_EQ(Count("BIB_MASTER"), "8");
  EXPECT_EQ(Count("BIB_MASTER WHERE BIB_ID BETWEEN 10 AND 13"), "4");
  EXPECT_EQ(Count("MFHD_MASTER WHERE MFHD_ID BETWEEN 5 AND 8"), "4");
  EXPECT_EQ(Count("AUTH_MASTER"), "2");
  // The new holdings records link to the new bibliographic records.
  EXPECT_NE(Count("BIB_MFHD WHERE BIB_ID < 10"), "0");
  EXPECT_EQ(Count("BIB_MFHD WHERE BIB_ID >= 10 AND MFHD_ID >= 5"), Count("BIB_MFHD WHERE BIB_ID < 10"));
}

// The history rows name the settings' operator and location, and a record
// whose 008 gives no date entered the moment of the load.
TEST_P(CatalogueLoaderTest, RowsNameTheSettingsOperatorDateAndLocation) {
  AddDemoCatalogueRows(*writer_);
  const FixedToday today(DateTimeValue{2001, 2, 3, 4, 5, 6});
  CatalogueLoadSettings settings;
  settings.operatorId = "loader";
  settings.historyLocation = 2;
  CatalogueLoader loader(*writer_, settings);
  std::string record = RecordsOf(kRecords + "rec1.mrc").at(0);
  // An 008 without a date of entry.
  Utf8MarcRecordClass r;
  r.SetMarcRecordIn(record);
  r.Change008Value(0, "xxxxxx");
  record = r.MarcRecordOut();
  ASSERT_EQ(loader.AddRecord(record, 1, "rec1"), 1);
  loader.Commit();
  int set = 0;
  Reader().ExecuteSQL("SELECT OPERATOR_ID, ACTION_DATE, LOCATION_ID FROM " + db_.prefix +
                          "BIB_HISTORY WHERE BIB_ID = 1 AND ACTION_TYPE_ID = 1",
                      set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "loader");
  EXPECT_EQ(Reader().CurrentRow(set, 2).substr(0, 19), "2001-02-03 04:05:06");
  EXPECT_EQ(Reader().CurrentRow(set, 3), "2");
}

TEST_P(CatalogueLoaderTest, ValuesWithApostrophesStayValues) {
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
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
  AddDemoCatalogueRows(*writer_);
  std::ostringstream out, err;
  const std::string schema = Schema();
  const std::string chabon = kRecords + "chabon.mrc";
  const std::string marc8 = kRecords + "marc8.mrc";
  const std::string broken = kRecords + "error.mrc";
  const char* argv[] = {"load-catalogue", db_.dsn.c_str(), db_.user.c_str(), db_.password.c_str(), schema.c_str(),
                        "--library",      "2",             chabon.c_str(),  marc8.c_str(),       broken.c_str()};
  EXPECT_EQ(RunCatalogueLoader(10, argv, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "3 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_NE(err.str().find("left out: " + broken + " #1: "), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find(marc8), std::string::npos) << err.str();
  int set = 0;
  Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + "BIB_MASTER WHERE LIBRARY_ID = 2", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "3");
}

TEST_P(CatalogueLoaderTest, CommandLineTakesAPasswordOfDashFromTheEnvironment) {
  AddDemoCatalogueRows(*writer_);
  const std::string schema = Schema();
  const std::string chabon = kRecords + "chabon.mrc";
  const char* argv[] = {"load-catalogue", db_.dsn.c_str(), db_.user.c_str(), "-", schema.c_str(), chabon.c_str()};
  {
    unsetenv("TAMSEL_DB_PASSWORD");
    std::ostringstream out, err;
    EXPECT_EQ(RunCatalogueLoader(6, argv, out, err), 2);
    EXPECT_NE(err.str().find("TAMSEL_DB_PASSWORD is not set"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  setenv("TAMSEL_DB_PASSWORD", db_.password.c_str(), 1);
  std::ostringstream out, err;
  EXPECT_EQ(RunCatalogueLoader(6, argv, out, err), 0) << err.str();
  unsetenv("TAMSEL_DB_PASSWORD");
  EXPECT_EQ(out.str(), "2 bibliographic, 0 authority and 0 holdings records loaded\n");
}

// The command line with the data source of the test catalogue, the schema
// given, and the arguments after it; the exit status and what it wrote.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

CommandResult RunCommand(const testing::TestDatabase& db, const std::string& schema,
                         const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"load-catalogue", db.dsn.c_str(), db.user.c_str(), db.password.c_str(),
                                   schema.c_str()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out, err;
  CommandResult result;
  result.status = RunCatalogueLoader(static_cast<int>(argv.size()), argv.data(), out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// A second load adds to the catalogue: no record is refused for a number
// the first load gave. The file loaded again is loaded again, and each
// record is listed with the record of the first load that holds its 001.
TEST_P(CatalogueLoaderTest, CommandLineAddsToACatalogueThatHoldsRecords) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  for (int run = 1; run <= 2; ++run) {
    const CommandResult result = RunCommand(db_, Schema(), {chabon});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
    EXPECT_EQ(result.err, run == 1 ? std::string()
                                   : "note: " + chabon + " #1 (bibliographic record 3): its 001 (11939876), with no "
                                     "003, is that of bibliographic record 1 as well\n" +
                                     "note: " + chabon + " #2 (bibliographic record 4): its 001 (12883376), with "
                                     "no 003, is that of bibliographic record 2 as well\n");
  }
  EXPECT_EQ(Count("BIB_MASTER"), "4");
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 3), RecordsOf(chabon).at(0));
}

// A file that is missing or a folder is named as such, the other files are
// loaded, and the exit status says that not everything was; so does a
// record the database refused. Records that are not sound MARC leave it 0.
TEST_P(CatalogueLoaderTest, CommandLineFailsForAFileNotReadOrARecordRefused) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  const std::string missing = kRecords + "no-such-file.mrc";
  const std::string folder = db_.folder;
  CommandResult result = RunCommand(db_, Schema(), {missing, chabon, folder});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(result.err, "left out: " + missing + ": not read: the file does not exist\n" +
                            "left out: " + folder + ": not read: it is a folder, not a file\n" +
                            "Not everything was loaded: 2 file(s) could not be read, 0 file(s) held no MARC record, "
                            "0 record(s) were refused by the database and 0 holdings record(s) name a bibliographic "
                            "record found neither in the load nor in the catalogue\n");
  Refuse("BIB_MASTER", "NEW.BIB_ID = 3", Refusal::Statement);
  result = RunCommand(db_, Schema(), {chabon});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "1 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_NE(result.err.find("left out: " + chabon + " #1: the database refused it: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("0 file(s) could not be read, 0 file(s) held no MARC record, 1 record(s) were refused"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(Count("BIB_MASTER"), "3");
}

// A time zone the system cannot read would be kept as UTC, every date an
// hour or more off: the load does not start, and says which; nothing is
// made or loaded.
TEST_P(CatalogueLoaderTest, CommandLineRefusesAZoneTheSystemCannotRead) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  for (const char* tz : {"Europe/Londn", "London", ""}) {
    const ScopedTimeZone zone(tz);
    const CommandResult result = RunCommand(db_, Schema(), {chabon});
    EXPECT_EQ(result.status, 2) << tz;
    EXPECT_EQ(result.out, "") << tz;
    const std::string first = *tz == '\0' ? "TZ is set but empty, which names no time zone"
                                           : std::string("The time zone TZ names (\"") + tz +
                                                 "\") is not one this system knows: the zone file "
                                                 "/usr/share/zoneinfo/" + tz + " does not exist";
    EXPECT_EQ(result.err.rfind(first, 0), 0u) << result.err;
    EXPECT_TRUE(result.err.ends_with("(TZ=Europe/London, say); nothing was loaded\n")) << result.err;
  }
  EXPECT_EQ(Count("BIB_MASTER"), "0");
  const ScopedTimeZone zone("Europe/London");
  EXPECT_EQ(RunCommand(db_, Schema(), {chabon}).status, 0);
}

// A schema name goes into SQL unquoted, so only a plain name is taken, and
// nothing is done with one that is not. A keyword either engine reserves,
// in any case, is no plain name: the server would take it for syntax.
TEST_P(CatalogueLoaderTest, CommandLineRefusesASchemaThatIsNoPlainName) {
  const std::string chabon = kRecords + "chabon.mrc";
  for (const std::string& schema :
       {std::string("cat_d; CREATE TABLE public.injected(x int)"), std::string("\"CAT_A\""), std::string(),
        std::string("1cat"), std::string("cat.a"), std::string("cat-a"), std::string("main."), std::string(64, 'c'),
        std::string("order"), std::string("USER"), std::string("Select"), std::string("current_user"),
        std::string("CURRENT_USER"), std::string("tablesample"), std::string("pragma"), std::string("Temp")}) {
    const CommandResult result = RunCommand(db_, schema, {"--create", chabon});
    EXPECT_EQ(result.status, 2) << schema;
    EXPECT_EQ(result.err, "The schema name \"" + schema +
                              "\" is not a plain name (a letter or \"_\", then letters, digits and \"_\", at most 63, "
                              "and no SQL keyword)\n");
    EXPECT_EQ(result.out, "");
    EXPECT_THROW(CatalogueWriter(db_.dsn, db_.user, db_.password, schema), RaisedError) << schema;
  }
  EXPECT_EQ(Count("BIB_MASTER"), "0");
  if (GetParam() == Engine::PostgreSQL) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'injected'", set);
    ASSERT_TRUE(Reader().GetNextRow(set));
    EXPECT_EQ(Reader().CurrentRow(set, 1), "0");
  }
}

// The schema is taken in any case, everywhere as the same name: the tables,
// the rows and the grants (PostgreSQL folds it to lower case, as it does the
// reader's table-name prefix).
TEST_P(CatalogueLoaderTest, CommandLineTakesTheSchemaInAnyCase) {
  std::string upper = Schema();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> arguments = {"--grant", db_.readUser, db_.writeUser, kRecords + "chabon.mrc"};
  if (GetParam() == Engine::PostgreSQL) {
    // A catalogue made anew under the upper-case name.
    Exec("DROP SCHEMA " + Schema() + " CASCADE");
    arguments.insert(arguments.begin(), "--create");
  } else {
    AddDemoCatalogueRows(*writer_);
  }
  const CommandResult result = RunCommand(db_, upper, arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(Count("BIB_MASTER"), "2");
  if (GetParam() == Engine::PostgreSQL) {
    // The read account reads the catalogue through the upper-case prefix.
    ZerudidReaderClass7 reader;
    reader.SetDSN(db_.dsn);
    reader.SetTableNamePrefix(upper + ".");
    reader.SetuID(db_.readUser);
    reader.SetPWD(db_.readPassword);
    int set = 0;
    reader.ExecuteSQL("SELECT COUNT(*) FROM " + upper + ".BIB_DATA", set);
    ASSERT_TRUE(reader.GetNextRow(set));
    EXPECT_EQ(reader.CurrentRow(set, 1), "2");
  }
}

// "public" names every account: never granted to, in any case.
TEST_P(CatalogueLoaderTest, CommandLineRefusesToGrantToPublic) {
  for (const char* account : {"public", "PUBLIC", "Public"}) {
    for (const std::vector<std::string>& grant : {std::vector<std::string>{"--grant", account, db_.writeUser},
                                                  std::vector<std::string>{"--grant", db_.readUser, account}}) {
      const CommandResult result = RunCommand(db_, Schema(), grant);
      EXPECT_EQ(result.status, 2) << account;
      EXPECT_EQ(result.err, "--grant: \"" + std::string(account) + "\" names every account of the server, not one account\n");
    }
    EXPECT_THROW(writer_->GrantAccounts(account, db_.writeUser), RaisedError);
  }
  const CommandResult result = RunCommand(db_, Schema(), {"--grant", db_.readUser});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "--grant needs a read account and a write account\n");
  if (GetParam() == Engine::PostgreSQL) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM information_schema.role_table_grants WHERE grantee = 'PUBLIC' AND "
                        "table_schema = '" + Schema() + "'",
                        set);
    ASSERT_TRUE(Reader().GetNextRow(set));
    EXPECT_EQ(Reader().CurrentRow(set, 1), "0");
  }
}

// A record that the database refuses when it is written again (after a later
// record's refusal undid the transaction) stops the load, named once: by
// its own place in the file.
TEST_P(CatalogueLoaderTest, CommandLineNamesARecordRefusedWhenWrittenAgainOnce) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  Refuse("BIB_MASTER", "NEW.BIB_ID = 2", Refusal::Transaction);
  // Record 1's first segment is the load's first change after its row in
  // CATALOGUE_LOAD: written again, it comes after changes that its
  // transaction's end did not take back.
  if (GetParam() == Engine::SQLite) {
    Refuse("BIB_DATA", "NEW.BIB_ID = 1 AND NEW.SEQNUM = 1 AND total_changes() > 1", Refusal::Statement);
  } else {
    Exec("CREATE SEQUENCE " + db_.prefix + "written_again");
    Refuse("BIB_DATA", "NEW.BIB_ID = 1 AND NEW.SEQNUM = 1 AND nextval('" + db_.prefix + "written_again') > 1",
           Refusal::Statement);
  }
  testing::TestDatabase rollback = db_;
  rollback.dsn = db_.rollbackDsn;
  const CommandResult result = RunCommand(rollback, Schema(), {chabon});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  const std::string first = result.err.substr(0, result.err.find('\n'));
  EXPECT_EQ(first.rfind(chabon + " #1: refused when written again: ", 0), 0u) << result.err;
  EXPECT_EQ(first.find(chabon, 1), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("\nleft out: " + chabon + " #2: the database refused it: "), std::string::npos)
      << result.err;
  EXPECT_EQ(Count("BIB_DATA"), "0");
}

// A --create that fails partway leaves none of its tables: those made
// before HEADING_SUBDIVISION, which a view of that name stops, are undone.
// (A view is none of the catalogue's tables: the catalogue is not taken for
// one that exists.)
TEST_P(CatalogueLoaderTest, CommandLineLeavesNothingOfACreateThatFailed) {
  for (const std::string& table : writer_->CatalogueTablesHeld()) Exec("DROP TABLE " + db_.prefix + table);
  Exec("CREATE VIEW " + db_.prefix + "HEADING_SUBDIVISION AS SELECT 1 AS X");
  const CommandResult result = RunCommand(db_, Schema(), {"--create"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.find("The load stopped"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("exists already"), std::string::npos) << result.err;
  EXPECT_EQ(writer_->CatalogueTablesHeld(), std::vector<std::string>{});
  Exec("DROP VIEW " + db_.prefix + "HEADING_SUBDIVISION");
}

// A load that stops midway (the connection lost on PostgreSQL) keeps none of
// its records, and says so after the driver's word on the record it came
// at; on SQLite, a read transaction kept open keeps the load from saying in
// the catalogue that it loads, and it loads nothing.
TEST_P(CatalogueLoaderTest, CommandLineSaysThatAStoppedLoadLeftNothingInTheCatalogue) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  const std::string rec1 = kRecords + "rec1.mrc";
  std::unique_ptr<ZerudidReaderDllClass6> holder;
  if (GetParam() == Engine::PostgreSQL) {
    Refuse("BIB_MASTER", "NEW.BIB_ID = 3", Refusal::Connection);
  } else {
    holder = std::make_unique<ZerudidReaderDllClass6>();
    holder->SetDSN(db_.dsn);
    holder->SetAutoCommit(false);
    holder->SetSQLString("SELECT COUNT(*) FROM " + db_.prefix + "LOCATION");
    holder->ExecuteSQL(-1);
    holder->GetNextRow(-1);
  }
  const CommandResult result = RunCommand(db_, Schema(), {chabon, rec1});
  holder.reset();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.find("left out: "), std::string::npos) << result.err;
  if (GetParam() == Engine::PostgreSQL) {
    // The driver's message, after the record it came at.
    EXPECT_EQ(result.err.rfind(rec1 + " #1: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\nThe load stopped: none of its records were kept (a load lands whole or not at "
                              "all); the catalogue is as it was before the load\n"),
              std::string::npos)
        << result.err;
  } else {
    EXPECT_NE(result.err.find("locked"), std::string::npos) << result.err;
  }
  EXPECT_EQ(Count("BIB_MASTER"), "0");
  if (GetParam() == Engine::SQLite) {
    EXPECT_EQ(Count("CATALOGUE_LOAD"), "0");
    return;
  }
  // The row of the load lost with its connection stays: the next load says
  // that it did not end.
  Exec("DROP TRIGGER refuse_BIB_MASTER ON " + db_.prefix + "BIB_MASTER");
  const CommandResult next = RunCommand(db_, Schema(), {chabon});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.err.rfind("An earlier load into this catalogue did not end (process ", 0), 0u) << next.err;
  EXPECT_NE(next.err.find(", loading " + chabon + ", " + rec1 + "): none of its records were kept, as a load lands "
                          "whole or not at all\n"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(Count("BIB_MASTER"), "2");
  EXPECT_EQ(Count("CATALOGUE_LOAD"), "0");
}


// The moment of a date and time of UTC.
std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  return static_cast<std::int64_t>(timegm(&utc));
}

// A load dates its records by the clock of its time zone, and nothing after
// its moment: the date entered by an agency east of the library (its own
// today, the library's tomorrow) is of this century, dated at the load; a
// two-digit year past the load's year is of the 1900s; a 005 after the load
// dates no change; one not after it does, and the record is created no
// later. A 005 of the first pass of the hour that repeats, loaded in the
// second, dates the record's last change. The clock is fixed at moments under POSIX rules,
// west and east of UTC and in the hour that repeats; each record's history
// and master rows as the catalogue holds them.
TEST_P(CatalogueLoaderTest, ALoadDatesItsRecordsByTheClockOfItsTimeZone) {
  AddDemoCatalogueRows(*writer_);
  const std::string record = RecordsOf(kRecords + "rec1.mrc").at(0);
  const struct {
    const char* zone;
    std::int64_t moment;
    const char* f008;
    const char* f005;
    const char* rows;  // its history rows (action type and date), then its master row's dates
  } cases[] = {
      // 15 December 2026, 05:30 UTC: the 14th in Los Angeles, the 15th in New York.
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 5, 30), "261215", "20261215010203.0",
       "1 2026-12-14 21:30:00; 2026-12-14 21:30:00 []"},
      {"EST5EDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 5, 30), "261215", "20261215000102.0",
       "1 2026-12-15 00:00:00; 2 2026-12-15 00:01:02; 2026-12-15 00:00:00 [2026-12-15 00:01:02]"},
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 5, 30), "261213", "20261214120000.0",
       "1 2026-12-13 00:00:00; 2 2026-12-14 12:00:00; 2026-12-13 00:00:00 [2026-12-14 12:00:00]"},
      {"HST10", Utc(2026, 12, 15, 5, 30), "500101", "20500101000000.0", "1 1950-01-01 00:00:00; 1950-01-01 00:00:00 []"},
      // A change the record carries is kept, whatever its 008 holds: the
      // creation moves back to it from a date entered that stood at the
      // load ("tomorrow", or the day after) or that gives no date.
      {"HST10", Utc(2026, 12, 15, 5, 30), "261216", "19950302101112.0",
       "1 1995-03-02 10:11:12; 2 1995-03-02 10:11:12; 1995-03-02 10:11:12 [1995-03-02 10:11:12]"},
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 23, 30), "261216", "20261215101010.0",
       "1 2026-12-15 10:10:10; 2 2026-12-15 10:10:10; 2026-12-15 10:10:10 [2026-12-15 10:10:10]"},
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 23, 30), "310231", "20200505101010.0",
       "1 2020-05-05 10:10:10; 2 2020-05-05 10:10:10; 2020-05-05 10:10:10 [2020-05-05 10:10:10]"},
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 23, 30), "      ", "20200505101010.0",
       "1 2020-05-05 10:10:10; 2 2020-05-05 10:10:10; 2020-05-05 10:10:10 [2020-05-05 10:10:10]"},
      // A change a day after the date entered, as ever.
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2026, 12, 15, 23, 30), "201231", "20210101000000.0",
       "1 2020-12-31 00:00:00; 2 2021-01-01 00:00:00; 2020-12-31 00:00:00 [2021-01-01 00:00:00]"},
      // New Year's Eve of 2099 in Los Angeles: 1 January is the agency's
      // today, of 2100, dated at the load.
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2100, 1, 1, 6, 0), "000101", "21000101000000.0",
       "1 2099-12-31 22:00:00; 2099-12-31 22:00:00 []"},
      // A 005 of the hour the clocks skipped is dated at the time the clock
      // showed instead.
      {"EST5EDT,M3.2.0,M11.1.0", Utc(2030, 3, 10, 7, 10), "300310", "20300310023000.0",
       "1 2030-03-10 00:00:00; 2 2030-03-10 03:00:00; 2030-03-10 00:00:00 [2030-03-10 03:00:00]"},
      {"HST10", Utc(2026, 12, 15, 5, 30), "271216", "19950302101112.0",
       "1 1927-12-16 00:00:00; 2 1995-03-02 10:11:12; 1927-12-16 00:00:00 [1995-03-02 10:11:12]"},
      // Daylight time ended at 09:37 on 15 December, ten minutes before
      // the load: a change at 09:25, in the first pass, is of the record.
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "261215", "20261215092500.0",
       "1 2026-12-15 00:00:00; 2 2026-12-15 09:25:00; 2026-12-15 00:00:00 [2026-12-15 09:25:00]"},
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "261215", "20261215093700.0",
       "1 2026-12-15 00:00:00; 2026-12-15 00:00:00 []"},
  };
  long id = 0;
  for (const auto& c : cases) {
    {
      const ScopedTimeZone zone(c.zone);
      SetNowMomentForTesting(c.moment);
      CatalogueLoader loader(*writer_, DemoLoadSettings());
      const long added = loader.AddRecord(RecordWithDates(record, c.f008, c.f005), 1, c.f008);
      loader.Commit();
      SetNowMomentForTesting(std::nullopt);
      ASSERT_EQ(added, ++id) << c.zone << " " << c.f008;
    }
    int set = 0;
    Reader().ExecuteSQL("SELECT ACTION_TYPE_ID, ACTION_DATE FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = " +
                            std::to_string(id) + " ORDER BY ACTION_TYPE_ID",
                        set);
    std::string rows;
    while (Reader().GetNextRow(set)) {
      rows += Reader().CurrentRow(set, 1) + " " + Reader().CurrentRow(set, 2).substr(0, 19) + "; ";
    }
    Reader().ExecuteSQL("SELECT CREATE_DATE, UPDATE_DATE FROM " + db_.prefix + "BIB_MASTER WHERE BIB_ID = " +
                            std::to_string(id),
                        set);
    ASSERT_TRUE(Reader().GetNextRow(set));
    rows += Reader().CurrentRow(set, 1).substr(0, 19) + " [" + Reader().CurrentRow(set, 2).substr(0, 19) + "]";
    EXPECT_EQ(rows, c.rows) << c.zone << ": 008 " << c.f008 << ", 005 " << c.f005;
  }
}

// An authority record's master row, like a bibliographic record's, is never
// changed before it was created: a 005 older than the date entered dates its
// change all the same, and its creation with it.
TEST_P(CatalogueLoaderTest, AnAuthorityRecordIsCreatedNoLaterThanItsChange) {
  AddDemoCatalogueRows(*writer_);
  const FixedToday today(DateTimeValue{2026, 12, 13, 18, 30, 0});
  std::string authority = RecordsOf(kRecords + "rec1.mrc").at(0);
  authority[6] = 'z';
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  ASSERT_EQ(loader.AddRecord(RecordWithDates(authority, "200101", "20191231120000.0"), 1, "older 005"), 1);
  ASSERT_EQ(loader.AddRecord(RecordWithDates(authority, "200101", "20200102030405.0"), 1, "later 005"), 2);
  loader.FinishLoad();
  int set = 0;
  Reader().ExecuteSQL("SELECT AUTH_ID, CREATE_DATE, UPDATE_DATE FROM " + db_.prefix + "AUTH_MASTER ORDER BY AUTH_ID",
                      set);
  std::string master;
  while (Reader().GetNextRow(set)) {
    master += Reader().CurrentRow(set, 1) + " " + Reader().CurrentRow(set, 2).substr(0, 19) + " [" +
              Reader().CurrentRow(set, 3).substr(0, 19) + "]\n";
  }
  EXPECT_EQ(master, "1 2019-12-31 12:00:00 [2019-12-31 12:00:00]\n2 2020-01-01 00:00:00 [2020-01-02 03:04:05]\n");
  EXPECT_EQ(Count("AUTH_HISTORY WHERE AUTH_ID = 1"), "2");
  EXPECT_EQ(Count("AUTH_HISTORY WHERE AUTH_ID = 2"), "2");
}

// The records of a file of one's own, written into the test's folder.
std::string WriteRecordFile(const ScopedTempFolder& folder, const std::string& name,
                            const std::vector<std::string>& records) {
  NewFile file(folder.PathOf(name));
  EXPECT_TRUE(file.IsOpen()) << file.ErrorText();
  for (const std::string& record : records) EXPECT_TRUE(file.Write(record)) << file.ErrorText();
  EXPECT_TRUE(file.Close()) << file.ErrorText();
  return file.Path();
}

// A holdings record is linked to the record its 004 names wherever that
// record is: loaded before into the catalogue, or later in its own file.
// One whose record is found nowhere, or that names none, is left out and
// makes the load end with 1; one whose record is found nowhere is known to
// be so at the end of the load, and listed then. Of several records of its
// 004, the latest is taken, of the catalogue or the load, whether the
// holdings record comes before or after it, and the holdings record is
// listed with them.
TEST_P(CatalogueLoaderTest, HoldingsAreLinkedToTheirRecordInTheLoadOrTheCatalogue) {
  AddDemoCatalogueRows(*writer_);
  std::vector<std::string> bibs;
  std::vector<std::string> holdings;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    (record[6] == 'x' ? holdings : bibs).push_back(record);
  }
  ASSERT_EQ(bibs.size(), 4u);
  ASSERT_EQ(holdings.size(), 4u);
  {
    CatalogueLoader first(*writer_, DemoLoadSettings());
    EXPECT_EQ(first.AddRecord(bibs[0], 1, "first"), 1);
    EXPECT_EQ(first.AddRecord(bibs[1], 1, "second"), 2);
    first.Commit();
  }
  std::string error;
  const std::string nowhere = iso2709::WithControlField(holdings[3], "004", "999999999", error);
  ASSERT_EQ(error, "");
  Utf8MarcRecordClass r;
  r.SetCharacterSetIn("U");
  r.SetCharacterSetOut("U");
  r.SetMarcRecordIn(holdings[3]);
  ASSERT_TRUE(r.FldFindFirst("004"));
  r.FldDelete();
  const std::string none = r.MarcRecordOut();
  ScopedTempFolder folder("holdings-links");
  // #5 belongs to a record of the catalogue, #2 to #3, which follows it, #1
  // and #9 to the latest of the two records of the load (#7, #8) that share
  // their 001 with one of the catalogue: #1, before them, waits for them.
  const std::string file = WriteRecordFile(
      folder, "holdings.mrc",
      {holdings[0], holdings[2], bibs[2], nowhere, holdings[1], none, bibs[0], bibs[0], holdings[0]});
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "3 bibliographic, 0 authority and 4 holdings records loaded\n");
  EXPECT_EQ(result.err,
            "left out: " + file + " #6: the holdings record has no 004 naming its bibliographic record\n" +
            "left out: " + file + " #4: the holdings record's bibliographic record (004 999999999) is neither in "
            "this load nor in the catalogue\n" +
            "note: " + file + " #7 (bibliographic record 4): its 001 and 003 (370589, NBYdb) are those of "
            "bibliographic record 1 as well\n" +
            "note: " + file + " #8 (bibliographic record 5): its 001 and 003 (370589, NBYdb) are those of 2 other "
            "bibliographic records as well, the latest 4\n" +
            "note: " + file + " #9 (holdings record 2): its 004 (370589) names 3 bibliographic records: it is "
            "linked to the latest, 5\n" +
            "note: " + file + " #1 (holdings record 3): its 004 (370589) names 3 bibliographic records: it is "
            "linked to the latest, 5; its 001 and 003 (377291, NBYdb) are those of holdings record 2 as well\n" +
            "Not everything was loaded: 0 file(s) could not be read, 0 file(s) held no MARC record, 0 record(s) were "
            "refused by the database and 2 holdings record(s) name a bibliographic record found neither in the load "
            "nor in the catalogue\n");
  // Holdings in file order; those held back for their record come after
  // the file, in their order.
  int set = 0;
  Reader().ExecuteSQL("SELECT BIB_ID, MFHD_ID FROM " + db_.prefix + "BIB_MFHD ORDER BY MFHD_ID, BIB_ID", set);
  std::string links;
  while (Reader().GetNextRow(set)) links += Reader().CurrentRow(set, 1) + "-" + Reader().CurrentRow(set, 2) + " ";
  EXPECT_EQ(links, "2-1 5-2 5-3 3-4 ");
  EXPECT_EQ(ReadBack("MFHD_DATA", "MFHD_ID", 4), holdings[2]);
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 3), bibs[2]);
  EXPECT_EQ(Count("MFHD_MASTER"), "4");
}

// Octets that are no record, before the first record and between two, are
// left out and said with their place; every record around them is loaded,
// and the load ends with 0, as for records that are not sound MARC.
TEST_P(CatalogueLoaderTest, OctetsThatAreNoRecordAreSaidAndTheRecordsAroundThemLoaded) {
  AddDemoCatalogueRows(*writer_);
  const std::vector<std::string> records = RecordsOf(kRecords + "chabon.mrc");
  ASSERT_GE(records.size(), 2u);
  ScopedTempFolder folder("octets-no-record");
  const std::string file =
      WriteRecordFile(folder, "junk.mrc", {"0001600011000000\n", records[0], "junk\n", records[1]});
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  const std::size_t second = 17 + records[0].size() + 1;
  EXPECT_EQ(result.err, "left out: " + file +
                            ": Octets 1 to 17 (17 octets) are not a MARC record and were skipped; reading resumed at "
                            "octet 18\n" +
                            "left out: " + file + ": Octets " + std::to_string(second) + " to " +
                            std::to_string(second + 4) +
                            " (5 octets) are not a MARC record and were skipped; reading resumed at octet " +
                            std::to_string(second + 5) + "\n");
}

// A record whose rows were deleted may have left rows behind (its links):
// a new record is numbered after them, so that it takes over none.
TEST_P(CatalogueLoaderTest, NewRecordsAreNumberedAfterTheLinksOfDeletedOnes) {
  AddDemoCatalogueRows(*writer_);
  const std::string withLink = RecordsOf(kRecords + "rec1.mrc").at(0);
  {
    CatalogueLoader first(*writer_, DemoLoadSettings());
    EXPECT_EQ(first.AddRecord(withLink, 1, "first"), 1);
    first.Commit();
  }
  ASSERT_EQ(Count("ELINK_INDEX WHERE RECORD_ID = 1"), "1");
  for (const char* table : {"BIB_DATA", "BIB_MASTER", "BIB_HISTORY", "BIB_INDEX"}) {
    Exec(std::string("DELETE FROM ") + db_.prefix + table + " WHERE BIB_ID = 1");
  }
  // Stale links of a holdings and an authority record too.
  for (const char* row : {"6, 'M', 'http://x.example/m'", "4, 'A', 'http://x.example/a'"}) {
    Exec("INSERT INTO " + db_.prefix + "ELINK_INDEX (RECORD_ID, RECORD_TYPE, LINK) VALUES (" + row + ")");
  }
  std::string authority = withLink;
  authority[6] = 'z';
  std::string bib;
  std::string holdings;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    if (record[6] == 'x' && holdings.empty()) holdings = record;
    if (record[6] != 'x' && holdings.empty()) bib = record;
  }
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  EXPECT_EQ(loader.AddRecord(withLink, 1, "again"), 2);
  EXPECT_EQ(loader.AddRecord(bib, 1, "bib"), 3);
  EXPECT_EQ(loader.AddRecord(holdings, 1, "holdings"), 7);
  EXPECT_EQ(loader.AddRecord(authority, 1, "authority"), 5);
  loader.Commit();
  EXPECT_TRUE(loader.Report().skipped.empty()) << loader.Report().skipped.front();
  EXPECT_EQ(Count("ELINK_INDEX WHERE RECORD_ID = 1"), "1");
  EXPECT_EQ(Count("ELINK_INDEX WHERE RECORD_ID = 2 AND RECORD_TYPE = 'B'"), "1");
}

// The record with one directory entry's starting position replaced: five
// digits, which may point past the end of the data.
std::string WithEntryStart(std::string record, std::size_t entry, const std::string& start) {
  record.replace(iso2709::kLeaderLength + entry * iso2709::kEntryLength + 7, 5, start);
  return record;
}

// The record with the first `from` in its text replaced by `to` of the same
// length, so that its directory still fits.
std::string WithOctets(std::string record, const std::string& from, const std::string& to) {
  const std::size_t at = record.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(from.size(), to.size());
  if (at != std::string::npos) record.replace(at, from.size(), to);
  return record;
}

// Holdings records wait for their bibliographic record to the end of the
// load: one in a later file, also the file after the next, is linked to it
// when that file has been read; one whose record comes nowhere is left out
// at the end of the load. A file loaded again after its holdings file goes
// to the new records, the latest of their 001, not to the catalogue's.
TEST_P(CatalogueLoaderTest, HoldingsAreLinkedToTheirRecordInALaterFileOfTheLoad) {
  AddDemoCatalogueRows(*writer_);
  std::vector<std::string> bibs;
  std::vector<std::string> holdings;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    (record[6] == 'x' ? holdings : bibs).push_back(record);
  }
  ASSERT_EQ(holdings.size(), 4u);
  std::string error;
  const std::string nowhere = iso2709::WithControlField(holdings[3], "004", "999999999", error);
  // A pair of records the first case leaves in the catalogue under other 001s.
  const std::string laterBib0 = iso2709::WithControlField(bibs[0], "001", "later0", error);
  const std::string laterBib1 = iso2709::WithControlField(bibs[1], "001", "later1", error);
  const std::string laterHoldings0 = iso2709::WithControlField(holdings[0], "004", "later0", error);
  const std::string laterHoldings1 = iso2709::WithControlField(holdings[1], "004", "later1", error);
  ASSERT_EQ(error, "");
  ScopedTempFolder folder("holdings-later-file");
  struct Case {
    std::vector<std::vector<std::string>> files;
    std::string links;  // BIB_ID-MFHD_ID of the new holdings, in MFHD_ID order
    std::vector<std::string> leftOut;
  };
  // Each case adds to what the cases before it loaded: its numbers follow theirs.
  const Case cases[] = {
      // The holdings file named first: every holdings record finds its record.
      {{holdings, {bibs[0], bibs[1], bibs[2], bibs[3]}}, "1-1 2-2 3-3 4-4 ", {}},
      // One waits past the next file, one for the next file, one for nothing.
      {{{laterHoldings0, nowhere, laterHoldings1}, {laterBib1}, {laterBib0}}, "5-5 6-6 ", {"a.mrc #2"}},
      // The first case again, the holdings file named first: each holdings
      // record goes to the record loaded after it, the latest of its 004.
      {{holdings, {bibs[0], bibs[1], bibs[2], bibs[3]}}, "7-7 8-8 9-9 10-10 ", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    std::vector<std::string> arguments;
    for (std::size_t f = 0; f < c.files.size(); ++f) {
      arguments.push_back(WriteRecordFile(folder, std::to_string(n) + std::string(1, static_cast<char>('a' + f)) +
                                                      ".mrc",
                                          c.files[f]));
    }
    const CommandResult result = RunCommand(db_, Schema(), arguments);
    long bibCount = 0;
    for (const auto& file : c.files) {
      for (const std::string& record : file) bibCount += record[6] == 'x' ? 0 : 1;
    }
    const long linked = static_cast<long>(c.links.size() / 4);
    EXPECT_EQ(result.out, std::to_string(bibCount) + " bibliographic, 0 authority and " + std::to_string(linked) +
                              " holdings records loaded\n")
        << n;
    EXPECT_EQ(result.status, c.leftOut.empty() ? 0 : 1) << n << result.err;
    EXPECT_EQ(result.err.find("neither in this load nor in the catalogue") != std::string::npos, !c.leftOut.empty())
        << n << result.err;
    for (const std::string& place : c.leftOut) {
      EXPECT_NE(result.err.find("left out: " + folder.PathOf(std::to_string(n) + place) +
                                ": the holdings record's bibliographic record (004 999999999) is neither in this "
                                "load nor in the catalogue\n"),
                std::string::npos)
          << n << result.err;
    }
    int set = 0;
    const char* before[] = {"0", "0", "4", "6"};
    Reader().ExecuteSQL("SELECT BIB_ID, MFHD_ID FROM " + db_.prefix + "BIB_MFHD WHERE MFHD_ID > " + before[n] +
                            " ORDER BY MFHD_ID",
                        set);
    std::string links;
    while (Reader().GetNextRow(set)) links += Reader().CurrentRow(set, 1) + "-" + Reader().CurrentRow(set, 2) + " ";
    EXPECT_EQ(links, c.links) << n;
  }
  // Each holdings record read back as it came, under the number of its turn.
  EXPECT_EQ(ReadBack("MFHD_DATA", "MFHD_ID", 1), holdings[0]);
  EXPECT_EQ(ReadBack("MFHD_DATA", "MFHD_ID", 5), laterHoldings1);
  EXPECT_EQ(ReadBack("MFHD_DATA", "MFHD_ID", 6), laterHoldings0);
}

// A record whose 001 and 003 a record of its kind holds already, in the
// catalogue or earlier in the load, is loaded, as the catalogue may hold
// such twins, and listed with the record that holds them, of every kind.
// Another 003 makes another record.
TEST_P(CatalogueLoaderTest, ARecordLoadedAgainIsListedWithTheRecordsThatHoldIts001And003) {
  AddDemoCatalogueRows(*writer_);
  const std::vector<std::string> sample = RecordsOf(kRecords + "sample1.mrc");
  ASSERT_GE(sample.size(), 2u);
  ASSERT_EQ(sample[1][6], 'x');
  std::string authority = RecordsOf(kRecords + "rec1.mrc").at(0);
  authority[6] = 'z';
  {
    CatalogueLoader bibs(*writer_, DemoLoadSettings());
    ASSERT_EQ(bibs.AddRecord(sample[0], 1, "the holdings' record"), 1);
    bibs.Commit();
  }
  struct Case {
    const char* kind;
    std::string record;
    std::string said;  // how its 001 and 003 are said, up to the records that hold them
    long first;        // the number its first load gives it
  };
  const Case cases[] = {
      {"bibliographic", RecordsOf(kRecords + "rec1.mrc").at(0), "its 001 and 003 (1-065001035, MdBeDPC) are those of",
       2},
      {"authority", authority, "its 001 and 003 (1-065001035, MdBeDPC) are those of", 1},
      {"holdings", sample[1], "its 001 and 003 (377291, NBYdb) are those of", 1},
      {"bibliographic", RecordsOf(kRecords + "chabon.mrc").at(0), "its 001 (11939876), with no 003, is that of", 6},
  };
  for (const Case& c : cases) {
    {
      CatalogueLoader first(*writer_, DemoLoadSettings());
      ASSERT_EQ(first.AddRecord(c.record, 1, "first"), c.first) << c.kind;
      first.Commit();
      EXPECT_TRUE(first.Report().noted.empty()) << first.Report().noted.front();
    }
    // Held by a record of the catalogue, then by two, one of them the load's.
    CatalogueLoader again(*writer_, DemoLoadSettings());
    const std::string kind = c.kind;
    ASSERT_EQ(again.AddRecord(c.record, 1, "again"), c.first + 1) << c.kind;
    ASSERT_EQ(again.AddRecord(c.record, 1, "and again"), c.first + 2) << c.kind;
    std::string error;
    const std::string otherAgency = iso2709::WithControlField(c.record, "003", "XxOther", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(again.AddRecord(otherAgency, 1, "other agency"), c.first + 3) << c.kind;
    again.Commit();
    const std::vector<std::string> expected = {
        "again (" + kind + " record " + std::to_string(c.first + 1) + "): " + c.said + " " + kind + " record " +
            std::to_string(c.first) + " as well",
        "and again (" + kind + " record " + std::to_string(c.first + 2) + "): " + c.said + " 2 other " + kind +
            " records as well, the latest " + std::to_string(c.first + 1)};
    EXPECT_EQ(again.Report().noted, expected) << c.kind;
    EXPECT_TRUE(again.Report().skipped.empty()) << c.kind;
  }
  EXPECT_EQ(Count("BIB_MASTER"), "9");
  EXPECT_EQ(Count("AUTH_MASTER"), "4");
  EXPECT_EQ(Count("MFHD_MASTER"), "4");
}

// Of several bibliographic records with the 001 a holdings record's 004
// names, in the catalogue, in the load or both, it is linked to the latest
// and listed with how many there are.
TEST_P(CatalogueLoaderTest, AHoldingsRecordOfSeveralRecordsIsLinkedToTheLatestAndListed) {
  AddDemoCatalogueRows(*writer_);
  const std::vector<std::string> sample = RecordsOf(kRecords + "sample1.mrc");
  ASSERT_GE(sample.size(), 2u);
  struct Case {
    int inCatalogue;
    int inLoad;
  };
  const Case cases[] = {{2, 0}, {1, 1}, {0, 2}, {1, 0}};
  long nextBib = 1;
  long nextHoldings = 1;
  int n = 0;
  for (const Case& c : cases) {
    // Each case its own 001, so that the cases before it hold none of it.
    const std::string controlNumber = "twin" + std::to_string(++n);
    std::string error;
    const std::string bib = iso2709::WithControlField(sample[0], "001", controlNumber, error);
    const std::string holdings = iso2709::WithControlField(sample[1], "004", controlNumber, error);
    ASSERT_EQ(error, "");
    if (c.inCatalogue > 0) {
      CatalogueLoader before(*writer_, DemoLoadSettings());
      for (int i = 0; i < c.inCatalogue; ++i) ASSERT_EQ(before.AddRecord(bib, 1, "before"), nextBib++);
      before.Commit();
    }
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    for (int i = 0; i < c.inLoad; ++i) ASSERT_EQ(loader.AddRecord(bib, 1, "loaded"), nextBib++);
    const long holdingsId = nextHoldings++;
    ASSERT_EQ(loader.AddRecord(holdings, 1, "holdings"), holdingsId) << n;
    loader.Commit();
    EXPECT_EQ(Count("BIB_MFHD WHERE MFHD_ID = " + std::to_string(holdingsId) + " AND BIB_ID = " +
                    std::to_string(nextBib - 1)),
              "1")
        << n;
    const int twins = c.inCatalogue + c.inLoad;
    std::string linked;
    for (const std::string& line : loader.Report().noted) {
      if (line.rfind("holdings (holdings record ", 0) == 0) linked = line;
    }
    const std::string said = "its 004 (" + controlNumber + ") names " + std::to_string(twins) +
                             " bibliographic records: it is linked to the latest, " + std::to_string(nextBib - 1);
    EXPECT_EQ(linked.find(said) != std::string::npos, twins > 1) << n << ": " << linked;
  }
}

// Records that are sound MARC but damaged are loaded as they are, and each
// is listed with its fault and its place in the catalogue record: text that
// is not well-formed UTF-8 (stored as it came: the run leaves it as it is), a
// directory pointing past the data's end, a MARC-8 record whose translation
// would leave out a field or make markers of octets that no set reads (kept
// in MARC-8 as it came), and index texts that no server would take. A sound
// record, of either set, is listed for nothing.
TEST_P(CatalogueLoaderTest, DamagedRecordsAreLoadedAsTheyAreAndListed) {
  AddDemoCatalogueRows(*writer_);
  const std::vector<std::string> sample = RecordsOf(kRecords + "sample1.mrc");
  ASSERT_GE(sample.size(), 7u);
  const std::string rec2 = RecordsOf(kRecords + "rec2.mrc").at(0);
  const std::string marc8 = RecordsOf(kRecords + "marc8.mrc").at(0);
  struct Case {
    const char* name;
    std::string record;
    bool storedAsItCame;
    std::string note;  // "" for none
  };
  const Case cases[] = {
      {"the demo's own record", sample[6], true,
       "not well-formed UTF-8 (245 $c: octet 0xF8 at offset 914 of the catalogue record), loaded as it came: a run "
       "leaves it as it is"},
      {"stray escapes", RecordsOf(kRecords + "bad_marc8_escape.mrc").at(0), true,
       "stored in MARC-8 as it came, since its translation into UTF-8 would make markers of octets that no MARC-8 "
       "set reads (222 $a: octet 0x1B at offset 647 of the catalogue record): a run leaves it as it is"},
      {"directory past the end", WithEntryStart(rec2, 20, "09999"), true,
       "directory entries that do not read as they stand (856: starts beyond the end of the data), loaded as it came"},
      {"MARC-8 directory past the end", WithEntryStart(marc8, 26, "09999"), true,
       "directory entries that do not read as they stand (957: starts beyond the end of the data), loaded as it "
       "came; stored in MARC-8 as it came, since its translation into UTF-8 would give it the directory that the "
       "record object reads into it, not its own: a run that changes it writes it in UTF-8 as it reads it"},
      {"ISBN not well-formed", WithOctets(RecordsOf(kRecords + "multi_isbn.mrc").at(0), "(v. 1)", "(\xF8. 1)"), true,
       "not well-formed UTF-8 (020 $a: octet 0xF8 at offset 406 of the catalogue record), loaded as it came: a run "
       "leaves it as it is; index rows left out, their text not being well-formed UTF-8: 020A"},
      {"fields tagged CAT", RecordsOf(kRecords + "alphatag.mrc").at(0), true,
       "directory entries that do not read as they stand (CAT: tag is not three digits (4 times)), "
       "loaded as it came; stored in MARC-8 as it came, since its translation into UTF-8 would leave out fields it "
       "cannot hold (tags \"CAT\", \"CAT\", \"CAT\", \"CAT\"): a run leaves it as it is"},
      {"sound", RecordsOf(kRecords + "rec3.mrc").at(0), true, ""},
      {"sound, in MARC-8", RecordsOf(kRecords + "chabon-loc.mrc").at(0), false, ""},
  };
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  for (const Case& c : cases) {
    const std::size_t before = loader.Report().noted.size();
    const long id = loader.AddRecord(c.record, 1, c.name);
    ASSERT_NE(id, 0) << c.name << ": " << (loader.Report().skipped.empty() ? "" : loader.Report().skipped.back());
    loader.Commit();
    const std::string stored = ReadBack("BIB_DATA", "BIB_ID", id);
    EXPECT_EQ(stored, c.storedAsItCame ? c.record : Utf8FormOf(c.record)) << c.name;
    const std::vector<std::string>& noted = loader.Report().noted;
    if (c.note.empty()) {
      EXPECT_EQ(noted.size(), before) << c.name << ": " << noted.back();
      continue;
    }
    ASSERT_EQ(noted.size(), before + 1) << c.name;
    EXPECT_EQ(noted.back(), std::string(c.name) + " (bibliographic record " + std::to_string(id) + "): " + c.note);
  }
  EXPECT_TRUE(loader.Report().skipped.empty()) << loader.Report().skipped.front();
}

// Every record of the shared files is loaded whole: a MARC-8 record as its
// UTF-8 translation, or, where that would leave out or make up anything, in
// MARC-8 as it came; never with a marker it did not hold. It is listed with a
// fault exactly when the catalogue holds it damaged or kept in MARC-8: text
// that says it is UTF-8 and is not well-formed UTF-8, a MARC-8 record kept as
// it came, or a directory the record object could not load as it stands.
TEST_P(CatalogueLoaderTest, EverySharedRecordLoadedDamagedIsListedAndNoSoundOne) {
  AddDemoCatalogueRows(*writer_);
  CatalogueLoader loader(*writer_, DemoLoadSettings());
  struct Loaded {
    std::string origin;
    std::string record;
    long id;
  };
  std::vector<Loaded> loaded;
  int sound = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRecords)) {
    if (entry.path().extension() != ".mrc") continue;
    const std::vector<std::string> records = RecordsOf(entry.path().string());
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i][6] == 'x' || records[i][6] == 'y' || records[i][6] == 'u' || records[i][6] == 'v') continue;
      const std::string origin = entry.path().filename().string() + " #" + std::to_string(i + 1);
      sound += iso2709::StructureError(records[i]).empty() ? 1 : 0;
      const long id = loader.AddRecord(records[i], 1, origin);
      if (id != 0) loaded.push_back({origin, records[i], id});
    }
  }
  loader.Commit();
  // Every record that is sound MARC.
  EXPECT_EQ(static_cast<int>(loaded.size()), sound);
  std::map<std::string, std::string> notes;
  for (const std::string& line : loader.Report().noted) notes[line.substr(0, line.find(" ("))] = line;
  int damaged = 0;
  int keptInMarc8 = 0;
  for (const Loaded& l : loaded) {
    const std::string stored = ReadBack(l.record[6] == 'z' ? "AUTH_DATA" : "BIB_DATA",
                                        l.record[6] == 'z' ? "AUTH_ID" : "BIB_ID", l.id);
    Utf8MarcRecordClass r;
    r.SetCharacterSetIn("U");
    r.SetCharacterSetOut("U");
    r.SetDisableUtf8Decomposition(true);
    r.SetMarcRecordIn(l.record);
    const auto markers = [](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t at = text.find("[MARC+"); at != std::string::npos; at = text.find("[MARC+", at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(markers(stored), markers(l.record)) << l.origin;
    const bool keptAsItCame = l.record[9] != 'a' && stored == l.record;
    EXPECT_EQ(stored, l.record[9] == 'a' || keptAsItCame ? l.record : Utf8FormOf(l.record)) << l.origin;
    const bool illFormed = stored[9] == 'a' && FirstIllFormedUtf8(stored) != std::string::npos;
    const bool directory = !r.FieldsNotLoaded().empty();
    const std::string note = notes.count(l.origin) ? notes[l.origin] : std::string();
    EXPECT_EQ(note.find("not well-formed UTF-8 (") != std::string::npos, illFormed) << l.origin << ": " << note;
    EXPECT_EQ(note.find("stored in MARC-8 as it came") != std::string::npos, keptAsItCame) << l.origin << ": " << note;
    EXPECT_EQ(note.find("directory entries that do not read as they stand") != std::string::npos, directory)
        << l.origin << ": " << note;
    damaged += illFormed || keptAsItCame || directory ? 1 : 0;
    keptInMarc8 += keptAsItCame ? 1 : 0;
  }
  // The damaged records among them: the demo's own record, stray escapes and
  // mangled East Asian and Greek text, fields tagged CAT, broken directories.
  EXPECT_GE(damaged, 8);
  EXPECT_GE(keptInMarc8, 7);
}

// A record whose 008 gives no date entered is created at the moment of its
// load, of every kind: the first row of its history and its master row. A
// load at another moment dates its records so, never with a fixed day.
TEST_P(CatalogueLoaderTest, ARecordWithoutADateEnteredIsCreatedAtTheMomentOfItsLoad) {
  AddDemoCatalogueRows(*writer_);
  const auto undated = [](const std::string& record) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetIn("U");
    r.SetCharacterSetOut("U");
    r.SetMarcRecordIn(record);
    r.Change008Value(0, "      ");
    // No change either, which would date the creation.
    while (r.FldFindFirst("005")) r.FldDelete();
    return r.MarcRecordOut();
  };
  const std::vector<std::string> sample = RecordsOf(kRecords + "sample1.mrc");
  ASSERT_GE(sample.size(), 2u);
  std::string authority = RecordsOf(kRecords + "rec1.mrc").at(0);
  authority[6] = 'z';
  struct Case {
    const char* kind;
    std::string record;
    const char* master;
    const char* history;
    const char* key;
  };
  const Case cases[] = {{"bibliographic", undated(sample[0]), "BIB_MASTER", "BIB_HISTORY", "BIB_ID"},
                        {"authority", undated(authority), "AUTH_MASTER", "AUTH_HISTORY", "AUTH_ID"},
                        {"holdings", undated(sample[1]), "MFHD_MASTER", "MFHD_HISTORY", "MFHD_ID"}};
  for (const DateTimeValue& moment : {DateTimeValue{2026, 12, 13, 18, 30, 5}, DateTimeValue{2027, 1, 2, 3, 4, 5}}) {
    const FixedToday today(moment);
    const std::string expected = FormatDateTime(moment, "yyyy-mm-dd hh:mm:ss");
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    for (const Case& c : cases) {
      const long id = loader.AddRecord(c.record, 1, c.kind);
      ASSERT_NE(id, 0) << c.kind << ": " << (loader.Report().skipped.empty() ? "" : loader.Report().skipped.back());
      loader.Commit();
      int set = 0;
      Reader().ExecuteSQL("SELECT ACTION_DATE FROM " + db_.prefix + c.history + " WHERE " + c.key + " = " +
                              std::to_string(id) + " AND ACTION_TYPE_ID = 1",
                          set);
      ASSERT_TRUE(Reader().GetNextRow(set)) << c.kind;
      EXPECT_EQ(Reader().CurrentRow(set, 1).substr(0, 19), expected) << c.kind;
      Reader().ExecuteSQL("SELECT CREATE_DATE FROM " + db_.prefix + c.master + " WHERE " + c.key + " = " +
                              std::to_string(id),
                          set);
      ASSERT_TRUE(Reader().GetNextRow(set)) << c.kind;
      EXPECT_EQ(Reader().CurrentRow(set, 1).substr(0, 19), expected) << c.kind;
    }
  }
}

// A SQLite catalogue keeps its tables in "main" and can make no other
// schema: another is refused before anything is made, as often as it is
// given. A PostgreSQL schema that does not exist yet is made by --create.
TEST_P(CatalogueLoaderTest, CommandLineRefusesASchemaTheCatalogueCannotHave) {
  const std::string chabon = kRecords + "chabon.mrc";
  if (GetParam() == Engine::PostgreSQL) {
    const std::string other = Schema() + "_x";
    // Without --create, a schema that is not there is said so, in words.
    const CommandResult refused = RunCommand(db_, other, {chabon});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "The catalogue has no schema \"" + other +
                               "\": nothing was loaded (--create makes it with the catalogue's tables)\n");
    const CommandResult result = RunCommand(db_, other, {"--create", chabon});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM " + other + ".BIB_MASTER", set);
    ASSERT_TRUE(Reader().GetNextRow(set));
    EXPECT_EQ(Reader().CurrentRow(set, 1), "2");
    Exec("DROP SCHEMA " + other + " CASCADE");
    return;
  }
  const auto tables = [this] {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM main.sqlite_master", set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1) : std::string("none");
  };
  const std::string before = tables();
  for (int time = 1; time <= 2; ++time) {
    const CommandResult result = RunCommand(db_, "cat_x", {"--create", chabon});
    EXPECT_EQ(result.status, 2) << time;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "The SQLite catalogue has no schema \"cat_x\": its tables are in \"main\", and SQLite makes no other "
              "schema\n");
    EXPECT_EQ(tables(), before) << time;
  }
  EXPECT_THROW(CatalogueWriter(db_.dsn, db_.user, db_.password, "cat_x"), CatalogueSchemaMissing);
  EXPECT_EQ(Count("BIB_MASTER"), "0");
  // A data source whose file is not there: connecting makes an empty file,
  // which a refusal takes away again, whether of the schema or for want of
  // the catalogue's tables.
  const testing::TestDatabase fresh = testing::CreateTestDatabase(Engine::SQLite, "fresh");
  ASSERT_FALSE(std::filesystem::exists(fresh.file));
  CommandResult result = RunCommand(fresh, "cat_x", {chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "The SQLite catalogue has no schema \"cat_x\": its tables are in \"main\", and SQLite makes no other "
            "schema; the empty catalogue file that connecting made was removed\n");
  EXPECT_FALSE(std::filesystem::exists(fresh.file));
  result = RunCommand(fresh, "main", {chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "The catalogue has no tables in \"main\": nothing was loaded (--create makes them); the "
                        "empty catalogue file that connecting to it made was removed\n");
  EXPECT_FALSE(std::filesystem::exists(fresh.file));
  // An empty file that was there before is left (made a moment before, as
  // the file system dates files to a few milliseconds).
  std::ofstream(fresh.file).close();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  result = RunCommand(fresh, "main", {chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "The catalogue has no tables in \"main\": nothing was loaded (--create makes them)\n");
  EXPECT_TRUE(std::filesystem::exists(fresh.file));
  testing::DropTestDatabase(fresh);
}

// A last record cut short by the end of its file is listed with its place,
// as a record cut short anywhere else; the records before it are loaded.
TEST_P(CatalogueLoaderTest, ALastRecordCutShortIsListedWithItsPlace) {
  AddDemoCatalogueRows(*writer_);
  const std::vector<std::string> records = RecordsOf(kRecords + "chabon.mrc");
  ASSERT_EQ(records.size(), 2u);
  ScopedTempFolder folder("cut-last-record");
  const std::string file =
      WriteRecordFile(folder, "cut.mrc", {records[0], records[1].substr(0, records[1].size() / 2)});
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(result.err, "left out: " + file + " #2: Record cut short by the end of the file\n");
  EXPECT_EQ(ReadBack("BIB_DATA", "BIB_ID", 1), records[0]);
}

// A library number that is no number, or that names no library of the
// catalogue, is refused before anything is loaded; with --create, the
// libraries are those --create makes.
TEST_P(CatalogueLoaderTest, CommandLineRefusesALibraryTheCatalogueDoesNotHave) {
  AddDemoCatalogueRows(*writer_);
  const std::string chabon = kRecords + "chabon.mrc";
  // A library that no file goes to would load nothing there.
  const std::string kNoFile = "--library 2 names no file after it: nothing was loaded (the files to load into a "
                              "library come after its --library)\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--library", "abc", chabon}, 2, "--library needs a library number (a whole number from 1), not \"abc\"\n"},
      {{"--library", "0", chabon}, 2, "--library needs a library number (a whole number from 1), not \"0\"\n"},
      {{"--library", "-1", chabon}, 2, "--library needs a library number (a whole number from 1), not \"-1\"\n"},
      {{chabon, "--library", "99", chabon}, 2,
       "The catalogue has no library 99 (its libraries: 1, 2); nothing was loaded\n"},
      {{"--create", "--library", "3", chabon}, 2,
       "The catalogue has no library 3 (its libraries: 1, 2); nothing was loaded\n"},
      {{"--library", "2"}, 2, kNoFile},
      {{"--library", "2", "--library", "1", chabon}, 2, kNoFile},
      {{chabon, "--library", "2"}, 2, kNoFile},
      {{"--library", "2", chabon}, 0, ""},
  };
  for (const Case& c : cases) {
    const CommandResult result = RunCommand(db_, Schema(), c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments[1];
    EXPECT_EQ(result.err, c.err) << c.arguments[1];
  }
  EXPECT_EQ(Count("BIB_MASTER"), "2");
  EXPECT_EQ(Count("BIB_MASTER WHERE LIBRARY_ID = 2"), "2");
  if (GetParam() != Engine::SQLite) return;
  // A data source whose file is not there: the refusal leaves no file behind.
  const testing::TestDatabase fresh = testing::CreateTestDatabase(Engine::SQLite, "fresh-library");
  ASSERT_FALSE(std::filesystem::exists(fresh.file));
  const CommandResult result = RunCommand(fresh, "main", {"--create", "--library", "3", chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "The catalogue has no library 3 (its libraries: 1, 2); nothing was loaded; the empty "
                        "catalogue file that connecting to it made was removed\n");
  EXPECT_FALSE(std::filesystem::exists(fresh.file));
  testing::DropTestDatabase(fresh);
}

// --create on a catalogue that has its tables already is refused, saying so
// and what to do instead, and changes nothing; the catalogue loads as it is
// without --create.
TEST_P(CatalogueLoaderTest, CreateOnACatalogueThatExistsIsRefused) {
  AddDemoCatalogueRows(*writer_);
  writer_->Commit();
  const std::string chabon = kRecords + "chabon.mrc";
  CommandResult result = RunCommand(db_, Schema(), {chabon});
  ASSERT_EQ(result.status, 0) << result.err;
  result = RunCommand(db_, Schema(), {"--create", chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "The catalogue in \"" + Schema() +
                            "\" exists already (it has the catalogue's tables): nothing was made or loaded; to add "
                            "records to it, load without --create, or give --create a catalogue that does not exist "
                            "yet\n");
  EXPECT_EQ(Count("BIB_MASTER"), "2");
  EXPECT_EQ(Count("CATALOGUE_LOAD"), "0");
  result = RunCommand(db_, Schema(), {chabon});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Count("BIB_MASTER"), "4");
  // A schema that holds some of the catalogue's tables: those are named.
  for (const char* table : {"BIB_MFHD", "LIBRARY"}) Exec("DROP TABLE " + db_.prefix + table);
  const std::vector<std::string> left = writer_->CatalogueTablesHeld();
  for (const std::string& table : left) {
    if (table != "BIB_DATA") Exec("DROP TABLE " + db_.prefix + table);
  }
  ASSERT_EQ(writer_->CatalogueTablesHeld(), std::vector<std::string>{"BIB_DATA"});
  result = RunCommand(db_, Schema(), {"--create", chabon});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "The catalogue in \"" + Schema() +
                            "\" exists already (it has a table of the catalogue's: BIB_DATA): nothing was made or "
                            "loaded; to add records to it, load without --create, or give --create a catalogue that "
                            "does not exist yet\n");
  EXPECT_EQ(writer_->CatalogueTablesHeld(), std::vector<std::string>{"BIB_DATA"});
}

// A file that holds no MARC record at all (empty, or text) is listed and
// ends the load with 1; the other files are loaded.
TEST_P(CatalogueLoaderTest, AFileWithoutAnyRecordEndsTheLoadWith1) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("no-record");
  const std::string empty = WriteRecordFile(folder, "empty.mrc", {});
  const std::string text = WriteRecordFile(folder, "text.mrc", {"This is a letter, not a file of MARC records.\n"});
  const std::string chabon = kRecords + "chabon.mrc";
  const CommandResult result = RunCommand(db_, Schema(), {empty, chabon, text});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_NE(result.err.find("left out: " + empty + ": no MARC record could be read from it\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("left out: " + text + ": no MARC record could be read from it\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Not everything was loaded: 0 file(s) could not be read, 2 file(s) held no MARC record"),
            std::string::npos)
      << result.err;
}

// Rows a deleted record left behind (its data, and even its index row) are
// no record: a holdings record whose 004 names only such rows is left out,
// and new records are numbered after them.
TEST_P(CatalogueLoaderTest, StrayRowsOfADeletedRecordAreNoRecordToLinkTo) {
  AddDemoCatalogueRows(*writer_);
  std::string bib;
  std::string holdings;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    if (record[6] == 'x' && holdings.empty()) holdings = record;
    if (record[6] != 'x' && holdings.empty()) bib = record;
  }
  long long seqnum = 0;
  for (std::string_view segment : RecordSegments(bib, kBibSegmentLength)) {
    writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"}, {50LL, ++seqnum, SqlRaw{std::string(segment)}});
  }
  writer_->Insert("BIB_INDEX", {"BIB_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
                  {50LL, std::string(kControlNumberIndexCode), ControlNumberHeading(ControlFieldText(bib, "001")),
                   ControlNumberHeading(ControlFieldText(bib, "003"))});
  writer_->Commit();
  ScopedTempFolder folder("stray-rows");
  const std::string file = WriteRecordFile(folder, "holdings.mrc", {holdings, bib});
  // Alone, the holdings record finds nothing; with its record, that one.
  CommandResult result = RunCommand(db_, Schema(), {WriteRecordFile(folder, "alone.mrc", {holdings})});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("is neither in this load nor in the catalogue"), std::string::npos) << result.err;
  EXPECT_EQ(Count("MFHD_MASTER"), "0");
  result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1 bibliographic, 0 authority and 1 holdings records loaded\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Count("BIB_MFHD WHERE BIB_ID = 51 AND MFHD_ID = 1"), "1");
}

// A catalogue that an earlier loader made has no control-number index: its
// next load indexes every record once, and finds them through the index as
// any other (the holdings' 004 links, records loaded again).
TEST_P(CatalogueLoaderTest, ACatalogueOfAnEarlierLoaderIsIndexedOnceAtItsNextLoad) {
  AddDemoCatalogueRows(*writer_);
  std::string authority = RecordsOf(kRecords + "rec1.mrc").at(0);
  authority[6] = 'z';
  {
    CatalogueLoader before(*writer_, DemoLoadSettings());
    before.LoadFile(kRecords + "sample1.mrc");
    ASSERT_EQ(before.AddRecord(authority, 1, "authority"), 1);
    before.FinishLoad();
  }
  ASSERT_EQ(Count("BIB_INDEX WHERE INDEX_CODE = 'C001'"), "4");
  // As an earlier loader left it.
  Exec("DROP TABLE " + db_.prefix + "MFHD_INDEX");
  Exec("DELETE FROM " + db_.prefix + "BIB_INDEX WHERE INDEX_CODE = 'C001'");
  Exec("DELETE FROM " + db_.prefix + "AUTH_INDEX WHERE INDEX_CODE = 'C001'");
  std::vector<std::string> bibs;
  std::vector<std::string> holdings;
  for (const std::string& record : RecordsOf(kRecords + "sample1.mrc")) {
    (record[6] == 'x' ? holdings : bibs).push_back(record);
  }
  for (int load = 1; load <= 2; ++load) {
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    EXPECT_EQ(loader.AddRecord(holdings[0], 1, "holdings"), 4 + load);
    EXPECT_EQ(loader.AddRecord(authority, 1, "authority"), 1 + load);
    loader.FinishLoad();
    EXPECT_EQ(loader.Report().recordsIndexed, load == 1 ? 9 : 0) << load;
    ASSERT_EQ(loader.Report().noted.size(), 2u) << load;
    EXPECT_NE(loader.Report().noted[0].find("its 001 and 003 (377291, NBYdb) are those of "), std::string::npos)
        << loader.Report().noted[0];
    EXPECT_NE(loader.Report().noted[1].find("are those of "), std::string::npos) << loader.Report().noted[1];
  }
  // Linked to the record of the catalogue its 004 names.
  EXPECT_EQ(Count("BIB_MFHD WHERE MFHD_ID IN (5, 6) AND BIB_ID = 1"), "2");
  EXPECT_EQ(Count("MFHD_INDEX WHERE INDEX_CODE = 'C001'"), "6");
  EXPECT_EQ(Count("BIB_INDEX WHERE INDEX_CODE = 'C001'"), "4");
  EXPECT_EQ(Count("AUTH_INDEX WHERE INDEX_CODE = 'C001'"), "3");
}

// A load sees the catalogue as it stands, whoever wrote it: the library's
// client, an older loader or run and plain SQL keep no index rows of the
// records' 001. Here another writer, by plain SQL, adds a record, changes
// one's 001 in place, deletes one and gives its number to another, saves one
// again as the client does (its index rows made anew, none for its 001, its
// segments cut elsewhere) and takes away the 001 row of another, as an older
// run does. The holdings records of the next load go to the records that hold
// their 004 now, and the records loaded again name the records that hold their
// 001 and 003 now. Records whose 001 stands far down their directory, past
// the segment their directory fills, or nowhere, are found as well.
TEST_P(CatalogueLoaderTest, ALoadSeesTheCatalogueAsAnotherWriterLeftIt) {
  AddDemoCatalogueRows(*writer_);
  const auto bib = [](const std::string& number, const std::string& title) {
    return MakeRecord({{"001", number}, {"003", "TEST"}, {"008", "240101s2024    xxu           000 0 eng d"},
                       {"245", "10$a" + title + "."}});
  };
  std::vector<std::string> catalogue;
  for (int n = 1; n <= 6; ++n) catalogue.push_back(bib("w" + std::to_string(n), "Title " + std::to_string(n)));
  // 7: its 001 after five other fields; 8: a directory longer than a segment.
  catalogue.push_back(MakeRecord({{"005", "20240101000000.0"}, {"008", "240101s2024    xxu           000 0 eng d"},
                                  {"010", "  $a  2024000007"}, {"020", "  $a9780000000007"}, {"035", "  $a(X)7"},
                                  {"001", "w7"}, {"245", "10$aTitle 7."}}));
  Fields many = {{"001", " w8 "}, {"245", "10$aTitle 8."}};
  for (int i = 0; i < 90; ++i) many.push_back({"500", "  $aNote " + std::to_string(i) + "."});
  catalogue.push_back(MakeRecord(many));
  // 9: no 001, but "001" among the digits of its directory.
  Fields none = {{"245", "10$aNo number."}};
  for (int i = 0; i < 6; ++i) none.push_back({"500", "  $aN" + std::to_string(i) + "."});
  catalogue.push_back(MakeRecord(none));
  {
    CatalogueLoader before(*writer_, DemoLoadSettings());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      ASSERT_EQ(before.AddRecord(catalogue[i], 1, "catalogue"), static_cast<long>(i + 1));
    }
    before.FinishLoad();
  }
  // Another writer's rows: data segments of its own length, a master row, index rows of its own kinds.
  const auto write = [&](long long id, const std::string& record, std::size_t segment) {
    WriteAsAnotherWriter(id, record, segment);
    writer_->Insert("BIB_INDEX", {"BIB_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
                    {id, std::string("245A"), std::string("TITLE"), std::string("Title")});
  };
  const std::string p = db_.prefix;
  write(20, bib("w20", "Added"), kBibSegmentLength);
  {
    // 2's 001 changed in place, its index row left as it was.
    std::string changed = catalogue[1];
    const std::size_t at = changed.find("w2\x1E");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 2, "w9");
    Exec("DELETE FROM " + p + "BIB_DATA WHERE BIB_ID = 2");
    long long seqnum = 0;
    for (std::string_view piece : RecordSegments(changed, kBibSegmentLength)) {
      writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"}, {2LL, ++seqnum, SqlRaw{std::string(piece)}});
    }
  }
  for (const char* table : {"BIB_DATA", "BIB_MASTER", "BIB_HISTORY"}) {
    Exec("DELETE FROM " + p + table + " WHERE BIB_ID = 3");
  }
  write(3, bib("w30", "Number reused"), kBibSegmentLength);
  for (const char* table : {"BIB_DATA", "BIB_MASTER", "BIB_INDEX"}) {
    Exec("DELETE FROM " + p + table + " WHERE BIB_ID = 4");
  }
  write(4, bib("w4", "Saved again by the client"), 40);
  Exec("DELETE FROM " + p + "BIB_INDEX WHERE BIB_ID = 5 AND INDEX_CODE = 'C001'");
  writer_->Commit();

  const auto holdings = [](int n, const std::string& of) {
    return MakeRecord({{"001", "h" + std::to_string(n)}, {"004", of},
                       {"008", "2401012u    8   4001uu   0901128"}, {"852", "0 $bMAIN$hQA76." + std::to_string(n)}},
                      "nx  a", " a ");
  };
  ScopedTempFolder folder("another-writer");
  const std::string file = WriteRecordFile(
      folder, "load.mrc",
      {bib("w5", "Again 5"), bib("w6", "Again 6"), bib("w2", "Once w2"), holdings(1, "w20"), holdings(2, "w9"),
       holdings(3, "w3"), holdings(4, "w30"), holdings(5, "w4"), holdings(6, "w7"), holdings(7, "w8"),
       holdings(8, "w1")});
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "3 bibliographic, 0 authority and 7 holdings records loaded\n");
  EXPECT_NE(result.err.find("left out: " + file + " #6: the holdings record's bibliographic record (004 w3) is "
                            "neither in this load nor in the catalogue\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("note: " + file + " #1 (bibliographic record 21): its 001 and 003 (w5, TEST) are those "
                            "of bibliographic record 5 as well\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("note: " + file + " #2 (bibliographic record 22): its 001 and 003 (w6, TEST) are those "
                            "of bibliographic record 6 as well\n"),
            std::string::npos)
      << result.err;
  // w2 is no record's 001 any more: loaded with nothing to say.
  EXPECT_EQ(result.err.find(file + " #3 "), std::string::npos) << result.err;
  EXPECT_EQ(HoldingsLinks(), "20:1 2:2 3:3 4:4 7:5 8:6 1:7 ");
}

// A holdings record whose 004 names a catalogue record that cannot be read
// as it stands (its leader damaged by another writer: a base address that is
// no number, or one made smaller, so that the directory does not end where it
// says) is left out saying so, not as if no record held that 001; the last
// line counts it apart from those whose record is found nowhere.
TEST_P(CatalogueLoaderTest, AHoldingsRecordWhoseRecordCannotBeReadSaysSo) {
  AddDemoCatalogueRows(*writer_);
  const auto bib = [](const std::string& number) {
    return MakeRecord({{"001", number}, {"003", "TEST"}, {"008", "240101s2024    xxu           000 0 eng d"},
                       {"245", "10$aDamaged."}});
  };
  const std::string base = bib("w").substr(12, 5);
  ASSERT_EQ(base, "00073");
  // Another writer's saves with a base address that is no number, one in the
  // first directory entry and one in the last.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"w10", "0x0?7"}, {"w12", "00030"}, {"w13", "00061"}};
  {
    CatalogueLoader before(*writer_, DemoLoadSettings());
    for (const auto& [number, leader] : damaged) ASSERT_NE(before.AddRecord(bib(number), 1, "catalogue"), 0);
    before.FinishLoad();
  }
  long long id = 0;
  for (const auto& [number, leader] : damaged) {
    std::string record = bib(number);
    record.replace(12, 5, leader);
    ++id;
    Exec("DELETE FROM " + db_.prefix + "BIB_DATA WHERE BIB_ID = " + std::to_string(id));
    writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"}, {id, 1LL, SqlRaw{record}});
  }
  writer_->Commit();
  ScopedTempFolder folder("unreadable-record");
  std::vector<std::string> holdings;
  for (const char* number : {"w10", "w11", "w12", "w13"}) {
    holdings.push_back(MakeRecord({{"001", std::string("h") + number}, {"004", number},
                                   {"008", "2401012u    8   4001uu   0901128"}, {"852", "0 $bMAIN"}},
                                  "nx  a", " a "));
  }
  const std::string file = WriteRecordFile(folder, "load.mrc", holdings);
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "0 bibliographic, 0 authority and 0 holdings records loaded\n");
  const struct {
    int at;
    const char* number;
    int record;
  } unreadable[] = {{1, "w10", 1}, {3, "w12", 2}, {4, "w13", 3}};
  for (const auto& u : unreadable) {
    EXPECT_NE(result.err.find("left out: " + file + " #" + std::to_string(u.at) +
                              ": the holdings record's bibliographic record (004 " + u.number +
                              ") is not in this load, and the catalogue's bibliographic record " +
                              std::to_string(u.record) +
                              ", which seems to hold that 001, could not be read (its leader or directory is "
                              "damaged)\n"),
              std::string::npos)
        << result.err;
  }
  EXPECT_NE(result.err.find("left out: " + file + " #2: the holdings record's bibliographic record (004 w11) is "
                            "neither in this load nor in the catalogue\n"),
            std::string::npos)
      << result.err;
  const std::string last = "Not everything was loaded: 0 file(s) could not be read, 0 file(s) held no MARC record, 0 "
                           "record(s) were refused by the database, 1 holdings record(s) name a bibliographic record "
                           "found neither in the load nor in the catalogue and 3 holdings record(s) name one that a "
                           "catalogue record which could not be read seems to hold\n";
  EXPECT_GE(result.err.size(), last.size());
  EXPECT_EQ(result.err.substr(result.err.size() - std::min(result.err.size(), last.size())), last);
}

// A catalogue record whose 001 entry is damaged (its length or its start
// made another number that still falls inside the record) still holds the
// number as its first field: a holdings record naming that number is left
// out saying the record seems to hold it, never that no record does, which
// would send a cataloguer to load the title again. Every such length and
// start of the entry.
TEST_P(CatalogueLoaderTest, AHoldingsRecordWhoseRecordsEntryIsDamagedSaysSo) {
  AddDemoCatalogueRows(*writer_);
  const auto bib = [](const std::string& number) {
    return MakeRecord({{"001", number}, {"003", "TEST"}, {"008", "240101s2024    xxu           000 0 eng d"},
                       {"245", "10$aDamaged entry, a title long enough that every damaged length and start of the "
                               "001 entry falls inside the record."}});
  };
  // The 001 entry's length (4 digits at 27) or start (5 digits at 31).
  struct Damaged {
    std::string number;
    std::size_t at;
    std::string octets;
  };
  std::vector<Damaged> damaged;
  const auto number = [&damaged] { return "e" + std::to_string(damaged.size() + 1); };
  for (int length = 0; length <= 97; ++length) {
    const std::string n = number();
    if (length == static_cast<int>(n.size()) + 1) continue;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", length);
    damaged.push_back({n, 27, digits});
  }
  for (int start = 1; start <= 90; ++start) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", start);
    damaged.push_back({number(), 31, digits});
  }
  {
    CatalogueLoader before(*writer_, DemoLoadSettings());
    for (const Damaged& d : damaged) ASSERT_NE(before.AddRecord(bib(d.number), 1, "catalogue"), 0);
    before.FinishLoad();
  }
  long long id = 0;
  for (const Damaged& d : damaged) {
    std::string record = bib(d.number);
    ASSERT_LT(static_cast<std::size_t>(std::stoi(d.octets)), record.size() - 30) << d.number;
    record.replace(d.at, d.octets.size(), d.octets);
    ++id;
    Exec("DELETE FROM " + db_.prefix + "BIB_DATA WHERE BIB_ID = " + std::to_string(id));
    writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"}, {id, 1LL, SqlRaw{record}});
  }
  writer_->Commit();
  ScopedTempFolder folder("damaged-entry");
  std::vector<std::string> holdings;
  for (const Damaged& d : damaged) {
    holdings.push_back(MakeRecord(
        {{"001", "h" + d.number}, {"004", d.number}, {"008", "2401012u    8   4001uu   0901128"}, {"852", "0 $bMAIN"}},
        "nx  a", " a "));
  }
  const std::string file = WriteRecordFile(folder, "load.mrc", holdings);
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 1) << result.err;
  // Each is linked where the entry still reads as the number (a length
  // one short, say), else left out in those words.
  int entryDamaged = 0;
  int leftOut = 0;
  for (std::size_t n = 1; n <= damaged.size(); ++n) {
    const std::string line = "left out: " + file + " #" + std::to_string(n) + ": ";
    const std::size_t lineAt = result.err.find(line);
    if (lineAt == std::string::npos) continue;
    ++leftOut;
    const std::string said = line + "the holdings record's bibliographic record (004 " + damaged[n - 1].number +
                             ") is not in this load, and the catalogue's bibliographic record " + std::to_string(n) +
                             ", which seems to hold that 001";
    ASSERT_EQ(result.err.compare(lineAt, said.size(), said), 0)
        << damaged[n - 1].number << " (" << damaged[n - 1].octets << " at " << damaged[n - 1].at << "):\n"
        << result.err;
    // Where its directory reads, the words name the entry.
    constexpr std::string_view kEntry =
        " as its first field, could not be read as holding it (its directory's 001 entry is damaged)\n";
    if (result.err.compare(lineAt + said.size(), kEntry.size(), kEntry) == 0) ++entryDamaged;
  }
  EXPECT_GT(leftOut, static_cast<int>(damaged.size()) / 2) << result.err;
  // A length made 0 leaves the directory sound: the entry is named.
  EXPECT_NE(result.err.find("#1: the holdings record's bibliographic record (004 e1) is not in this load, and the "
                            "catalogue's bibliographic record 1, which seems to hold that 001 as its first field, "
                            "could not be read as holding it (its directory's 001 entry is damaged)\n"),
            std::string::npos)
      << result.err;
  EXPECT_GT(entryDamaged, static_cast<int>(damaged.size()) / 2) << result.err;
  EXPECT_EQ(result.err.find("neither in this load nor in the catalogue"), std::string::npos) << result.err;
}

// Most records open as a MARC 21 record is written: a subfield code count,
// the base address, the entry map 4500 and the 001 first. Their 001 is read
// from those octets at once; any other opening is read the long way, and a
// later segment that opens like a record is no record. Either way a holdings
// record goes to the record that holds its 004, and to no other.
TEST_P(CatalogueLoaderTest, ARecordIsFoundWhateverItsLeaderAndFirstEntrySay) {
  AddDemoCatalogueRows(*writer_);
  const auto bib = [](const std::string& number) {
    return MakeRecord({{"001", number}, {"003", "TEST"}, {"008", "240101s2024    xxu           000 0 eng d"},
                       {"245", "10$aTitle " + number + "."}});
  };
  const auto octets = [](std::string record, std::size_t at, std::string_view with) {
    return record.replace(at, with.size(), with);
  };
  struct Stored {
    std::string record;
    std::size_t segment;
  };
  const std::vector<Stored> stored = {
      {bib("s1"), kBibSegmentLength},
      {octets(bib("s2"), 11, "0"), kBibSegmentLength},     // a subfield code count of 0
      {octets(bib("s3"), 11, " "), kBibSegmentLength},     // a blank one
      {octets(bib("s4"), 20, "    "), kBibSegmentLength},  // no entry map
      {octets(bib("s5"), 20, "4600"), kBibSegmentLength},  // another
      {octets(bib("s6"), 12, "0x0?7"), kBibSegmentLength},  // a base address that is no number: unreadable
      {octets(bib("s7"), 27, "00x4"), kBibSegmentLength},  // a 001 length that is none: unreadable
      {bib("s8"), 30},                                     // a first segment shorter than the directory
      {MakeRecord({{"001", " s9"}, {"245", "10$aBlank before."}}), kBibSegmentLength},
      {MakeRecord({{"001", "s10 "}, {"245", "10$aBlank after."}}), kBibSegmentLength},
      {MakeRecord({{"001", "s11\x1E"}, {"245", "10$aTwo terminators."}}), kBibSegmentLength},
  };
  long long id = 0;
  for (const Stored& record : stored) WriteAsAnotherWriter(++id, record.record, record.segment);
  // 12: a record whose second segment is another record's whole text (the
  // shorter, so that it is one segment).
  const std::string twelve = bib("s12");
  WriteAsAnotherWriter(++id, twelve + bib("d1"), twelve.size());
  // 13: its 001 entry first, its field after one with two-octet characters;
  // SQLite holds it as text, whose characters are not its octets.
  std::string text =
      MakeRecord({{"245", "10$aCaf\xC3\xA9 cr\xC3\xA8me."}, {"001", "s13"}, {"500", "  $aA note after it."}});
  text = text.substr(0, 24) + text.substr(36, 12) + text.substr(24, 12) + text.substr(48);
  WriteAsAnotherWriter(++id, text, kBibSegmentLength);
  if (GetParam() == Engine::SQLite) {
    Exec("UPDATE " + db_.prefix + "BIB_DATA SET RECORD_SEGMENT = CAST(RECORD_SEGMENT AS TEXT) WHERE BIB_ID = " +
         std::to_string(id));
  }
  writer_->Commit();

  std::vector<std::string> holdings;
  const std::vector<std::string> wanted = {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8",
                                           "s9", "s10", "s11\x1E", "s12", "d1", "s13"};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    holdings.push_back(MakeRecord({{"001", "h" + std::to_string(i + 1)}, {"004", wanted[i]},
                                   {"008", "2401012u    8   4001uu   0901128"}, {"852", "0 $bMAIN"}},
                                  "nx  a", " a "));
  }
  ScopedTempFolder folder("first-entries");
  const std::string file = WriteRecordFile(folder, "load.mrc", holdings);
  const CommandResult result = RunCommand(db_, Schema(), {file});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "0 bibliographic, 0 authority and 11 holdings records loaded\n") << result.err;
  for (const int unreadable : {6, 7}) {
    EXPECT_NE(result.err.find("left out: " + file + " #" + std::to_string(unreadable) +
                              ": the holdings record's bibliographic record (004 s" + std::to_string(unreadable) +
                              ") is not in this load, and the catalogue's bibliographic record " +
                              std::to_string(unreadable) + ", which seems to hold that 001, could not be read"),
              std::string::npos)
        << result.err;
  }
  EXPECT_NE(result.err.find("left out: " + file + " #13: the holdings record's bibliographic record (004 d1) is "
                            "neither in this load nor in the catalogue\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(HoldingsLinks(), "1:1 2:2 3:3 4:4 5:5 8:6 9:7 10:8 11:9 12:10 13:11 ");
}

// What the reading of first segments finds is what reading every record
// whole finds: the records that hold a number, and those that cannot be read
// as they stand and hold it in their first field. Neighbours of a record as
// written: its base address made every number from 0 to past its first
// field, or no number (either way the record cannot be read, and is named
// so); the ends of its directory, its 001 and itself damaged, its last field
// running past its end; its 001 entry later in the directory; a 001 of blanks; openings the quick reading does not take; each whole
// and in a first segment shorter than its directory.
TEST_P(CatalogueLoaderTest, TheFirstSegmentsFindWhatAWholeReadingFinds) {
  AddDemoCatalogueRows(*writer_);
  const auto bib = [](const std::string& number) {
    return MakeRecord({{"001", number}, {"003", "TEST"}, {"005", "20240101000000.0"},
                       {"008", "240101s2024    xxu           000 0 eng d"}, {"245", "10$aTitle " + number + "."}});
  };
  const std::size_t base = iso2709::kLeaderLength + 5 * iso2709::kEntryLength + 1;
  std::vector<std::string> variants;
  std::vector<std::string> numbers;
  std::map<long, std::string> otherBase;  // records whose base address was made another number
  const auto add = [&](const std::string& number, std::string record) {
    numbers.push_back(number);
    variants.push_back(std::move(record));
  };
  for (std::size_t b = 0; b <= base + 20; ++b) {
    const std::string number = "b" + std::to_string(b);
    std::string record = bib(number);
    ASSERT_EQ(record.substr(12, 5), testing::Digits(base, 5));
    record.replace(12, 5, testing::Digits(b, 5));
    if (b != base) otherBase[static_cast<long>(variants.size() + 1)] = number;
    add(number, record);
  }
  for (const char* damaged : {" 0085", "0085 ", "-0085", "00+85", "0x0?7", "     "}) {
    const std::string number = std::string("x") + std::to_string(variants.size());
    std::string record = bib(number);
    record.replace(12, 5, damaged);
    add(number, record);
  }
  {
    std::string record = bib("t1");
    record[base - 1] = 'x';  // the directory's end damaged
    add("t1", record);
    record = bib("t2");
    record[base + 2] = 'x';  // the 001's end
    add("t2", record);
    record = bib("t3");
    record.back() = 'x';  // the record's end
    add("t3", record);
    record = bib("t4");
    record.replace(iso2709::kLeaderLength + 4 * iso2709::kEntryLength + 3, 4, "9999");  // the last field past the end
    add("t4", record);
  }
  // The 001 entry k-th, its field where it stood.
  for (std::size_t k = 1; k <= 5; ++k) {
    const std::string number = "k" + std::to_string(k);
    std::string record = bib(number);
    const std::string first = record.substr(iso2709::kLeaderLength, iso2709::kEntryLength);
    record.erase(iso2709::kLeaderLength, iso2709::kEntryLength);
    record.insert(iso2709::kLeaderLength + std::min<std::size_t>(k, 4) * iso2709::kEntryLength, first);
    add(number, record);
  }
  // The 001 entry's length made every other number from 0 to past the
  // record's end, and its start every number from 1 to past it: the first
  // field still holds the number.
  std::vector<std::string> damagedEntries;
  {
    for (std::size_t l = 0; l <= 97; ++l) {
      const std::string number = "L" + std::to_string(l);
      if (l == number.size() + 1) continue;  // the number and its terminator
      std::string record = bib(number);
      record.replace(iso2709::kLeaderLength + 3, 4, testing::Digits(l, 4));
      damagedEntries.push_back(number);
      add(number, record);
    }
    for (std::size_t start = 1; start <= 90; ++start) {
      const std::string number = "S" + std::to_string(start);
      std::string record = bib(number);
      record.replace(iso2709::kLeaderLength + 7, 5, testing::Digits(start, 5));
      damagedEntries.push_back(number);
      add(number, record);
    }
  }
  // Its length made to end at the terminator of a one-octet 003: the 001
  // entry places "p12", a terminator and "X", the first field "p12".
  {
    std::string record = MakeRecord({{"001", "p12"}, {"003", "X"}, {"245", "10$aShort 003."}});
    record.replace(iso2709::kLeaderLength + 3, 4, "0006");
    damagedEntries.push_back("p12");
    add("p12", record);
  }
  add("blank", MakeRecord({{"001", "   "}, {"245", "10$aBlank."}}));
  add("s0", [&] { std::string r = bib("s0"); r[11] = '0'; return r; }());
  add("e0", [&] { std::string r = bib("e0"); r.replace(20, 4, "4600"); return r; }());
  long long id = 0;
  for (const std::string& record : variants) WriteAsAnotherWriter(++id, record, kBibSegmentLength);
  // The same again, each in a first segment shorter than its directory.
  for (const std::string& record : variants) WriteAsAnotherWriter(++id, record, 40);
  writer_->Commit();

  std::unordered_set<std::string> wanted(numbers.begin(), numbers.end());
  wanted.insert("none of them");
  const auto found = [&](HoldersReading reading) {
    std::map<long, std::string> holders;
    ForEachRecordHolding(
        *writer_, LoadedKind::Bibliographic, wanted, id + 1,
        [&](long holder, std::string_view f001, std::string_view f003) {
          holders[holder] += "holds " + std::string(f001) + " " + std::string(f003) + "; ";
        },
        [&](long holder, std::string_view f001, ControlNumberHolders::Damage damage) {
          holders[holder] += (damage == ControlNumberHolders::Damage::Entry001 ? "001 entry damaged, holds "
                                                                                : "unreadable ") +
                             std::string(f001) + "; ";
        },
        reading);
    return holders;
  };
  const std::map<long, std::string> whole = found(HoldersReading::WholeRecords);
  const std::map<long, std::string> scanned = found(HoldersReading::FirstSegments);
  EXPECT_EQ(scanned, whole);
  {
    // Only the longer numbers asked for: a first field much longer than the
    // shortest of them is searched for a terminator inside, others are not.
    const std::unordered_set<std::string> all = wanted;
    wanted.clear();
    for (const std::string& number : all) {
      if (number.size() >= 3) wanted.insert(number);
    }
    EXPECT_EQ(found(HoldersReading::FirstSegments), found(HoldersReading::WholeRecords));
    wanted = all;
  }
  // A base address made another number (smaller, or larger as far as past
  // the first field) names the record as one that cannot be read, whole or
  // cut short.
  for (const auto& [record, number] : otherBase) {
    for (const long at : {record, record + static_cast<long>(variants.size())}) {
      const auto holder = whole.find(at);
      EXPECT_EQ(holder == whole.end() ? "" : holder->second, "unreadable " + number + "; ") << at;
    }
  }
  EXPECT_EQ(whole.at(static_cast<long>(base) + 1), "holds b" + std::to_string(base) + " TEST; ");
  // A damaged 001 entry: the record holds the number, or is said to seem to.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const std::string& number = numbers[i];
    if (std::find(damagedEntries.begin(), damagedEntries.end(), number) == damagedEntries.end()) continue;
    for (const long at : {static_cast<long>(i + 1), static_cast<long>(i + 1 + variants.size())}) {
      const auto holder = whole.find(at);
      const std::string said = holder == whole.end() ? "" : holder->second;
      EXPECT_TRUE(said == "holds " + number + " TEST; " || said == "001 entry damaged, holds " + number + "; " ||
                  said == "unreadable " + number + "; ")
          << number << " at " << at << ": " << said;
    }
  }
}

// ISO 2709 lets a record's data stand in any order. A sound record whose
// 001 data do not stand first is told from its first segment wherever they
// stand in it: only the records that hold a number asked for, and those
// whose first segment cannot tell (a directory longer than the segment, a
// 001 past it), are read whole; what is found is what a whole reading finds.
TEST_P(CatalogueLoaderTest, AFirstSegmentTellsA001WhoseDataStandAnywhereInIt) {
  AddDemoCatalogueRows(*writer_);
  const auto fields = [](const std::string& number, std::size_t titleLength) {
    return testing::Fields{{"001", number},
                           {"003", "TEST"},
                           {"005", "20240101000000.0"},
                           {"008", "240101s2024    xxu           000 0 eng d"},
                           {"245", "10$aTitle " + number + std::string(titleLength, 'x') + "."}};
  };
  std::vector<std::size_t> order = {0, 1, 2, 3, 4};
  std::vector<std::string> numbers;
  long long id = 0;
  std::size_t orders = 0;
  do {
    const std::string number = "n" + std::to_string(++orders);
    numbers.push_back(number);
    const std::string record = testing::MakeRecordInDataOrder(fields(number, 0), order);
    ASSERT_EQ(iso2709::StructureError(record), "") << number;
    ASSERT_EQ(TrimView(ControlFieldText(record, "001")), number);
    WriteAsAnotherWriter(++id, record, kBibSegmentLength);
  } while (std::next_permutation(order.begin(), order.end()));
  const long long sound = id;
  // The same records in first segments shorter than their directories.
  for (long long k = 1; k <= sound; ++k) {
    order = {0, 1, 2, 3, 4};
    for (long long p = 1; p < k; ++p) std::next_permutation(order.begin(), order.end());
    WriteAsAnotherWriter(++id, testing::MakeRecordInDataOrder(fields(numbers[static_cast<std::size_t>(k - 1)], 0), order),
                         40);
  }
  // A 001 whose data stand after a title longer than a segment: past the
  // first segment.
  for (const std::string number : {"far1", "far2"}) {
    numbers.push_back(number);
    WriteAsAnotherWriter(++id, testing::MakeRecordInDataOrder(fields(number, 1200), {4, 0, 1, 2, 3}),
                         kBibSegmentLength);
  }
  writer_->Commit();
  const long long cannotTell = id - sound;

  const auto found = [&](const std::unordered_set<std::string>& wanted, HoldersReading reading, std::size_t& read) {
    std::map<long, std::string> holders;
    read = ForEachRecordHolding(
        *writer_, LoadedKind::Bibliographic, wanted, id + 1,
        [&](long holder, std::string_view f001, std::string_view) { holders[holder] += std::string(f001) + "; "; },
        [&](long holder, std::string_view f001, ControlNumberHolders::Damage) {
          holders[holder] += "seems " + std::string(f001) + "; ";
        },
        reading);
    return holders;
  };
  const struct {
    const char* why;
    std::unordered_set<std::string> wanted;
    std::size_t held;  // by the sound records in whole segments
  } cases[] = {
      {"none held", {"none of them", "n"}, 0},
      {"two held", {"n3", "n77", "far2", "none of them"}, 2},
      {"every one held", std::unordered_set<std::string>(numbers.begin(), numbers.end()),
       static_cast<std::size_t>(sound)},
      // A first field that is a number asked for: the 001 entry may be
      // damaged (the 24 records whose 005 data stand first).
      {"a 005 asked for", {"20240101000000.0"}, 24},
  };
  for (const auto& c : cases) {
    std::size_t scannedReads = 0;
    std::size_t wholeReads = 0;
    const std::map<long, std::string> scanned = found(c.wanted, HoldersReading::FirstSegments, scannedReads);
    EXPECT_EQ(scanned, found(c.wanted, HoldersReading::WholeRecords, wholeReads)) << c.why;
    EXPECT_EQ(wholeReads, static_cast<std::size_t>(id)) << c.why;
    EXPECT_EQ(scannedReads, c.held + static_cast<std::size_t>(cannotTell)) << c.why;
  }
}

// The loader takes the catalogue's load lock itself: a second loader of the
// same process, through a connection of its own, is refused at its first
// record, naming the first; after the first, it loads.
TEST_P(CatalogueLoaderTest, TheLoaderItselfHoldsTheCatalogueAgainstAnother) {
  AddDemoCatalogueRows(*writer_);
  const std::string record = RecordsOf(kRecords + "rec1.mrc").at(0);
  CatalogueWriter other(db_.dsn, db_.user, db_.password, Schema());
  {
    CatalogueLoader first(*writer_, DemoLoadSettings());
    ASSERT_EQ(first.AddRecord(record, 1, "first"), 1);
    CatalogueLoader second(other, DemoLoadSettings());
    try {
      second.AddRecord(record, 1, "second");
      ADD_FAILURE() << "the second load was not refused";
    } catch (const CatalogueBusy& e) {
      EXPECT_EQ(e.Description().rfind("Another load is loading into this catalogue (", 0), 0u) << e.Description();
      EXPECT_NE(e.Description().find("process " + std::to_string(::getpid()) + " of account "), std::string::npos)
          << e.Description();
    }
    first.FinishLoad();
  }
  // A lock handed over must be held, through the loader's own writer.
  CatalogueLoadLock notHeld;
  CatalogueLoader handed(other, DemoLoadSettings(), &notHeld);
  EXPECT_THROW(handed.AddRecord(record, 1, "handed"), RaisedError);
  CatalogueLoader after(other, DemoLoadSettings());
  EXPECT_EQ(after.AddRecord(record, 1, "after"), 2);
  after.FinishLoad();
  EXPECT_EQ(Count("BIB_MASTER"), "2");
}

TEST(CatalogueLoaderProgram, UsageWithoutArguments) {
  std::ostringstream out, err;
  const char* argv[] = {"load-catalogue"};
  EXPECT_EQ(RunCatalogueLoader(1, argv, out, err), 2);
  EXPECT_NE(err.str().find("usage:"), std::string::npos);
  EXPECT_NE(err.str().find("TAMSEL_DB_PASSWORD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueLoaderTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
