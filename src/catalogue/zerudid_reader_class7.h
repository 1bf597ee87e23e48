#pragma once
// The catalogue reader: the one object through which the system reads the
// catalogue database. It holds the sign-on values, connects at its first
// query (connection layer, database version, a probe of the record tables),
// runs callers' SQL on numbered result sets and its own look-ups on set 0,
// and rebuilds and searches records. Failures are raised as RaisedError with
// the source "ZerudidRead" (or the connection layer's own source).
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/zerudid_reader_dll_class6.h"
#include "chardata/utf8_char.h"

namespace tamsel {

class ZerudidReaderClass7 {
 public:
  ZerudidReaderClass7();
  ~ZerudidReaderClass7();
  ZerudidReaderClass7(const ZerudidReaderClass7&) = delete;
  ZerudidReaderClass7& operator=(const ZerudidReaderClass7&) = delete;

  // Sign-on values.
  const std::string& DSN() const { return dsn_; }
  void SetDSN(std::string_view value);
  const std::string& uID() const { return uid_; }
  void SetuID(std::string_view value);
  const std::string& PWD() const { return pwd_; }
  void SetPWD(std::string_view value);
  const std::string& TableNamePrefix() const { return tableNamePrefix_; }
  void SetTableNamePrefix(std::string_view value);

  // The reader's settings file "ZERUDIDREAD.INI".
  bool SettingsAreAutomatic() const { return settingsAreAutomatic_; }
  void SetSettingsAreAutomatic(bool value) { settingsAreAutomatic_ = value; }
  void ReadSettings();
  void WriteSettings();

  bool TraceOn();
  void SetTraceOn(bool value);
  std::string TraceFileName();
  void SetTraceFileName(std::string_view value);
  SQLHDBC DatabaseHandle();
  void SetDatabaseHandle(SQLHDBC value);
  SQLHENV EnvironmentHandle();
  void SetEnvironmentHandle(SQLHENV value);
  void SetIsRetrieval(bool value);
  void Disconnect();

  std::string Version() const;
  std::string ZerudidVersion();
  int ZerudidMajorVersion();
  std::string ZerudidCharacterSet() const { return "U"; }
  long RetrievalRequestsSubmitted();
  long SqlStatementsSubmitted();
  void ResetCounters();

  // Pass-through queries and result access.
  void ExecuteSQL(std::string_view sSqlString, int& iResultSet);
  std::string SQLString();
  void SetSQLString(std::string_view value);
  int ResultSet();
  void SetResultSet(int value);
  bool GetNextRow(int iResultSet);
  std::string CurrentRow(int iResultSetOrColumn, int iColumnNumber = -1);
  int ColumnCount(int iResultSet);
  std::string ColumnHeaders(int iResultSet);
  std::string ColumnHeader(int iResultSet, int iColumn);
  bool GetNextRowScroll(int iResultSet, long lFetchDirection, int iRowsToScroll);
  int RowsPerFetch();
  void SetRowsPerFetch(int value);
  void BindParameter(int iSequence, int iInOut, int iValueType, std::string_view vValue);
  std::string FetchParameter(int iSequence, int ixSet);
  void DumpTable(std::string_view sTableName, std::string_view sOutputFileName, long lDumpTableLimit);
  void DumpDatabaseStructure(std::string_view sOutputFile, bool bIncludeViews);

  // Non-ASCII text of an SQL text as quoted runs and HEXTORAW pieces.
  static std::string EncodeSqlNonAscii(std::string_view text);

  // Ours: the connection layer, for observing the statements sent.
  ZerudidReaderDllClass6& Layer();
  bool DebuggingOn() const { return debuggingOn_; }
  const std::string& DebuggingFile() const { return debuggingFile_; }

  // Item settings read from the settings file (used by item retrieval).
  bool ItemBarcodeIsNumeric() const { return itemBarcodeIsNumeric_; }
  bool ItemSequenceNewItemsAtTop() const { return itemSequenceNewItemsAtTop_; }
  bool BibHeadingIsTruncated() const { return bibHeadingIsTruncated_; }

 private:
  friend class InternalRetrieval;

  // Connection steps.
  void TestConnectionData();
  void CheckConnection();
  void MyCheckZerudidConnection();
  void MyGetZerudidVersion();
  void TestDatabaseForUnicode();
  void EnsureConnection();
  void BuildTableNames();
  void RunSettingsReader(bool automatic);
  void DebugLine(std::string_view line);

  // Query machinery.
  void SelectCallerResultSet(int iResultSet);
  void OpenSearchResultSet(int searchType, std::string_view sql, int& iResultSet);
  void BeginInternalRetrieval();
  void RunInternalQuery(std::string_view sql, int columns);
  void FetchInternalRow();
  void EndInternalRetrieval();
  std::string InternalColumn(int column) { return layer_->CurrentRow(column, -1); }
  // The prefix followed by a table name.
  std::string Table(std::string_view name) const { return tableNamePrefix_ + std::string(name); }

  std::string dsn_ = "NONE";
  std::string uid_ = "NONE";
  std::string pwd_ = "NONE";
  std::string tableNamePrefix_;
  std::string tableNames_[20];
  bool settingsAreAutomatic_ = true;
  bool debuggingOn_ = false;
  std::string debuggingFile_;
  bool connectionDataTested_ = false;
  bool layerCreated_ = false;
  bool probed_ = false;
  bool probeRunning_ = false;
  bool versionRead_ = false;
  std::string zerudidVersion_;
  int zerudidMajorVersion_ = 2000;
  int currentResultSet_ = 0;
  std::string sqlString_;
  bool itemBarcodeIsNumeric_ = true;
  bool itemSequenceNewItemsAtTop_ = true;
  bool bibHeadingIsTruncated_ = true;
  std::unique_ptr<ZerudidReaderDllClass6> layer_;
};

}  // namespace tamsel
