#pragma once
// Builds a catalogue from ISO 2709 records: each record cut into
// RECORD_SEGMENT rows with its master, history and index rows. Each record is
// read through the record class and kept whole (loaded_record_form.h): a
// UTF-8 record as it came, a MARC-8 one as its UTF-8 translation where that
// is the whole record and nothing else, else as it came. The catalogue's own
// rows (libraries, locations, operators) are the caller's.
//
// One load at a time writes to a catalogue: the loader holds the catalogue's
// load lock (catalogue_load_lock.h) from its first record to its end, taking
// it itself unless it is handed one already held, so that no caller can
// number records without it.
//
// Numbering: new records are numbered after the highest record number the
// catalogue already shows anywhere (bibliographic, authority and holdings
// each; the links of ELINK_INDEX included), so that a load adds to a
// catalogue that holds records and no new record takes over a stale row.
//
// Control numbers: the catalogue's records that hold a 001 the load names
// are found in the records themselves, as they stand whoever wrote them
// (records_holding_control_numbers.h): the database reads each record's 001
// out of its first segment and gives back only the records that hold one of
// the load's numbers, which are then read whole. LoadFiles asks for all the
// numbers of its files at once, one reading of the catalogue per kind of
// record; AddRecord, which knows no record before it comes, asks for each
// new number as it comes. A stop asked while the catalogue is read ends the
// reading (the writer's canceller) and the load with LoadStopped. The index rows of each
// loaded record's 001 (C001, catalogue_control_numbers.h; a catalogue an
// earlier loader made gets them once, at its next load) are written for
// loaders of the previous version, which find records through them. No
// other writer keeps them (the library's client, older loaders and runs,
// plain SQL), so the load never takes them for the catalogue.
//
// Holdings: a holdings record is linked (BIB_MFHD) to the latest (the
// highest-numbered) bibliographic record of the 001 its 004 names, of the
// catalogue or of the load, whatever the order of the records and files:
// one that comes before a bibliographic record of that 001 in the files of
// the load waits until that record is loaded (LoadFiles reads the files
// once beforehand, load_plan.h). One whose record is found nowhere by the
// end of the load (FinishLoad), or that names none, is left out and counted
// apart. One linked to one of several records of its 004 is listed with
// the choice.
//
// Records listed though loaded (Report().noted): a record loaded with damage
// that the catalogue holds as it is (loaded_record_faults.h), a record whose
// 001 and 003 a record of the catalogue or of the load holds already (it is
// loaded all the same, as a catalogue may hold such twins), and a holdings
// record linked to one of several records of its 004.
//
// Dates: the date entered (008/00-05) and the latest transaction (005) date
// the master and history rows by the one clock (Now, local time), never after
// the moment of the load, whose day and year also give a two-digit year its
// century (loaded_record_dates.h); a record whose 008 gives no date is
// created at that moment, and none is created after the change it carries.
//
// Transactions: a load lands whole or not at all. Its work is one
// transaction, committed by FinishLoad (or Commit; every
// `recordsPerCommit` records when that is set), with the lock's row
// (CatalogueLoadLock::Announce) taken away by the same commit; a loader that
// ends without it undoes what it did not commit. The rows of each record are
// written under a savepoint: a record that fails the structural check writes
// nothing; a record whose rows the database refuses is undone to its
// savepoint alone and left out with the reason. A driver that undoes the
// whole transaction instead (psqlODBC does when the refusal is the
// transaction's first statement, or always when so set up) takes the work
// since the last commit with it: the loader does that work again from its
// files (and the records handed to AddRecord, which it keeps until they are
// committed), leaving out the refused records, under the same numbers. A
// record refused when written again, or a failure that is no refusal of one
// record (a lost connection), raises; so does a stop asked for
// (`stopRequested`, LoadStopped). Report().committed says what the catalogue
// holds of the load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_control_numbers.h"
#include "catalogue/catalogue_load_lock.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/control_number_holders.h"
#include "catalogue/load_plan.h"
#include "catalogue/loaded_record_dates.h"
#include "catalogue/loaded_record_form.h"
#include "marc/utf8_marc_record.h"
#include "platform/clock.h"
#include "platform/raised_error.h"

namespace tamsel {

struct CatalogueLoadCounts {
  long bibliographic = 0;
  long authority = 0;
  long holdings = 0;
};

struct CatalogueLoadReport : CatalogueLoadCounts {
  long refused = 0;       // records the database refused
  // Holdings records left out because their bibliographic record is neither
  // in the load nor in the catalogue (or their 004 names none).
  long holdingsUnlinked = 0;
  // Holdings records left out because the catalogue's record that seems to
  // hold their 004 could not be read (its leader or directory damaged).
  long holdingsOfUnreadable = 0;
  long filesNotRead = 0;  // files that could not be read, or not to their end
  long filesWithoutRecords = 0;  // files read that hold no MARC record at all
  // Records of a catalogue made by an earlier loader whose 001 this load indexed.
  long recordsIndexed = 0;
  CatalogueLoadCounts committed;  // the records of the counts above committed so far
  // One line per record or file left out: the file, the record's place in
  // the file, why.
  std::vector<std::string> skipped;
  // One line per record loaded that has something to be said of it: the
  // file, the record's place, the number it was loaded as, what.
  std::vector<std::string> noted;
};

// Who and what the history, master and holdings rows name, and when to stop.
struct CatalogueLoadSettings {
  std::string operatorId;  // OPERATOR_ID of every history row
  long long historyLocation = 1;  // LOCATION_ID of bibliographic and authority history rows
  // A holdings record's location: by the code in its 852 $b, else the default.
  std::map<std::string, long long> locationByCode;
  long long defaultHoldingsLocation = 1;
  // 0: the load is one transaction, committed by FinishLoad or Commit.
  long recordsPerCommit = 0;
  // Asked before each record (and while the files are read beforehand):
  // true stops the load with LoadStopped.
  std::function<bool()> stopRequested;
};

// The load was stopped as asked (stopRequested): nothing after the last
// commit is kept (the caller undoes it). Its description says where:
// "before <file> #<n>", or "" when no record was in hand.
class LoadStopped : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

// Another load holds the catalogue: the description says which, and how to end it.
class CatalogueBusy : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

// A record the database took before its transaction was lost and refuses
// when it is written again: something else changed the catalogue meanwhile,
// and the load cannot be kept whole. Its message names that record.
class RecordRefusedWhenWrittenAgain : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

class CatalogueLoader {
 public:
  // `lock`: the catalogue's load lock, already held through `writer`; none:
  // the loader takes it itself at its first record (CatalogueBusy when
  // another load holds it) and lets go at its end.
  CatalogueLoader(CatalogueWriter& writer, CatalogueLoadSettings settings, CatalogueLoadLock* lock = nullptr);
  // Undoes what was not committed; lets go of a lock it took itself.
  ~CatalogueLoader();
  CatalogueLoader(const CatalogueLoader&) = delete;
  CatalogueLoader& operator=(const CatalogueLoader&) = delete;

  // Adds one record; returns its record number, or 0 when it is left out,
  // with the reason in the report.
  long AddRecord(std::string_view record, long libraryId = 1, std::string_view origin = {});

  // Adds every record of the files, in order: first reads them all once
  // (load_plan.h), then loads them. A file that cannot be read is reported.
  // Holdings records whose bibliographic record a later record of these
  // files brings wait for it; those whose record is known nowhere wait for
  // the end of each later file, of this call or a later one (FinishLoad
  // leaves them out). A failure that ends the load raises with the record's
  // place in front of the driver's message.
  void LoadFiles(const std::vector<LoadedFile>& files);
  void LoadFile(const std::string& path, long libraryId = 1) { LoadFiles({{path, libraryId}}); }

  // Ends a load, after the last LoadFiles: the holdings records still
  // waiting for their bibliographic record are left out and listed (until
  // then they are in no list); commits the load with the lock's row.
  void FinishLoad();

  // Commits the records added since the last commit.
  void Commit();

  const CatalogueLoadReport& Report() const { return report_; }
  // An earlier load that did not end, as the lock found its row; "" when none.
  const std::string& EarlierLoad() const;

  // Segment lengths of the data tables.
  static constexpr std::size_t kBibSegment = kBibSegmentLength;
  static constexpr std::size_t kHoldingsSegment = 300;

 private:
  // A record's place in the work since the last commit: its step (a record
  // handed to AddRecord, or a LoadFiles call) and its number in the step's
  // files (file index and number, 0 for a record of AddRecord).
  struct Place {
    std::size_t step = 0;
    std::size_t file = 0;
    long record = 0;
    auto operator<=>(const Place&) const = default;
  };
  // One call since the last commit, kept so that a lost transaction can be
  // done again.
  struct Step {
    std::vector<LoadedFile> files;  // a LoadFiles call
    std::string text;               // a record of AddRecord
    long libraryId = 1;
    std::string origin;
    bool finish = false;  // FinishLoad
  };
  // A holdings record waiting for its bibliographic record.
  struct HeldRecord {
    std::string text;
    long libraryId = 1;
    std::string origin;
    Place place;
    std::string bib001;  // what its 004 names
    // The file of the step's files whose end brings the latest record of
    // that 001; npos: none of them (waits for one that brings it).
    std::size_t awaitedFile = static_cast<std::size_t>(-1);
  };
  // The transaction was undone whole by a refusal; the refused record is
  // kept out of the work done again.
  struct TransactionLost {};

  // Does the steps since the last commit from `first` on; after a lost
  // transaction, all of them again.
  void Perform(std::size_t first);
  void DoStep(std::size_t step);
  void DoFiles(std::size_t step);
  void LoadOneFile(std::size_t step, std::size_t fileIndex);
  // Adds a record at its place: left out when it was refused before the
  // transaction was lost (numbered still, as it was then).
  long AddAt(std::string_view record, long libraryId, std::string_view origin, const Place& place);
  // Writes a record under its savepoint; its number, or 0 when it was
  // refused, or names a bibliographic record found nowhere (reported, or
  // held back while files are read).
  long WriteRecord(std::string_view record, long libraryId, std::string_view origin, const Place& place);
  // Adds the holdings records held back whose record has come: those of
  // this step's file `fileIndex` and before, and those whose record is now
  // known; the others wait, unread, while `holdBack`, else are left out.
  void AddHeldRecords(bool holdBack, std::size_t step, std::size_t fileIndex, std::string& at);
  // Undoes a refused record alone; false when the transaction is gone.
  bool UndoRecord();
  // Ends the transaction the driver undid and starts the next; false when
  // the connection is lost.
  bool StartAfterLostTransaction();
  // Back to the last commit: the report, the held records and the numbers
  // as they were then, the control numbers to be looked up again.
  void ReturnToLastCommit();
  // Takes the lock (unless handed one), says the load in the catalogue,
  // numbers new records after those the catalogue holds and indexes a
  // catalogue an earlier loader made (once per transaction).
  void StartLoad(const std::vector<std::string>& files);
  // Stops when asked to.
  void CheckStop(std::string_view at);

  // The catalogue's holders of control numbers, looked up as needed.
  void LookUp(LoadedKind kind, const std::vector<std::string>& numbers);
  void LookUpOne(LoadedKind kind, std::string_view number);
  ControlNumberHolders& HoldersOf(LoadedKind kind);

  // catalogue_loader_records.cpp: one record's rows.
  long AddStoredRecord(std::string_view record, long libraryId);
  long AddBibliographic(std::string_view record, long libraryId, long id);
  long AddAuthority(std::string_view record, long id);
  long AddHoldings(std::string_view record, long bibId, long id);
  // The number of the bibliographic record the holdings record names (004):
  // the latest of the load and the catalogue; 0 when it waits or is found
  // nowhere, with the reason in leftOutWhy_.
  long BibOfHoldings(std::string_view record);
  // Notes that other records of the kind hold the record's 001 and 003.
  void NoteLoadedAgain(LoadedKind kind, std::string_view kindName, std::string_view f001, std::string_view f003);
  // Whether an index text can be stored; notes the index code when not.
  bool Indexable(std::string_view text, std::string_view indexCode, std::vector<std::string>& unindexed) const;
  // Notes the index rows (by index code) left out for text no index holds.
  void NoteUnindexed(const std::vector<std::string>& rows);
  void AddNote(std::string_view clause);
  // Text of the first field with the tag in the record object; "" if none.
  std::string FirstFieldText(std::string_view tag);
  // The record's creation date (its 008's, else the load's moment).
  std::string CreatedDate();
  // Its creation and last change (DatesOfLoadedRecord).
  LoadedRecordDates CreatedAndChanged();
  void AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                   std::size_t segment);
  // The index row of the record's 001 and 003 (authority and holdings; a
  // bibliographic record's is among BibIndexRowsOf).
  void AddControlNumberRow(LoadedKind kind, long id, std::vector<std::string>& unindexed);

  CatalogueWriter& writer_;
  CatalogueLoadSettings settings_;
  CatalogueLoadReport report_;
  CatalogueLoadLock* lock_;
  std::unique_ptr<CatalogueLoadLock> ownLock_;  // the lock it took itself
  bool announced_ = false;
  // The record object of each kind of order rules (RecordObjectFor), and
  // the one that holds the record being added.
  Utf8MarcRecordClass& RecordObjectFor(char leader06);
  std::unique_ptr<Utf8MarcRecordClass> recordObjects_[4];
  Utf8MarcRecordClass* record_ = nullptr;
  std::string translated_;      // its UTF-8 translation when it came in another set
  LoadedRecordForm form_;       // what of it is stored
  // Why the last record was not written although sound: it is a holdings
  // record whose bibliographic record was found nowhere, or only in a
  // catalogue record that could not be read.
  std::string leftOutWhy_;
  bool bibliographicNotFound_ = false;
  bool bibliographicUnreadable_ = false;
  bool waits_ = false;  // it waits for its bibliographic record (held_)
  long lastAdded_ = 0;  // the number of the record of the last AddRecord
  // The 001 its 004 names, which a later record may bring; "" when it names none.
  std::string awaitedBib_;
  std::size_t awaitedFile_ = static_cast<std::size_t>(-1);
  // Where the record being written came from, while it is written.
  std::string_view origin_;
  // What is to be listed of the record being added; its kind ("bibliographic" ...).
  std::string note_;
  const char* kind_ = "";
  bool storedIllFormed_ = false;  // its stored text says UTF-8 and is not well-formed UTF-8
  bool unreadMarc8_ = false;      // it is kept in MARC-8 as it came: index texts may hold markers
  // The moment of the load, by the one clock: no loaded date is later, and
  // its day and year give a two-digit year its century.
  LoadMoment loadMoment_;
  std::string loadMomentText_;
  bool started_ = false;  // numbers taken and the catalogue indexed, in this transaction
  long nextBib_ = 1;
  long nextAuth_ = 1;
  long nextHoldings_ = 1;
  // The numbers the catalogue held when the load (or the transaction) began:
  // records below them are the catalogue's, looked up in it.
  long catalogueBelow_[3] = {1, 1, 1};
  long uncommitted_ = 0;  // records added since the last commit
  bool dirty_ = false;    // work not yet committed
  // The work since the last commit, and what stood at that commit.
  std::vector<Step> steps_;
  std::size_t stepsDone_ = 0;
  CatalogueLoadReport reportAtCommit_;
  // The records refused in a transaction that was then lost: their places,
  // the kind of number each took, and the line that lists them.
  struct Refused {
    int kind = 0;
    std::string line;
  };
  std::map<Place, Refused> refusedBefore_;
  // Records written since the last commit, in the order written, and how far
  // the last lost transaction had come: a record refused before that point
  // when the work is done again was taken before.
  long written_ = 0;
  long lostAfter_ = 0;
  bool doingAgain_ = false;
  // The numbers as they stood at the last commit (started: taken by then).
  bool startedAtCommit_ = false;
  long nextAtCommit_[3] = {1, 1, 1};
  // The control numbers of each kind's records, the catalogue's and the
  // load's: the holdings' 004 links and records loaded again.
  ControlNumberHolders holders_[3];
  // The files of the step being loaded, read beforehand, and where the load
  // stands in them: a record's place, or past the end of a file.
  const LoadPlan* plan_ = nullptr;
  Place at_{};
  // Holdings records whose bibliographic record was not known when they came.
  std::vector<HeldRecord> held_;
  std::vector<HeldRecord> heldAtCommit_;
  // Set while files are read: such records go to held_ instead of being left out.
  bool holdingBack_ = false;
};

}  // namespace tamsel
