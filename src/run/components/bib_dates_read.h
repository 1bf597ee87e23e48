#pragma once
// The dates a bibliographic record was read with, and its suppression flag.
// Its replacement compares each with the same value at the write: one that
// moved means someone changed the record in between (a new history row, or
// another tool that changed the master row alone, say its suppression flag,
// with or without its date), and the record is left alone.
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace tamsel {

class ZerudidReaderClass7;

struct BibDatesRead {
  // The history's, as the reader dates the record (BibDateLastModifiedVB).
  DateTimeValue LastModified;
  // The master row's UPDATE_DATE; none when the row has no date.
  std::optional<DateTimeValue> MasterUpdated;
  // The master row's flag as the reader gave it (BibRecordIsSuppressed);
  // unset, it is not compared.
  std::optional<bool> Suppressed;
};

// The master row's UPDATE_DATE of record `bibId` through the reader's
// pass-through query on `resultSet`. Read before the record itself, so that
// a change made while the record is read moves the date after this one.
// False when the record has no master row; errors of the reader pass on.
bool ReadBibMasterDate(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                       std::optional<DateTimeValue>& masterUpdated);

// A date column's text as a date; none when it is empty or no date.
std::optional<DateTimeValue> CatalogueDate(std::string_view text);

}  // namespace tamsel
