// The demo's run end to end on each engine, through the command-line runner:
// the shared records as the catalogue, the demo's OCLC file made from them, a
// test run, a production run, and a second production run that changes
// nothing. The standard RDA changes to access fields are on, as in the demo.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "commit_dropping_proxy.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "run/loop/run_command_line.h"
#include "reader_sweep.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

const std::string kRecords = std::string(TAMSEL_SHARED_DATA) + "/records/";

class DemoRunTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override { return {}; }

  void AddRows() override {
    RunTest::AddRows();
    // The demo's OCLC file, and its own catalogue record.
    const std::string script = std::string(TAMSEL_TEST_DATA) + "/../../tools/make_demo_oclc.py";
    const std::string extra = db_.folder + "/catalogue-extra.mrc";
    const std::string command = "python3 '" + script + "' '" + kRecords + "' '" + db_.folder + "/oclc.mrc' '" +
                                extra + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    for (const char* file : {"selectedRecs.mrc", "sample1.mrc", "u17_utf8.mrc", "u335.mrc", "185258.mrc",
                             "cyrillic_capital_e.mrc", "field700_4_test.mrc"}) {
      loader.LoadFile(kRecords + file);
    }
    loader.LoadFile(extra);
    loader.Commit();
    bibs_ = loader.Report().bibliographic;
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(state_.Settings.Connection.InputFile, db_.folder + "/oclc.mrc");
    WriteSettings();
  }

  void WriteSettings() {
    const ConnectionSettings& c = state_.Settings.Connection;
    std::string all;
    for (int format = 1; format <= 9; ++format) {
      for (int category = 1; category <= 13; ++category) all += std::to_string(format * 1000 + category) + " ";
    }
    std::ofstream out(c.SettingsFile, std::ios::trunc);
    out << "[File]\nName=" << c.InputFile << "\n[Connection]\nDSN=" << c.Dsn << "\nTNP="
        << c.TableNamePrefix.substr(0, c.TableNamePrefix.size() - 1) << "\n[Read]\nUID=" << c.ReadUid
        << "\nPWD=" << (c.ReadPwd.empty() ? "x" : c.ReadPwd) << "\n[Write]\nUID=" << c.WriteUid
        << "\nPWD=" << (c.WritePwd.empty() ? "x" : c.WritePwd) << "\n[Miscellaneous]\nHappening=1\n"
        << "BooleansDefaultTrue=TFFFFFFFFF\n[Folders]\nFolderForReports=" << c.FolderForReports
        << "\n[General]\nProductionDefault=False\nFileNameOption=0\n"
        << "BooleansDefaultTrue=FFFFFFFFFFFFFFTFTFTTTTFTTFFFFFFTFTTFFFFT\nTest0=NONE\n[Reports]\n1=all\t" << all
        << "\n2=NONE\n[VBase]\nBooleanString=TTFFFFFFFTTFFFFFFFFTFFFFFFFFFFFFFFTFFFFF\nSubjectSubfield2=fast\n"
        << "OtherFields=880\n[OBase]\nBooleanString=TTFFFFFFFTTFFFFFFFFTFFFFFFFFFFFFFFFFFFFF\n";
  }

  int RunCommand(const std::string& mode, std::string& output) {
    NeverCancel never;
    return RunCommand(mode, output, never);
  }

  int RunCommand(const std::string& mode, std::string& output, CancelQuery& cancel) {
    WaitForANewRunStamp();
    const std::string settings = state_.Settings.Connection.SettingsFile;
    const char* argv[] = {"tamsel-run", "-i", settings.c_str(), mode.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCommandLine(4, argv, out, err, cancel, false);
    NoteRunEnded();
    output = out.str() + err.str();
    return code;
  }

  // The summary report the runner's output names.
  static std::string SummaryOf(const std::string& output) {
    const std::size_t at = output.find("Summary report: ");
    if (at == std::string::npos) return {};
    return ReadFile(output.substr(at + 16, output.find('\n', at) - at - 16));
  }

  long bibs_ = 0;
};

// (Short test names: the PostgreSQL schema, named after the test, must fit
// the settings file's table-name prefix.)
TEST_P(DemoRunTest, Runs) {
  ASSERT_GT(bibs_, 10);
  std::string output;
  ASSERT_EQ(RunCommand("--test", output), kRunExitOk) << output;
  EXPECT_NE(output.find("Test run ended: 27 records read"), std::string::npos) << output;
  EXPECT_EQ(output.find(" 0 records would have been updated"), std::string::npos) << output;
  // The last OCLC record differs from its catalogue record only by AACR2
  // headings in both.
  const std::string summary = SummaryOf(output);
  for (const char* side : {"OCLC", "Zerudid"}) {
    const std::string changed = std::string(side) + " record";
    EXPECT_TRUE(summary.find(changed + " with RDA changes to access points") != std::string::npos ||
                summary.find(changed + "s with RDA changes to access points") != std::string::npos)
        << side << "\n" << summary;
  }
  EXPECT_NE(summary.find("       1 record saved only because of RDA-related changes to access fields"),
            std::string::npos)
      << summary;
  // The access-point log says where each changed OCLC field went: the FAST
  // heading of the first OCLC record into its catalogue record, the others
  // nowhere.
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(reports_)) {
    if (entry.path().extension() == ".RDA") log = ReadFile(entry.path().string());
  }
  const std::size_t knight = log.find("OCLC record 1 of the input file (001 ocm10699329), change 1 of 3, field 600, "
                                      "copied into catalogue record ");
  ASSERT_NE(knight, std::string::npos) << log;
  const std::string line = log.substr(knight, log.find('\n', knight) - knight);
  EXPECT_TRUE(line.ends_with(", not saved: test run")) << line;
  EXPECT_NE(log.find("field 655, not used: copied into no catalogue record it matched\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("not the base record"), std::string::npos) << log;

  // One catalogue record of the shared files already holds an octet that is
  // not UTF-8: the run leaves it as it is, lists it apart from the
  // catalogue's refusals, and ends with 1.
  ASSERT_EQ(RunCommand("--production", output), kRunExitRunError) << output << SummaryOf(output);
  EXPECT_NE(output.find("Production run ended: 27 records read"), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("\n1 record could not be updated (0 due to Zerudid errors, 1 not well-formed UTF-8 "
                               "in the catalogue, 0 not allowed to the operator); the summary report lists them.\n"))
      << output;
  EXPECT_NE(SummaryOf(output).find("Reason: the catalogue record itself is not well-formed UTF-8 (245 $c: octet 0xF8 "
                                   "at offset 914 of the catalogue record); it is left as it is"),
            std::string::npos)
      << SummaryOf(output);
  EXPECT_EQ(output.find(" 0 records updated"), std::string::npos) << output;
  // Every catalogue record is whole and readable, and the changes are there.
  long expanded = 0;
  long headingsChanged = 0;
  for (long id = 1; id <= bibs_; ++id) {
    Reader().RetrieveBibRecord(std::to_string(id));
    const std::string text = Reader().BibRecord();
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(text);
    ASSERT_GT(record.FldCount(), 0) << id << ": " << record.IsMarcErrorText();
    if (record.FldFindFirst("336")) ++expanded;
    if (text.find("demo-rda-1") != std::string::npos) {
      ++headingsChanged;
      EXPECT_NE(text.find("\x1F" "dactive 1850-1870."), std::string::npos);
      EXPECT_NE(text.find("\x1F" "aBible.\x1F" "pGenesis"), std::string::npos);
      EXPECT_NE(text.find("\x1F" "d1920-\x1F" "eeditor."), std::string::npos);
    }
  }
  EXPECT_GT(expanded, 10);
  EXPECT_EQ(headingsChanged, 1);

  ASSERT_EQ(RunCommand("--production", output), kRunExitRunError) << output;
  EXPECT_NE(output.find(" 0 records updated"), std::string::npos) << output;
  EXPECT_NE(output.find("\n1 record could not be updated"), std::string::npos) << output;
}

// The demo's input in segments of 2,000 octets, so that most records are one
// whole-record segment and four are longer, with the second record's header
// damaged: that record alone is lost, and the longer ones are read and
// would be updated as from the plain file. Without its header the second
// record is a plain record among segments, and read.
TEST_P(DemoRunTest, Segments) {
  const std::string input = state_.Settings.Connection.InputFile;
  const std::string plain = ReadFile(input);
  std::string segmented;
  std::vector<std::size_t> headers;  // where each record's first header stands
  std::size_t longer = 0;
  for (std::size_t at = 0; at < plain.size();) {
    const std::string record = plain.substr(at, static_cast<std::size_t>(std::stoul(plain.substr(at, 5))));
    at += record.size();
    headers.push_back(segmented.size());
    const std::size_t pieces = (record.size() + 1994) / 1995;
    longer += pieces > 1 ? 1 : 0;
    for (std::size_t k = 0; k < pieces; ++k) {
      const std::string piece = record.substr(k * 1995, 1995);
      const std::string length = std::to_string(piece.size() + 5);
      segmented += pieces == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces ? '3' : '2';
      segmented += std::string(4 - length.size(), '0') + length + piece;
    }
  }
  ASSERT_EQ(headers.size(), 27u);
  ASSERT_EQ(longer, 4u);
  const std::size_t second = headers[1];
  // The second record is one that would be updated.
  const struct {
    const char* name;
    std::string content;
    std::string ended;
    bool noted;  // the damaged record is listed as a stretch skipped
  } cases[] = {
      {"whole", segmented, "Test run ended: 27 records read, 21 records would have been updated.", false},
      {"a non-digit in the second header", std::string(segmented).replace(second + 2, 1, "x"),
       "Test run ended: 26 records read, 20 records would have been updated.", true},
      {"code 9 in the second header", std::string(segmented).replace(second, 1, "9"),
       "Test run ended: 26 records read, 20 records would have been updated.", true},
      {"the second header missing", std::string(segmented).erase(second, 5),
       "Test run ended: 27 records read, 21 records would have been updated.", false},
  };
  for (const auto& c : cases) {
    std::ofstream(input, std::ios::binary | std::ios::trunc) << c.content;
    std::string output;
    ASSERT_EQ(RunCommand("--test", output), kRunExitOk) << c.name << "\n" << output;
    EXPECT_NE(output.find("\n" + c.ended + "\n"), std::string::npos) << c.name << "\n" << output;
    const std::string summary = SummaryOf(output);
    EXPECT_EQ(summary.find("       1 stretch of the input skipped as not MARC records") != std::string::npos, c.noted)
        << c.name << "\n" << summary;
    EXPECT_EQ(summary.find("Octets " + std::to_string(second + 1) + " to ") != std::string::npos, c.noted)
        << c.name << "\n" << summary;
    EXPECT_EQ(summary.find("not read as MARC records"), std::string::npos) << c.name << "\n" << summary;
  }
}

// The records of a plain file, each as it stands.
std::vector<std::string> RecordsOf(const std::string& plain) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at < plain.size();) {
    records.push_back(plain.substr(at, static_cast<std::size_t>(std::stoul(plain.substr(at, 5)))));
    at += records.back().size();
  }
  return records;
}

// Records `from` to `to` as they stand, or in segments of 2,000 octets.
std::string Part(const std::vector<std::string>& records, std::size_t from, std::size_t to, bool segmented) {
  std::string part;
  for (std::size_t r = from; r < to; ++r) {
    const std::string& record = records[r];
    if (!segmented) {
      part += record;
      continue;
    }
    const std::size_t pieces = (record.size() + 1994) / 1995;
    for (std::size_t k = 0; k < pieces; ++k) {
      const std::string piece = record.substr(k * 1995, 1995);
      const std::string length = std::to_string(piece.size() + 5);
      part += pieces == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces ? '3' : '2';
      part += std::string(4 - length.size(), '0') + length + piece;
    }
  }
  return part;
}

// The demo's input split between plain and segmented records at every
// record boundary, in both orders, and with one record of the other shape
// at every place: the loader loads every record of each, as from the plain
// file. A test run reads every record where the shape changes at every
// boundary, records of one shape and the other in turn, the first plain or
// segmented, and would update the records it would update from the plain
// file.
TEST_P(DemoRunTest, Shapes) {
  const std::string input = state_.Settings.Connection.InputFile;
  const std::vector<std::string> records = RecordsOf(ReadFile(input));
  const std::size_t n = records.size();
  ASSERT_EQ(n, 27u);
  std::vector<std::string> inTurn(2);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t first = 0; first < 2; ++first) inTurn[first] += Part(records, r, r + 1, (r + first) % 2 == 1);
  }
  std::vector<std::string> variants = inTurn;
  for (std::size_t b = 1; b < n; ++b) {
    for (const bool segmentedFirst : {false, true}) {
      variants.push_back(Part(records, 0, b, segmentedFirst) + Part(records, b, n, !segmentedFirst));
      variants.push_back(Part(records, 0, b, segmentedFirst) + Part(records, b, b + 1, !segmentedFirst) +
                         Part(records, b + 1, n, segmentedFirst));
    }
  }

  // The loader, in a load left uncommitted: what the plain file gives, then
  // every variant.
  CatalogueLoadReport plain;
  {
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    loader.LoadFile(input);
    plain = loader.Report();
  }
  const long plainLoaded = plain.bibliographic + plain.authority + plain.holdings;
  ASSERT_EQ(plainLoaded, 27);
  std::vector<LoadedFile> files;
  for (std::size_t k = 0; k < variants.size(); ++k) {
    files.push_back({db_.folder + "/shapes-" + std::to_string(k) + ".mrc", 1});
    std::ofstream(files.back().path, std::ios::binary) << variants[k];
  }
  {
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    loader.LoadFiles(files);
    const CatalogueLoadReport& report = loader.Report();
    EXPECT_EQ(report.bibliographic, plain.bibliographic * static_cast<long>(files.size()));
    EXPECT_EQ(report.authority, plain.authority * static_cast<long>(files.size()));
    EXPECT_EQ(report.holdings, plain.holdings * static_cast<long>(files.size()));
    EXPECT_EQ(report.skipped.size(), plain.skipped.size() * files.size());
    for (const std::string& line : report.skipped) ADD_FAILURE() << line;
  }

  for (std::size_t first = 0; first < 2; ++first) {
    std::ofstream(input, std::ios::binary | std::ios::trunc) << inTurn[first];
    std::string output;
    ASSERT_EQ(RunCommand("--test", output), kRunExitOk) << first << "\n" << output;
    EXPECT_NE(output.find("\nTest run ended: 27 records read, 21 records would have been updated.\n"),
              std::string::npos)
        << first << "\n" << output;
    const std::string summary = SummaryOf(output);
    EXPECT_EQ(summary.find("skipped as not MARC records"), std::string::npos) << first << "\n" << summary;
    EXPECT_EQ(summary.find("not read as MARC records"), std::string::npos) << first << "\n" << summary;
  }
}

// The demo's input one step from where its records would be made of pieces
// of other segments, or where a record's segments run on. Record 1 in
// 200-octet segments whose second header says 1,000 octets too many holds
// together only over the headers it takes in (its 001 would read
// "ocm2020510..."); record 7 in 37-octet segments, a header one octet short,
// only over stray octets; bad_marc8_escape.mrc in 200-octet segments, its
// 7th header six octets short, behind the demo's records or among them,
// only by reading a 780 $w's digits as its last header; bad_leaders_10_11.mrc
// in 37-octet segments, its 15th header 37 octets long, only over five
// blanks of its 008; record 2 in 200-octet segments, its first header cut
// by three octets, would read as a plain record with headers inside. Each is
// skipped and listed once, never loaded, and the run reads the others. A
// record in segments whose last runs on behind its terminator (into the
// next record, plain, in segments or in one segment, into junk, a plain
// record one octet longer than its length says, a line end, or past the end
// of the file) is loaded whole, its overstated last header listed, and what
// stands behind its terminator read as it would be without the run-on.
TEST_P(DemoRunTest, Pieces) {
  using sweep::Build;
  using sweep::Damaged;
  using sweep::Neighbour;
  using sweep::RunOn;
  using sweep::Shape;
  const std::string input = state_.Settings.Connection.InputFile;
  const std::vector<std::string> records = RecordsOf(ReadFile(input));
  ASSERT_EQ(records.size(), 27u);
  const auto damaged = [](const std::vector<std::string>& all, Shape shape, std::size_t record, std::size_t header,
                          const sweep::Damage& damage) {
    const sweep::Built built = Build(all, shape);
    std::size_t at = 0;
    while (built.Headers[at].Record != record) ++at;
    return *Damaged(built, built.Headers[at + header], damage);
  };
  const auto with = [&records](const std::string& file, std::size_t at) {
    std::vector<std::string> all = records;
    const std::vector<std::string> extra = RecordsOf(ReadFile(kRecords + file));
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    return all;
  };
  using Kind = sweep::Damage::Kind;
  // The demo's 27 records are loaded from each, and one stretch listed.
  const std::string pieces[] = {
      damaged(records, Shape::Segments200, 0, 1, {Kind::Length, 1000}),
      damaged(records, Shape::Segments37, 6, 2, {Kind::Length, -1}),
      damaged(with("bad_marc8_escape.mrc", 27), Shape::Segments200, 27, 6, {Kind::Length, -6}),
      damaged(with("bad_marc8_escape.mrc", 13), Shape::Segments200, 13, 6, {Kind::Length, -6}),
      damaged(with("bad_leaders_10_11.mrc", 13), Shape::Segments37, 13, 14, {Kind::Length, 37}),
      damaged(records, Shape::Segments200, 1, 0, {Kind::CutFront, 3}),
  };
  const long loaded[] = {26, 26, 27, 27, 27, 26};
  std::vector<std::string> runOns;
  for (const Neighbour neighbour : {Neighbour::PlainRecord, Neighbour::SegmentedRecord, Neighbour::OneSegmentRecord,
                                    Neighbour::Junk, Neighbour::LongerLeaderLength, Neighbour::LineEnd}) {
    runOns.push_back(RunOn(records, 0, false, neighbour, 30));
  }
  for (const Neighbour neighbour : {Neighbour::EndOfFile, Neighbour::JunkAtTheEnd}) {
    runOns.push_back(RunOn(records, 26, false, neighbour, 1));
  }

  // The loader, in loads left uncommitted.
  const auto load = [this](const std::vector<std::string>& contents, const std::string& stem) {
    std::vector<LoadedFile> files;
    for (std::size_t k = 0; k < contents.size(); ++k) {
      files.push_back({db_.folder + "/" + stem + "-" + std::to_string(k) + ".mrc", 1});
      std::ofstream(files.back().path, std::ios::binary) << contents[k];
    }
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    loader.LoadFiles(files);
    return loader.Report();
  };
  for (std::size_t k = 0; k < std::size(pieces); ++k) {
    const CatalogueLoadReport report = load({pieces[k]}, "pieces" + std::to_string(k));
    EXPECT_EQ(report.bibliographic + report.authority + report.holdings, loaded[k]) << k;
    ASSERT_EQ(report.skipped.size(), 1u) << k;
    EXPECT_NE(report.skipped[0].find(" are not a MARC record and were skipped; "), std::string::npos)
        << report.skipped[0];
  }
  {
    // Each run-on record is loaded and its overstated last header listed as
    // five octets; what its last segment took in behind the terminator (the
    // junk, in the middle and at the end) is listed as it would be without
    // the run-on.
    const CatalogueLoadReport report = load(runOns, "run-on");
    EXPECT_EQ(report.bibliographic + report.authority + report.holdings, 27 * static_cast<long>(runOns.size()));
    std::string all;
    for (const std::string& line : report.skipped) all += line + "\n";
    ASSERT_EQ(report.skipped.size(), runOns.size() + 2) << all;
    for (std::size_t k = 0; k < runOns.size(); ++k) {
      const std::string name = "run-on-" + std::to_string(k) + ".mrc: Octets ";
      const auto header = std::find_if(report.skipped.begin(), report.skipped.end(), [&name](const std::string& line) {
        return line.find(name) != std::string::npos &&
               line.find(" (5 octets) are not a MARC record and were skipped; ") != std::string::npos;
      });
      EXPECT_NE(header, report.skipped.end()) << name << "\n" << all;
    }
    EXPECT_NE(all.find("run-on-3.mrc: Octets 1559 to 1561 (3 octets) are not a MARC record and were skipped; "
                       "reading resumed at octet 1562"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(" (3 octets) are not a MARC record and were skipped; no record follows them"),
              std::string::npos)
        << all;
  }

  const struct {
    const std::string& content;
    const char* ended;
    const char* stretches;
  } runs[] = {
      {pieces[0], "Test run ended: 26 records read, 20 records would have been updated.",
       "       1 stretch of the input skipped as not MARC records"},
      {pieces[2], "Test run ended: 27 records read, 21 records would have been updated.",
       "       1 stretch of the input skipped as not MARC records"},
      {pieces[4], "Test run ended: 27 records read, 21 records would have been updated.",
       "       1 stretch of the input skipped as not MARC records"},
      // The run-on record's last header and the junk it took in.
      {runOns[3], "Test run ended: 27 records read, 21 records would have been updated.",
       "       2 stretches of the input skipped as not MARC records"},
  };
  for (const auto& r : runs) {
    std::ofstream(input, std::ios::binary | std::ios::trunc) << r.content;
    std::string output;
    ASSERT_EQ(RunCommand("--test", output), kRunExitOk) << r.ended << "\n" << output;
    EXPECT_NE(output.find(std::string("\n") + r.ended + "\n"), std::string::npos) << output;
    const std::string summary = SummaryOf(output);
    EXPECT_NE(summary.find(r.stretches), std::string::npos) << summary;
    EXPECT_EQ(summary.find("not read as MARC records"), std::string::npos) << summary;
  }
}

// The connection drops between a COMMIT and its answer (PostgreSQL, through
// a proxy in front of the server that passes the third replacement's COMMIT
// on and closes the run's side): the run stops there with the lost
// connection, every record it replaced keeps its archive copy, and records
// updated, archive copies and records whose text changed agree. The record
// whose answer was lost is counted as updated when a new connection finds
// it replaced, or, when none can be made, listed apart as one that may have
// been replaced, in the summary and the last line.
TEST_P(DemoRunTest, LostCommit) {
  if (GetParam() != Engine::PostgreSQL) {
    GTEST_SKIP() << "the embedded SQLite catalogue has no connection to lose: its commit is a call in the run's own "
                    "process";
  }
  state_.Settings.Connection.Dsn = db_.proxyDsn;
  WriteSettings();
  for (const bool reconnects : {true, false}) {
    std::vector<std::string> before;
    for (long id = 1; id <= bibs_; ++id) {
      Reader().RetrieveBibRecord(std::to_string(id));
      before.push_back(Reader().BibRecord());
    }
    std::string output;
    {
      CommitDroppingProxy proxy(db_.proxyFolder, db_.serverPort, CommitDroppingProxy::AtCommit::PassItThenDrop, 3,
                                reconnects);
      EXPECT_EQ(RunCommand("--production", output), kRunExitRunError) << output;
      WaitForUnitsOfWorkToEnd(db_);
      EXPECT_TRUE(proxy.Dropped()) << output;
      EXPECT_EQ(proxy.Commits(), 3) << output;
      EXPECT_EQ(proxy.Fault(), "");
    }
    // The records whose text changed are the three whose COMMIT went, and
    // the archive holds the previous text of each, in the order replaced.
    std::vector<long> changed;
    for (long id = 1; id <= bibs_; ++id) {
      Reader().RetrieveBibRecord(std::to_string(id));
      if (Reader().BibRecord() != before[static_cast<std::size_t>(id - 1)]) changed.push_back(id);
    }
    ASSERT_EQ(changed.size(), 3u) << output;
    const std::string summaryPath = output.substr(output.find("Summary report: ") + 16,
                                                  output.find(".Report.txt") - output.find("Summary report: ") - 16);
    std::string archive = ReadFile(summaryPath + ".all.archive.mrc");
    std::vector<std::string> archived;
    while (archive.size() >= 5 && std::stoul(archive.substr(0, 5)) <= archive.size()) {
      const std::size_t length = std::stoul(archive.substr(0, 5));
      archived.push_back(archive.substr(0, length));
      archive.erase(0, length);
    }
    EXPECT_EQ(archive, "");
    ASSERT_EQ(archived.size(), 3u) << output;
    for (long id : changed) {
      EXPECT_NE(std::find(archived.begin(), archived.end(), before[static_cast<std::size_t>(id - 1)]),
                archived.end())
          << id;
    }
    const std::string summary = SummaryOf(output);
    EXPECT_NE(output.find("tamsel-run: Run stopped at input record "), std::string::npos) << output;
    EXPECT_NE(output.find(": the connection for writing to the catalogue was lost ("), std::string::npos) << output;
    if (reconnects) {
      EXPECT_NE(output.find(" 3 records updated.\n"), std::string::npos) << output;
      EXPECT_NE(output.find("; the answer to the commit was lost; the catalogue committed the replacement: a new "
                            "connection found it committed, with its text and its history row there)\n"),
                std::string::npos)
          << output;
      EXPECT_EQ(output.find("may have been replaced"), std::string::npos) << output;
      EXPECT_EQ(summary.find("may have been replaced"), std::string::npos) << summary;
    } else {
      EXPECT_NE(output.find(" 2 records updated.\n"), std::string::npos) << output;
      EXPECT_NE(output.find("1 record may have been replaced: the connection was lost before the answer to its commit "
                            "came; the summary report lists them.\n"),
                std::string::npos)
          << output;
      EXPECT_NE(output.find("; the answer to the commit was lost; whether the catalogue committed the replacement "
                            "could not be found out: "),
                std::string::npos)
          << output;
      // The one listed apart is the last record replaced.
      const std::size_t at = summary.find("\tB ", summary.find("These records may have been replaced"));
      ASSERT_NE(at, std::string::npos) << summary;
      const std::string line = summary.substr(at, summary.find('\r', at) - at);
      EXPECT_EQ(line, "\tB " + std::to_string(changed.back() ) +
                          ".  Reason: may have been replaced: the connection was lost before the answer to its commit "
                          "came")
          << summary;
      EXPECT_NE(summary.find("       1 record may have been replaced: the connection was lost before the answer to its "
                             "commit came (listed below)\r\n"),
                std::string::npos)
          << summary;
    }
  }
}

// The program started from a shell with a file-size limit (`ulimit -f`),
// whatever the shell does with the limit's signal: a SQLite catalogue that
// cannot grow past it takes no writes, and the run stops at the record in
// hand with its words and its last lines, rather than be ended by the
// signal. The records updated before it agree with the history rows and the
// archive copies.
TEST_P(DemoRunTest, FileSize) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server's files are the server's";
  const std::string program = std::string(TAMSEL_PROGRAMS_DIR) + "/tamsel-run";
  const std::string settings = state_.Settings.Connection.SettingsFile;
  const std::string out = db_.folder + "/file-size-run.txt";
  const auto limit = static_cast<rlim_t>(std::filesystem::file_size(db_.file));
  const auto history = [&] {
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    return std::stol(look.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY").front()[0].value_or("0"));
  };
  const long historyBefore = history();
  WaitForANewRunStamp();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As a shell leaves the program: the limit set, its signal as the
    // system has it.
    struct rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR ||
        ::setrlimit(RLIMIT_FSIZE, &small) != 0) {
      ::_exit(99);
    }
    ::execl(program.c_str(), "tamsel-run", "-i", settings.c_str(), "--production", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  NoteRunEnded();
  const std::string output = ReadFile(out);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << output;
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), kRunExitRunError) << output;
  EXPECT_NE(output.find(": the catalogue takes no writes: 42 (Cannot update the record): "), std::string::npos)
      << output;
  EXPECT_NE(output.find("its file-size limit"), std::string::npos) << output;
  EXPECT_NE(output.find("\nProduction run ended: "), std::string::npos) << output;
  EXPECT_NE(output.find("Summary report: "), std::string::npos) << output;
  // What the last line counts landed, and only that.
  const std::size_t read = output.find(" read, ", output.find("\nProduction run ended: "));
  ASSERT_NE(read, std::string::npos) << output;
  const long updated = std::stol(output.substr(read + 7));
  EXPECT_EQ(history() - historyBefore, updated) << output;
  const std::size_t at = output.find("Summary report: ");
  std::string archive = ReadFile(output.substr(at + 16, output.find(".Report.txt", at) - at - 16) + ".all.archive.mrc");
  long copies = 0;
  while (archive.size() >= 5 && std::stoul(archive.substr(0, 5)) <= archive.size()) {
    archive.erase(0, std::stoul(archive.substr(0, 5)));
    ++copies;
  }
  EXPECT_EQ(copies, updated) << output;
}

// Ctrl-C in the program: the run stops after the record in hand, and the
// summary is written all the same. The line that ends the run says it was
// cancelled, for a production run as for a test run.
TEST_P(DemoRunTest, Cancel) {
  class CancelAfter : public CancelQuery {
   public:
    bool CancelRequested() const override { return ++asked > 5; }
    mutable int asked = 0;
  };
  for (const std::string mode : {"--test", "--production"}) {
    CancelAfter cancel;
    std::string output;
    // A cancelled run ends as a shell ends a program stopped by SIGINT.
    EXPECT_EQ(RunCommand(mode, output, cancel), kRunExitCancelled) << output;
    EXPECT_NE(output.find("Cancelled: the run stopped after "), std::string::npos) << output;
    EXPECT_NE(output.find(mode == "--test" ? "\nTest run cancelled: " : "\nProduction run cancelled: "),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find(" run ended: "), std::string::npos) << output;
    const std::string summary = SummaryOf(output);
    EXPECT_NE(summary.find("records read"), std::string::npos) << output;
    EXPECT_EQ(summary.find("      27 records read"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Run cancelled by the operator"), std::string::npos) << summary;
  }
}

// A prefix that is more than a name, none at all, or one too long to be kept
// whole never reaches the catalogue: the run is refused before it connects,
// saying why, and nothing is read or deleted.
TEST_P(DemoRunTest, BadPrefix) {
  const std::string schema = state_.Settings.Connection.TableNamePrefix;
  const std::string notAName = "\" is not a plain name";
  // A plain name whose first 29 characters could be another schema's.
  const std::string longName = schema.substr(0, schema.size() - 1) + std::string(30, 'x') + ".";
  const struct {
    std::string prefix;
    std::string message;
  } cases[] = {
      {"LIBRARY;DELETE FROM " + schema + "MFHD_MASTER", notAName},
      {"x." + schema, notAName},
      {"a b.", notAName},
      {"x'--", notAName},
      {"", "The table name prefix is empty"},
      {longName, "The value of [Connection] TNP has " + std::to_string(longName.size()) +
                     " characters, more than the 29 that can be kept"},
  };
  for (const auto& c : cases) {
    const std::string settings = state_.Settings.Connection.SettingsFile;
    std::string text = ReadFile(settings);
    const std::size_t at = text.find("\nTNP=") + 5;
    text.replace(at, text.find('\n', at) - at, c.prefix);
    std::ofstream(settings, std::ios::trunc) << text;
    std::string output;
    EXPECT_EQ(RunCommand("--production", output), kRunExitNotStarted) << c.prefix << ": " << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.prefix << ": " << output;
    EXPECT_NE(output.find("The run was not started."), std::string::npos) << output;
    EXPECT_EQ(output.find("records read"), std::string::npos) << output;
  }
  int set = 0;
  Reader().ExecuteSQL("SELECT COUNT(*) FROM " + schema + "MFHD_MASTER", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_NE(Reader().CurrentRow(set, 1), "0");
}

// A production run that meant to replace records and could not is no
// success: its last line gives the count and it ends with 1; the test run
// before it says the same of the same records. The operator without the
// right to update, then a cataloguing location the catalogue refuses for
// every replacement.
TEST_P(DemoRunTest, NoRight) {
  const std::string settings = state_.Settings.Connection.SettingsFile;
  const struct {
    const char* why;
    std::string sql;         // run on the catalogue first
    std::string happening;   // [Miscellaneous] Happening
    std::string counts;      // what the last line says in parentheses
  } cases[] = {
      {"no right", "UPDATE " + db_.prefix + "CAT_PROFILE SET BIB_UPDATE = 'N'", "1", "(0 due to Zerudid errors, "},
      // The record whose own text is not UTF-8 is counted apart.
      {"refused", "UPDATE " + db_.prefix + "CAT_PROFILE SET BIB_UPDATE = 'Y'", "99",
       " due to Zerudid errors, 1 not well-formed UTF-8 in the catalogue, 0 not allowed to the operator)"},
  };
  for (const auto& c : cases) {
    Exec(c.sql);
    std::string text = ReadFile(settings);
    const std::size_t at = text.find("\nHappening=") + 11;
    text.replace(at, text.find('\n', at) - at, c.happening);
    std::ofstream(settings, std::ios::trunc) << text;
    // A test run forecasts the same records left alone, for the same
    // reasons, and ends with 0: it failed at nothing.
    std::string forecast;
    EXPECT_EQ(RunCommand("--test", forecast), kRunExitOk) << c.why << ": " << forecast;
    EXPECT_NE(forecast.find("Test run ended: 27 records read, 0 records would have been updated."), std::string::npos)
        << c.why << ": " << forecast;
    const std::string forecastLine = forecast.substr(forecast.rfind('\n', forecast.size() - 2) + 1);
    EXPECT_NE(forecastLine.find(" records would not be updated "), std::string::npos) << c.why << ": " << forecast;
    EXPECT_NE(forecastLine.find(c.counts), std::string::npos) << c.why << ": " << forecastLine;
    std::string output;
    EXPECT_EQ(RunCommand("--production", output), kRunExitRunError) << c.why << ": " << output;
    EXPECT_NE(output.find("Production run ended: 27 records read, 0 records updated."), std::string::npos)
        << c.why << ": " << output;
    const std::size_t last = output.rfind('\n', output.size() - 2) + 1;
    const std::string lastLine = output.substr(last);
    EXPECT_NE(lastLine.find(" records could not be updated "), std::string::npos) << c.why << ": " << output;
    EXPECT_NE(lastLine.find(c.counts), std::string::npos) << c.why << ": " << lastLine;
    EXPECT_EQ(lastLine.substr(lastLine.find(')')), "); the summary report lists them.\n") << c.why;
    EXPECT_EQ(lastLine.substr(lastLine.find(' ')), Replace(forecastLine.substr(forecastLine.find(' ')),
                                                            "would not be updated", "could not be updated"))
        << c.why;
    EXPECT_NE(SummaryOf(output).find("These records couldn't be updated"), std::string::npos) << c.why;
  }
}

TEST(RunCommandLine, ArgumentsAndExitCodes) {
  NeverCancel never;
  std::ostringstream out;
  std::ostringstream err;
  const char* none[] = {"tamsel-run"};
  EXPECT_EQ(RunCommandLine(1, none, out, err, never, false), kRunExitNotStarted);
  EXPECT_NE(err.str().find("usage: tamsel-run -i <settings file>"), std::string::npos);
  const char* missing[] = {"tamsel-run", "-i", "/nonexistent/Tamsel.INI"};
  EXPECT_EQ(RunCommandLine(3, missing, out, err, never, false), kRunExitNotStarted);
  const char* unknown[] = {"tamsel-run", "--fast"};
  EXPECT_EQ(RunCommandLine(2, unknown, out, err, never, false), kRunExitNotStarted);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoRunTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
