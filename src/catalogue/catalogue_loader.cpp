#include "catalogue/catalogue_loader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_control_numbers.h"
#include "catalogue/loaded_record_dates.h"
#include "catalogue/loaded_record_faults.h"
#include "chardata/utf8_sequence.h"
#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"
#include "normalize/call_number.h"
#include "normalize/standard_number.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// The point each record's rows can be undone to.
constexpr std::string_view kSavepoint = "tamsel_record";

// A record refused when written again: its message names that record, so
// the file's loop does not put the record it came at in front again.
class RefusedWhenWrittenAgain : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

bool IsWellFormed(std::string_view text) { return FirstIllFormedUtf8(text) == std::string_view::npos; }

}  // namespace

void CatalogueLoader::AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                                  std::size_t segment) {
  long long seqnum = 0;
  for (std::string_view piece : RecordSegments(record, segment)) {
    writer_.Insert(table, {std::string(key), "SEQNUM", "RECORD_SEGMENT"},
                   {static_cast<long long>(id), ++seqnum, SqlRaw{std::string(piece)}});
  }
}

CatalogueLoader::CatalogueLoader(CatalogueWriter& writer, CatalogueLoadSettings settings)
    : writer_(writer),
      settings_(std::move(settings)),
      today_(Now()),
      loadMoment_(FormatDateTime(today_, "yyyy-mm-dd hh:mm:ss")) {
  // Records are read in whatever set they came and held in UTF-8; a UTF-8
  // record is held as it came, so that its index texts are its own octets.
  record_.SetCharacterSetIn("U");
  record_.SetCharacterSetOut("U");
  record_.SetDisableUtf8Decomposition(true);
}

long CatalogueLoader::AddRecord(std::string_view record, long libraryId, std::string_view origin) {
  const std::string error = iso2709::StructureError(record);
  if (!error.empty()) {
    report_.skipped.push_back(std::string(origin) + ": " + error);
    return 0;
  }
  StartLoad();
  const long id = WriteRecord(record, libraryId, origin, 0);
  if (id == 0) return 0;
  // Kept until committed, in a slot whose buffers earlier records left.
  if (pending_.size() <= static_cast<std::size_t>(uncommitted_)) pending_.emplace_back();
  PendingRecord& kept = pending_[static_cast<std::size_t>(uncommitted_)];
  kept.text.assign(record);
  kept.libraryId = libraryId;
  kept.origin.assign(origin);
  kept.id = id;
  if (++uncommitted_ >= settings_.recordsPerCommit) Commit();
  return id;
}

long CatalogueLoader::WriteRecord(std::string_view record, long libraryId, std::string_view origin, long id) {
  const bool again = id != 0;
  writingAgain_ = again;
  // The record's rows stand or fall together; a refused record keeps its
  // number (the database may have refused that very number) but is not counted.
  const CatalogueLoadCounts counts = report_;
  writer_.Savepoint(kSavepoint);
  try {
    id = AddTranslatedRecord(record, libraryId, id);
  } catch (const RaisedError& e) {
    static_cast<CatalogueLoadCounts&>(report_) = counts;
    // A record the database took before and refuses now: something else
    // changed the catalogue meanwhile, and the load cannot be kept whole.
    if (again) {
      throw RefusedWhenWrittenAgain(e.Number(), e.Source(),
                                    std::string(origin) + ": refused when written again: " + e.Description());
    }
    const bool undoneAlone = UndoRecord();
    // A lost connection ends the load, with the driver's word on the record.
    if (!undoneAlone && !StartAfterLostTransaction()) throw;
    ++report_.refused;
    report_.skipped.push_back(std::string(origin) + ": the database refused it: " + e.Description());
    if (!undoneAlone) WritePendingAgain();
    return 0;
  }
  writer_.ReleaseSavepoint(kSavepoint);
  if (id != 0) {
    // Said the first time it was written.
    if (!again && !note_.empty()) {
      report_.noted.push_back(std::string(origin) + " (" + kind_ + " record " + std::to_string(id) + "): " + note_);
    }
    return id;
  }
  if (bibliographicNotFound_ && holdingBack_ && !awaitedBib_.empty()) {
    held_.push_back({std::string(record), libraryId, std::string(origin), awaitedBib_});
    return 0;
  }
  if (bibliographicNotFound_) ++report_.holdingsUnlinked;
  report_.skipped.push_back(std::string(origin) + ": " + leftOutWhy_);
  return 0;
}

bool CatalogueLoader::UndoRecord() {
  try {
    writer_.RollbackToSavepoint(kSavepoint);
    writer_.ReleaseSavepoint(kSavepoint);
    return true;
  } catch (const RaisedError&) {
    // The savepoint went with the transaction the driver undid.
    return false;
  }
}

bool CatalogueLoader::StartAfterLostTransaction() {
  try {
    writer_.Rollback();
    // A driver may take the rollback of a lost connection for done; a
    // statement shows whether the connection still answers.
    writer_.Savepoint(kSavepoint);
    writer_.ReleaseSavepoint(kSavepoint);
    return true;
  } catch (const RaisedError&) {
    return false;
  }
}

void CatalogueLoader::WritePendingAgain() {
  static_cast<CatalogueLoadCounts&>(report_) = report_.committed;
  for (long i = 0; i < uncommitted_; ++i) {
    const PendingRecord& kept = pending_[static_cast<std::size_t>(i)];
    WriteRecord(kept.text, kept.libraryId, kept.origin, kept.id);
  }
}

void CatalogueLoader::StartLoad() {
  if (started_) return;
  // Every table the loader writes a record's number to: a stray row of any
  // of them would otherwise clash with, or be taken for, a new record's.
  // ELINK_INDEX numbers records of every kind: its rows of a kind's type
  // count for that kind, a row whose type names no kind for every kind.
  const auto after = [this](std::initializer_list<const char*> tables, const char* key, const char* links,
                            long next) {
    long long highest = writer_.Highest("ELINK_INDEX", "RECORD_ID", links);
    for (const char* table : tables) highest = std::max(highest, writer_.Highest(table, key));
    return std::max(next, static_cast<long>(highest + 1));
  };
  nextBib_ = after({"BIB_MASTER", "BIB_DATA", "BIB_HISTORY", "BIB_INDEX", "BIB_MFHD", "BIB_ITEM", "BIB_HEADING",
                    "BIB_SUBDIVISION"},
                   "BIB_ID", "RECORD_TYPE IS NULL OR RECORD_TYPE NOT IN ('A', 'M')", nextBib_);
  nextAuth_ = after({"AUTH_MASTER", "AUTH_DATA", "AUTH_HISTORY", "AUTH_INDEX", "AUTH_HEADING", "AUTH_SUBDIVISION"},
                    "AUTH_ID", "RECORD_TYPE IS NULL OR RECORD_TYPE NOT IN ('B', 'M')", nextAuth_);
  nextHoldings_ = after({"MFHD_MASTER", "MFHD_DATA", "MFHD_HISTORY", "BIB_MFHD", "MFHD_ITEM"}, "MFHD_ID",
                        "RECORD_TYPE IS NULL OR RECORD_TYPE NOT IN ('A', 'B')", nextHoldings_);
  // Records loaded before, to which holdings link and which a record loaded
  // again is said to repeat.
  ForEachControlNumber(writer_, "BIB_DATA", "BIB_ID",
                       [this](long id, std::string_view f001, std::string_view f003) { bibs_.Add(f001, f003, id); });
  ForEachControlNumber(writer_, "AUTH_DATA", "AUTH_ID", [this](long id, std::string_view f001, std::string_view f003) {
    authorities_.Add(f001, f003, id);
  });
  ForEachControlNumber(writer_, "MFHD_DATA", "MFHD_ID", [this](long id, std::string_view f001, std::string_view f003) {
    holdings_.Add(f001, f003, id);
  });
  started_ = true;
}

void CatalogueLoader::Commit() {
  writer_.Commit();
  uncommitted_ = 0;
  report_.committed = report_;
}

long CatalogueLoader::AddTranslatedRecord(std::string_view record, long libraryId, long id) {
  bibliographicNotFound_ = false;
  record_.SetMarcRecordIn(record);
  // The catalogue keeps UTF-8: a UTF-8 record is stored exactly as given,
  // any other as its translation.
  std::string_view stored = record;
  const bool marc8 = record[9] != 'a';
  if (marc8) {
    translated_ = record_.MarcRecordOut();
    if (translated_.empty()) {
      const std::string& why = record_.MarcRecordOutError();
      leftOutWhy_ = "cannot be written in UTF-8: " + (why.empty() ? std::string("no field could be read") : why);
      return 0;
    }
    stored = translated_;
  }
  // Damage is loaded as it is, and said.
  const std::size_t illFormedAt = FirstIllFormedUtf8(stored);
  storedIllFormed_ = illFormedAt != std::string_view::npos;
  note_ = LoadedRecordFaults(stored, illFormedAt, record_.FieldsNotLoaded(), marc8 ? record : std::string_view());
  const char type = stored[6];
  if (type == 'z') return AddAuthority(stored, id != 0 ? id : nextAuth_++);
  if (type == 'u' || type == 'v' || type == 'x' || type == 'y') {
    const long bibId = BibOfHoldings(stored);
    if (bibId == 0) return 0;
    return AddHoldings(stored, bibId, id != 0 ? id : nextHoldings_++);
  }
  return AddBibliographic(stored, libraryId, id != 0 ? id : nextBib_++);
}

long CatalogueLoader::BibOfHoldings(std::string_view record) {
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "004"));
  bibliographicNotFound_ = true;
  awaitedBib_.assign(controlNumber);
  if (controlNumber.empty()) {
    leftOutWhy_ = "the holdings record has no 004 naming its bibliographic record";
    return 0;
  }
  // The latest: a record of the load before one of the catalogue, as the
  // load numbers after the catalogue.
  const ControlNumberHolders::Holders bibs = bibs_.Of001(controlNumber);
  if (bibs.count == 0) {
    leftOutWhy_.assign("the holdings record's bibliographic record (004 ").append(controlNumber);
    leftOutWhy_.append(") is neither in this load nor in the catalogue");
    return 0;
  }
  bibliographicNotFound_ = false;
  if (bibs.count > 1) {
    AddNote("its 004 (" + std::string(controlNumber) + ") names " + std::to_string(bibs.count) +
            " bibliographic records: it is linked to the latest, " + std::to_string(bibs.latest));
  }
  return bibs.latest;
}

void CatalogueLoader::NoteLoadedAgain(const ControlNumberHolders& holders, std::string_view kind,
                                      std::string_view f001, std::string_view f003) {
  if (writingAgain_) return;
  const ControlNumberHolders::Holders same = holders.Of001And003(f001, f003);
  if (same.count == 0) return;
  std::string clause = "its 001";
  clause.append(f003.empty() ? " (" : " and 003 (").append(f001);
  if (!f003.empty()) clause.append(", ").append(f003);
  clause.append(f003.empty() ? "), with no 003, is that of " : ") are those of ");
  if (same.count == 1) {
    clause.append(kind).append(" record ").append(std::to_string(same.latest)).append(" as well");
  } else {
    clause.append(std::to_string(same.count)).append(" other ").append(kind).append(" records as well, the latest ");
    clause.append(std::to_string(same.latest));
  }
  AddNote(clause);
}

void CatalogueLoader::NoteUnindexed(const std::vector<std::string>& rows) {
  if (rows.empty()) return;
  std::string clause = "index rows left out, their text not being well-formed UTF-8: ";
  for (std::size_t i = 0; i < rows.size(); ++i) clause.append(i ? ", " : "").append(rows[i]);
  AddNote(clause);
}

void CatalogueLoader::AddNote(std::string_view clause) {
  if (!note_.empty()) note_.append("; ");
  note_.append(clause);
}

std::string CatalogueLoader::FirstFieldText(std::string_view tag) {
  for (bool more = record_.FldMoveFirst(); more; more = record_.FldMoveNext()) {
    if (record_.FldTag() == tag) return record_.FldText();
  }
  return {};
}

long CatalogueLoader::AddBibliographic(std::string_view record, long libraryId, long id) {
  kind_ = "bibliographic";
  const std::string created = [&] {
    std::string t = TimestampOf008(FirstFieldText("008"), today_);
    return t.empty() ? loadMoment_ : t;
  }();
  // The master's last change is the latest history date: a 005 older than
  // the date entered is no change (the batch-cataloguing component compares
  // the date a reader read with the history).
  std::string updated = TimestampOf005(FirstFieldText("005"), today_);
  if (updated <= created) updated.clear();
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(bibs_, kind_, controlNumber, agency);
  AddSegments("BIB_DATA", "BIB_ID", id, record, kBibSegment);
  writer_.Insert("BIB_MASTER", {"BIB_ID", "LIBRARY_ID", "SUPPRESS_IN_OPAC", "CREATE_DATE", "UPDATE_DATE"},
                 {static_cast<long long>(id), static_cast<long long>(libraryId), std::string("N"), created, updated});
  const std::vector<std::string> history = {"BIB_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"};
  writer_.Insert("BIB_HISTORY", history,
                 {static_cast<long long>(id), created, settings_.operatorId, 1LL, settings_.historyLocation});
  if (!updated.empty()) {
    writer_.Insert("BIB_HISTORY", history,
                   {static_cast<long long>(id), updated, settings_.operatorId, 2LL, settings_.historyLocation});
  }
  const std::vector<std::string> index = {"BIB_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"};
  const BibIndexRows rows = BibIndexRowsOf(record_);
  // Texts that are not well-formed UTF-8 are no index texts (a server
  // refuses them): the record is loaded without those rows.
  std::vector<std::string> unindexed;
  for (const BibIndexRow& row : rows.index) {
    if (storedIllFormed_ && !(IsWellFormed(row.normalHeading) && IsWellFormed(row.displayHeading))) {
      unindexed.push_back(row.indexCode);
      continue;
    }
    writer_.Insert("BIB_INDEX", index, {static_cast<long long>(id), row.indexCode, row.normalHeading, row.displayHeading});
  }
  for (const std::string& link : rows.links) {
    if (storedIllFormed_ && !IsWellFormed(link)) {
      unindexed.push_back("the 856 link");
      continue;
    }
    writer_.Insert("ELINK_INDEX", {"RECORD_ID", "RECORD_TYPE", "LINK"}, {static_cast<long long>(id), std::string("B"), link});
  }
  NoteUnindexed(unindexed);
  if (!writingAgain_) bibs_.Add(controlNumber, agency, id);
  ++report_.bibliographic;
  return id;
}

long CatalogueLoader::AddAuthority(std::string_view record, long id) {
  kind_ = "authority";
  std::string created = TimestampOf008(FirstFieldText("008"), today_);
  if (created.empty()) created = loadMoment_;
  const std::string updated = TimestampOf005(FirstFieldText("005"), today_);
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(authorities_, kind_, controlNumber, agency);
  AddSegments("AUTH_DATA", "AUTH_ID", id, record, kBibSegment);
  writer_.Insert("AUTH_MASTER", {"AUTH_ID", "CREATE_DATE", "UPDATE_DATE"},
                 {static_cast<long long>(id), created, updated});
  const std::vector<std::string> history = {"AUTH_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"};
  writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), created, settings_.operatorId, 1LL, settings_.historyLocation});
  if (!updated.empty() && updated > created) {
    writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), updated, settings_.operatorId, 2LL, settings_.historyLocation});
  }
  std::vector<std::string> unindexed;
  for (bool field = record_.FldMoveFirst(); field; field = record_.FldMoveNext()) {
    const std::string tag = record_.FldTag();
    if (tag != "010" && tag != "035") continue;
    for (bool sfd = record_.SfdMoveFirst(); sfd; sfd = record_.SfdMoveNext()) {
      const std::string code = record_.SfdCode();
      std::string indexCode;
      if (tag == "010" && (code == "a" || code == "z")) indexCode = code == "a" ? "A10A" : "A10Z";
      if (tag == "035" && code == "a") indexCode = "A35A";
      if (indexCode.empty()) continue;
      const std::string text = record_.SfdText();
      const std::string key = NormalizeStandardNumber(tag, text);
      if (key.empty()) continue;
      if (storedIllFormed_ && !(IsWellFormed(key) && IsWellFormed(text))) {
        unindexed.push_back(indexCode);
        continue;
      }
      writer_.Insert("AUTH_INDEX", {"AUTH_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
                     {static_cast<long long>(id), indexCode, key, text});
    }
  }
  NoteUnindexed(unindexed);
  if (!writingAgain_) authorities_.Add(controlNumber, agency, id);
  ++report_.authority;
  return id;
}

long CatalogueLoader::AddHoldings(std::string_view record, long bibId, long id) {
  kind_ = "holdings";
  std::string created = TimestampOf008(FirstFieldText("008"), today_);
  if (created.empty()) created = loadMoment_;
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(holdings_, kind_, controlNumber, agency);
  AddSegments("MFHD_DATA", "MFHD_ID", id, record, kHoldingsSegment);
  long long location = settings_.defaultHoldingsLocation;
  std::string callNumberType = "8";
  std::string display;
  if (record_.FldFindFirst("852")) {
    const std::string first = record_.FldInd1();
    if (first == "0" || first == "1" || first == "2" || first == "3") callNumberType = first;
    for (bool sfd = record_.SfdMoveFirst(); sfd; sfd = record_.SfdMoveNext()) {
      const std::string code = record_.SfdCode();
      if (code == "b") {
        const auto known = settings_.locationByCode.find(record_.SfdText());
        if (known != settings_.locationByCode.end()) location = known->second;
      }
      if (code == "h" || code == "i") {
        if (!display.empty()) display += ' ';
        display += record_.SfdText();
      }
    }
  }
  if (storedIllFormed_ && !IsWellFormed(display)) {
    AddNote("no call number in its master row: the 852 $h and $i are not well-formed UTF-8");
    display.clear();
  }
  writer_.Insert("MFHD_MASTER",
                 {"MFHD_ID", "LOCATION_ID", "SUPPRESS_IN_OPAC", "CALL_NO_TYPE", "DISPLAY_CALL_NO",
                  "NORMALIZED_CALL_NO", "CREATE_DATE"},
                 {static_cast<long long>(id), location, std::string("N"), callNumberType, display,
                  RTrim(NormalizeCallNumber(display, callNumberType)), created});
  writer_.Insert("MFHD_HISTORY", {"MFHD_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"},
                 {static_cast<long long>(id), created, settings_.operatorId, 1LL, location});
  writer_.Insert("BIB_MFHD", {"BIB_ID", "MFHD_ID"}, {static_cast<long long>(bibId), static_cast<long long>(id)});
  if (!writingAgain_) holdings_.Add(controlNumber, agency, id);
  ++report_.holdings;
  return id;
}

void CatalogueLoader::LoadFile(const std::string& path, long libraryId) {
  Utf8MarcFileClass file;
  file.OpenFile(path);
  if (!file.OpenErrorText().empty()) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    report_.skipped.push_back(path + ": not read: " + (exists ? file.OpenErrorText() : "the file does not exist"));
    ++report_.filesNotRead;
    return;
  }
  std::string record;
  long n = 0;
  std::string at;  // the place of the record being added
  struct HoldBack {
    bool& holding;
    ~HoldBack() { holding = false; }
  } holdBack{holdingBack_};
  holdingBack_ = true;
  try {
    // Octets that are no record are left out too, and said like records;
    // each read names those it passed over.
    const auto listStretches = [&] {
      for (const SkippedStretch& stretch : file.SkippedStretches()) {
        report_.skipped.push_back(path + ": " + SkippedStretchText(stretch));
      }
    };
    while (file.ReadNextRecord(record)) {
      listStretches();
      at = path + " #" + std::to_string(++n);
      AddRecord(record, libraryId, at);
    }
    listStretches();
    // The holdings records held back, of this file or an earlier one, whose
    // bibliographic record this file brought.
    AddHeldRecords(true, at);
    at = path + " #" + std::to_string(n);
    Commit();
  } catch (const RefusedWhenWrittenAgain&) {
    throw;
  } catch (const RaisedError& e) {
    throw RaisedError(e.Number(), e.Source(), at + ": " + e.Description());
  }
  if (file.ReadFailed()) {
    // A record cut short by the end of the file is the one after the last
    // read; a failure of the file system came after that one.
    report_.skipped.push_back(file.ReadFailedOnTheFile()
                                  ? path + ": after record " + std::to_string(n) + ": " + file.ReadErrorText()
                                  : path + " #" + std::to_string(n + 1) + ": " + file.ReadErrorText());
  }
  if (file.ReadFailedOnTheFile()) ++report_.filesNotRead;
  if (n == 0 && !file.ReadFailed()) report_.skipped.push_back(path + ": no record could be read");
}

void CatalogueLoader::AddHeldRecords(bool holdBack, std::string& at) {
  if (held_.empty()) return;
  const bool holding = holdingBack_;
  holdingBack_ = holdBack;
  std::vector<HeldRecord> waiting = std::move(held_);
  held_.clear();
  for (HeldRecord& h : waiting) {
    // A record no file has brought yet: read again only when one has (a
    // holdings file named before many others waits through each).
    if (holdBack && bibs_.Of001(h.bib001).count == 0) {
      held_.push_back(std::move(h));
      continue;
    }
    at = h.origin;
    AddRecord(h.text, h.libraryId, h.origin);
  }
  holdingBack_ = holding;
}

void CatalogueLoader::FinishLoad() {
  std::string at;
  try {
    AddHeldRecords(false, at);
    Commit();
  } catch (const RefusedWhenWrittenAgain&) {
    throw;
  } catch (const RaisedError& e) {
    throw RaisedError(e.Number(), e.Source(), at.empty() ? e.Description() : at + ": " + e.Description());
  }
}

}  // namespace tamsel
