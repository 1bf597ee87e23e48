// What a look at the catalogue after a lost commit answer makes of what it
// found: a replacement counts as made only where what the catalogue holds can
// have come from that write alone.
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
  const SentReplacement sent{7, kStamp, "cataloger", 1, "the replacement's text", checked};
  const BibHistoryRow own = Row("2030-06-01 12:00:00", "cataloger");
  const struct {
    const char* why;
    BibHistoryRows added;  // rows after the check, beside those checked
    const char* stored;
    CommitFound found;
    const char* words;
  } cases[] = {
      {"its row and its text", {own}, "the replacement's text", CommitFound::Made, "found its text and its history row"},
      {"its text, its row not found", {}, "the replacement's text", CommitFound::Made, "found its text there"},
      {"the record as it was", {}, "the text as read", CommitFound::NotMade, "found no history row of it"},
      {"another operator's row of the same second", {Row("2030-06-01 12:00:00", "someone")}, "their text",
       CommitFound::NotMade, "found no history row of it (by cataloger, dated 2030-06-01 12:00:00)"},
      {"a row like its own at another location", {Row("2030-06-01 12:00:00", "cataloger", "2", "2")}, "their text",
       CommitFound::NotMade, "found no history row of it"},
      // Another session of the same operator wrote in the same second: its
      // row is like this write's own, and the text is not this write's.
      {"a row like its own, the text as read", {own}, "the text as read", CommitFound::CannotTell,
       "found a history row dated 2030-06-01 12:00:00 by cataloger like its own, which another session of the same "
       "operator may have written in the same second, beside a text that is not this replacement's"},
      {"a row like its own, another text", {own}, "their text", CommitFound::CannotTell, "like its own"},
      {"a row like its own and one dated before it, another text", {own, Row("2030-05-31 08:00:00", "slowclock")},
       "their text", CommitFound::CannotTell, "like its own"},
      // Changed by another writer after the replacement landed.
      {"its row and a later change", {own, Row("2030-06-01 12:00:01", "someone")}, "their text", CommitFound::Made,
       "found its history row, and the record changed by another writer after it (a history row dated 2030-06-01 "
       "12:00:01 by someone)"},
      {"its row and a later change of the same operator", {own, Row("2030-06-01 12:05:00", "cataloger")},
       "their text", CommitFound::Made, "changed by another writer after it"},
  };
  for (const auto& c : cases) {
    // The rows as an engine may give them: in any order.
    BibHistoryRows now = c.added;
    now.insert(now.begin(), checked.rbegin(), checked.rend());
    const CommitVerdict verdict = JudgeSentReplacement(sent, now, c.stored);
    EXPECT_EQ(verdict.Found, c.found) << c.why << ": " << verdict.Words;
    EXPECT_NE(verdict.Words.find(c.words), std::string::npos) << c.why << ": " << verdict.Words;
  }
}

}  // namespace
}  // namespace tamsel::testing
