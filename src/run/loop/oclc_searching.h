#pragma once
// OclcSearchingClass: finds the catalogue's bibliographic records that carry
// any OCLC number of an OCLC record, current or cancelled, through the
// catalogue reader's standard-number index.
#include <string>
#include <string_view>
#include <vector>

#include "run/loop/taken_records.h"

namespace tamsel {

class Utf8MarcRecordClass;
class ZerudidReaderClass7;

class OclcSearchingClass {
 public:
  // The identifiers of the matching records in the order first found, joined
  // by blanks, each once; "*" marks one found through a cancelled or invalid
  // number (019, 035 $z). `iSearchResultSet1` 0 opens a result set and keeps
  // its number there. Errors of the reader pass to the caller.
  void SearchByOclcNumbers(Utf8MarcRecordClass& LocalMarcRecord, ZerudidReaderClass7& LocalZerudidReader,
                           int& iSearchResultSet1, std::string& sMatchingZerudidIDs,
                           std::string_view sSpaceDelimitedZerudidNumbersToIgnore, bool bSearchThe001Field);

  bool UseAlphabeticPrefix() const { return useAlphabeticPrefix_; }
  void SetUseAlphabeticPrefix(bool value) { useAlphabeticPrefix_ = value; }
  bool UseLeadingZeroes() const { return useLeadingZeroes_; }
  void SetUseLeadingZeroes(bool value) { useLeadingZeroes_ = value; }

  // Values of the last search.
  const std::string& PrimaryOclcNumber() const { return primaryOclcNumber_; }
  const std::string& Collected019Fields() const { return collected019Fields_; }

  // Forget the numbers searched so far, so that the next search searches
  // every number again.
  void Reset() { searchedNumbers_ = " "; }

  // The records the run replaced are found by the index rows their
  // replacement took out, and not by those it put in, as `records` keeps
  // them; null (as at creation) searches the catalogue as it stands.
  void SetRecordsAsTheyStood(const TakenRecords* records) { asTheyStood_ = records; }

 private:
  void SearchOneNumber(std::string_view number, std::string_view marker);
  void SearchIndex(std::string_view tag, std::string_view key, std::string_view marker);
  void CollectMatchingRows(std::string_view tag, std::string_view marker);
  void CollectRowsTakenOut(std::string_view tag, std::string_view marker);
  void Accept(const std::string& id, bool indexOf019, std::string_view display, std::string_view marker);

  std::string searchedNumbers_;
  std::string ignoreList_;
  std::string matches_;
  std::string primaryOclcNumber_;
  std::string collected019Fields_;
  bool useAlphabeticPrefix_ = false;
  bool useLeadingZeroes_ = false;
  const TakenRecords* asTheyStood_ = nullptr;
  // Lent for the length of one search.
  ZerudidReaderClass7* reader_ = nullptr;
  int* resultSet_ = nullptr;
};

// The rows of record `bibId` in the index codes the search reads (035 $a and
// 019 $a), through the reader's pass-through query on `resultSet`: what the
// search finds the record by. Errors of the reader pass to the caller.
std::vector<OclcNumberIndexRow> ReadOclcNumberRows(ZerudidReaderClass7& reader, int& resultSet,
                                                   std::string_view bibId);

// The rows of those index codes that a replacement with the record the
// object holds writes; the object's cursor stays where it was.
std::vector<OclcNumberIndexRow> OclcNumberRowsOf(Utf8MarcRecordClass& record);

}  // namespace tamsel
