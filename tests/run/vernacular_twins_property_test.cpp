// Vernacular text through the work on a match, over every shared record with
// 880 fields as the catalogue record and its OCLC twin, and the twin's
// neighbours for each linked field: the OCLC field with a subfield added or
// a word changed, its 880s added to (a script the field lacks), reordered,
// or in another script; and again with the 245 and its 880s holding a
// designation ($h). Under the remove lists none, 880, 500, 650, "650 700"
// and "245 650 700" (the whole fields of the list transferred), with the RDA
// changes on and off, as the run does a match: the remove list, the
// transfer, the RDA changes. Each time:
// - every vernacular text of the catalogue record whose field stays is in
//   the record after, and no link leads nowhere that led somewhere;
// - every 880 of the OCLC record is there, or one of its field's 880s there
//   is in its script, or it is named in the summary as not placed;
// - a 245 without a designation has none in any of its 880s;
// - a second run on what the first wrote writes the same record.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "linkage_check.h"
#include "marc/field_placement.h"
#include "rda/rda_assistant_bib_class.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/loop/run_record_objects.h"
#include "run/settings/tag_lists.h"
#include "run/transfer/field_transfer.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/match_vernacular.h"
#include "shared_record_texts.h"
#include "transfer_fixture.h"
#include "vernacular_check.h"
#include "vernacular_twins.h"

namespace tamsel {
namespace {

using testing::kNeighbours;
using testing::LinkedField;
using testing::LinkedFieldsOf;
using testing::Neighbour;
using testing::NeighbourName;
using testing::NeighbourOf;
using testing::WithDesignation;

struct Setting {
  std::string removeList;
  bool rda;
};

// One match as the run works on it, the catalogue record the base: the
// remove list, the transfer and the RDA changes. The record afterwards and
// the summary's line of 880s not placed.
struct MatchOutcome {
  std::string record;
  std::string unplaced;
  std::string unchanged;
  std::string gone;
};

// The record objects and the RDA assistant of the work, made once and used
// for every match, as the run uses its own.
struct Workbench {
  Workbench() {
    RunOptions run;
    run.Add33x = true;
    run.Remove245H = true;
    run.Expand260 = true;
    run.Expand300 = true;
    SetUpRunRdaAssistant(assistant, run);
  }
  Utf8MarcRecordClass source;
  Utf8MarcRecordClass base;
  RdaAssistantBibClass assistant;
  // For the checks.
  Utf8MarcRecordClass read;
  Utf8MarcRecordClass other;
  Utf8MarcRecordClass written;
};

Workbench& Bench() {
  static Workbench bench;
  return bench;
}

MatchOutcome WorkOnMatch(const std::string& catalogue, const std::string& oclc, const Setting& setting) {
  RunState state;
  state.Counters.LibraryCounters.resize(4);
  state.CurrentLibraryId = 2;
  state.CurrentZerudidBibId = "1";
  state.CatalogueIsBase = true;
  DirectionOptionSet& options = state.TransferOptions;
  options.RemoveTheseExpanded = ExpandTagList(setting.removeList);
  // The whole fields the list takes come back from the other record.
  options.OtherFieldsExpanded = "505 520 880";
  for (const std::string tag : {"245", "500", "700"}) {
    if (InBlankList(options.RemoveTheseExpanded, tag)) options.OtherFieldsExpanded += " " + tag;
  }
  options.SubjectKinds = "0 lcsh/1 lcac/2 mesh/3 nal/5 cash/6 rvm/7 fast";
  testing::ResultList results;
  Utf8MarcRecordClass& source = Bench().source;
  Utf8MarcRecordClass& base = Bench().base;
  source.SetMarcRecordIn(oclc);
  base.SetMarcRecordIn(catalogue);
  MatchVernacular vernacular(base, source);
  if (InBlankList(options.RemoveTheseExpanded, "880")) vernacular.TakeBase880s();
  DeleteListedFields(base, options.RemoveTheseExpanded);
  bool flag = false;
  int format = 0;
  TransferFields(state, results, source, base, "", "", flag, format, nullptr, &vernacular);
  if (setting.rda) {
    std::string text = base.MarcRecordOut();
    Bench().assistant.BibliographicAddFields(text, base, true);
    NameUnchanged880s(state, base, Bench().assistant.Bib880sNotChanged());
  }
  return {base.MarcRecordOut(), state.Counters.Tallies.Unplaced880.Text(), state.Counters.Tallies.Unchanged880.Text(),
          state.Counters.Tallies.Gone880.Text()};
}

struct Tally {
  int matches = 0;
  int held = 0;
};

// A match worked on twice, the second time on what the first wrote (a third
// time is the second again: the work on a match is a function of the two
// records); true when all held.
bool RunsOfAMatch(const std::string& catalogue, const std::string& oclc, const Setting& setting,
                  const std::string& where, Tally& tally) {
  // TAMSEL_VERNACULAR_ONLY=<words> keeps the cases whose description holds
  // the words, and shows their records.
  const char* only = std::getenv("TAMSEL_VERNACULAR_ONLY");
  if (only != nullptr && where.find(only) == std::string::npos) return true;
  const MatchOutcome first = WorkOnMatch(catalogue, oclc, setting);
  if (only != nullptr) {
    std::string shown;
    for (const auto& [what, text] : {std::pair<const char*, std::string>{"catalogue", catalogue},
                                     {"OCLC", oclc},
                                     {"written", first.record}}) {
      Utf8MarcRecordClass record;
      record.SetMarcRecordIn(text);
      shown += std::string("\n") + what + ":\n";
      for (const std::string& line : testing::Lines(record)) shown += "  " + line + "\n";
    }
    std::cout << where << shown;
  }
  ++tally.matches;
  Utf8MarcRecordClass& read = Bench().read;
  read.SetMarcRecordIn(catalogue);
  Utf8MarcRecordClass& other = Bench().other;
  other.SetMarcRecordIn(oclc);
  Utf8MarcRecordClass& written = Bench().written;
  written.SetMarcRecordIn(first.record);
  const testing::MatchFindings findings = testing::CheckMatch(
      read, other, written, first.unplaced, first.unchanged, first.gone, ExpandTagList(setting.removeList), setting.rda);
  tally.held += findings.checked;
  for (const std::string& line : findings.lost) ADD_FAILURE() << where << ": the catalogue's " << line << " lost";
  for (const std::string& line : findings.dropped) ADD_FAILURE() << where << ": the OCLC " << line << " dropped unsaid";
  for (const std::string& line : findings.namedHeld) {
    ADD_FAILURE() << where << ": " << line << " named as not placed, though the record holds it";
  }
  for (const std::string& line : findings.unchanged) {
    ADD_FAILURE() << where << ": " << line << " not changed as its field was, unsaid";
  }
  for (const std::string& line : findings.broken) {
    ADD_FAILURE() << where << ": link leads nowhere: " << testing::Dollars(line);
  }
  for (const std::string& key : findings.twice) {
    ADD_FAILURE() << where << ": a text written twice: " << testing::Dollars(key);
  }
  for (const std::string& line : findings.renumbered) ADD_FAILURE() << where << ": a kept link renumbered: " << line;
  for (const std::string& line : findings.goneUnsaid) {
    ADD_FAILURE() << where << ": " << line << " gone with its field, unsaid";
  }
  const MatchOutcome again = WorkOnMatch(first.record, oclc, setting);
  if (again.record != first.record) {
    Utf8MarcRecordClass rewritten;
    rewritten.SetMarcRecordIn(again.record);
    EXPECT_EQ(testing::Lines(rewritten), testing::Lines(written)) << where << ": the second run wrote it again";
  }
  EXPECT_EQ(again.unplaced, first.unplaced) << where << ": the second run";
  return !::testing::Test::HasFailure();
}

// Under the sanitizers, which run the match's work some forty times slower,
// the neighbours of the linked fields take turns (each field one kind, the
// kinds going round); the release build goes through every one of each.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryNeighbour = false;
#else
constexpr bool kEveryNeighbour = true;
#endif

const char* const kRemoveLists[] = {"", "880", "500", "650", "650 700", "245 650 700"};

// The remove lists that reach a field of the tag: none, 880, and those that
// hold its tag.
std::vector<std::string> ListsReaching(const std::string& tag) {
  std::vector<std::string> lists;
  for (const char* list : kRemoveLists) {
    const std::string text = list;
    if (text.empty() || text == "880" || InBlankList(text, tag)) lists.push_back(text);
  }
  return lists;
}

std::string WithOclcNumber(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  if (record.FldFindFirst("001")) record.SetFldText("ocm00000001");
  return record.MarcRecordOut();
}

// Each shared record with linked 880 fields and its twin under every remove
// list; each neighbour of each linked field under the lists that reach it;
// and the record with a designation in its 245 and the 245's 880s, each
// neighbour of the 245 under the lists that reach it. With the RDA changes
// on and off.
TEST(VernacularTwinsProperty, EveryLinkedFieldsNeighboursUnderEachRemoveList) {
  Tally tally;
  int records = 0;
  std::size_t turn = 0;
  const auto runs = [&tally](const std::string& catalogue, const std::string& oclc,
                             const std::vector<std::string>& lists, const std::string& what) {
    for (const std::string& list : lists) {
      for (const bool rda : {false, true}) {
        const std::string where = what + ", remove list \"" + list + "\", RDA " + (rda ? "on" : "off");
        if (!RunsOfAMatch(catalogue, oclc, {list, rda}, where, tally)) return false;
      }
    }
    return true;
  };
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    if (shared.text.find("880") == std::string::npos) continue;
    Utf8MarcRecordClass probe;
    probe.SetMarcRecordIn(shared.text);
    if (probe.FldCount() == 0 || !probe.FldFindFirst("880")) continue;
    const std::string catalogue = probe.MarcRecordOut();
    if (catalogue.empty()) continue;
    probe.SetMarcRecordIn(catalogue);
    const std::vector<LinkedField> linked = LinkedFieldsOf(probe);
    if (linked.empty()) continue;
    ++records;
    const std::string id = shared.file + " " + (probe.FldFindFirst("001") ? probe.FldText() : std::string());
    const std::string twin = WithOclcNumber(catalogue);
    if (!runs(catalogue, twin, {std::begin(kRemoveLists), std::end(kRemoveLists)}, id + ", the twin")) return;
    for (std::size_t f = 0; f < linked.size(); ++f) {
      probe.SetFldPointer(linked[f].Field);
      const std::string tag = probe.FldTag();
      const std::size_t kindInTurn = 1 + turn++ % (std::size(kNeighbours) - 1);
      for (std::size_t k = 1; k < std::size(kNeighbours); ++k) {
        const Neighbour neighbour = kNeighbours[k];
        if (!kEveryNeighbour && k != kindInTurn) continue;
        const std::string what = id + ", " + tag + " #" + std::to_string(f + 1) + ", " + NeighbourName(neighbour);
        const std::string oclc = NeighbourOf(twin, linked[f], neighbour, turn);
        if (oclc.empty()) continue;
        if (!runs(catalogue, oclc, ListsReaching(tag), what)) return;
      }
    }
    // The 245 and its 880s with a designation, in both records.
    const std::string designated = WithDesignation(catalogue);
    if (designated == catalogue) continue;
    Utf8MarcRecordClass withDesignation;
    withDesignation.SetMarcRecordIn(designated);
    for (const LinkedField& title : LinkedFieldsOf(withDesignation)) {
      withDesignation.SetFldPointer(title.Field);
      if (withDesignation.FldTag() != "245") continue;
      for (const Neighbour neighbour : kNeighbours) {
        const std::string what = id + ", 245 with a designation, " + std::string(NeighbourName(neighbour));
        const std::string oclc = NeighbourOf(WithOclcNumber(designated), title, neighbour);
        if (oclc.empty()) continue;
        if (!runs(designated, oclc, ListsReaching("245"), what)) return;
      }
    }
  }
  EXPECT_GE(records, 15) << "the shared records with linked 880 fields";
  EXPECT_GT(tally.held, tally.matches) << "the catalogue records' vernacular texts were checked";
}

}  // namespace
}  // namespace tamsel
