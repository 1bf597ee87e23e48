#pragma once
// The run's counters, one row per record format and per owning library, and
// the overall tallies that the summary report prints.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/record_formats.h"

namespace tamsel {

// What a counter of a row counts, in the order of the row.
enum class Counter : int {
  BaseBy880Rule, BaseByRdaRule, BaseBySubjectRule, BaseByEncodingLevelRule, BaseBySourceRule, BaseByTagRule,
  BaseByDefault,
  Cip300Replaced, Cip26xReplaced, Cip008DatesReplaced, Cip504Replaced,
  OclcRecordsRead, ZerudidRecordsRetrieved, WrongRecordType, ExcludedByOwningLibrary,
  Notes505520Caused040d,
  TitleMismatchRejected, PublicationStatusChanged, RecordsChanged,
  OclcNumbersReformatted, RedundantOclcSubfieldADeleted, RedundantOclc035Deleted, Added019, Added019As035z,
  Deleted019, Added050090Fields, Added050090Records, Added060090Fields, Added060090Records, Added082092Fields,
  Added082092Records, Added070Fields, Added070Records,
  SavedOnlyForOclcBase, SavedOnlyForRdaAccessChanges, SavedOnlyForRdaDescriptionChanges,
  Added086Fields, Added086Records,
  ZerudidRdaAccessPointChanges, OclcRdaAccessPointChanges,
  AddedLcshFields, AddedLcshRecords, AddedMeshFields, AddedMeshRecords, AddedLcacFields, AddedLcacRecords,
  AddedNalFields, AddedNalRecords, AddedCanadianEnglishFields, AddedCanadianEnglishRecords,
  AddedCanadianFrenchFields, AddedCanadianFrenchRecords, AddedOtherSubjectFields, AddedOtherSubjectRecords,
  Added505Fields, Added505Records, Redundant505NotAdded, Redundant505Deleted, Added520Fields, Added520Records,
  Transferred336Fields, Transferred336Records, Transferred337Fields, Transferred337Records, Transferred338Fields,
  Transferred338Records, AddedOtherFields, AddedOtherFieldsRecords,
  Added880Fields, Added880Records, Own880NonZeroFields, Own880Records, Own880ZeroFields,
  Expanded245Records, Removed245hRecords, Expanded255Records, Expanded260Records, Expanded300Records,
  Expanded5xxRecords, Generated33xRecords, Recast502Records,
  Count
};

inline constexpr std::size_t kCounterCount = static_cast<std::size_t>(Counter::Count);

struct RunCounterRow {
  std::string Label;     // format code, or the library's name
  std::string LongName;  // the format's name; empty for libraries
  std::array<std::int32_t, kCounterCount> Counts{};
  std::string OtherFieldsTags;  // the tags shown in the other-fields line

  std::int32_t& operator[](Counter c) { return Counts[static_cast<std::size_t>(c)]; }
  std::int32_t operator[](Counter c) const { return Counts[static_cast<std::size_t>(c)]; }
  bool AnyCount() const;
};

// Overall tallies; a list holds lines each led by a TAB, joined by CR LF.
struct RunTallies {
  std::int32_t RecordsRead = 0;
  std::int32_t ChangedRecordCount = 0;
  std::string EmptyRecordList;
  std::int32_t EmptyRecordCount = 0;
  std::string NotAllowedList;
  std::int32_t NotAllowedCount = 0;
  std::string FailedUpdateList;
  std::int32_t FailedUpdateCount = 0;
  // Replacements whose commit lost its answer with the connection, the
  // catalogue's outcome not found out: each record's archive copy is kept.
  std::string MaybeReplacedList;
  std::int32_t MaybeReplacedCount = 0;
  // Catalogue records that say they are UTF-8 and are not well-formed
  // UTF-8: left as they are, in test and production runs alike.
  std::string IllFormedCatalogueList;
  std::int32_t IllFormedCatalogueCount = 0;
  // Catalogue records whose history holds a row dated more than a minute
  // ahead of the clock: left as they are rather than dated after that row,
  // in test and production runs alike.
  std::string HistoryAheadList;
  std::int32_t HistoryAheadCount = 0;
  // Catalogue records that the program cannot hold as it reads them (MARC-8
  // text no set makes characters of, a field without indicators and
  // delimiter): left as they are, in test and production runs alike.
  std::string NotHeldCatalogueList;
  std::int32_t NotHeldCatalogueCount = 0;
  // Input records the record class refused (not ISO 2709): never matched.
  std::string RefusedRecordList;
  std::int32_t RefusedRecordCount = 0;
  std::string RunErrorText;
  // A test run whose sign-on failed: that a production run could not sign
  // on, and why. The run ends with it as its error unless another came.
  std::string TestRunSignOnText;
  // Where the cataloguer's Cancel stopped the run; empty when it did not.
  std::string CancelledText;
  // A catalogue record met by several OCLC records counts once: the records
  // counted as changed, and the lists that name each record.
  std::set<std::string, std::less<>> ChangedRecords;
  std::map<std::string, unsigned, std::less<>> ListsOfRecord;
};

// The lists of catalogue records, as bits of RunTallies::ListsOfRecord.
enum class RecordList : unsigned {
  kEmpty = 1u << 0,
  kNotAllowed = 1u << 1,
  kFailedUpdate = 1u << 2,
  kIllFormedCatalogue = 1u << 3,
  kHistoryAhead = 1u << 4,
  kMaybeReplaced = 1u << 5,  // neither replaced nor left alone: not among kNotReplacedLists
  kNotHeldCatalogue = 1u << 6,
};

// The lists of the records a run meant to replace and did not.
inline constexpr unsigned kNotReplacedLists =
    static_cast<unsigned>(RecordList::kNotAllowed) | static_cast<unsigned>(RecordList::kFailedUpdate) |
    static_cast<unsigned>(RecordList::kIllFormedCatalogue) | static_cast<unsigned>(RecordList::kHistoryAhead) |
    static_cast<unsigned>(RecordList::kNotHeldCatalogue);

// Lists catalogue record `number` with `line` and counts it, unless the list
// names it already; true when it was listed now.
bool ListCatalogueRecord(RunTallies& tallies, RecordList list, std::string_view number, std::string_view line);

// The catalogue records that any of `lists` names, each counted once.
std::int32_t RecordsListed(const RunTallies& tallies, unsigned lists);

struct RunCounters {
  RunCounters();
  std::array<RunCounterRow, kFormatCount + 1> FormatCounters;  // rows 1 to 9 by format number
  std::vector<RunCounterRow> LibraryCounters;                  // rows 0 to the highest LIBRARY_ID
  RunTallies Tallies;
};

// Appends a line to a list: CR LF before it unless the list is empty, then a
// TAB and the line.
void AppendListLine(std::string& list, std::string_view line);

}  // namespace tamsel
