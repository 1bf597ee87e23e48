#pragma once
// What became of a replacement whose commit was sent and whose answer was
// lost with the connection. Only what the catalogue holds can tell, and only
// what can have come from this write alone counts as its landing: its text,
// or its history row with a later change by another writer after it. A
// history row like its own may be another session's of the same operator
// in the same second, so that row alone, beside a text not its own, cannot
// tell; no such row at all means the write did not land, for its row came
// in the unit of work with its text.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/components/bib_dates_read.h"

namespace tamsel {

enum class CommitFound { Made, NotMade, CannotTell };

struct CommitVerdict {
  CommitFound Found = CommitFound::CannotTell;
  // What was found, in words that follow "; the answer to the commit was
  // lost; ".
  std::string Words;
};

// The replacement as its unit of work wrote it.
struct SentReplacement {
  int BibId = 0;
  DateTimeValue Stamp;          // its history row's date, and its 005's
  std::string OperatorId;
  int CatalogingLocationId = 0;
  std::string Text;             // as stored, its 005 set
  BibHistoryRows HistoryChecked;  // the record's history when it was checked
};

// Judges what a new connection read: the record's history rows now (any
// order) and its stored text.
CommitVerdict JudgeSentReplacement(const SentReplacement& sent, BibHistoryRows historyNow, std::string_view storedText);

// Where and as whom to look.
struct RecheckConnection {
  std::string Dsn;
  std::string Prefix;  // the table-name prefix, with its final "."
  std::string UserId;
  std::string Password;
};

// Looks at the catalogue through new connections, each holding the
// record's master row while it reads (so that the lost unit of work has
// ended), trying again after `pause` while no try gets an answer, and never
// for longer than `limit` in all: a server that takes a connection and then
// says nothing ends in CannotTell, said so. `step` is called with "recheck"
// on the looking thread before each try reads, unless the caller has given
// up waiting.
CommitVerdict RecheckSentReplacement(const RecheckConnection& where, const SentReplacement& sent,
                                     std::chrono::milliseconds limit, std::chrono::milliseconds pause,
                                     std::function<void(std::string_view)> step);

}  // namespace tamsel
