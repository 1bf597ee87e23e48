#pragma once
// The catalogue reader: the one object through which the system reads the
// catalogue database. It holds the sign-on values, connects at its first
// query (connection layer, database version, a probe of the record tables),
// runs callers' SQL on numbered result sets and its own look-ups on set 0,
// and rebuilds and searches records. Failures are raised as RaisedError with
// the source "ZerudidRead" (or the connection layer's own source).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/zerudid_reader_dll_class6.h"
#include "marc/utf8_marc_record.h"
#include "platform/clock.h"
#include "platform/profile_file.h"

namespace tamsel {

// An item object of an outside cataloguing component, reached by property
// name only. SetProperty answers false when the object has no such property.
class CatalogueItemObject {
 public:
  using Value = std::variant<double, std::string, bool>;
  virtual ~CatalogueItemObject() = default;
  virtual bool SetProperty(std::string_view name, const Value& value) = 0;
};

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
  // A final "." is added when missing. A value that is not a plain name
  // (letters, digits, "_") is refused with error 1073 and leaves no prefix.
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
  OdbcHandle DatabaseHandle();
  void SetDatabaseHandle(OdbcHandle value);
  OdbcHandle EnvironmentHandle();
  void SetEnvironmentHandle(OdbcHandle value);
  void SetIsRetrieval(bool value);
  void Disconnect();
  // Closes every cursor the reader holds open (see
  // ZerudidReaderDllClass6::CloseCursors): a caller that is done with what
  // it read lets go of it before another connection writes, and between
  // the records of a run, so that the reader holds nothing that a change to
  // the catalogue's tables, or a writer behind one, waits for.
  void CloseCursors() noexcept;
  // Has every statement of the reader wait for another session's lock in
  // slices, asking `handler` what then (see lock_wait_handler.h), on this
  // connection and on any it makes later; nullptr: as the data source says.
  // The handler must outlive its use.
  void SetLockWaitHandler(LockWaitHandler* handler);
  // Has the reader give up a login that gets no answer within `seconds`,
  // and a statement the server has not answered within `limit`, with
  // CatalogueNotAnswering (see ZerudidReaderDllClass6); none: as the driver
  // and the server wait. A caller that must answer a person at once sets
  // them; the login's counts from the next connection.
  void SetTimeLimits(std::optional<int> loginSeconds, std::optional<std::chrono::milliseconds> statementLimit);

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
  // Has every connection layer of the reader, this one and those it makes
  // after a disconnection, call `observer` with each statement it sends
  // (see ZerudidReaderDllClass6::SetStatementObserver).
  void SetStatementObserver(std::function<void(std::string_view)> observer);
  bool DebuggingOn() const { return debuggingOn_; }
  const std::string& DebuggingFile() const { return debuggingFile_; }

  // Record retrieval.
  const std::string& BibRecordNumber() const { return bibRecordNumber_; }
  void SetBibRecordNumber(std::string_view value);
  const std::string& AuthRecordNumber() const { return authRecordNumber_; }
  void SetAuthRecordNumber(std::string_view value);
  const std::string& HoldRecordNumber() const { return holdRecordNumber_; }
  void SetHoldRecordNumber(std::string_view value);
  void RetrieveBibRecord(std::string_view sBibRecordNumber = {});
  void RetrieveAuthRecord(std::string_view sAuthRecordNumber = {});
  void RetrieveHoldRecord(std::string_view sHoldRecordNumber = {});
  const std::string& BibRecord() const { return bibRecord_; }
  const std::string& AuthRecord() const { return authRecord_; }
  const std::string& HoldRecord() const { return holdRecord_; }
  bool BibRecordIsSuppressed() const { return bibRecordIsSuppressed_; }
  bool HoldRecordIsSuppressed() const { return holdRecordIsSuppressed_; }
  bool HoldRecordIsMultiplyLinked() const { return holdRecordIsMultiplyLinked_; }
  std::string BibOwningLibraryNumber();
  std::string BibOwningLibraryName();
  std::string BibOwningLibraryDisplayName();
  std::string BibOwningLibraryNucCode();
  void RetrieveOwningLibraryForBib(std::string_view sBibliographicRecordNumber, std::string& sOwningLibraryID,
                                   std::string& sOwningLibraryName, std::string& sOwningLibraryDisplayName,
                                   std::string& sOwningLibraryNucCode);
  const std::string& HoldBibRecordNumber() const { return holdBibRecordNumber_; }
  const std::string& HoldCallNoNormalized() const { return holdCallNoNormalized_; }
  const std::string& HoldCallNoDisplay() const { return holdCallNoDisplay_; }
  const std::string& HoldCallNoType() const { return holdCallNoType_; }
  std::string HoldLocationID();
  std::string HoldLocationCode();
  std::string HoldLocationName();
  std::string HoldLocationDisplay();
  std::string HoldLocationSpine();
  const std::string& BibCreateDate() const { return bibCreateDate_; }
  const std::string& BibUpdateDate() const { return bibUpdateDate_; }
  const std::string& AuthCreateDate() const { return authCreateDate_; }
  const std::string& AuthUpdateDate() const { return authUpdateDate_; }
  const std::string& HoldCreateDate() const { return holdCreateDate_; }
  const std::string& HoldUpdateDate() const { return holdUpdateDate_; }
  const std::string& ItemCreateDate() const { return itemCreateDate_; }
  const std::string& ItemUpdateDate() const { return itemUpdateDate_; }
  DateTimeValue BibCreateDateVB() const { return DateOrZero(bibCreateDate_); }
  DateTimeValue BibUpdateDateVB() const { return DateOrZero(bibUpdateDate_); }
  DateTimeValue AuthCreateDateVB() const { return DateOrZero(authCreateDate_); }
  DateTimeValue AuthUpdateDateVB() const { return DateOrZero(authUpdateDate_); }
  DateTimeValue HoldCreateDateVB() const { return DateOrZero(holdCreateDate_); }
  DateTimeValue HoldUpdateDateVB() const { return DateOrZero(holdUpdateDate_); }
  DateTimeValue ItemCreateDateVB() const { return DateOrZero(itemCreateDate_); }
  DateTimeValue ItemUpdateDateVB() const { return DateOrZero(itemUpdateDate_); }
  DateTimeValue BibDateLastModifiedVB() const { return LastModified(bibCreateDate_, bibUpdateDate_); }
  DateTimeValue AuthDateLastModifiedVB() const { return LastModified(authCreateDate_, authUpdateDate_); }
  DateTimeValue HoldDateLastModifiedVB() const { return LastModified(holdCreateDate_, holdUpdateDate_); }
  DateTimeValue ItemDateLastModifiedVB() const { return LastModified(itemCreateDate_, itemUpdateDate_); }
  const std::string& BibCreateOperatorID() const { return bibCreateOperatorID_; }
  const std::string& BibUpdateOperatorID() const { return bibUpdateOperatorID_; }
  const std::string& AuthCreateOperatorID() const { return authCreateOperatorID_; }
  const std::string& AuthUpdateOperatorID() const { return authUpdateOperatorID_; }
  const std::string& HoldCreateOperatorID() const { return holdCreateOperatorID_; }
  const std::string& HoldUpdateOperatorID() const { return holdUpdateOperatorID_; }
  const std::string& ItemCreateOperatorID() const { return itemCreateOperatorID_; }
  const std::string& ItemUpdateOperatorID() const { return itemUpdateOperatorID_; }
  // A date text as the driver delivers it; raises + 1057 when it is empty
  // or not a date.
  static DateTimeValue TextToDate(std::string_view text);
  // Day 0 of the date scale, 30 December 1899.
  static DateTimeValue ZeroDate() { return DateTimeValue{1899, 12, 30, 0, 0, 0}; }

  // Operator permissions and cataloguing locations.
  const std::string& OperatorId() const { return operatorId_; }
  void SetOperatorId(std::string_view value) { operatorId_ = value; }
  void RetrieveOperatorPermissions(std::string_view sOperatorID = {});
  std::string RetrieveOperatorCatLocations(std::string_view sOperatorID = {});
  std::string RetrieveOperatorCatHappeningLocations(std::string_view sOperatorID = {});
  bool OperatorBibAdd() const { return operatorFlags_[0]; }
  bool OperatorBibUpdate() const { return operatorFlags_[1]; }
  bool OperatorBibDelete() const { return operatorFlags_[2]; }
  bool OperatorHoldAdd() const { return operatorFlags_[3]; }
  bool OperatorHoldUpdate() const { return operatorFlags_[4]; }
  bool OperatorHoldDelete() const { return operatorFlags_[5]; }
  bool OperatorItemAdd() const { return operatorFlags_[6]; }
  bool OperatorItemUpdate() const { return operatorFlags_[7]; }
  bool OperatorItemDelete() const { return operatorFlags_[8]; }
  bool OperatorAuthAdd() const { return operatorFlags_[9]; }
  bool OperatorAuthUpdate() const { return operatorFlags_[10]; }
  bool OperatorAuthDelete() const { return operatorFlags_[11]; }

  // Standard-number and call-number searches.
  void SearchStandardNumber(std::string_view sRecordType, std::string_view sStandardNumberTag,
                            std::string_view sStandardNumberSubfieldCode, std::string_view sStandardNumber,
                            int& iResultSet, bool bStandardNumberIsTruncated = false,
                            bool bDoNotNormalizeStandardNumber = false);
  void SearchBibStandardNumber(std::string_view sStandardNumberTag, std::string_view sStandardNumberSubfieldCode,
                               std::string_view sStandardNumber, int& iResultSet,
                               bool bStandardNumberIsTruncated = false, bool bDoNotNormalizeStandardNumber = false);
  void SearchAuthStandardNumber(std::string_view sStandardNumberTag, std::string_view sStandardNumberSubfieldCode,
                                std::string_view sStandardNumber, int& iResultSet,
                                bool bStandardNumberIsTruncated = false, bool bDoNotNormalizeStandardNumber = false);
  void SearchCallNumber(std::string_view sCallNumbertype, std::string_view sCallNumber, int& iResultSet,
                        bool bCallNumberIsTruncated = false, bool bSearchCallNumberNative = false,
                        bool bTrimSpacesFromNormalizedCallNumber = true,
                        bool bSearchBibIndexInsteadOfMfhdMaster = false);
  const std::string& StandardNumber() const { return standardNumber_; }
  void SetStandardNumber(std::string_view value) { standardNumber_ = value; }
  const std::string& StandardNumberTag() const { return standardNumberTag_; }
  void SetStandardNumberTag(std::string_view value);
  const std::string& StandardNumberSubfieldCode() const { return standardNumberSubfieldCode_; }
  void SetStandardNumberSubfieldCode(std::string_view value);
  bool StandardNumberIsTruncated() const { return standardNumberIsTruncated_; }
  void SetStandardNumberIsTruncated(bool value) { standardNumberIsTruncated_ = value; }
  bool DoNotNormalizeStandardNumber() const { return doNotNormalizeStandardNumber_; }
  void SetDoNotNormalizeStandardNumber(bool value) { doNotNormalizeStandardNumber_ = value; }
  const std::string& StandardNumberNormalized() const { return standardNumberNormalized_; }
  const std::string& CallNumber() const { return callNumber_; }
  void SetCallNumber(std::string_view value) { callNumber_ = value; }
  const std::string& CallNumberType() const { return callNumberType_; }
  void SetCallNumberType(std::string_view value);
  bool CallNumberIsTruncated() const { return callNumberIsTruncated_; }
  void SetCallNumberIsTruncated(bool value) { callNumberIsTruncated_ = value; }
  bool SearchCallNumberNative() const { return searchCallNumberNative_; }
  void SetSearchCallNumberNative(bool value) { searchCallNumberNative_ = value; }
  bool TrimSpacesFromNormalizedCallNumber() const { return trimSpacesFromNormalizedCallNumber_; }
  void SetTrimSpacesFromNormalizedCallNumber(bool value) { trimSpacesFromNormalizedCallNumber_ = value; }
  const std::string& CallNumberNormalized() const { return callNumberNormalized_; }

  // Items and record links.
  void RetrieveItemRecord(std::string_view sItemRecordNumber = {});
  void RetrieveItemRecordByBarcode(std::string_view sItemBarcode = {});
  void CopyItemObject(CatalogueItemObject& oItem);
  std::string RetrieveHoldNumberForItem(std::string_view sItemRecordNumber);
  std::string RetrieveBibNumberForItem(std::string_view sItemRecordNumber = {});
  void SearchHoldNumbersForBib(std::string_view sBibliographicRecordNumber, int& iResultSet);
  void SearchItemNumbersForHold(std::string_view sHoldingsRecordNumber, int& iResultSet);
  void SearchBibNumbersForHold(std::string_view sHoldingRecordNumber, int& iResultSet);
  void SearchItemBarcode(std::string_view sItemBarcode, int& iResultSet);
  void SearchBarcodesForItem(std::string_view sItemID, int& iResultSet);
  void SearchUrl(std::string_view sURL, int& iResultSet, bool bIsTruncated = false);
  const std::string& ItemRecordNumber() const { return itemRecordNumber_; }
  void SetItemRecordNumber(std::string_view value);
  const std::string& ItemBarcode() const { return itemBarcode_; }
  void SetItemBarcode(std::string_view value);
  bool ItemBarcodeActive() const { return itemBarcodeActive_; }
  const std::string& ItemPermLocationNumber() const { return itemPermLocationNumber_; }
  const std::string& ItemTempLocationNumber() const { return itemTempLocationNumber_; }
  const std::string& ItemCopyNumber() const { return itemCopyNumber_; }
  const std::string& ItemSpineLabel() const { return itemSpineLabel_; }
  const std::string& ItemTypeID() const { return itemTypeID_; }
  const std::string& ItemTempTypeID() const { return itemTempTypeID_; }
  const std::string& ItemPieces() const { return itemPieces_; }
  const std::string& ItemPrice() const { return itemPrice_; }
  const std::string& ItemMediaType() const { return itemMediaType_; }
  std::string ItemMagneticMedia() const { return itemMagneticMedia_.empty() ? "N" : itemMagneticMedia_; }
  void SetItemMagneticMedia(std::string_view value) { itemMagneticMedia_ = value; }
  std::string ItemSensitize() const { return itemSensitize_.empty() ? "N" : itemSensitize_; }
  void SetItemSensitize(std::string_view value) { itemSensitize_ = value; }
  const std::string& ItemHoldRecordNumber() const { return itemHoldRecordNumber_; }
  const std::string& ItemEnum() const { return itemEnum_; }
  const std::string& ItemChron() const { return itemChron_; }
  const std::string& ItemYear() const { return itemYear_; }
  const std::string& ItemCaption() const { return itemCaption_; }
  const std::string& ItemFreeText() const { return itemFreeText_; }
  const std::string& ItemStatus() const { return itemStatus_; }
  const std::string& ItemBibRecordNumber() const { return itemBibRecordNumber_; }
  const std::string& ItemNote() const { return itemNote_; }
  std::string ItemPermLocationCode();
  std::string ItemPermLocationDisplay();
  std::string ItemPermLocationName();
  std::string ItemPermLocationSpine();
  std::string ItemTempLocationCode();
  std::string ItemTempLocationDisplay();
  std::string ItemTempLocationName();
  std::string ItemTempLocationSpine();
  bool ItemBarcodeIsNumeric() const { return itemBarcodeIsNumeric_; }
  void SetItemBarcodeIsNumeric(bool value) { itemBarcodeIsNumeric_ = value; }
  bool ItemSequenceNewItemsAtTop() const { return itemSequenceNewItemsAtTop_; }
  void SetItemSequenceNewItemsAtTop(bool value) { itemSequenceNewItemsAtTop_ = value; }

  // Locations, item types and base currency.
  void TranslateLocationID(std::string_view sLocNumber, std::string& sLocCode, std::string& sLocationName,
                           std::string& sLocationDisplay, std::string& sLocSpine, bool& bSuppressedInOpac);
  void TranslateLocationCode(std::string_view sLocationCode, std::string& sLocationNumber,
                             std::string& sLocationName, std::string& sLocationDisplay, std::string& sLocationSpine,
                             bool& bSuppressedInOpac);
  std::string ItemTypeName();
  std::string BaseCurrencyCountry();
  std::string BaseCurrencyCode();
  std::string BaseCurrencyName();
  int BaseCurrencyDecimals();
  std::string BaseCurrencyDecimalDelimiter();
  // Uses of each row of the location cache, in row order (for tests).
  std::vector<long> LocationCacheUses() const;

  // Heading searches.
  const std::string& BibHeading() const { return bibHeading_; }
  void SetBibHeading(std::string_view value);
  bool BibHeadingIsTruncated() const { return bibHeadingIsTruncated_; }
  void SetBibHeadingIsTruncated(bool value) { bibHeadingIsTruncated_ = value; }
  const std::string& BibHeadingNormalized() const { return bibHeadingNormalized_; }
  void SearchBibHeading(std::string& sBibliographicTagOrCategory, std::string& sBibliographicIndicators,
                        std::string_view sBibliographicHeading, int& iResultSet, bool bBibHeadingIsTruncated);
  void SearchHeading(std::string_view sHeading, int& iResultSet, bool bHeadingIsTruncated, bool bIncludeBibsToo,
                     std::string_view sIndexTypeCodes, std::string_view sHeadingTypeCodes);
  void SearchHeadingBlock(std::string_view sHeading, int& iResultSet, bool bHeadingIsTruncated,
                          bool bIncludeBibsToo, std::string_view sIndexTypeCodes, std::string_view sHeadingTypeCodes,
                          int iRowsPerBlock);
  void SearchHeadingIDAuth(std::string_view sHeadingID, int& iResultSet);
  void SearchHeadingIDBib(std::string_view sHeadingID, int& iResultSet);
  void SearchSubdiv(std::string_view sSubjectSystemCode, std::string_view sSubdivision, int& iResultSet,
                    bool bHeadingIsTruncated, bool bIncludeBibsToo, std::string_view sSubdivisionTypeCodes);
  void SearchSubdivIDAuth(std::string_view sSubdivisionID, int& iResultSet);
  void SearchSubdivIDBib(std::string_view sSubdivisionID, int& iResultSet);
  void SearchSubdivIDHeading(std::string_view sSubdivisionID, int& iResultSet, bool bIncludeBibsToo);
  // The index-code list for a category word, as the last search kept it.
  const std::string& HeadingIndexCodeList() const { return headingIndexCodes_; }
  static std::string QuotedCodeList(std::string_view codes);

 private:
  friend class InternalRetrieval;

  // Connection steps.
  // New sign-on values or prefix: the connection the old ones opened is
  // closed, so that the next query connects with the values now set, and
  // what was read from the old catalogue is forgotten.
  void DropConnection();
  void ForgetCatalogueValues();
  void TestConnectionData();
  void CheckConnection();
  void MyCheckZerudidConnection();
  void MyGetZerudidVersion();
  void TestDatabaseForUnicode();
  void EnsureConnection();
  void BuildTableNames();
  void RunSettingsReader(const ProfileText& settings, bool automatic);
  void DebugLine(std::string_view line);

  // Query machinery.
  void SelectCallerResultSet(int iResultSet);
  void OpenSearchResultSet(int searchType, std::string_view sql, int& iResultSet);
  void BeginInternalRetrieval();
  void RunInternalQuery(std::string_view sql, int columns);
  // Begin and end an internal retrieval around `work`, also when it throws.
  template <typename Work>
  void WithinInternalRetrieval(Work&& work) {
    BeginInternalRetrieval();
    try {
      work();
    } catch (...) {
      EndInternalRetrieval();
      throw;
    }
    EndInternalRetrieval();
  }
  void FetchInternalRow();
  void EndInternalRetrieval();
  std::string InternalColumn(int column) { return layer_->CurrentRow(column, -1); }
  // The prefix followed by a table name.
  std::string Table(std::string_view name) const { return tableNamePrefix_ + std::string(name); }
  static DateTimeValue DateOrZero(std::string_view text);
  static DateTimeValue LastModified(std::string_view created, std::string_view updated);

  // Record retrieval steps.
  void RetrieveRecordSegments(std::string_view table, std::string_view number, std::string& record);
  void RetrieveHoldingsDetails(const std::string& id);
  void RetrieveAuthHistory();
  void ClearBibData();
  void ClearHoldingsData();
  void ClearAuthData();
  void ClearItemData();
  void ClearItemNumbers();
  void LookUpOwningLibrary(const std::string& id, bool viaCurrentSet);
  std::string SettleOperatorId(std::string_view argument);
  std::string OperatorLocations(const std::string& sql);

  // Search steps.
  std::string StandardNumberIndexCodes(char kind);
  void SearchStandardNumberIndex(std::string_view number, const std::string& code, const std::string& table,
                                 char kind);
  void LoadCallNumberTypes();
  void NormalizeCurrentCallNumber();
  void RetrieveItemDetails();
  // The creating action and the latest other action of a record in the
  // kind's history table (BIB, AUTH or MFHD); each kept only when found.
  void ReadRecordHistory(std::string_view kind, std::string_view id, std::string_view createOrder,
                         std::string& createDate, std::string& createOperator, std::string& updateDate,
                         std::string& updateOperator);
  void RetrieveBaseCurrency();
  // A LOCATION row by its id (byCode false) or its code, from the cache or
  // else the database (then cached); `other` receives the code or the id.
  void LookUpLocation(bool byCode, std::string_view key, std::string& other, std::string& name, std::string& display,
                      std::string& spine, bool& suppressed);
  void StoreLocation(const std::string& id, const std::string& code, const std::string& name,
                     const std::string& display, const std::string& spine, bool suppressed);
  void HeadingIndexCodes(std::string_view category);
  std::string TypeFilter(std::string_view column, std::string_view codes) const;
  void RunCallerSearch(int searchType, const std::string& sql, int& iResultSet, bool keepType = false);
  // SELECT wanted FROM table WHERE keyColumn = 'key' ORDER BY wanted, as a
  // caller's search.
  void SearchLinkedNumbers(std::string_view wanted, std::string_view table, std::string_view keyColumn,
                           const std::string& key, int& iResultSet);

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
  LockWaitHandler* lockWaitHandler_ = nullptr;
  std::optional<int> loginTimeout_;
  std::optional<std::chrono::milliseconds> statementLimit_;
  std::function<void(std::string_view)> statementObserver_;
  Utf8MarcRecordClass myMarcRecord1_;

  // Records.
  std::string bibRecordNumber_, authRecordNumber_, holdRecordNumber_;
  std::string bibRecord_, authRecord_, holdRecord_;
  bool bibRecordIsSuppressed_ = false;
  bool holdRecordIsSuppressed_ = false;
  bool holdRecordIsMultiplyLinked_ = false;
  std::string bibOwningLibraryId_, bibOwningLibraryName_, bibOwningLibraryDisplayName_, bibOwningLibraryNucCode_;
  std::string bibCreateDate_, bibUpdateDate_, bibCreateOperatorID_, bibUpdateOperatorID_;
  std::string authCreateDate_, authUpdateDate_, authCreateOperatorID_, authUpdateOperatorID_;
  std::string holdBibRecordNumber_, holdLocationID_, holdLocationCode_, holdLocationName_, holdLocationDisplay_,
      holdLocationSpine_, holdCallNoNormalized_, holdCallNoDisplay_, holdCallNoType_;
  std::string holdCreateDate_, holdUpdateDate_, holdCreateOperatorID_, holdUpdateOperatorID_;
  struct LibraryCacheEntry {
    std::string id, displayName, name, nucCode;
  };
  std::vector<LibraryCacheEntry> libraryCache_;

  // Operators.
  std::string operatorId_;
  bool operatorFlags_[12] = {};

  // Searches.
  std::string standardNumber_, standardNumberTag_, standardNumberSubfieldCode_, standardNumberNormalized_;
  bool standardNumberIsTruncated_ = false;
  bool doNotNormalizeStandardNumber_ = false;
  std::string standardNumberIndexCode_;
  std::string callNumber_, callNumberType_, callNumberNormalized_;
  bool callNumberIsTruncated_ = false;
  bool searchCallNumberNative_ = false;
  bool trimSpacesFromNormalizedCallNumber_ = false;
  struct CallNumberTypeEntry {
    std::string code, sourceCode;
  };
  std::vector<CallNumberTypeEntry> callNumberTypes_;
  bool callNumberTypesLoaded_ = false;

  // Items.
  std::string itemRecordNumber_, itemBarcode_;
  bool itemBarcodeActive_ = false;
  std::string itemPermLocationNumber_, itemTempLocationNumber_, itemCopyNumber_, itemSpineLabel_, itemTypeID_,
      itemTempTypeID_, itemPieces_, itemPrice_, itemMediaType_, itemMagneticMedia_, itemSensitize_,
      itemHoldRecordNumber_, itemEnum_, itemChron_, itemYear_, itemCaption_, itemFreeText_, itemStatus_,
      itemBibRecordNumber_, itemNote_;
  std::string itemCreateDate_, itemUpdateDate_, itemCreateOperatorID_, itemUpdateOperatorID_;
  std::map<std::string, std::string> itemStatusDescriptions_;

  // Locations, item types, base currency.
  struct LocationCacheEntry {
    std::string code, displayName, name, id, spineLabel;
    long uses = 0;
    bool suppressedInOpac = false;
  };
  std::vector<LocationCacheEntry> locationCache_;
  std::map<std::string, std::string> itemTypeNames_;
  std::string baseCurrencyCountry_, baseCurrencyCode_, baseCurrencyName_, baseCurrencyDecimalDelimiter_;
  int baseCurrencyDecimals_ = 0;
  bool baseCurrencyLoaded_ = false;

  // Headings.
  std::string bibHeading_, bibHeadingNormalized_, headingIndexCodes_;
};

}  // namespace tamsel
