#include "run/components/bib_dates_read.h"

#include <algorithm>
#include <iterator>

#include "catalogue/catalogue_text.h"
#include "catalogue/zerudid_reader_class7.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

std::string RowWords(const BibHistoryRow& row) {
  return "a history row " + (row.ActionDate.empty() ? std::string("with no date") : "dated " + row.ActionDate) +
         " by " + (row.OperatorId.empty() ? std::string("no operator") : row.OperatorId);
}

}  // namespace

std::optional<DateTimeValue> CatalogueDate(std::string_view text) {
  if (TrimView(text).empty()) return std::nullopt;
  try {
    return ZerudidReaderClass7::TextToDate(text);
  } catch (const RaisedError&) {
    return std::nullopt;
  }
}

bool ReadBibMasterDate(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                       std::optional<DateTimeValue>& masterUpdated) {
  masterUpdated.reset();
  // Only a record number goes into the statement; the number column comes
  // first so that a row without a date is still a row.
  if (!IsAllDigits(bibId)) return false;
  reader.ExecuteSQL("SELECT BIB_ID, UPDATE_DATE FROM " + reader.TableNamePrefix() + "BIB_MASTER WHERE BIB_ID = " +
                        std::string(bibId),
                    resultSet);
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
  std::sort(rows.begin(), rows.end());
  return true;
}

std::string BibHistoryChange(const BibHistoryRows& read, const BibHistoryRows& now) {
  if (read == now) return {};
  // Both sorted: what one holds beyond the other, row for row (a row may
  // stand twice).
  BibHistoryRows added;
  std::set_difference(now.begin(), now.end(), read.begin(), read.end(), std::back_inserter(added));
  if (!added.empty()) return RowWords(added.front()) + " was added since the read";
  BibHistoryRows gone;
  std::set_difference(read.begin(), read.end(), now.begin(), now.end(), std::back_inserter(gone));
  if (!gone.empty()) return RowWords(gone.front()) + " was removed since the read";
  return "the history differs from the one read";
}

}  // namespace tamsel
