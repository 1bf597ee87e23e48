// Catalogue records and OCLC records that share OCLC numbers in every shape
// the numbers take (two and three OCLC records cancelling one number, one's
// number cancelled by another, a chain of them, one OCLC record twice, a
// number a catalogue record holds only as $z, two catalogue records holding
// one number, a record held under a cancelled number, catalogue records that
// hold a cancelled number themselves), each made from a real record, through
// a test run and three production runs on each engine:
// - a production run writes each catalogue record at most once, and meets
//   each as the catalogue stood when it began, as the test run forecast:
//   every count, list, last line and result line of the two is the same;
// - a later input record that meets a record an earlier one took leaves it
//   alone, and the summary names both input records;
// - no record loses an OCLC number it held in its 035 $a: a number replaced
//   stays as the cancelled-number option keeps the cancelled numbers, and a
//   record held under a cancelled number takes the current one;
// - runs 2 and 3 replace nothing.
// The full sweep over every real record is tools/oclc_number_sweep.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/odbc_session.h"
#include "directory_fields.h"
#include "marc/utli_misc_non_utf8.h"
#include "run/loop/run_end.h"
#include "run_fixture.h"
#include "shared_record_texts.h"

namespace tamsel::testing {
namespace {

// What a case's records hold: a catalogue record's own number, the number
// it holds as $z and the one it holds in a 019 (0 for none); an input
// record's number and the numbers it cancels.
struct CatalogueHolds {
  long own;
  long z = 0;
  long cancelled = 0;
};
struct InputHolds {
  long own;
  std::vector<long> cancels;
};

struct NeighbourCase {
  std::string kind;
  std::vector<CatalogueHolds> catalogue;
  std::vector<InputHolds> input;
  int firstRecord = 0;    // the catalogue number of its first record
  int firstInput = 0;     // the input position of its first record
  std::size_t real = 0;  // the real record it is made of
};

std::string OclcNumberText(long n) {
  return n < 100000000 ? "ocm" + Digits(static_cast<std::size_t>(n), 8) : "ocn" + std::to_string(n);
}

// The record built again from its leader and fields.
std::string Rebuilt(const std::string& leader, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string directory;
  std::string data;
  for (const auto& [tag, text] : fields) {
    directory += tag + Digits(text.size(), 4) + Digits(data.size(), 5);
    data += text;
  }
  directory += '\x1E';
  const std::size_t base = 24 + directory.size();
  return Digits(base + data.size() + 1, 5) + leader.substr(5, 7) + Digits(base, 5) + leader.substr(17) + directory +
         data + '\x1D';
}

// The real record without its control number and OCLC numbers, the given
// fields put where their tags belong ("$" for the delimiter).
std::string WithNumbers(const std::string& real, const std::vector<std::pair<std::string, std::string>>& add) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& [tag, data] : DirectoryFields(real)) {
    if (tag != "001" && tag != "003" && tag != "005" && tag != "019" && tag != "035") fields.emplace_back(tag, data);
  }
  for (const auto& [tag, text] : add) {
    const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first > tag; });
    fields.insert(at, {tag, Delimiters(text) + '\x1E'});
  }
  return Rebuilt(real.substr(0, 24), fields);
}

struct Neighbours {
  std::vector<NeighbourCase> cases;
  std::vector<std::string> catalogue;
  std::vector<std::string> input;
};

// Each kind once (or those named), each from its own real record (UTF-8
// ones, some with 880 fields), with numbers of its own.
Neighbours MakeNeighbours(const std::set<std::string>& kinds) {
  {
    std::vector<NeighbourCase> cases;
    long n = 70000000;
    const auto next = [&n] { return n += 10; };
    const long c = 90000000;
    long base = next();
    cases.push_back({"twin", {{base + 1}}, {{base + 1, {}}}});
    base = next();
    cases.push_back({"shared 019 of two", {{base + 1}, {base + 2}}, {{base + 1, {c + 1}}, {base + 2, {c + 1}}}});
    base = next();
    cases.push_back({"shared 019 of three",
                     {{base + 1}, {base + 2}, {base + 3}},
                     {{base + 1, {c + 2}}, {base + 2, {c + 2}}, {base + 3, {c + 2}}}});
    base = next();
    cases.push_back({"001 in another's 019", {{base + 1}, {base + 2}}, {{base + 1, {}}, {base + 2, {base + 1}}}});
    base = next();
    cases.push_back({"001 in an earlier one's 019", {{base + 1}, {base + 2}}, {{base + 2, {base + 1}}, {base + 1, {}}}});
    base = next();
    cases.push_back({"chain",
                     {{base + 1}, {base + 2}, {base + 3}},
                     {{base + 1, {}}, {base + 2, {base + 1}}, {base + 3, {base + 2}}}});
    base = next();
    cases.push_back({"twice", {{base + 1}}, {{base + 1, {}}, {base + 1, {}}}});
    base = next();
    cases.push_back({"held as $z", {{base + 1, base + 2}}, {{base + 2, {}}}});
    base = next();
    cases.push_back({"two hold one", {{base + 1}, {base + 1}}, {{base + 1, {}}}});
    base = next();
    cases.push_back({"held under a cancelled number", {{c + 3}}, {{base + 1, {c + 3}}}});
    base = next();
    cases.push_back({"catalogue 019", {{base + 1, 0, c + 4}, {base + 2}}, {{base + 2, {c + 4}}}});
    base = next();
    cases.push_back({"merged 019", {{base + 1, 0, c + 5}, {base + 2, 0, c + 5}}, {{base + 1, {c + 5}}, {base + 2, {c + 5}}}});

    // Real UTF-8 books, three of them with linked 880 fields.
    const std::size_t reals[] = {3, 40, 312, 77, 120, 356, 150, 200, 377, 250, 300, 10};
    for (std::size_t k = 0; k < cases.size(); ++k) cases[k].real = reals[k];
    if (!kinds.empty()) {
      std::erase_if(cases, [&kinds](const NeighbourCase& kase) { return kinds.count(kase.kind) == 0; });
    }
    Neighbours out;
    int record = 1;
    int position = 1;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      NeighbourCase& kase = cases[k];
      const std::string real = SharedRecordOf("pride-and-prejudice-fixed.mrc", kase.real);
      kase.firstRecord = record;
      kase.firstInput = position;
      for (std::size_t i = 0; i < kase.catalogue.size(); ++i) {
        const CatalogueHolds& holds = kase.catalogue[i];
        std::vector<std::pair<std::string, std::string>> add = {
            {"001", "nb" + std::to_string(k) + "-" + std::to_string(i)}};
        std::string numbers = "  $a(OCoLC)" + OclcNumberText(holds.own);
        if (holds.z != 0) numbers += "$z(OCoLC)" + OclcNumberText(holds.z);
        add.emplace_back("035", numbers);
        if (holds.cancelled != 0) add.emplace_back("019", "  $a" + std::to_string(holds.cancelled));
        out.catalogue.push_back(WithNumbers(real, add));
        ++record;
      }
      for (const InputHolds& holds : kase.input) {
        std::vector<std::pair<std::string, std::string>> add = {
            {"001", OclcNumberText(holds.own)},
            {"003", "OCoLC"},
            {"035", "  $a(OCoLC)" + OclcNumberText(holds.own)},
            {"590", "  $aNote of OCLC record " + std::to_string(holds.own) + "."}};
        if (!holds.cancels.empty()) {
          std::string cancelled = "  ";
          for (long number : holds.cancels) cancelled += "$a" + std::to_string(number);
          add.emplace_back("019", cancelled);
        }
        out.input.push_back(WithNumbers(real, add));
        ++position;
      }
    }
    out.cases = std::move(cases);
    return out;
  }
}

const Neighbours& AllNeighbours() {
  static const Neighbours made = MakeNeighbours({});
  return made;
}

// The OCLC numbers of a record's 035 $a, 035 $z and 019 fields, as numbers.
struct HeldNumbers {
  std::set<long> a;
  std::set<long> z;
  std::set<long> cancelled;
};

HeldNumbers NumbersOf(const std::string& record) {
  HeldNumbers held;
  for (const auto& [tag, data] : DirectoryFields(record)) {
    if (tag != "035" && tag != "019") continue;
    std::istringstream pieces(data.substr(0, data.size() - 1));
    for (std::string piece; std::getline(pieces, piece, '\x1F');) {
      if (piece.size() < 2) continue;
      const std::string digits = UtliMiscNonUtf8::NormalizeOclcNumber(piece.substr(1), false, false, false);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      const long number = std::stol(digits);
      if (tag == "019") held.cancelled.insert(number);
      else if (piece[0] == 'a') held.a.insert(number);
      else if (piece[0] == 'z') held.z.insert(number);
    }
  }
  return held;
}

std::string AsProductionSays(std::string text) {
  for (const auto& [test, production] :
       {std::pair<std::string, std::string>{"would have been updated", "updated"},
        {"would not be updated", "could not be updated"},
        {"Run performed as test", "Run performed as production"},
        {"which would have changed it", "which changed it"}}) {
    for (std::size_t at = text.find(test); at != std::string::npos; at = text.find(test, at + production.size())) {
      text.replace(at, test.size(), production);
    }
  }
  return text;
}

// What a run said, a test run's words put as a production run's.
struct Said {
  std::vector<std::string> counters;
  std::string lists;
  std::string lastLine;
  std::string summary;
  std::string results;
};

class OclcNumberNeighboursTest : public RunTest {
 protected:
  virtual const Neighbours& MadeNeighbours() const { return AllNeighbours(); }
  std::vector<std::string> CatalogueRecords() override { return MadeNeighbours().catalogue; }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.DefaultZerudidBase = true;
    o.Add33x = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.OtherFieldsExpanded = "590 880";
    WriteInput(MadeNeighbours().input);
  }

  int RecordCount() const { return static_cast<int>(MadeNeighbours().catalogue.size()); }

  std::map<int, long> HistoryRows() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    std::map<int, long> rows;
    for (const OdbcRow& row : session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY")) {
      ++rows[std::stoi(row.at(0).value_or("0"))];
    }
    return rows;
  }

  std::vector<std::string> Stored() {
    std::vector<std::string> stored;
    for (int id = 1; id <= RecordCount(); ++id) {
      Reader().RetrieveBibRecord(std::to_string(id));
      stored.push_back(Reader().BibRecord());
    }
    return stored;
  }

  Said RunAndSay(bool production) {
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    Said said;
    const auto rows = [&said](const char* kind, const auto& table) {
      for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t c = 0; c < kCounterCount; ++c) {
          if (table[i].Counts[c] != 0) {
            said.counters.push_back(std::string(kind) + " " + std::to_string(i) + " counter " + std::to_string(c) +
                                    ": " + std::to_string(table[i].Counts[c]));
          }
        }
      }
    };
    rows("format", state_.Counters.FormatCounters);
    rows("library", state_.Counters.LibraryCounters);
    const RunTallies& t = state_.Counters.Tallies;
    for (const RecordTable* list : {&t.Changed, &t.Empty, &t.NotAllowed, &t.FailedUpdate, &t.MaybeReplaced,
                                    &t.IllFormedCatalogue, &t.HistoryAhead, &t.NotHeldCatalogue, &t.Unplaced880,
                                    &t.MetAgain, &t.OtherOclcRecords, &t.RefusedInput, &t.SkippedInput}) {
      said.lists += std::to_string(list->Count()) + ":" + list->Text() + "\n";
    }
    said.lists = AsProductionSays(said.lists);
    const std::string inQuestion = RecordsInQuestionText(state_);
    said.lastLine = AsProductionSays(RunCountsText(state_) + (inQuestion.empty() ? "" : "; " + inQuestion));
    std::istringstream summary(Summary());
    for (std::string line; std::getline(summary, line);) {
      if (line.rfind("* Run started:", 0) != 0 && line.rfind("* Run ended:", 0) != 0) said.summary += line + "\n";
    }
    said.summary = AsProductionSays(said.summary);
    std::istringstream results(ReportFile(".txt"));
    for (std::string line; std::getline(results, line);) {
      for (const char* start : {"*", "Related to", "No relevant match", "No match found", "Match present",
                                "Paired fields", "Non-English", "Publication status", "Record not changed"}) {
        if (line.rfind(start, 0) == 0) said.results += AsProductionSays(line) + "\n";
      }
    }
    return said;
  }

  // Every OCLC number a record held in its 035 $a when loaded is still in
  // it: in its 035, or in its 019 where the option keeps the cancelled
  // numbers there; under "do not retain" only a number an input record
  // cancels may go.
  void ExpectOwnNumbersKept(const std::vector<std::string>& loaded, const std::vector<std::string>& now,
                            int retention, const std::string& when) {
    std::set<long> cancelledByInput;
    for (const NeighbourCase& kase : MadeNeighbours().cases) {
      for (const InputHolds& holds : kase.input) cancelledByInput.insert(holds.cancels.begin(), holds.cancels.end());
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      const HeldNumbers held = NumbersOf(now[i]);
      for (const long own : NumbersOf(loaded[i]).a) {
        const bool kept = held.a.count(own) > 0 || held.z.count(own) > 0 ||
                          ((retention == 0 || retention == 2) && held.cancelled.count(own) > 0) ||
                          (retention == 3 && cancelledByInput.count(own) > 0);
        EXPECT_TRUE(kept) << "record " << i + 1 << " lost its OCLC number " << own << " " << when;
      }
    }
  }

  // A test run, then production runs (three unless told), under the
  // cancelled-number option; what the first production run said, and the
  // records as it left them.
  Said Runs(int retention, int productionRuns = 3) {
    state_.Settings.Options.CancelledOclcRetention = retention;
    const std::vector<std::string> loaded = Stored();
    loaded_ = loaded;
    const std::map<int, long> historyAtLoad = HistoryRows();
    const Said test = RunAndSay(false);
    EXPECT_EQ(Stored(), loaded);
    EXPECT_EQ(HistoryRows(), historyAtLoad);
    const Said production = RunAndSay(true);
    EXPECT_EQ(test.counters, production.counters);
    EXPECT_EQ(test.lists, production.lists);
    EXPECT_EQ(test.lastLine, production.lastLine);
    EXPECT_EQ(test.summary, production.summary);
    EXPECT_EQ(test.results, production.results);
    const std::map<int, long> historyAfterFirst = HistoryRows();
    for (const auto& [id, rows] : historyAfterFirst) {
      const auto before = historyAtLoad.find(id);
      EXPECT_LE(rows - (before == historyAtLoad.end() ? 0 : before->second), 1) << "record " << id << " written twice";
    }
    first_ = Stored();
    ExpectOwnNumbersKept(loaded, first_, retention, "in the first run");
    for (int run = 2; run <= productionRuns; ++run) {
      SCOPED_TRACE("production run " + std::to_string(run));
      state_.Counters = RunCounters();
      EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(Stored(), first_);
      EXPECT_EQ(HistoryRows(), historyAfterFirst);
    }
    return production;
  }

  const NeighbourCase& Case(const std::string& kind) {
    for (const NeighbourCase& kase : MadeNeighbours().cases) {
      if (kase.kind == kind) return kase;
    }
    ADD_FAILURE() << "no case " << kind;
    return MadeNeighbours().cases.front();
  }

  // The list's line of the record.
  static std::string LineOf(const RecordTable& list, int record) {
    std::istringstream lines(list.Text());
    const std::string start = "\tB " + std::to_string(record) + ".";
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(start, 0) == 0) return line.substr(1);
    }
    return "(not listed)";
  }

  std::vector<std::string> loaded_;
  std::vector<std::string> first_;
};

TEST_P(OclcNumberNeighboursTest, EachRecordIsWorkedOnOnceAsTheCatalogueStood) {
  const Said said = Runs(2);
  const RunTallies& tallies = state_.Counters.Tallies;

  // The first run: the OCLC record met twice leaves its second meeting
  // listed with the first; so do the records an earlier input record took
  // and a later one's cancelled numbers meet.
  const NeighbourCase& twice = Case("twice");
  const std::string twiceNumber = OclcNumberText(twice.input[0].own);
  EXPECT_NE(said.lists.find("B " + std::to_string(twice.firstRecord) + ".  Taken by input record " +
                            std::to_string(twice.firstInput) + " (OCLC number " + twiceNumber +
                            "), which changed it; met again by input record " + std::to_string(twice.firstInput + 1) +
                            " (OCLC number " + twiceNumber + ")"),
            std::string::npos)
      << said.lists;
  const NeighbourCase& chain = Case("chain");
  EXPECT_NE(said.lists.find("B " + std::to_string(chain.firstRecord) + ".  Taken by input record " +
                            std::to_string(chain.firstInput) + " (OCLC number " + OclcNumberText(chain.input[0].own) +
                            "), which changed it; met again by input record " +
                            std::to_string(chain.firstInput + 1) + " (OCLC number " +
                            OclcNumberText(chain.input[1].own) + ")"),
            std::string::npos)
      << said.lists;
  EXPECT_NE(said.results.find("Match present but taken by an earlier input record " +
                              std::to_string(twice.firstInput) + " (OCLC number " + twiceNumber +
                              "), which changed it: left as that record left it"),
            std::string::npos)
      << said.results;

  // A record held under a cancelled number takes the number that replaced
  // it, and keeps the old one as cancelled.
  const NeighbourCase& held = Case("held under a cancelled number");
  const HeldNumbers taken = NumbersOf(first_[static_cast<std::size_t>(held.firstRecord - 1)]);
  EXPECT_EQ(taken.a, std::set<long>{held.input[0].own});
  EXPECT_EQ(taken.z, std::set<long>{held.catalogue[0].own});
  EXPECT_EQ(taken.cancelled, std::set<long>{held.catalogue[0].own});

  // Two catalogue records that hold one number are both the OCLC record's.
  const NeighbourCase& twoHoldOne = Case("two hold one");
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = static_cast<std::size_t>(twoHoldOne.firstRecord - 1 + i);
    EXPECT_NE(FieldText(first_[at], "590"), "(none)") << i;
  }
  // A record that holds a cancelled number of the OCLC record as its own
  // 019 keeps its own number: another OCLC record's.
  const NeighbourCase& catalogue019 = Case("catalogue 019");
  EXPECT_EQ(NumbersOf(first_[static_cast<std::size_t>(catalogue019.firstRecord - 1)]).a,
            std::set<long>{catalogue019.catalogue[0].own});
  EXPECT_EQ(LineOf(tallies.OtherOclcRecords, catalogue019.firstRecord),
            "B " + std::to_string(catalogue019.firstRecord) + ".  Holds OCLC number " +
                std::to_string(catalogue019.catalogue[0].own) + "; found by input record " +
                std::to_string(catalogue019.firstInput) + " (OCLC number " +
                OclcNumberText(catalogue019.input[0].own) + ")");

  // Three OCLC records cancelling one number: each catalogue record keeps
  // its own number, written once.
  const NeighbourCase& three = Case("shared 019 of three");
  for (std::size_t i = 0; i < 3; ++i) {
    const HeldNumbers numbers = NumbersOf(first_[static_cast<std::size_t>(three.firstRecord) - 1 + i]);
    EXPECT_EQ(numbers.a, std::set<long>{three.catalogue[i].own}) << i;
  }
  // Later runs list the records that share a cancelled number as others'.
  EXPECT_NE(LineOf(tallies.OtherOclcRecords, three.firstRecord + 1), "(not listed)") << tallies.OtherOclcRecords.Text();
}

INSTANTIATE_TEST_SUITE_P(Engines, OclcNumberNeighboursTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// The other cancelled-number options, on the cases where a number is
// replaced or shared: each keeps a record's own number as it keeps the
// cancelled ones (under "do not retain" a number an input record cancels
// may go), and a second run replaces nothing.
class CancelledNumberOptionsTest : public OclcNumberNeighboursTest {
 protected:
  const Neighbours& MadeNeighbours() const override {
    static const Neighbours made = MakeNeighbours({"shared 019 of two", "001 in an earlier one's 019", "chain",
                                                   "held under a cancelled number", "catalogue 019"});
    return made;
  }
};

TEST_P(CancelledNumberOptionsTest, In019Only) { Runs(0, 2); }
TEST_P(CancelledNumberOptionsTest, As035zOnly) { Runs(1, 2); }
TEST_P(CancelledNumberOptionsTest, NotKept) { Runs(3, 2); }

INSTANTIATE_TEST_SUITE_P(Engines, CancelledNumberOptionsTest, ::testing::Values(Engine::SQLite), EngineParamName);

// A later input record's checks meet a record as it stood when the run
// began, not as an earlier input record wrote it: the earlier one brings a
// 246 that the later one's title matches, and the later one's title still
// does not match the record it found, in the production run as in the test
// run.
class CheckedAsItStoodTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm.")};
  }

  static std::string OclcRecord(const std::string& title, const Fields& more) {
    Fields fields = {{"001", "ocm00001001"},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)ocm00001001"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$a" + title + "."}};
    fields.insert(fields.end(), more.begin(), more.end());
    fields.push_back({"260", "  $aNew York :$bHarper,$c1999."});
    fields.push_back({"300", "  $a300 p. :$bill. ;$c24 cm."});
    return MakeRecord(fields);
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.DefaultZerudidBase = true;
    o.TitleMismatchAction = 1;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "246";
    WriteInput({OclcRecord("Gardens of the north", {{"246", "3 $aNorthern flower borders"}}),
                OclcRecord("Northern flower borders", {})});
  }

  std::string ResultLines() {
    std::istringstream results(ReportFile(".txt"));
    std::string lines;
    for (std::string line; std::getline(results, line);) {
      if (line.rfind("Match present", 0) == 0) lines += line;
    }
    return lines;
  }
};

TEST_P(CheckedAsItStoodTest, ALaterRecordsTitleIsCheckedAgainstTheRecordAsItStood) {
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production ? "production run" : "test run");
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1);
    EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::TitleMismatchRejected], 1);
    EXPECT_EQ(ResultLines(), "Match present but titles do not match\r");
    EXPECT_TRUE(state_.Counters.Tallies.MetAgain.Empty()) << state_.Counters.Tallies.MetAgain.Text();
  }
  Reader().RetrieveBibRecord("1");
  EXPECT_EQ(FieldText(Reader().BibRecord(), "246"), "3 \x1F" "aNorthern flower borders");
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckedAsItStoodTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
