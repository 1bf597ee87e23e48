// One record's rows: its data segments, master, history and index rows, the
// holdings record's link, and what is to be listed of it.
#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/loaded_record_dates.h"
#include "catalogue/loaded_record_faults.h"
#include "chardata/utf8_sequence.h"
#include "normalize/call_number.h"
#include "normalize/standard_number.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// How the record object writes an octet that no MARC-8 set reads.
constexpr std::string_view kMarker = "[MARC+";

// True only when FirstIllFormedUtf8 finds no ill-formed octet anywhere in the text.
bool IsWellFormed(std::string_view text) { return FirstIllFormedUtf8(text) == std::string_view::npos; }

// Every index row here is written with these four columns in this order: the kind's id column
// (passed as key), then the index code, the normal heading and the display heading.
std::vector<std::string> IndexColumns(const char* key) {
  return {key, "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"};
}

}  // namespace

// Writes one row per piece that RecordSegments cuts from the record at the given segment size,
// numbering them from 1. For example, three pieces give SEQNUM 1, 2 and 3. Each piece is passed as
// SqlRaw, so the octets go in as they are.
void CatalogueLoader::AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                                  std::size_t segment) {
  long long seqnum = 0;
  for (std::string_view piece : RecordSegments(record, segment)) {
    writer_.Insert(table, {std::string(key), "SEQNUM", "RECORD_SEGMENT"},
                   {static_cast<long long>(id), ++seqnum, SqlRaw{std::string(piece)}});
  }
}

// Returns the new id, or 0 when a holdings record gets no bibliographic id from BibOfHoldings. In
// that case waits_ and leftOutWhy_ tell whether it is held back or left out. The flags are reset
// first because BibOfHoldings and the add methods set them for this record only.
long CatalogueLoader::AddStoredRecord(std::string_view record, long libraryId) {
  bibliographicNotFound_ = false;
  bibliographicUnreadable_ = false;
  waits_ = false;
  // Leader position 6 picks the record object. Position 9 'a' marks a UTF-8 record; any other
  // value means the record object's output is kept as its translation.
  record_ = &RecordObjectFor(record[6]);
  record_->SetMarcRecordIn(record);
  // The catalogue keeps the record whole: a UTF-8 record as it came, a
  // MARC-8 one as its translation where that is the whole record.
  translated_.clear();
  if (record[9] != 'a') translated_ = record_->MarcRecordOut();
  form_ = FormOfLoadedRecord(record, *record_, translated_);
  const std::string_view stored = form_.stored;
  // Damage is loaded as it is, and said.
  const std::size_t illFormedAt = stored[9] == 'a' ? FirstIllFormedUtf8(stored) : std::string_view::npos;
  storedIllFormed_ = illFormedAt != std::string_view::npos;
  unreadMarc8_ = !form_.whyAsItCame.empty();
  note_ = LoadedRecordFaults(stored, illFormedAt, record_->FieldsNotLoaded(), form_);
  // Index 1 is authority and 2 is holdings; any other value is bibliographic. These match the
  // slots of holders_ used by the add methods.
  switch (KindIndexOf(stored[6])) {
    case 1:
      return AddAuthority(stored, nextAuth_++);
    case 2: {
      const long bibId = BibOfHoldings(stored);
      // The holdings counter is advanced only when the record is actually added, so a record that
      // waits or is left out takes no id.
      if (bibId == 0) return 0;
      return AddHoldings(stored, bibId, nextHoldings_++);
    }
    default:
      return AddBibliographic(stored, libraryId, nextBib_++);
  }
}

// Yields the id of the bibliographic record that the 004 names, or 0. bibliographicNotFound_
// starts true and is cleared only when a record is found or one is found unreadable. awaitedFile_
// stays -1 unless a file of this load brings the record.
long CatalogueLoader::BibOfHoldings(std::string_view record) {
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "004"));
  bibliographicNotFound_ = true;
  awaitedBib_.assign(controlNumber);
  awaitedFile_ = static_cast<std::size_t>(-1);
  if (controlNumber.empty()) {
    leftOutWhy_ = "the holdings record has no 004 naming its bibliographic record";
    return 0;
  }
  // A later record of the load's files brings the latest record of that
  // 001: the holdings record waits for it, whatever the order.
  if (plan_ != nullptr) {
    const auto last = plan_->lastBibliographic.find(awaitedBib_);
    // The plan's latest record with that 001 is placed in the current step. If that place is after
    // at_, the holdings record waits for it. For example, holdings at file 0 record 5 and the
    // latest bibliographic record at file 1 record 2 give a later place, so awaitedFile_ becomes
    // 1. A place at or before at_ falls through to the catalogue lookup.
    if (last != plan_->lastBibliographic.end() &&
        Place{at_.step, last->second.file, last->second.record} > at_) {
      waits_ = true;
      awaitedFile_ = last->second.file;
      return 0;
    }
  }
  // The number is read from the catalogue into holders_[0] before its holders are asked for.
  LookUpOne(LoadedKind::Bibliographic, controlNumber);
  const ControlNumberHolders::Holders bibs = holders_[0].Of001(controlNumber);
  if (bibs.count == 0) {
    // Another file of a later call may bring it.
    waits_ = holdingBack_;
    leftOutWhy_.assign("the holdings record's bibliographic record (004 ").append(controlNumber);
    // A nonzero id means a catalogue record seems to hold this number but cannot be read to
    // confirm it. The reason then names that record and its damage instead of saying the record
    // was not found.
    if (const ControlNumberHolders::Unreadable unreadable = holders_[0].UnreadableHolder(controlNumber);
        unreadable.id != 0) {
      // Said as it is: the record may be there, but cannot be read to know.
      bibliographicNotFound_ = false;
      bibliographicUnreadable_ = true;
      leftOutWhy_.append(") is not in this load, and the catalogue's bibliographic record ");
      leftOutWhy_.append(std::to_string(unreadable.id));
      leftOutWhy_.append(unreadable.damage == ControlNumberHolders::Damage::Entry001
                             ? ", which seems to hold that 001 as its first field, could not be read as holding it "
                               "(its directory's 001 entry is damaged)"
                             : ", which seems to hold that 001, could not be read (its leader or directory is "
                               "damaged)");
      return 0;
    }
    leftOutWhy_.append(") is neither in this load nor in the catalogue");
    return 0;
  }
  bibliographicNotFound_ = false;
  // When several records share the 001, the holdings record is linked to the latest one, and the
  // count is put in the note.
  if (bibs.count > 1) {
    AddNote("its 004 (" + std::string(controlNumber) + ") names " + std::to_string(bibs.count) +
            " bibliographic records: it is linked to the latest, " + std::to_string(bibs.latest));
  }
  return bibs.latest;
}

// Adds a note only when records of the same kind already hold this 001 and 003; an empty 003 is
// matched as it is. The add methods call this before holders_ Add, so a record never counts
// itself.
void CatalogueLoader::NoteLoadedAgain(LoadedKind kind, std::string_view kindName, std::string_view f001,
                                      std::string_view f003) {
  LookUpOne(kind, f001);
  const ControlNumberHolders::Holders same = HoldersOf(kind).Of001And003(f001, f003);
  if (same.count == 0) return;
  std::string clause = "its 001";
  // For example, 001 "123" with no 003 and one holder, 40, gives "its 001 (123), with no 003, is
  // that of bibliographic record 40 as well".
  clause.append(f003.empty() ? " (" : " and 003 (").append(f001);
  if (!f003.empty()) clause.append(", ").append(f003);
  clause.append(f003.empty() ? "), with no 003, is that of " : ") are those of ");
  if (same.count == 1) {
    clause.append(kindName).append(" record ").append(std::to_string(same.latest)).append(" as well");
  } else {
    clause.append(std::to_string(same.count)).append(" other ").append(kindName).append(" records as well, the latest ");
    clause.append(std::to_string(same.latest));
  }
  AddNote(clause);
}

// Callers join two checks with ||, so only the first text that fails adds its code. A row whose
// headings both fail is therefore listed once.
bool CatalogueLoader::Indexable(std::string_view text, std::string_view indexCode,
                                std::vector<std::string>& unindexed) const {
  // Texts that are not well-formed UTF-8 are no index texts (a server
  // refuses them), and a marker of an octet no MARC-8 set reads is no text
  // of the record: the record is loaded without those rows.
  if (IsWellFormed(text) && !(unreadMarc8_ && text.find(kMarker) != std::string_view::npos)) return true;
  unindexed.emplace_back(indexCode);
  return false;
}

// All codes go into one clause, separated by ", ", and a repeated code is listed each time. The
// cause named depends on unreadMarc8_ for the whole record, not on each row.
void CatalogueLoader::NoteUnindexed(const std::vector<std::string>& rows) {
  if (rows.empty()) return;
  std::string clause = unreadMarc8_ ? "index rows left out, their text not being read from its MARC-8: "
                                    : "index rows left out, their text not being well-formed UTF-8: ";
  for (std::size_t i = 0; i < rows.size(); ++i) clause.append(i ? ", " : "").append(rows[i]);
  AddNote(clause);
}

// Clauses follow the faults that LoadedRecordFaults put in note_, separated by "; ".
void CatalogueLoader::AddNote(std::string_view clause) {
  if (!note_.empty()) note_.append("; ");
  note_.append(clause);
}

// Returns the text of the first field with that tag, or an empty string when there is none. It
// moves the record object's field cursor, so it must not be called in the middle of a field walk.
std::string CatalogueLoader::FirstFieldText(std::string_view tag) {
  for (bool more = record_->FldMoveFirst(); more; more = record_->FldMoveNext()) {
    if (record_->FldTag() == tag) return record_->FldText();
  }
  return {};
}

// The 001 is written as the normal heading and the 003 as the display heading. No row is written
// when the 001 is empty, or when either text fails Indexable.
void CatalogueLoader::AddControlNumberRow(LoadedKind kind, long id, std::vector<std::string>& unindexed) {
  const std::string number = ControlNumberHeading(FirstFieldText("001"));
  const std::string agency = ControlNumberHeading(FirstFieldText("003"));
  if (number.empty() || !Indexable(number, kControlNumberIndexCode, unindexed) ||
      !Indexable(agency, kControlNumberIndexCode, unindexed)) {
    return;
  }
  const KindTables& tables = TablesOf(kind);
  writer_.Insert(tables.index, IndexColumns(tables.key),
                 {static_cast<long long>(id), std::string(kControlNumberIndexCode), number, agency});
}

// Writes the data segments, a master row that is not suppressed, history action 1 at the created
// date, and action 2 when there is an updated date. Index rows and 856 links (type "B") follow.
// The record then joins holders_[0], so later records of the load, and holdings records waiting
// for it, find it.
long CatalogueLoader::AddBibliographic(std::string_view record, long libraryId, long id) {
  kind_ = "bibliographic";
  // The batch-cataloguing component compares the date a reader read with
  // the history.
  const auto [created, updated] = CreatedAndChanged();
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(LoadedKind::Bibliographic, kind_, controlNumber, agency);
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
  // The index rows come from the record object, not from the stored text.
  const BibIndexRows rows = BibIndexRowsOf(*record_);
  std::vector<std::string> unindexed;
  for (const BibIndexRow& row : rows.index) {
    // A row is written only when both its headings are indexable.
    if (!Indexable(row.normalHeading, row.indexCode, unindexed) ||
        !Indexable(row.displayHeading, row.indexCode, unindexed)) {
      continue;
    }
    writer_.Insert("BIB_INDEX", IndexColumns("BIB_ID"),
                   {static_cast<long long>(id), row.indexCode, row.normalHeading, row.displayHeading});
  }
  for (const std::string& link : rows.links) {
    if (!Indexable(link, "the 856 link", unindexed)) continue;
    writer_.Insert("ELINK_INDEX", {"RECORD_ID", "RECORD_TYPE", "LINK"}, {static_cast<long long>(id), std::string("B"), link});
  }
  NoteUnindexed(unindexed);
  holders_[0].Add(controlNumber, agency, id);
  ++report_.bibliographic;
  return id;
}

// Works like AddBibliographic for authority records: segments, master and history rows, a
// control-number row, and then index rows from 010 $a/$z and 035 $a. In those rows the normalized
// number is the normal heading and the subfield text is the display heading.
long CatalogueLoader::AddAuthority(std::string_view record, long id) {
  kind_ = "authority";
  const auto [created, updated] = CreatedAndChanged();
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(LoadedKind::Authority, kind_, controlNumber, agency);
  AddSegments("AUTH_DATA", "AUTH_ID", id, record, kBibSegment);
  writer_.Insert("AUTH_MASTER", {"AUTH_ID", "CREATE_DATE", "UPDATE_DATE"},
                 {static_cast<long long>(id), created, updated});
  const std::vector<std::string> history = {"AUTH_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"};
  writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), created, settings_.operatorId, 1LL, settings_.historyLocation});
  if (!updated.empty()) {
    writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), updated, settings_.operatorId, 2LL, settings_.historyLocation});
  }
  std::vector<std::string> unindexed;
  AddControlNumberRow(LoadedKind::Authority, id, unindexed);
  // The field and subfield walks use the record object's own cursors. Nothing inside the loop may
  // move them.
  for (bool field = record_->FldMoveFirst(); field; field = record_->FldMoveNext()) {
    const std::string tag = record_->FldTag();
    if (tag != "010" && tag != "035") continue;
    for (bool sfd = record_->SfdMoveFirst(); sfd; sfd = record_->SfdMoveNext()) {
      const std::string code = record_->SfdCode();
      std::string indexCode;
      // For example, 010 $z gives A10Z and 010 $a gives A10A; any other subfield is skipped.
      if (tag == "010" && (code == "a" || code == "z")) indexCode = code == "a" ? "A10A" : "A10Z";
      if (tag == "035" && code == "a") indexCode = "A35A";
      if (indexCode.empty()) continue;
      const std::string text = record_->SfdText();
      const std::string key = NormalizeStandardNumber(tag, text);
      // A number that normalizes to empty gives no row.
      if (key.empty() || !Indexable(key, indexCode, unindexed) || !Indexable(text, indexCode, unindexed)) continue;
      writer_.Insert("AUTH_INDEX", IndexColumns("AUTH_ID"), {static_cast<long long>(id), indexCode, key, text});
    }
  }
  NoteUnindexed(unindexed);
  holders_[1].Add(controlNumber, agency, id);
  ++report_.authority;
  return id;
}

// Takes the timestamp from the 008 against the load moment, falling back to the load moment's text
// when that is empty.
std::string CatalogueLoader::CreatedDate() {
  std::string created = TimestampOf008(FirstFieldText("008"), loadMoment_);
  return created.empty() ? loadMomentText_ : created;
}

LoadedRecordDates CatalogueLoader::CreatedAndChanged() {
  return DatesOfLoadedRecord(FirstFieldText("008"), FirstFieldText("005"), loadMoment_);
}

// Only the first 852 is read. $b replaces the default location when settings know its code.
// Indicator 1 values 0 to 3 give the call number type, and any other value leaves "8". $h and $i
// are joined with spaces in order: $h "QA76" and $i ".73" give "QA76 .73".
long CatalogueLoader::AddHoldings(std::string_view record, long bibId, long id) {
  kind_ = "holdings";
  const std::string created = CreatedDate();
  const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
  const std::string_view agency = TrimView(ControlFieldText(record, "003"));
  NoteLoadedAgain(LoadedKind::Holdings, kind_, controlNumber, agency);
  AddSegments("MFHD_DATA", "MFHD_ID", id, record, kHoldingsSegment);
  long long location = settings_.defaultHoldingsLocation;
  std::string callNumberType = "8";
  std::string display;
  if (record_->FldFindFirst("852")) {
    const std::string first = record_->FldInd1();
    if (first == "0" || first == "1" || first == "2" || first == "3") callNumberType = first;
    for (bool sfd = record_->SfdMoveFirst(); sfd; sfd = record_->SfdMoveNext()) {
      const std::string code = record_->SfdCode();
      if (code == "b") {
        const auto known = settings_.locationByCode.find(record_->SfdText());
        if (known != settings_.locationByCode.end()) location = known->second;
      }
      if (code == "h" || code == "i") {
        if (!display.empty()) display += ' ';
        display += record_->SfdText();
      }
    }
  }
  // A call number that is ill-formed, or that carries the marker of an unread MARC-8 octet, is
  // written as empty. The note says which of the two applies.
  if (!IsWellFormed(display) || (unreadMarc8_ && display.find(kMarker) != std::string::npos)) {
    AddNote(IsWellFormed(display) ? "no call number in its master row: the 852 $h and $i are not read from its MARC-8"
                                  : "no call number in its master row: the 852 $h and $i are not well-formed UTF-8");
    display.clear();
  }
  // The normalized call number is built from the display text and its type, then right-trimmed.
  writer_.Insert("MFHD_MASTER",
                 {"MFHD_ID", "LOCATION_ID", "SUPPRESS_IN_OPAC", "CALL_NO_TYPE", "DISPLAY_CALL_NO",
                  "NORMALIZED_CALL_NO", "CREATE_DATE"},
                 {static_cast<long long>(id), location, std::string("N"), callNumberType, display,
                  RTrim(NormalizeCallNumber(display, callNumberType)), created});
  writer_.Insert("MFHD_HISTORY", {"MFHD_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"},
                 {static_cast<long long>(id), created, settings_.operatorId, 1LL, location});
  // This link row ties the holdings record to the bibliographic id found by BibOfHoldings.
  writer_.Insert("BIB_MFHD", {"BIB_ID", "MFHD_ID"}, {static_cast<long long>(bibId), static_cast<long long>(id)});
  std::vector<std::string> unindexed;
  AddControlNumberRow(LoadedKind::Holdings, id, unindexed);
  NoteUnindexed(unindexed);
  holders_[2].Add(controlNumber, agency, id);
  ++report_.holdings;
  return id;
}

}  // namespace tamsel
