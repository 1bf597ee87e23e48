#pragma once
// The dates a bibliographic record was read with, its history and its
// suppression flag. Its replacement compares each with the same value at the
// write: one that moved means someone changed the record in between (a new
// history row, whatever its date, or another tool that changed the master
// row alone, say its suppression flag, with or without its date), and the
// record is left alone.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace tamsel {

class OdbcSession;
class ZerudidReaderClass7;

// One row of a record's history, its columns as the driver gives them as
// text (a NULL as empty).
struct BibHistoryRow {
  std::string ActionDate;
  std::string OperatorId;
  std::string ActionType;
  std::string LocationId;
  auto operator<=>(const BibHistoryRow&) const = default;
};

// Every row of a record's history, sorted, so that two readings compare row
// for row whatever order an engine gives them in.
using BibHistoryRows = std::vector<BibHistoryRow>;

struct BibDatesRead {
  // The history's, as the reader dates the record (BibDateLastModifiedVB).
  DateTimeValue LastModified;
  // The master row's UPDATE_DATE; none when the row has no date.
  std::optional<DateTimeValue> MasterUpdated;
  // The master row's flag as the reader gave it (BibRecordIsSuppressed);
  // unset, it is not compared.
  std::optional<bool> Suppressed;
  // Every row of the history, read before the record; unset, it is not
  // compared. A row dated before the newest (a client with a slow clock, or
  // one that keeps dates without a time) is a change all the same.
  std::optional<BibHistoryRows> History;
};

// The history query's columns: the record number, so that a row whose date
// is empty is still a row to the reader, then those of BibHistoryRow in its
// order.
inline constexpr std::string_view kBibHistoryColumns = "BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID";
// The same columns but the number, named from a history table called H.
inline constexpr std::string_view kBibHistoryColumnsAfterNumber =
    "H.ACTION_DATE, H.OPERATOR_ID, H.ACTION_TYPE_ID, H.LOCATION_ID";

// The master row's UPDATE_DATE of record `bibId` through the reader's
// pass-through query on `resultSet`. Read before the record itself, so that
// a change made while the record is read moves the date after this one.
// False when the record has no master row; errors of the reader pass on.
bool ReadBibMasterDate(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                       std::optional<DateTimeValue>& masterUpdated);

// Every history row of record `bibId`, sorted, through the reader's
// pass-through query on `resultSet`; read before the record itself, like
// the master's date. False when `bibId` is no record number; errors of the
// reader pass on.
bool ReadBibHistory(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId, BibHistoryRows& rows);

// The same rows through an ODBC session of the catalogue whose table-name
// prefix (with its final ".") is `tableNamePrefix`, the record number bound,
// sorted. Errors of the session pass on.
BibHistoryRows ReadBibHistory(OdbcSession& session, std::string_view tableNamePrefix, int bibId);

// A history row from the columns of a query's row, BibHistoryRow's from
// `first` on in its order; a NULL as empty.
BibHistoryRow BibHistoryRowAt(const std::vector<std::optional<std::string>>& columns, std::size_t first);

// ReadBibMasterDate and ReadBibHistory in one query, the master row joined
// with its history: `masterUpdated` is set when the record has a master row,
// `history` when `bibId` is a record number (a history without its master
// row read alone). Errors of the reader pass on.
void ReadBibMasterDateAndHistory(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                                 std::optional<std::optional<DateTimeValue>>& masterUpdated,
                                 std::optional<BibHistoryRows>& history);

// The same through an ODBC session of the catalogue, the record number
// bound. Errors of the session pass on.
void ReadBibMasterDateAndHistory(OdbcSession& session, std::string_view tableNamePrefix, int bibId,
                                 std::optional<std::optional<DateTimeValue>>& masterUpdated,
                                 std::optional<BibHistoryRows>& history);

// The query of both: the master row (its number, its UPDATE_DATE) joined
// with every row of its history (the history's number, then
// BibHistoryRow's columns); `bibId` is a record number or "?".
std::string BibMasterDateAndHistorySql(std::string_view tableNamePrefix, std::string_view bibId);

// What tells `now` from `read`, in words: the first row of `now` that was
// not read ("a history row dated ... by ... was added since the read"), else
// the first row read that is gone; empty when they are the same.
std::string BibHistoryChange(const BibHistoryRows& read, const BibHistoryRows& now);

// A date column's text as a date; none when it is empty or no date.
std::optional<DateTimeValue> CatalogueDate(std::string_view text);

// A date as the catalogue's date columns hold it, and as messages show it:
// "yyyy-mm-dd hh:mm:ss".
std::string CatalogueTimestampText(const DateTimeValue& value);

// A history row in words: "a history row dated 2031-01-01 10:00:00 by someone".
std::string BibHistoryRowWords(const BibHistoryRow& row);

}  // namespace tamsel
