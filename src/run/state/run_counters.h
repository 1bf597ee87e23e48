#pragma once
// The run's counters, one row per record format and per owning library, and
// the overall tallies that the summary report prints.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/record_formats.h"
#include "run/state/record_set.h"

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

// One list of records that the summary names: each record once, with the
// line that names it, in the order listed. Its text and its count are both
// read from it, so they cannot disagree.
class RecordTable {
 public:
  // Lists `record` with `line`, unless the table names it already; true when
  // it was listed now.
  bool Add(std::string_view record, std::string_view line);
  // Adds `more` to the end of the line of `record`, which the table names.
  void AppendToLine(std::string_view record, std::string_view more);
  // Takes `record` off the table (when a record will not be written after
  // all); true when it was there.
  bool Remove(std::string_view record);
  bool Holds(std::string_view record) const { return lines_.find(record) != lines_.end(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // The lines in the order listed, each led by a TAB, joined by CR LF.
  std::string Text() const;
  // The records listed, in no particular order.
  template <typename Visit>
  void ForEachRecord(Visit visit) const {
    for (const auto& [record, line] : lines_) visit(record);
  }

 private:
  struct Line {
    std::uint64_t order;
    std::string text;
  };
  std::map<std::string, Line, std::less<>> lines_;
  std::uint64_t next_ = 0;
};

// Overall tallies.
struct RunTallies {
  std::int32_t RecordsRead = 0;
  // Catalogue records counted as changed (test and production), less those
  // that were not written after all. A record met by several OCLC records
  // counts once, here as in each list below. The summary names none of
  // them, so only their numbers are kept, a few octets each.
  RecordSet Changed;
  // Catalogue records that came up empty.
  RecordTable Empty;
  // Matches the operator may not update.
  RecordTable NotAllowed;
  // Updates the catalogue refused, and changed records that cannot be
  // written.
  RecordTable FailedUpdate;
  // Replacements whose commit lost its answer with the connection, the
  // catalogue's outcome not found out: each record's archive copy is kept.
  RecordTable MaybeReplaced;
  // Catalogue records that say they are UTF-8 and are not well-formed
  // UTF-8: left as they are, in test and production runs alike.
  RecordTable IllFormedCatalogue;
  // Catalogue records whose history holds a row dated more than a minute
  // ahead of the clock: left as they are rather than dated after that row,
  // in test and production runs alike.
  RecordTable HistoryAhead;
  // Catalogue records that the program cannot hold as it reads them (MARC-8
  // text no set makes characters of, a field without indicators and
  // delimiter): left as they are, in test and production runs alike.
  RecordTable NotHeldCatalogue;
  // Catalogue records whose match left 880 fields of the other record with
  // no place in the base record (their field had no partner there, say):
  // each named with those 880s, in test and production runs alike, so that
  // no vernacular text goes without a word.
  RecordTable Unplaced880;
  // Catalogue records whose match took away or replaced a field of the base
  // record (the CIP replacement, a redundant 505, FAST headings) with 880s
  // whose text the record written says nowhere else: each named with those
  // 880s, in test and production runs alike.
  RecordTable Gone880;
  // Catalogue records that a later input record met again after an earlier
  // one took them: left as the earlier one left them, each named with the
  // input record that took it and those that met it again.
  RecordTable MetAgain;
  // Catalogue records found through an OCLC number they hold alike with an
  // input record (one both cancelled, or the input record's own that they
  // hold as cancelled) while they hold another current OCLC number that the
  // input record does not cancel: another OCLC record's, left as they are
  // rather than losing their own number.
  RecordTable OtherOclcRecords;
  // Catalogue records that an input record would give its own OCLC number,
  // one that an earlier input record holds or cancels: left as they are,
  // with the number they hold, since the next run would meet them first
  // through that earlier record and take them on again.
  RecordTable NumberOfAnEarlierRecord;
  // Catalogue records whose match changed a linked field (the RDA changes)
  // where one of its 880s says other words than those changed: each named
  // with those 880s, in test and production runs alike, so that no field
  // and its vernacular text part without a word.
  RecordTable Unchanged880;
  // Input records the record class refused (not ISO 2709): never matched.
  // Each is named by its line.
  RecordTable RefusedInput;
  // Stretches of the input that the reader passed over as no record, each
  // named by its octets however many records it may once have held: they
  // are counted apart from records, since what they held is not known.
  RecordTable SkippedInput;
  std::string RunErrorText;
  // A test run whose sign-on failed: that a production run could not sign
  // on, and why. The run ends with it as its error unless another came.
  std::string TestRunSignOnText;
  // Where the cataloguer's Cancel stopped the run; empty when it did not.
  std::string CancelledText;
};

// The records a run meant to replace and did not (or, in a test run, would
// not): those of the lists of records left alone or refused, each counted
// once however many of the lists name it.
std::int32_t RecordsNotReplacedCount(const RunTallies& tallies);

struct RunCounters {
  RunCounters();
  std::array<RunCounterRow, kFormatCount + 1> FormatCounters;  // rows 1 to 9 by format number
  std::vector<RunCounterRow> LibraryCounters;                  // rows 0 to the highest LIBRARY_ID
  RunTallies Tallies;
};

}  // namespace tamsel
