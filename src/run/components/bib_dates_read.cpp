/*
 * Reads a bibliographic record's master-row update date and its history rows, either through the
 * reader or through an ODBC session, and words the difference between two histories. The reader
 * paths put the record number into the SQL text only after checking it is all digits; the session
 * paths bind it as a parameter. Every path sorts the history rows, so two reads holding the same
 * rows compare equal whatever order the server returned them in, and BibHistoryChange can take set
 * differences.
 */
#include "run/components/bib_dates_read.h"

#include <algorithm>
#include <iterator>

#include "catalogue/catalogue_text.h"
#include "catalogue/odbc_session.h"
#include "catalogue/zerudid_reader_class7.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// "dated 2031-01-01 10:00:00 by someone"
std::string RowDetails(const BibHistoryRow& row) {
  return (row.ActionDate.empty() ? std::string("with no date") : "dated " + row.ActionDate) + " by " +
         (row.OperatorId.empty() ? std::string("no operator") : row.OperatorId);
}

}  // namespace

std::string BibHistoryRowWords(const BibHistoryRow& row) { return "a history row " + RowDetails(row); }

// The format string is explicit, so a stamp reads like 2031-01-01 10:00:00, the form RowDetails
// shows.
std::string CatalogueTimestampText(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

std::optional<DateTimeValue> CatalogueDate(std::string_view text) {
  // Blank or whitespace-only text is no date without asking the parser, and text the parser
  // rejects is also no date rather than an error.
  if (TrimView(text).empty()) return std::nullopt;
  try {
    return ZerudidReaderClass7::TextToDate(text);
  } catch (const RaisedError&) {
    return std::nullopt;
  }
}

bool ReadBibMasterDate(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                       std::optional<DateTimeValue>& masterUpdated) {
  // Cleared first, so a false return never leaves an earlier record's date behind.
  masterUpdated.reset();
  // Only a record number goes into the statement; the number column comes
  // first so that a row without a date is still a row.
  if (!IsAllDigits(bibId)) return false;
  reader.ExecuteSQL("SELECT BIB_ID, UPDATE_DATE FROM " + reader.TableNamePrefix() + "BIB_MASTER WHERE BIB_ID = " +
                        std::string(bibId),
                    resultSet);
  // False only when there is no master row; a row whose date is null still gives true, with
  // masterUpdated empty.
  if (!reader.GetNextRow(resultSet)) return false;
  masterUpdated = CatalogueDate(reader.CurrentRow(resultSet, 2));
  return true;
}

bool ReadBibHistory(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId, BibHistoryRows& rows) {
  rows.clear();
  if (!IsAllDigits(bibId)) return false;
  reader.ExecuteSQL("SELECT " + std::string(kBibHistoryColumns) + " FROM " + reader.TableNamePrefix() +
                        "BIB_HISTORY WHERE BIB_ID = " + std::string(bibId),
                    resultSet);
  while (reader.GetNextRow(resultSet)) {
    rows.push_back(BibHistoryRow{reader.CurrentRow(resultSet, 2), reader.CurrentRow(resultSet, 3),
                                 reader.CurrentRow(resultSet, 4), reader.CurrentRow(resultSet, 5)});
  }
  // Sorted so that comparing with a later read does not depend on row order.
  std::sort(rows.begin(), rows.end());
  return true;
}

BibHistoryRows ReadBibHistory(OdbcSession& session, std::string_view tableNamePrefix, int bibId) {
  BibHistoryRows rows;
  for (const OdbcRow& row :
       session.Query("SELECT " + std::string(kBibHistoryColumns) + " FROM " + std::string(tableNamePrefix) +
                         "BIB_HISTORY WHERE BIB_ID = ?",
                     std::vector<BoundValue>{BoundValue::Integer(bibId)})) {
    // The first selected column is passed over; the four after it make the row.
    rows.push_back(BibHistoryRowAt(row, 1));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

BibHistoryRow BibHistoryRowAt(const std::vector<std::optional<std::string>>& columns, std::size_t first) {
  // A missing or null column reads as "", so a short row still yields a whole BibHistoryRow.
  const auto text = [&](std::size_t at) { return at < columns.size() ? columns[at].value_or("") : std::string(); };
  return BibHistoryRow{text(first), text(first + 1), text(first + 2), text(first + 3)};
}

std::string BibMasterDateAndHistorySql(std::string_view tableNamePrefix, std::string_view bibId) {
  const std::string prefix(tableNamePrefix);
  // The history's record number tells a row from none.
  return "SELECT M.BIB_ID, M.UPDATE_DATE, H.BIB_ID, " + std::string(kBibHistoryColumnsAfterNumber) + " FROM " + prefix +
         "BIB_MASTER M LEFT OUTER JOIN " + prefix + "BIB_HISTORY H ON H.BIB_ID = M.BIB_ID WHERE M.BIB_ID = " +
         std::string(bibId);
}

void ReadBibMasterDateAndHistory(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                                 std::optional<std::optional<DateTimeValue>>& masterUpdated,
                                 std::optional<BibHistoryRows>& history) {
  masterUpdated.reset();
  history.reset();
  if (!IsAllDigits(bibId)) return;
  reader.ExecuteSQL(BibMasterDateAndHistorySql(reader.TableNamePrefix(), bibId), resultSet);
  BibHistoryRows rows;
  while (reader.GetNextRow(resultSet)) {
    // Every joined row repeats the master columns, so the date is taken once, from the first row.
    if (!masterUpdated) masterUpdated = CatalogueDate(reader.CurrentRow(resultSet, 2));
    // A master row with no history comes back once, its H.BIB_ID null, which the reader gives as
    // empty text; such a row adds no history.
    if (reader.CurrentRow(resultSet, 3).empty()) continue;
    rows.push_back(BibHistoryRow{reader.CurrentRow(resultSet, 4), reader.CurrentRow(resultSet, 5),
                                 reader.CurrentRow(resultSet, 6), reader.CurrentRow(resultSet, 7)});
  }
  // No row at all means no master row: masterUpdated stays empty and the history is read alone. A
  // caller can thus tell a missing master row (empty outer optional) from one with no date (outer
  // set, inner empty).
  if (!masterUpdated) {
    ReadBibHistory(reader, resultSet, bibId, rows);
  } else {
    std::sort(rows.begin(), rows.end());
  }
  history = std::move(rows);
}

void ReadBibMasterDateAndHistory(OdbcSession& session, std::string_view tableNamePrefix, int bibId,
                                 std::optional<std::optional<DateTimeValue>>& masterUpdated,
                                 std::optional<BibHistoryRows>& history) {
  masterUpdated.reset();
  history.reset();
  // "?" stands in for the record number in the SQL text, so it is bound as a parameter.
  const std::vector<OdbcRow> joined = session.Query(BibMasterDateAndHistorySql(tableNamePrefix, "?"),
                                                    std::vector<BoundValue>{BoundValue::Integer(bibId)});
  if (joined.empty()) {
    // No master row: the history alone, as the reader would read it.
    history = ReadBibHistory(session, tableNamePrefix, bibId);
    return;
  }
  // A null date column gives a set outer optional holding no date.
  masterUpdated = joined.front()[1] ? CatalogueDate(*joined.front()[1]) : std::nullopt;
  BibHistoryRows rows;
  for (const OdbcRow& row : joined) {
    // Skips the left join's row for a master row without history; its H.BIB_ID is null.
    if (!row[2] || row[2]->empty()) continue;
    rows.push_back(BibHistoryRowAt(row, 3));
  }
  std::sort(rows.begin(), rows.end());
  history = std::move(rows);
}

std::string BibHistoryChange(const BibHistoryRows& read, const BibHistoryRows& now) {
  // An empty text means the histories match.
  if (read == now) return {};
  // Both sorted: what one holds beyond the other, row for row (a row may
  // stand twice).
  BibHistoryRows added;
  // Set differences on sorted lists count duplicates: if now holds a row twice and read holds it
  // once, one copy lands in added.
  std::set_difference(now.begin(), now.end(), read.begin(), read.end(), std::back_inserter(added));
  BibHistoryRows gone;
  std::set_difference(read.begin(), read.end(), now.begin(), now.end(), std::back_inserter(gone));
  if (!added.empty() && !gone.empty()) {
    // A row altered in place keeps its date (its operator or its action
    // changed), or keeps all but its date: such a pair is one row changed.
    // Rows with nothing of each other's are one row removed and another added.
    const auto alike = [](const BibHistoryRow& a, const BibHistoryRow& b) {
      // Pairs a removed row with an added one when the date is kept, or when operator, action and
      // location are kept and only the date moved.
      return a.ActionDate == b.ActionDate ||
             (a.OperatorId == b.OperatorId && a.ActionType == b.ActionType && a.LocationId == b.LocationId);
    };
    for (const BibHistoryRow& was : gone) {
      const auto changed =
          std::find_if(added.begin(), added.end(), [&](const BibHistoryRow& row) { return alike(was, row); });
      if (changed != added.end()) {
        return BibHistoryRowWords(was) + " was changed since the read: it is now " + RowDetails(*changed);
      }
    }
    // When no removed row pairs with an added one, only the first of each is named.
    return BibHistoryRowWords(gone.front()) + " was removed and " + BibHistoryRowWords(added.front()) +
           " added since the read";
  }
  if (!added.empty()) return BibHistoryRowWords(added.front()) + " was added since the read";
  if (!gone.empty()) return BibHistoryRowWords(gone.front()) + " was removed since the read";
  return "the history differs from the one read";
}

}  // namespace tamsel
