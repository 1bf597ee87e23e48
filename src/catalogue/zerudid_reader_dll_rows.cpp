// Rows and columns of the ODBC connection layer: fetching, the row slots of a
// set, column headers, block and scroll fetch, output parameters.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "marc/utli_misc_non_utf8.h"
#include "platform/folders.h"
#include "platform/numeric_value.h"
#include "platform/program_version.h"
#include "platform/string_basics.h"
#include "catalogue/zerudid_reader_dll_class6.h"
#include "platform/raised_error.h"

namespace tamsel {
namespace {

// The source named by each RaisedError this file throws itself.
constexpr const char* kSource = "VodiRazaVUR";

// SQL_SUCCESS_WITH_INFO counts as success. SQL_NO_DATA counts as failure here, so callers that
// must tell the end of the rows from an error test for it separately.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// An invalid cursor state is matched by SQLSTATE 24000 or by its message. The match leaves out the
// first letter so that both "Invalid" and "invalid" are found. Callers use it to tell a statement
// without a result set from a real failure.
bool IsInvalidCursorState(const std::vector<OdbcDiagnostic>& records) {
  for (const OdbcDiagnostic& record : records) {
    if (record.SqlState == "24000" || record.Message.find("nvalid cursor state") != std::string::npos) return true;
  }
  return false;
}

// Column 2 of a heading or standard-number search holds an index code that
// the layer shortens as it is fetched.
void ReshapeIndexCode(int searchType, std::string& value) {
  // Type 1 keeps at most three characters: "ABCDE" becomes "ABC".
  if (searchType == 1) {
    if (value.size() > 3) value.resize(3);
  } else if (searchType == 2) {
    // Type 2 keeps at most four characters, and then a leading 'A' is replaced: "A123" becomes "0"
    // + "12" = "012". Other search types are left unchanged.
    if (value.size() > 4) value.resize(4);
    if (!value.empty() && value[0] == 'A') value = "0" + value.substr(1, 2);
  }
}

// Columns 1 to 8 have a slot each; slot 9 holds column 9 alone when the set
// has nine columns, else columns 9 onwards joined by newlines.
bool HasOwnSlot(int columnCount, int column) { return column <= 8 || (column == 9 && columnCount == 9); }

// Column `column` (9 or more) out of the joined slot 9; empty when the slot
// holds fewer.
std::string OverflowCell(std::string rest, int column) {
  std::string piece;
  // Column 9 takes one SplitNextToken step, column 10 takes two, and so on, each step working on
  // the shrinking rest.
  for (int k = column - 8; k > 0; --k) {
    // When the slot runs out before the wanted column, the result is empty text, never the last
    // piece that was found.
    if (rest.empty()) return {};
    UtliMiscNonUtf8::SplitNextToken(rest, piece, "\n");
  }
  return piece;
}

}  // namespace

// Works on Current(), so resultSet_ must already name the set that owns lStmt; GetNextRow arranges
// this. Slots 1 to 9 are cleared first, so any path that finds no row leaves them empty.
void ZerudidReaderDllClass6::RealNextRow(SQLHSTMT lStmt) {
  ResultSetEntry& set = Current();
  const int n = std::min(set.ColumnCount, 9);
  for (int i = 1; i <= n; ++i) {
    set.ColumnText[static_cast<std::size_t>(i)].clear();
    set.ColumnLength[static_cast<std::size_t>(i)].clear();
  }
  // Counted on every call, including one on a closed cursor or one that finds no row.
  ++retrievalRequestsSubmitted_;
  // Cleared before any early return, so a closed cursor, the end of the rows and a statement
  // without a result set all report no row.
  lastFetchFoundRow_ = false;
  // After SQL_NO_DATA or CloseCursors, nothing is sent to the driver until the set is executed
  // again.
  if (set.CursorClosed) return;
  // With RowsPerFetch 2 or more, rows come from the bound block. With 0 or 1, one row is fetched
  // and its columns are read with SQLGetData.
  if (set.RowsPerFetch >= 2) {
    FetchFromBlock(set, lStmt);
    return;
  }
  const SQLRETURN rc = SQLFetch(lStmt);
  if (rc == SQL_ERROR) {
    CollectOdbcErrorText(lStmt);
    // An invalid cursor state here means the statement produced no rows, only output parameters.
    if (IsInvalidCursorState(lastDiagnostics_)) {
      // A statement without a result set: its output parameters are read.
      ReadOutputParameters(set, lStmt);
      return;
    }
    // A failed fetch is an error, not the end of the rows.
    RaiseStatementFailure(lStmt, set.SqlText);
  }
  // SQL_NO_DATA closes the cursor. Any other non-success return leaves it open and yields no row.
  if (!Succeeded(rc)) {
    // Every row read.
    if (rc == SQL_NO_DATA) CloseCursor(set, lStmt);
    return;
  }
  lastFetchFoundRow_ = true;
  // Only this path records column lengths; the scroll path passes false.
  ReadColumns(set, lStmt, true);
}

// Columns 1 to 8 go to their own slots. Columns 9 and above are appended newline-ended to slot 9,
// which relies on the caller having cleared it.
void ZerudidReaderDllClass6::ReadColumns(ResultSetEntry& set, SQLHSTMT lStmt, bool withLengths) {
  // ColumnCType starts with two entries and grows so that index ColumnCount is valid. A type of 0
  // means SQL_C_CHAR.
  if (set.ColumnCType.size() < static_cast<std::size_t>(set.ColumnCount) + 1) {
    set.ColumnCType.resize(static_cast<std::size_t>(set.ColumnCount) + 1, 0);
  }
  char buffer[2048];
  for (int c = 1; c <= set.ColumnCount; ++c) {
    const int cType = set.ColumnCType[static_cast<std::size_t>(c)] != 0 ? set.ColumnCType[static_cast<std::size_t>(c)]
                                                                         : SQL_C_CHAR;
    // A character value leaves room for its terminating NUL.
    const SQLLEN room = cType == SQL_C_CHAR ? static_cast<SQLLEN>(sizeof buffer) - 1 : static_cast<SQLLEN>(sizeof buffer);
    std::string value;
    SQLLEN firstLength = 0;
    bool first = true;
    while (true) {
      SQLLEN len = 0;
      const SQLRETURN rc = SQLGetData(lStmt, static_cast<SQLUSMALLINT>(c), static_cast<SQLSMALLINT>(cType), buffer,
                                      sizeof buffer, &len);
      // SQL_NO_DATA ends the loop only after the first piece; on the first call it goes to the
      // failure branch.
      if (rc == SQL_NO_DATA && !first) break;
      if (!Succeeded(rc)) {
        CollectOdbcErrorText(lStmt);
        // The columns already read stay in their slots, and the rest keep what the caller left
        // there.
        if (IsInvalidCursorState(lastDiagnostics_)) return;
        RaiseStatementFailure(lStmt, set.SqlText);
      }
      // The first length is the whole value's length when the driver knows it. For a 5000-byte
      // text, the calls report 5000, 2953 and 906; they append 2047, 2047 and 906 bytes, and the
      // loop stops after the third because it is not cut.
      if (first) firstLength = len;
      first = false;
      // A NULL and an empty value both give empty text; their lengths read "-1" and "0".
      if (len == SQL_NULL_DATA || len == 0) break;
      const bool truncated = rc == SQL_SUCCESS_WITH_INFO && (len == SQL_NO_TOTAL || len > room);
      value.append(buffer, static_cast<std::size_t>(truncated ? room : std::min(len, room)));
      // Values longer than the buffer are read on in pieces, never cut.
      if (!truncated) break;
    }
    // With an unknown total, the length is the number of bytes actually gathered.
    if (firstLength == SQL_NO_TOTAL) firstLength = static_cast<SQLLEN>(value.size());
    const std::string lengthText = std::to_string(firstLength);
    // Lengths are kept as text, newline-ended in slot 9 just as the values are.
    if (c <= 8) {
      if (withLengths) set.ColumnLength[static_cast<std::size_t>(c)] = lengthText;
      // Reshaped after its length is taken, so CurrentRowLength reports the length before
      // shortening.
      if (c == 2) ReshapeIndexCode(set.SearchType, value);
      set.ColumnText[static_cast<std::size_t>(c)] = std::move(value);
    } else {
      if (withLengths) set.ColumnLength[9] += lengthText + "\n";
      set.ColumnText[9] += value + "\n";
    }
  }
}

// Binds by column with at most kBlockRows rows per fetch. The driver writes statuses and counts
// into rowStatus_ and rowsFetched_ on every fetch, so these members serve one set at a time.
void ZerudidReaderDllClass6::SetUpBlockFetch(SQLHSTMT statement, int rows) {
  const int size = std::min(rows, kBlockRows);
  rowStatus_.assign(static_cast<std::size_t>(size), 0);
  // A block fetch without its row count and statuses would read rows that
  // were never delivered.
  SQLRETURN rc = SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
  // Each attribute is set only after the previous one succeeded, so the error text is that of the
  // first failure.
  if (SQL_SUCCEEDED(rc))
    rc = SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(size)), 0);
  if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0);
  if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched_, 0);
  if (!SQL_SUCCEEDED(rc)) {
    CollectOdbcErrorText(statement);
    throw RaisedError(kObjectErrorBase + 1000, kSource,
                      "Could not set up a block fetch of " + std::to_string(size) + " rows\n" + lastErrorText_);
  }
}

void ZerudidReaderDllClass6::BindBlockColumns(SQLHSTMT statement) {
  const ResultSetEntry& set = Current();
  // Cell (c, r) is at byte ((c-1)*25 + (r-1))*300, and its indicator is at index (c-1)*25 + (r-1).
  // For example, column 2, row 3 is cell 27, byte 8100.
  blockCells_.assign(static_cast<std::size_t>(kBlockColumns * kBlockRows * kBlockCell), '\0');
  blockIndicators_.assign(static_cast<std::size_t>(kBlockColumns * kBlockRows), 0);
  // Only the first nine columns are bound, so block rows never carry columns 10 and above.
  const int columns = std::min(set.ColumnCount, kBlockColumns);
  for (int c = 1; c <= columns; ++c) {
    const std::size_t first = static_cast<std::size_t>((c - 1) * kBlockRows);
    // A column left unbound would read as empty in every row of the block.
    const SQLRETURN rc = SQLBindCol(statement, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR,
                                    &blockCells_[first * kBlockCell], kBlockCell, &blockIndicators_[first]);
    if (!Succeeded(rc)) {
      CollectOdbcErrorText(statement);
      throw RaisedError(kObjectErrorBase + 1000, kSource,
                        "Could not bind column " + std::to_string(c) + " for block fetch\n" + lastErrorText_);
    }
  }
}

// Serves one row per call from the cached block and fetches a new block only when the cache is
// used up.
void ZerudidReaderDllClass6::FetchFromBlock(ResultSetEntry& set, SQLHSTMT lStmt) {
  ++blockRowIndex_;
  // On the first call the index rises from 0 to 1, which exceeds an empty cache, so a block is
  // fetched. In a 25-row block, calls 1 to 25 read the cache and the 26th fetches again.
  if (blockRowIndex_ > set.RowsInCache) {
    blockRowIndex_ = 1;
    // Zeroed so that a fetch that does not write it counts as no rows.
    rowsFetched_ = 0;
    const SQLRETURN rc = SQLFetch(lStmt);
    if (rc == SQL_ERROR) RaiseStatementFailure(lStmt, set.SqlText);
    set.RowsInCache = Succeeded(rc) ? static_cast<long>(rowsFetched_) : 0;
    // With no rows, the slots stay as RealNextRow cleared them.
    if (set.RowsInCache == 0) {
      // Every row read.
      if (rc == SQL_NO_DATA) CloseCursor(set, lStmt);
      return;
    }
    const int columns = std::min(set.ColumnCount, kBlockColumns);
    set.RowCache.assign(static_cast<std::size_t>(set.RowsInCache) + 1, std::string());
    for (long r = 1; r <= set.RowsInCache; ++r) {
      std::string row;
      for (int c = 1; c <= columns; ++c) {
        // The same column-major index that BindBlockColumns bound.
        const std::size_t cell = static_cast<std::size_t>((c - 1) * kBlockRows + (r - 1));
        const SQLLEN len = blockIndicators_[cell];
        if (c > 1) row += '\n';
        // NULL (indicator -1) and empty values leave the cell empty. strnlen keeps the copy within
        // the 300-byte cell.
        if (len > 0) {
          const char* text = &blockCells_[cell * kBlockCell];
          row.append(text, strnlen(text, kBlockCell));
        }
      }
      set.RowCache[static_cast<std::size_t>(r)] = std::move(row);
    }
  }
  lastFetchFoundRow_ = true;
  // The cached row is copied because splitting consumes its text.
  std::string rest = set.RowCache[static_cast<std::size_t>(blockRowIndex_)];
  // Up to nine cells are split back into slots 1 to 9. This path fills no lengths and joins no
  // overflow columns.
  const int columns = std::min(set.ColumnCount, 9);
  for (int c = 1; c <= columns; ++c) {
    std::string token;
    UtliMiscNonUtf8::SplitNextToken(rest, token, "\n");
    set.ColumnText[static_cast<std::size_t>(c)] = std::move(token);
  }
}

// Index 0 of Parameters is unused. Only output or input/output parameters with CType 1 are read,
// as text.
void ZerudidReaderDllClass6::ReadOutputParameters(ResultSetEntry& set, SQLHSTMT statement) {
  for (int i = 1; i <= set.ParameterCount && static_cast<std::size_t>(i) < set.Parameters.size(); ++i) {
    PendingParameter& p = set.Parameters[static_cast<std::size_t>(i)];
    if ((p.InOut != SQL_PARAM_OUTPUT && p.InOut != SQL_PARAM_INPUT_OUTPUT) || p.CType != 1) continue;
    // The buffer is as long as the current ValueText plus a NUL, which pop_back then drops. A
    // previous value of "ab   " allows five characters.
    std::string buffer(p.ValueText.size() + 1, '\0');
    const SQLRETURN rc = SQLGetData(statement, static_cast<SQLUSMALLINT>(p.Sequence), SQL_C_CHAR, buffer.data(),
                                    static_cast<SQLLEN>(buffer.size()), &p.FetchIndicator);
    if (rc == SQL_ERROR) {
      CollectOdbcErrorText(statement);
      // A failed read keeps the old text and records the diagnostics, and the next parameter is
      // read.
      continue;
    }
    buffer.pop_back();
    // Embedded NULs become spaces before trimming.
    std::replace(buffer.begin(), buffer.end(), '\0', ' ');
    p.ValueText = Trim(buffer);
  }
}

// When not connected, nothing is fetched and LastFetchFoundRow keeps its old value.
void ZerudidReaderDllClass6::GetNextRow(int ixSet) {
  if (!connected_) return;
  if (ixSet > 0) SelectSet(ixSet);
  const int set = ixSet > 0 ? ixSet : resultSet_;
  const int saved = resultSet_;
  // Current() in RealNextRow must see the requested set. resultSet_ is restored afterwards, on a
  // throw as well, so the caller's current set does not change.
  resultSet_ = set;
  try {
    RealNextRow(Current().Statement.get());
  } catch (...) {
    resultSet_ = saved;
    throw;
  }
  resultSet_ = saved;
}

void ZerudidReaderDllClass6::GetNextRowScroll(long lFetchDirection, int iRowsToScroll) {
  if (!connected_) return;
  SelectSet(resultSet_);
  RealNextRowScroll(Current().Statement.get(), static_cast<SQLSMALLINT>(lFetchDirection), iRowsToScroll);
}

// The direction is an ODBC fetch orientation, used as given from the second call on.
void ZerudidReaderDllClass6::RealNextRowScroll(SQLHSTMT statement, SQLSMALLINT direction, SQLLEN rows) {
  ResultSetEntry& set = Current();
  const int n = std::min(set.ColumnCount, 9);
  // Lengths are neither cleared nor refilled here, so CurrentRowLength still gives the values from
  // the last RealNextRow.
  for (int i = 1; i <= n; ++i) set.ColumnText[static_cast<std::size_t>(i)].clear();
  SQLRETURN rc;
  if (set.ScrollStarted) {
    rc = SQLFetchScroll(statement, direction, rows);
  } else {
    // Right after execution the next row is the first; unlike SQL_FETCH_FIRST
    // this also works on a forward-only cursor.
    rc = SQLFetchScroll(statement, SQL_FETCH_NEXT, 0);
    set.ScrollStarted = true;
  }
  if (rc == SQL_ERROR) {
    CollectOdbcErrorText(statement);
    if (IsInvalidCursorState(lastDiagnostics_)) {
      ReadOutputParameters(set, statement);
      return;
    }
    RaiseStatementFailure(statement, set.SqlText);
  }
  // SQL_NO_DATA returns with the slots empty. Unlike RealNextRow, this neither closes the cursor
  // nor touches lastFetchFoundRow_.
  if (!Succeeded(rc)) return;
  ReadColumns(set, statement, false);
}

// (column, 0) reads the current set. (set, column) with column above 0 first makes that set
// current through SetResultSet, so the change outlasts the call. For example, CurrentRow(2, 5)
// reads set 2, column 5 and leaves set 2 current.
const ZerudidReaderDllClass6::ResultSetEntry& ZerudidReaderDllClass6::RowCellSet(int iColumnOrResultSet,
                                                                                   int iColumnFromCaller,
                                                                                   int& column) {
  int set = resultSet_;
  column = iColumnOrResultSet;
  if (iColumnFromCaller > 0) {
    SetResultSet(iColumnOrResultSet);
    set = iColumnOrResultSet;
    column = iColumnFromCaller;
  }
  // Sets below lowestRowSet_, which starts at 1, or above highestSet_ are refused.
  if (set < lowestRowSet_ || set > highestSet_) {
    throw RaisedError(kObjectErrorBase + 1049, kSource,
                      "Invalid value (" + std::to_string(set) + ") for ResultSet property in CurrentRow");
  }
  const ResultSetEntry& entry = sets_[static_cast<std::size_t>(set)];
  // Column 12 of a nine-column set is refused, even though slot 9 exists.
  if (column < 1 || column > entry.ColumnCount) {
    throw RaisedError(kObjectErrorBase + 1050, kSource,
                      "Invalid value (" + std::to_string(column) + ") for column number in CurrentRow");
  }
  return entry;
}

std::string ZerudidReaderDllClass6::CurrentRow(int iColumnOrResultSet, int iColumnFromCaller) {
  int column = 0;
  const ResultSetEntry& entry = RowCellSet(iColumnOrResultSet, iColumnFromCaller, column);
  if (HasOwnSlot(entry.ColumnCount, column)) {
    std::string value = entry.ColumnText[static_cast<std::size_t>(column)];
    // Removes the newline ReadColumns leaves when column 9 stands alone.
    if (column == 9 && !value.empty() && value.back() == '\n') value.pop_back();
    if (entry.SearchType == 3 && column == 4) return UtliMiscNonUtf8::HexPairsToText(value);
    // Type 8: the heading rows whose column 4 is read as text, not as hexadecimal.
    if ((entry.SearchType == 3 || entry.SearchType == 8) && column == 7) return value.empty() ? "N" : "Y";
    return value;
  }
  // Columns 9 and above of a set with more than nine columns come from the joined slot.
  return OverflowCell(entry.ColumnText[9], column);
}

int ZerudidReaderDllClass6::CurrentRowLength(int iColumnOrResultSet, int iColumnFromCaller) {
  int column = 0;
  const ResultSetEntry& entry = RowCellSet(iColumnOrResultSet, iColumnFromCaller, column);
  // Lengths are stored as text and turned back into numbers with ValInt.
  if (HasOwnSlot(entry.ColumnCount, column)) return ValInt(entry.ColumnLength[static_cast<std::size_t>(column)]);
  return ValInt(OverflowCell(entry.ColumnLength[9], column));
}

// Return codes are ignored: a failed call leaves the label zeroed and its length 0, giving an
// empty line. The length is clamped because the driver may report more than the 255 bytes it
// wrote.
void ZerudidReaderDllClass6::DisplayResultHeaders() {
  ResultSetEntry& set = Current();
  set.ColumnHeaders.clear();
  for (int c = 1; c <= set.ColumnCount; ++c) {
    char label[1024] = {0};
    SQLSMALLINT length = 0;
    SQLColAttribute(set.Statement.get(), static_cast<SQLUSMALLINT>(c), SQL_DESC_LABEL, label, 255, &length, nullptr);
    if (!set.ColumnHeaders.empty()) set.ColumnHeaders += '\n';
    // Labels "id" and "title" give "id\ntitle".
    set.ColumnHeaders.append(label, static_cast<std::size_t>(std::clamp<int>(length, 0, 255)));
  }
}

std::string ZerudidReaderDllClass6::ColumnHeaders(int ixSet) {
  const int set = ixSet > 0 ? ixSet : resultSet_;
  SelectSet(set);
  const int saved = resultSet_;
  resultSet_ = set;
  // Headers are read from the driver once per set, then served from the cache while non-empty.
  if (Current().ColumnHeaders.empty()) DisplayResultHeaders();
  std::string headers = Current().ColumnHeaders;
  resultSet_ = saved;
  return headers;
}

int ZerudidReaderDllClass6::ColumnCount(int ixSet) {
  const int set = ixSet > 0 ? ixSet : resultSet_;
  SelectSet(set);
  return sets_[static_cast<std::size_t>(set)].ColumnCount;
}

int ZerudidReaderDllClass6::ResultSetColumns() const { return Current().ColumnCount; }

// A negative count becomes 0.
void ZerudidReaderDllClass6::SetResultSetColumns(int value) { Current().ColumnCount = std::max(value, 0); }

void ZerudidReaderDllClass6::ResultSetColumnDataType(int iColumn, int iValue) {
  // Index 0 is accepted but never read, since ReadColumns starts at column 1.
  if (iColumn < 0) return;
  ResultSetEntry& set = Current();
  if (set.ColumnCType.size() < static_cast<std::size_t>(iColumn) + 1) {
    set.ColumnCType.resize(static_cast<std::size_t>(iColumn) + 1, 0);
  }
  set.ColumnCType[static_cast<std::size_t>(iColumn)] = iValue;
}

// Set 0 always reports 0, whatever its entry holds.
int ZerudidReaderDllClass6::RowsPerFetch() const { return resultSet_ == 0 ? 0 : Current().RowsPerFetch; }

std::string ZerudidReaderDllClass6::FetchParameter(int iSequence, int ixSet) {
  // A set number below 1 uses the current set.
  const int set = ixSet >= 1 ? ixSet : resultSet_;
  if (set > highestSet_) {
    throw RaisedError(kObjectErrorBase + 1058, kSource,
                      "Set number (" + std::to_string(ixSet) + " in FetchParameter not valid; between 1 and " +
                          std::to_string(highestSet_));
  }
  const ResultSetEntry& entry = sets_[static_cast<std::size_t>(set)];
  if (iSequence < 1) {
    throw RaisedError(kObjectErrorBase + 1058, kSource,
                      "Sequence number (" + std::to_string(iSequence) +
                          " in FetchParameter not valid; there are no bound parameters in this statement");
  }
  // Sequence numbers run from 1 to ParameterCount and must also be stored in Parameters.
  if (iSequence > entry.ParameterCount || static_cast<std::size_t>(iSequence) >= entry.Parameters.size()) {
    throw RaisedError(kObjectErrorBase + 1058, kSource,
                      "Sequence number (" + std::to_string(iSequence) + " in FetchParameter not valid; between 1 and " +
                          std::to_string(entry.ParameterCount));
  }
  const PendingParameter& p = entry.Parameters[static_cast<std::size_t>(iSequence)];
  if (p.InOut != SQL_PARAM_OUTPUT && p.InOut != SQL_PARAM_INPUT_OUTPUT) {
    throw RaisedError(kObjectErrorBase + 1059, kSource,
                      "Parameter " + std::to_string(iSequence) + " not defined as output or input/output");
  }
  // CType 1 returns ValueText, which ReadOutputParameters fills; other types return NumericValue
  // as decimal text.
  return p.CType == 1 ? p.ValueText : std::to_string(p.NumericValue);
}

}  // namespace tamsel
