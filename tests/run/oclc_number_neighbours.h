#pragma once
// Catalogue records and OCLC records that share OCLC numbers, each case made
// from a real record, and a run harness that puts them through a test run
// and production runs on each engine and checks what the runs keep:
// - a production run writes each catalogue record at most once, and meets
//   each as the catalogue stood when it began, as the test run forecast:
//   every count, list, last line and result line of the two is the same;
// - no record loses an OCLC number it held in its 035 $a: a number replaced
//   stays as the cancelled-number option keeps the cancelled numbers;
// - runs 2 and 3 replace nothing.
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

inline std::string OclcNumberText(long n) {
  return n < 100000000 ? "ocm" + Digits(static_cast<std::size_t>(n), 8) : "ocn" + std::to_string(n);
}

// The record built again from its leader and fields.
inline std::string Rebuilt(const std::string& leader, const std::vector<std::pair<std::string, std::string>>& fields) {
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
inline std::string WithNumbers(const std::string& real, const std::vector<std::pair<std::string, std::string>>& add) {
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

// The catalogue and the input file of the cases, each case's records made of
// its own real record of the shared Pride and Prejudice file.
inline Neighbours Built(std::vector<NeighbourCase> cases) {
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

// Each kind once (or those named), each from its own real record (UTF-8
// ones, some with 880 fields), with numbers of its own.
inline Neighbours MakeNeighbours(const std::set<std::string>& kinds) {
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
  return Built(std::move(cases));
}

inline const Neighbours& AllNeighbours() {
  static const Neighbours made = MakeNeighbours({});
  return made;
}

// The OCLC numbers of a record's 035 $a, 035 $z and 019 fields, as numbers.
struct HeldNumbers {
  std::set<long> a;
  std::set<long> z;
  std::set<long> cancelled;
};

inline HeldNumbers NumbersOf(const std::string& record) {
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

inline std::string AsProductionSays(std::string text) {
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
    said.lists += std::to_string(t.Changed.Count()) + ":";
    for (const std::string& record : t.Changed.Records()) said.lists += " " + record;
    said.lists += "\n";
    for (const RecordTable* list : {&t.Empty, &t.NotAllowed, &t.FailedUpdate, &t.MaybeReplaced,
                                    &t.IllFormedCatalogue, &t.HistoryAhead, &t.NotHeldCatalogue, &t.Unplaced880,
                                    &t.MetAgain, &t.OtherOclcRecords, &t.NumberOfAnEarlierRecord, &t.RefusedInput,
                                    &t.SkippedInput}) {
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

}  // namespace tamsel::testing
