#pragma once
// Builds a catalogue from ISO 2709 records: each record cut into
// RECORD_SEGMENT rows with its master, history and index rows. Each record is
// read through the record class: a UTF-8 record is stored exactly as given,
// a MARC-8 one as its UTF-8 translation (the catalogue keeps UTF-8). The
// catalogue's own rows (libraries, locations, operators) are the caller's.
//
// Numbering: new records are numbered after the highest record number the
// catalogue already shows anywhere (bibliographic, authority and holdings
// each; the links of ELINK_INDEX included), so that a load adds to a
// catalogue that holds records and no new record takes over a stale row.
// The numbers are taken once, at the first record: one load at a time
// writes to a catalogue (CatalogueLoadLock).
//
// Holdings: a holdings record is linked (BIB_MFHD) to the bibliographic
// record its 004 names by 001, wherever that record is: loaded before into
// the catalogue, earlier in the load, or later (a holdings record waits for
// the end of its file, then for the end of each later file). One whose
// record is found nowhere by the end of the load (FinishLoad), or that names
// none, is left out and counted apart. Of several records with that 001, it
// is linked to the latest (the highest-numbered), and listed.
//
// Records listed though loaded (Report().noted): a record loaded with damage
// that the catalogue holds as it is (loaded_record_faults.h), a record whose
// 001 and 003 a record of the catalogue or of the load holds already (it is
// loaded all the same, as a catalogue may hold such twins), and a holdings
// record linked to one of several records of its 004.
//
// Dates: the date entered (008/00-05) and the latest transaction (005) date
// the master and history rows, never after the moment of the load
// (loaded_record_dates.h); a record whose 008 gives no date is created at
// that moment.
//
// Transactions: the rows of each record are written under a savepoint. A
// record that fails the structural check or cannot be translated writes
// nothing; a record whose rows the database refuses is undone to its
// savepoint alone. A driver that undoes the whole transaction instead
// (psqlODBC does when the refusal is the transaction's first statement, or
// always when so set up) takes the records added since the last commit with
// it: the loader keeps those and writes them again under their numbers.
// Either way the refused record is reported as left out, with the reason,
// and the load goes on; every other record is kept. The work is committed
// after every `recordsPerCommit` records, at the end of each file, and by
// Commit. A failure that is no refusal of one record (a lost connection)
// raises; Report().committed then says what the catalogue holds of the load.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/control_number_holders.h"
#include "marc/utf8_marc_record.h"
#include "platform/clock.h"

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
  long filesNotRead = 0;  // files that could not be read, or not to their end
  CatalogueLoadCounts committed;  // the records of the counts above committed so far
  // One line per record or file left out: the file, the record's place in
  // the file, why.
  std::vector<std::string> skipped;
  // One line per record loaded that has something to be said of it: the
  // file, the record's place, the number it was loaded as, what.
  std::vector<std::string> noted;
};

// Who and what the history, master and holdings rows name.
struct CatalogueLoadSettings {
  std::string operatorId;  // OPERATOR_ID of every history row
  long long historyLocation = 1;  // LOCATION_ID of bibliographic and authority history rows
  // A holdings record's location: by the code in its 852 $b, else the default.
  std::map<std::string, long long> locationByCode;
  long long defaultHoldingsLocation = 1;
  long recordsPerCommit = 1000;
};

class CatalogueLoader {
 public:
  CatalogueLoader(CatalogueWriter& writer, CatalogueLoadSettings settings);

  // Adds one record; returns its record number, or 0 when it is left out,
  // with the reason in the report.
  long AddRecord(std::string_view record, long libraryId = 1, std::string_view origin = {});

  // Adds every record of a file and commits; a file that cannot be read is
  // reported. Holdings records whose bibliographic record is not known when
  // they come are added after the file's other records, or after those of a
  // later file that brings it. A failure that ends the load raises with the
  // record's place in front of the driver's message.
  void LoadFile(const std::string& path, long libraryId = 1);

  // Ends a load of files, after the last LoadFile: the holdings records
  // still waiting for their bibliographic record are left out and listed
  // (until then they are in no list); commits.
  void FinishLoad();

  // Commits the records added since the last commit.
  void Commit();

  const CatalogueLoadReport& Report() const { return report_; }

  // Segment lengths of the data tables.
  static constexpr std::size_t kBibSegment = kBibSegmentLength;
  static constexpr std::size_t kHoldingsSegment = 300;

 private:
  // A record added since the last commit, kept to be written again.
  struct PendingRecord {
    std::string text;
    long libraryId = 1;
    std::string origin;
    long id = 0;
  };
  // A holdings record waiting for its bibliographic record.
  struct HeldRecord {
    std::string text;
    long libraryId = 1;
    std::string origin;
    std::string bib001;  // what its 004 names
  };

  // Writes a record under its savepoint (under `id` when not 0: written
  // again); its number, or 0 when it was refused, cannot be translated or
  // names a bibliographic record found nowhere (reported, or held back while
  // a file is read).
  long WriteRecord(std::string_view record, long libraryId, std::string_view origin, long id);
  // Adds the holdings records held back, each once; those whose record is
  // still unknown are held back again, unread, while `holdBack`, else left
  // out. `at` follows the record in hand.
  void AddHeldRecords(bool holdBack, std::string& at);
  // Undoes a refused record alone; false when the transaction is gone.
  bool UndoRecord();
  // Ends the transaction the driver undid and starts the next; false when
  // the connection is lost.
  bool StartAfterLostTransaction();
  // Writes again the records the lost transaction took with it.
  void WritePendingAgain();
  // Numbers new records after those the catalogue holds and reads the
  // control numbers it holds (once).
  void StartLoad();
  long AddBibliographic(std::string_view record, long libraryId, long id);
  long AddAuthority(std::string_view record, long id);
  long AddHoldings(std::string_view record, long bibId, long id);
  // The number of the bibliographic record the holdings record names (004):
  // the latest of the load and the catalogue; 0 when found nowhere, with
  // the reason in leftOutWhy_.
  long BibOfHoldings(std::string_view record);
  // Notes that other records of the kind hold the record's 001 and 003.
  void NoteLoadedAgain(const ControlNumberHolders& holders, std::string_view kind, std::string_view f001,
                       std::string_view f003);
  // Notes the index rows (by index code) left out for text that is not well-formed UTF-8.
  void NoteUnindexed(const std::vector<std::string>& rows);
  void AddNote(std::string_view clause);
  long AddTranslatedRecord(std::string_view record, long libraryId, long id);
  // Text of the first field with the tag in the record object; "" if none.
  std::string FirstFieldText(std::string_view tag);
  void AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                   std::size_t segment);

  CatalogueWriter& writer_;
  CatalogueLoadSettings settings_;
  CatalogueLoadReport report_;
  Utf8MarcRecordClass record_;  // the record being added
  std::string translated_;      // its UTF-8 text when it came in another set
  // Why the last record was not written although sound: it cannot be
  // translated, or (bibliographicNotFound_) it is a holdings record whose
  // bibliographic record was found nowhere.
  std::string leftOutWhy_;
  bool bibliographicNotFound_ = false;
  // The 001 its 004 names, which a later record may bring; "" when it names none.
  std::string awaitedBib_;
  // What is to be listed of the record being added; its kind ("bibliographic" ...).
  std::string note_;
  const char* kind_ = "";
  bool writingAgain_ = false;  // the record was written before and undone with its transaction
  bool storedIllFormed_ = false;  // its text is not well-formed UTF-8
  DateTimeValue today_;  // the moment of the load: no loaded date is later
  std::string loadMoment_;  // the same as a timestamp text
  bool started_ = false;  // the next numbers follow the catalogue's
  long nextBib_ = 1;
  long nextAuth_ = 1;
  long nextHoldings_ = 1;
  long uncommitted_ = 0;  // records added since the last commit
  // The first `uncommitted_` entries are those records; the entries after
  // them keep their buffers for the next ones.
  std::vector<PendingRecord> pending_;
  // The control numbers of each kind's records, the catalogue's and the
  // load's: the holdings' 004 links and records loaded again.
  ControlNumberHolders bibs_;
  ControlNumberHolders authorities_;
  ControlNumberHolders holdings_;
  // Holdings records whose bibliographic record was not known when they came.
  std::vector<HeldRecord> held_;
  // Set while files are read: such records go to held_ instead of being left out.
  bool holdingBack_ = false;
};

}  // namespace tamsel
