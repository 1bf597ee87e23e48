// The vernacular rule of the whole match, as a property over whole runs: a
// catalogue of the pairs of vernacular_pairs.h (every real record with
// linked 880s and its twin's neighbours, the records with a designation,
// the records whose 880s are in each script of the list, the cases of the
// faults), met by their OCLC records in three production runs, under the
// remove lists none, 880, 6XX, "880 6XX" and "240 246-250" on the tab of
// whichever record is the base (on the OCLC record's tab it cleans the
// record as it is read too), with the RDA changes on and off, the CIP
// replacements on, either record as the base. After the first run
// (vernacular_check.h, CheckMatch): no vernacular text of a field that
// stays is lost or unlinked, no script of the other record is dropped
// unsaid, no "not placed" line names a text the written record holds,
// every change made to a field is made to its 880s or named, no link leads
// nowhere that led somewhere, no text is written twice, a field whose 880s
// stay keeps its link number, the 880s of a field a step took away are
// written or named; the second and third runs replace nothing and say the
// same.
//
// The suite takes a sample of the pairs (one neighbour of each linked field,
// the kinds and scripts taking turns). With TAMSEL_VERNACULAR_SWEEP=all in
// the environment it takes every pair (tools/vernacular_sweep.sh runs it so,
// in the release build). With TAMSEL_VERNACULAR_WRITTEN=<folder> each
// configuration writes the records of its first and last runs there, one
// file per configuration and engine, so that two engines' records can be
// compared by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/odbc_session.h"
#include "run/settings/tag_lists.h"
#include "run_fixture.h"
#include "transfer_fixture.h"
#include "vernacular_check.h"
#include "vernacular_pairs.h"

namespace tamsel::testing {
namespace {

bool WholeSweep() {
  const char* sweep = std::getenv("TAMSEL_VERNACULAR_SWEEP");
  return sweep != nullptr && std::string(sweep) == "all";
}

// TAMSEL_VERNACULAR_ONLY=<words> keeps the pairs whose description holds
// the words (or any of several, "|" between them), to look at a case by
// hand.
const std::vector<VernacularPair>& Pairs() {
  static const std::vector<VernacularPair> pairs = [] {
    std::vector<VernacularPair> all = VernacularPairs(WholeSweep() ? PairSet::kAll : PairSet::kSample);
    const char* only = std::getenv("TAMSEL_VERNACULAR_ONLY");
    if (only == nullptr || *only == '\0') return all;
    std::vector<VernacularPair> kept;
    std::vector<std::string> words;
    for (std::string_view rest = only; !rest.empty();) {
      const std::size_t bar = rest.find('|');
      words.emplace_back(rest.substr(0, bar));
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    for (const VernacularPair& pair : all) {
      for (const std::string& word : words) {
        if (!word.empty() && pair.where.find(word) != std::string::npos) {
          kept.push_back(pair);
          break;
        }
      }
    }
    return kept;
  }();
  return pairs;
}

struct Configuration {
  std::string removeList;
  bool rda;
  bool oclcBase;
  int turn;  // its place among the configurations
};

// Under the sanitizers, which run a match some forty times slower, each
// configuration takes a sixteenth of the sample, the sixteenths going round
// (every pair meets some configuration), and PostgreSQL four configurations
// of the twenty, so that each takes seconds; the release build takes every
// pair of the sample in every configuration on both engines.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShare = 16;
#else
constexpr int kShare = 1;
#endif
constexpr int kPostgreSqlTurns[] = {3, 8, 14, 18};

class VernacularPropertyTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (const VernacularPair& pair : Pairs()) records.push_back(pair.catalogue);
    return records;
  }

  // The pairs this configuration meets (by their catalogue record's number
  // less one).
  static std::vector<std::size_t> Share(const Configuration& c) {
    std::vector<std::size_t> share;
    for (std::size_t i = 0; i < Pairs().size(); ++i) {
      if (WholeSweep() || static_cast<int>(i % kShare) == c.turn % kShare) share.push_back(i);
    }
    return share;
  }

  // The catalogue's records of the share, by their number less one (the
  // others left empty).
  std::vector<std::string> Stored(const std::vector<std::size_t>& share) {
    std::vector<std::string> stored(Pairs().size());
    for (const std::size_t i : share) {
      Reader().RetrieveBibRecord(std::to_string(i + 1));
      stored[i] = Reader().BibRecord();
    }
    return stored;
  }

  std::size_t HistoryRows() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    return session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY").size();
  }

  // The records of the first and last runs, their 005 aside, into a new
  // file of the folder TAMSEL_VERNACULAR_WRITTEN names.
  static void WriteDown(const std::vector<std::size_t>& share, const std::vector<std::string>& first,
                        const std::vector<std::string>& last) {
    const char* folder = std::getenv("TAMSEL_VERNACULAR_WRITTEN");
    if (folder == nullptr || *folder == '\0') return;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string file = std::string(folder) + "/" + name + ".txt";
    std::replace(file.begin() + static_cast<std::ptrdiff_t>(std::string(folder).size()) + 1, file.end(), '/', '-');
    std::FILE* out = std::fopen(file.c_str(), "wx");
    ASSERT_NE(out, nullptr) << "cannot make " << file;
    for (const std::size_t i : share) {
      for (const auto& [label, text] : {std::pair<const char*, const std::string*>{"first", &first[i]}, {"last", &last[i]}}) {
        Utf8MarcRecordClass record;
        record.SetMarcRecordIn(*text);
        std::fprintf(out, "== %zu %s\n", i + 1, label);
        for (const std::string& line : Lines(record)) {
          if (line.rfind("005 ", 0) != 0) std::fprintf(out, "%s\n", line.c_str());
        }
      }
    }
    ASSERT_EQ(std::fclose(out), 0) << file;
  }

  // The summary's line of the list for the record.
  static std::string LineOf(const std::string& listed, std::size_t id) {
    const std::string start = "\tB " + std::to_string(id) + ".  ";
    const std::size_t at = listed.find(start);
    if (at == std::string::npos) return {};
    return listed.substr(at, listed.find("\r\n", at) - at);
  }

  void ThreeRunsWith(const Configuration& c) {
    if (GetParam() == Engine::PostgreSQL && kShare > 1 && !WholeSweep() &&
        std::find(std::begin(kPostgreSqlTurns), std::end(kPostgreSqlTurns), c.turn) == std::end(kPostgreSqlTurns)) {
      GTEST_SKIP() << "PostgreSQL takes four configurations of the twenty under the sanitizers";
    }
    const std::vector<std::size_t> share = Share(c);
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = !c.oclcBase;
    o.OclcBaseOverlayAlways = c.oclcBase;
    o.StandardRdaAccessChanges = c.rda;
    o.Add33x = c.rda;
    o.Remove245H = c.rda;
    o.Expand245 = c.rda;
    o.Expand260 = c.rda;
    o.Expand300 = c.rda;
    o.Expand5xx = c.rda;
    DirectionOptionSet& tab = state_.Settings.Directions[c.oclcBase ? kOclcBaseRow : kCatalogueBaseRow];
    tab.RemoveThese = c.removeList;
    tab.RemoveTheseExpanded = ExpandTagList(c.removeList);
    tab.SubjectKinds = "0 lcsh/1 lcac/2 mesh/3 nal/5 cash/6 rvm/7 fast";
    tab.CipReplace300 = tab.CipReplace26x = tab.CipReplace008Dates = tab.CipReplace504 = true;
    // The whole fields the list takes come back from the other record.
    tab.OtherFieldsExpanded = "505 520 880";
    for (const std::string tag : {"240", "246", "247", "248", "249", "250"}) {
      if (InBlankList(tab.RemoveTheseExpanded, tag)) tab.OtherFieldsExpanded += " " + tag;
    }
    std::vector<std::string> input;
    for (const std::size_t i : share) input.push_back(Pairs()[i].oclc);
    WriteInput(input);
    const std::vector<std::string> loaded = Stored(share);

    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    ASSERT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
    const std::vector<std::string> first = Stored(share);
    const std::string unplaced = state_.Counters.Tallies.Unplaced880.Text();
    const std::string unchanged = state_.Counters.Tallies.Unchanged880.Text();
    const std::string gone = state_.Counters.Tallies.Gone880.Text();
    int checked = 0;
    int failing = 0;
    for (const std::size_t i : share) {
      Utf8MarcRecordClass catalogue;
      catalogue.SetMarcRecordIn(loaded[i]);
      Utf8MarcRecordClass oclc;
      oclc.SetMarcRecordIn(Pairs()[i].oclc);
      Utf8MarcRecordClass written;
      written.SetMarcRecordIn(first[i]);
      const MatchFindings findings =
          CheckMatch(c.oclcBase ? oclc : catalogue, c.oclcBase ? catalogue : oclc, written, LineOf(unplaced, i + 1),
                     LineOf(unchanged, i + 1), LineOf(gone, i + 1), tab.RemoveTheseExpanded, c.rda);
      checked += findings.checked;
      if (findings.Holds()) continue;
      if (++failing > 25) continue;  // enough to read; the count says the rest
      const std::string& where = Pairs()[i].where;
      if (std::getenv("TAMSEL_VERNACULAR_ONLY") != nullptr) {
        // Looked at by hand: the records too.
        std::string shown;
        for (const auto& [what, record] : {std::pair<const char*, Utf8MarcRecordClass*>{"catalogue", &catalogue},
                                           {"OCLC", &oclc},
                                           {"written", &written}}) {
          shown += std::string("\n") + what + ":\n";
          for (const std::string& line : Lines(*record)) shown += "  " + line + "\n";
        }
        ADD_FAILURE() << where << shown;
      }
      for (const std::string& line : findings.lost) ADD_FAILURE() << where << ": the base record's " << line << " lost";
      for (const std::string& line : findings.dropped) ADD_FAILURE() << where << ": the other " << line << " dropped unsaid";
      for (const std::string& line : findings.namedHeld) {
        ADD_FAILURE() << where << ": " << line << " named as not placed, though the record holds it";
      }
      for (const std::string& line : findings.unchanged) {
        ADD_FAILURE() << where << ": " << line << " not changed as its field was, unsaid";
      }
      for (const std::string& line : findings.broken) ADD_FAILURE() << where << ": a link leads nowhere: " << Dollars(line);
      for (const std::string& key : findings.twice) {
        ADD_FAILURE() << where << ": a text written twice: " << Dollars(key);
      }
      for (const std::string& line : findings.renumbered) {
        ADD_FAILURE() << where << ": a kept link renumbered: " << line;
      }
      for (const std::string& line : findings.goneUnsaid) {
        ADD_FAILURE() << where << ": " << line << " gone with its field, unsaid";
      }
    }
    EXPECT_EQ(failing, 0) << "pairs whose first run breaks the rule, of " << share.size();
    EXPECT_GT(checked, static_cast<int>(share.size()));

    const std::size_t history = HistoryRows();
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
      // The OCLC record as the base names the catalogue's 880s it could not
      // place once: the record written holds them no more.
      // The catalogue record as the base has nothing left to take away.
      if (!c.oclcBase) {
        EXPECT_EQ(state_.Counters.Tallies.Unplaced880.Text(), unplaced);
        EXPECT_EQ(state_.Counters.Tallies.Gone880.Text(), "");
      }
      const std::vector<std::string> again = Stored(share);
      int rewritten = 0;
      for (const std::size_t i : share) {
        if (again[i] == first[i]) continue;
        if (++rewritten > 10) continue;
        std::string shown;
        if (std::getenv("TAMSEL_VERNACULAR_ONLY") != nullptr) {
          Utf8MarcRecordClass before;
          before.SetMarcRecordIn(first[i]);
          Utf8MarcRecordClass after;
          after.SetMarcRecordIn(again[i]);
          for (const std::string& line : Lines(before)) shown += "\n  first: " + line;
          for (const std::string& line : Lines(after)) shown += "\n  again: " + line;
        }
        ADD_FAILURE() << Pairs()[i].where << ": written again" << shown;
      }
      EXPECT_EQ(rewritten, 0);
      EXPECT_EQ(HistoryRows(), history);
      if (run == 3) WriteDown(share, first, again);
    }
  }
};

#define VERNACULAR_CASE(name, list, rda, oclcBase, turn) \
  TEST_P(VernacularPropertyTest, name) { ThreeRunsWith({list, rda, oclcBase, turn}); }

VERNACULAR_CASE(CatalogueBase, "", false, false, 0)
VERNACULAR_CASE(CatalogueBaseLinkedFields, "880", false, false, 1)
VERNACULAR_CASE(CatalogueBaseSubjects, "6XX", false, false, 2)
VERNACULAR_CASE(CatalogueBaseLinkedFieldsAndSubjects, "880 6XX", false, false, 3)
VERNACULAR_CASE(CatalogueBaseTitles, "240 246-250", false, false, 4)
VERNACULAR_CASE(CatalogueBaseRda, "", true, false, 5)
VERNACULAR_CASE(CatalogueBaseLinkedFieldsRda, "880", true, false, 6)
VERNACULAR_CASE(CatalogueBaseSubjectsRda, "6XX", true, false, 7)
VERNACULAR_CASE(CatalogueBaseLinkedFieldsAndSubjectsRda, "880 6XX", true, false, 8)
VERNACULAR_CASE(CatalogueBaseTitlesRda, "240 246-250", true, false, 9)
VERNACULAR_CASE(OclcBase, "", false, true, 10)
VERNACULAR_CASE(OclcBaseLinkedFields, "880", false, true, 11)
VERNACULAR_CASE(OclcBaseSubjects, "6XX", false, true, 12)
VERNACULAR_CASE(OclcBaseLinkedFieldsAndSubjects, "880 6XX", false, true, 13)
VERNACULAR_CASE(OclcBaseTitles, "240 246-250", false, true, 14)
VERNACULAR_CASE(OclcBaseRda, "", true, true, 15)
VERNACULAR_CASE(OclcBaseLinkedFieldsRda, "880", true, true, 16)
VERNACULAR_CASE(OclcBaseSubjectsRda, "6XX", true, true, 17)
VERNACULAR_CASE(OclcBaseLinkedFieldsAndSubjectsRda, "880 6XX", true, true, 18)
VERNACULAR_CASE(OclcBaseTitlesRda, "240 246-250", true, true, 19)

INSTANTIATE_TEST_SUITE_P(Engines, VernacularPropertyTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
