// What a look at the catalogue after a lost commit answer makes of what it
// found: a replacement counts as made only where the server says it
// committed it; what the catalogue holds tells only that it did not land.
#include "run/components/commit_recheck.h"

#include <gtest/gtest.h>

namespace tamsel::testing {
namespace {

const DateTimeValue kStamp{2030, 6, 1, 12, 0, 0};

BibHistoryRow Row(const char* date, const char* operatorId, const char* action = "2", const char* location = "1") {
  return BibHistoryRow{date, operatorId, action, location};
}

TEST(CommitRecheck, WhatWasFoundTellsWhetherTheReplacementWasMade) {
  const BibHistoryRows checked = {Row("2001-01-01 00:00:00", "loader", "1"), Row("2030-05-01 09:00:00", "cataloger")};
  const SentReplacement sent{7, kStamp, "cataloger", 1, "the replacement's text", checked, 1234};
  const BibHistoryRow own = Row("2030-06-01 12:00:00", "cataloger");
  const BibHistoryRow later = Row("2030-06-01 12:00:01", "someone");
  const UnitOfWorkOutcome unknown;
  const UnitOfWorkOutcome committed = "committed";
  const UnitOfWorkOutcome aborted = "aborted";
  const UnitOfWorkOutcome inProgress = "in progress";
  const struct {
    const char* why;
    BibHistoryRows added;  // rows after the check, beside those checked
    const char* stored;
    UnitOfWorkOutcome outcome;  // as the server tells it
    CommitFound found;
    const char* words;
  } cases[] = {
      // The server tells.
      {"committed: its row and its text", {own}, "the replacement's text", committed, CommitFound::Made,
       "the catalogue committed the replacement: a new connection found it committed, with its text and its history "
       "row there"},
      {"committed, then changed by another writer", {own, later}, "their text", committed, CommitFound::Made,
       "found it committed, and the record changed by another writer since (a history row dated 2030-06-01 12:00:01 "
       "by someone)"},
      {"rolled back, the record as it was", {}, "the text as read", aborted, CommitFound::NotMade,
       "found no history row of it (by cataloger, dated 2030-06-01 12:00:00)"},
      // Another session of the same operator added a row of the same
      // second, and a third writer changed the record after it.
      {"rolled back beside a row like its own and a later change", {own, later}, "their text", aborted,
       CommitFound::NotMade,
       "the catalogue did not commit the replacement: a new connection found it rolled back; a history row dated "
       "2030-06-01 12:00:00 by cataloger, like its own, is another session's"},
      {"rolled back beside its very text, another session's", {own}, "the replacement's text", aborted,
       CommitFound::NotMade, "found it rolled back"},
      // The server does not tell (or not yet): only what the catalogue
      // holds, which proves no landing.
      {"its row and its text", {own}, "the replacement's text", unknown, CommitFound::CannotTell,
       "like its own, which another session of the same operator may have written in the same second, with this "
       "replacement's text"},
      {"its row and its text, the unit still open", {own}, "the replacement's text", inProgress,
       CommitFound::CannotTell, "with this replacement's text"},
      // Its text found is never "not made": another writer may have
      // rewritten its row after it landed.
      {"its text, its row not found", {}, "the replacement's text", unknown, CommitFound::CannotTell,
       "a new connection found this replacement's text, but no history row of it (by cataloger, dated 2030-06-01 "
       "12:00:00)"},
      {"its text, its row rewritten by another writer", {Row("2030-06-01 12:00:00", "someone")},
       "the replacement's text", unknown, CommitFound::CannotTell, "found this replacement's text"},
      // An operator column of a fixed width (CHAR) gives the operator back
      // padded, as a number column may give the action and location.
      {"its row read back padded, its text", {Row("2030-06-01 12:00:00", "cataloger   ", " 2", "1 ")},
       "the replacement's text", unknown, CommitFound::CannotTell, "with this replacement's text"},
      {"its row read back padded, another text", {Row("2030-06-01 12:00:00", "cataloger   ")}, "their text", unknown,
       CommitFound::CannotTell, "like its own"},
      {"the record as it was", {}, "the text as read", unknown, CommitFound::NotMade, "found no history row of it"},
      {"another operator's row of the same second", {Row("2030-06-01 12:00:00", "someone")}, "their text", unknown,
       CommitFound::NotMade, "found no history row of it (by cataloger, dated 2030-06-01 12:00:00)"},
      {"a row like its own at another location", {Row("2030-06-01 12:00:00", "cataloger", "2", "2")}, "their text",
       unknown, CommitFound::NotMade, "found no history row of it"},
      {"a row like its own, the text as read", {own}, "the text as read", unknown, CommitFound::CannotTell,
       "found a history row dated 2030-06-01 12:00:00 by cataloger like its own, which another session of the same "
       "operator may have written in the same second, beside a text that is not this replacement's"},
      {"a row like its own, another text", {own}, "their text", unknown, CommitFound::CannotTell, "like its own"},
      {"a row like its own and one dated before it, another text", {own, Row("2030-05-31 08:00:00", "slowclock")},
       "their text", unknown, CommitFound::CannotTell, "like its own"},
      // A row like its own, then a later change: the write, or another
      // session's row before a third writer's change.
      {"a row like its own and a later change", {own, later}, "their text", unknown, CommitFound::CannotTell,
       "like its own"},
      {"a row like its own and a later change of the same operator", {own, Row("2030-06-01 12:05:00", "cataloger")},
       "their text", unknown, CommitFound::CannotTell, "like its own"},
  };
  for (const auto& c : cases) {
    // The rows as an engine may give them: in any order.
    BibHistoryRows now = c.added;
    now.insert(now.begin(), checked.rbegin(), checked.rend());
    const CommitVerdict verdict = JudgeSentReplacement(sent, now, c.stored, c.outcome);
    EXPECT_EQ(verdict.Found, c.found) << c.why << ": " << verdict.Words;
    EXPECT_NE(verdict.Words.find(c.words), std::string::npos) << c.why << ": " << verdict.Words;
  }
}

}  // namespace
}  // namespace tamsel::testing
