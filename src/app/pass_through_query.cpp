/*
 * Runs one query in a saved result set of the reader, then fetches its rows, making that set
 * current again for each column read.
 */
#include "app/pass_through_query.h"

#include "platform/yield_to_events.h"

namespace tamsel {

PassThroughQuery::PassThroughQuery(ZerudidReaderClass7& reader, int& resultSet, std::string_view sql)
    : reader_(reader), resultSet_(resultSet) {
  reader_.SetResultSet(resultSet_);
  reader_.SetSQLString(sql);
  int keepCurrent = -1;
  reader_.ExecuteSQL("", keepCurrent);
  // The reader's set number is saved back, so a 0 passed in becomes the new set's number.
  resultSet_ = reader_.ResultSet();
}

bool PassThroughQuery::Next() {
  YieldToEvents();
  if (!reader_.GetNextRow(resultSet_)) return false;
  return !Column(1).empty();
}

std::string PassThroughQuery::Column(int column) {
  reader_.SetResultSet(resultSet_);
  return reader_.CurrentRow(column, -1);
}

}  // namespace tamsel
