#pragma once
// What became of a replacement whose commit was sent and whose answer was
// lost with the connection. Where the server numbers its units of work and
// keeps their outcome (PostgreSQL), that outcome tells. Otherwise only what
// the catalogue holds can tell, and it tells only that the write did not
// land: no history row like its own means it did not, for its row came in
// the unit of work with its text. A row like its own may be another
// session's of the same operator in the same second, which may have written
// this very text too, so neither the row nor the text proves the write.
#include <chrono>
#include <functional>
#include <optional>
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
  // The server's number of its unit of work, where the server gives one.
  std::optional<long long> UnitOfWork;
};

// What the server says became of a unit of work: "committed", "aborted",
// "in progress"; none when it does not say.
using UnitOfWorkOutcome = std::optional<std::string>;

// Judges what a new connection read: the record's history rows now (any
// order), its stored text, and what the server says of the unit of work.
CommitVerdict JudgeSentReplacement(const SentReplacement& sent, BibHistoryRows historyNow, std::string_view storedText,
                                   const UnitOfWorkOutcome& outcome = std::nullopt);

// Where and as whom to look.
struct RecheckConnection {
  std::string Dsn;
  std::string Prefix;  // the table-name prefix, with its final "."
  std::string UserId;
  std::string Password;
};

// How long one look may take and when to look again.
struct RecheckTiming {
  std::chrono::milliseconds Limit;   // all the tries together
  std::chrono::milliseconds TryLimit;  // one try, its connection included
  std::chrono::milliseconds Pause;   // between two tries
};

// Looks at the catalogue through new connections, each holding the
// record's master row while it reads (so that the lost unit of work has
// ended), trying again after a pause while no try gets an answer, each try
// on a thread of its own given up after its own limit (a server that takes
// the connection and says nothing holds that thread alone, and one back a
// moment later is met by the next try), and never for longer than the limit
// in all: then the verdict is CannotTell, with the reason the catalogue
// gave last (or, when no try got an answer, the limit of the look).
// `step` is called with "recheck" on a try's thread before it reads, unless
// that try has been given up.
CommitVerdict RecheckSentReplacement(const RecheckConnection& where, const SentReplacement& sent,
                                     const RecheckTiming& timing, std::function<void(std::string_view)> step);

}  // namespace tamsel
