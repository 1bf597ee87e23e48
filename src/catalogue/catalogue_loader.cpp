// The loader's work and its transaction: records written under savepoints,
// the load's start (lock, numbers, the control-number index), commits, and
// the work done again when a refusal took the whole transaction with it.
#include "catalogue/catalogue_loader.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>

#include "catalogue/loaded_record_dates.h"
#include "catalogue/records_holding_control_numbers.h"
#include "marc/fixed_field_tables.h"
#include "marc/iso2709_structure.h"
#include "marc/record_services.h"

namespace tamsel {
namespace {

// The point each record's rows can be undone to.
constexpr std::string_view kSavepoint = "tamsel_record";

constexpr long kLoaderErrors = kObjectErrorBase + 1076;

// The record being written is named while it is: a stop asked then is "before" it.
struct OriginNamed {
  std::string_view& origin;
  ~OriginNamed() { origin = {}; }
};

// The loader's record object removes nothing it reads: a duplicative 035,
// say, is part of the record the catalogue keeps.
RecordOptionsSource KeepEverything() {
  RecordOptions options;
  options.RemoveDuplicateOclcNumbers = false;
  options.RemoveDuplicative035Fields = false;
  return RecordOptionsSource::Given(options);
}

}  // namespace

CatalogueLoader::CatalogueLoader(CatalogueWriter& writer, CatalogueLoadSettings settings, CatalogueLoadLock* lock)
    : writer_(writer),
      settings_(std::move(settings)),
      lock_(lock),
      loadMoment_(LoadMomentNow()),
      loadMomentText_(FormatDateTime(loadMoment_.local, "yyyy-mm-dd hh:mm:ss")) {}

Utf8MarcRecordClass& CatalogueLoader::RecordObjectFor(char leader06) {
  // A record object prepares its order rules for the kind of the first record
  // it reads after they change, and orders the fields of every later record
  // by them: one object per kind of rules reads every record as a new object
  // would, whatever came before it.
  int family = 3;
  switch (fixed_fields::FormatLetterOfType(leader06, false)[0]) {
    case 'A':
      family = 0;
      break;
    case 'H':
      family = 1;
      break;
    case 'B':
    case 'D':
    case 'F':
    case 'M':
    case 'P':
    case 'S':
    case 'U':
      family = 2;
      break;
    default:
      break;
  }
  std::unique_ptr<Utf8MarcRecordClass>& object = recordObjects_[family];
  if (!object) {
    object = std::make_unique<Utf8MarcRecordClass>(RecordServices{}, KeepEverything());
    // Records are read in whatever set they came and held in UTF-8; a UTF-8
    // record is held as it came, so that its index texts are its own octets.
    object->SetCharacterSetIn("U");
    object->SetCharacterSetOut("U");
    object->SetDisableUtf8Decomposition(true);
  }
  return *object;
}

CatalogueLoader::~CatalogueLoader() {
  if (dirty_) {
    try {
      writer_.Rollback();
    } catch (const RaisedError&) {
    }
  }
  if (ownLock_) ownLock_->Release();
}

const std::string& CatalogueLoader::EarlierLoad() const {
  static const std::string kNone;
  const CatalogueLoadLock* lock = lock_ != nullptr ? lock_ : ownLock_.get();
  return lock != nullptr ? lock->EarlierLoad() : kNone;
}

void CatalogueLoader::CheckStop(std::string_view at) {
  if (!settings_.stopRequested || !settings_.stopRequested()) return;
  throw LoadStopped(kLoaderErrors, "CatalogueLoader", at.empty() ? std::string() : "before " + std::string(at));
}

long CatalogueLoader::AddRecord(std::string_view record, long libraryId, std::string_view origin) {
  Step step;
  step.text.assign(record);
  step.libraryId = libraryId;
  step.origin.assign(origin);
  steps_.push_back(std::move(step));
  Perform(steps_.size() - 1);
  if (settings_.recordsPerCommit > 0 && uncommitted_ >= settings_.recordsPerCommit) Commit();
  return lastAdded_;
}

void CatalogueLoader::LoadFiles(const std::vector<LoadedFile>& files) {
  Step step;
  step.files = files;
  steps_.push_back(std::move(step));
  Perform(steps_.size() - 1);
}

void CatalogueLoader::FinishLoad() {
  Step step;
  step.finish = true;
  steps_.push_back(std::move(step));
  Perform(steps_.size() - 1);
  // The lock's row goes with the load's last commit: a row left behind is
  // that of a load that did not land.
  CatalogueLoadLock* lock = lock_ != nullptr ? lock_ : ownLock_.get();
  if (lock != nullptr) lock->Withdraw();
  Commit();
}

void CatalogueLoader::Perform(std::size_t first) {
  for (;;) {
    try {
      for (std::size_t s = first; s < steps_.size(); ++s) DoStep(s);
      doingAgain_ = false;
      return;
    } catch (const TransactionLost&) {
      ReturnToLastCommit();
      first = 0;
      doingAgain_ = true;
    }
  }
}

void CatalogueLoader::DoStep(std::size_t step) {
  const Step& s = steps_[step];
  if (!s.files.empty()) {
    DoFiles(step);
    return;
  }
  if (s.finish) {
    std::string at;
    plan_ = nullptr;
    try {
      AddHeldRecords(false, step, 0, at);
    } catch (const RaisedError& e) {
      if (dynamic_cast<const RecordRefusedWhenWrittenAgain*>(&e) != nullptr ||
          dynamic_cast<const LoadStopped*>(&e) != nullptr || dynamic_cast<const CatalogueBusy*>(&e) != nullptr) {
        throw;
      }
      throw RaisedError(e.Number(), e.Source(), at.empty() ? e.Description() : at + ": " + e.Description());
    }
    return;
  }
  plan_ = nullptr;
  lastAdded_ = AddAt(s.text, s.libraryId, s.origin, Place{step, 0, 0});
}

long CatalogueLoader::AddAt(std::string_view record, long libraryId, std::string_view origin, const Place& place) {
  CheckStop(origin);
  const std::string error = iso2709::StructureError(record);
  if (!error.empty()) {
    report_.skipped.push_back(std::string(origin) + ": " + error);
    return 0;
  }
  StartLoad({});
  const auto refused = refusedBefore_.find(place);
  if (refused != refusedBefore_.end()) {
    // Refused in the transaction that was lost: left out again, under the
    // number it took then.
    ++written_;
    long* next[] = {&nextBib_, &nextAuth_, &nextHoldings_};
    ++*next[refused->second.kind];
    ++report_.refused;
    report_.skipped.push_back(refused->second.line);
    return 0;
  }
  return WriteRecord(record, libraryId, origin, place);
}

long CatalogueLoader::WriteRecord(std::string_view record, long libraryId, std::string_view origin,
                                  const Place& place) {
  // The record's rows stand or fall together; a refused record keeps its
  // number (the database may have refused that very number) but is not counted.
  const CatalogueLoadCounts counts = report_;
  ++written_;
  dirty_ = true;
  origin_ = origin;
  const OriginNamed named{origin_};
  writer_.Savepoint(kSavepoint);
  long id = 0;
  try {
    id = AddStoredRecord(record, libraryId);
  } catch (const LoadStopped&) {
    throw;
  } catch (const RaisedError& e) {
    static_cast<CatalogueLoadCounts&>(report_) = counts;
    // A record the database took before and refuses now: something else
    // changed the catalogue meanwhile, and the load cannot be kept whole.
    if (doingAgain_ && written_ <= lostAfter_) {
      // The records refused before are said all the same.
      for (const auto& [before, refused] : refusedBefore_) {
        if (std::find(report_.skipped.begin(), report_.skipped.end(), refused.line) == report_.skipped.end()) {
          report_.skipped.push_back(refused.line);
        }
      }
      throw RecordRefusedWhenWrittenAgain(e.Number(), e.Source(),
                                          std::string(origin) + ": refused when written again: " + e.Description());
    }
    const bool undoneAlone = UndoRecord();
    // A lost connection ends the load, with the driver's word on the record.
    if (!undoneAlone && !StartAfterLostTransaction()) throw;
    const std::string line = std::string(origin) + ": the database refused it: " + e.Description();
    // Left out again, should the work be done again.
    refusedBefore_[place] = Refused{KindIndexOf(record[6]), line};
    if (!undoneAlone) {
      lostAfter_ = written_;
      throw TransactionLost{};
    }
    ++report_.refused;
    report_.skipped.push_back(line);
    return 0;
  }
  writer_.ReleaseSavepoint(kSavepoint);
  if (id != 0) {
    if (!note_.empty()) {
      report_.noted.push_back(std::string(origin) + " (" + kind_ + " record " + std::to_string(id) + "): " + note_);
    }
    ++uncommitted_;
    return id;
  }
  if (waits_) {
    held_.push_back({std::string(record), libraryId, std::string(origin), place, awaitedBib_, awaitedFile_});
    return 0;
  }
  if (bibliographicNotFound_) ++report_.holdingsUnlinked;
  if (bibliographicUnreadable_) ++report_.holdingsOfUnreadable;
  report_.skipped.push_back(std::string(origin) + ": " + leftOutWhy_);
  return 0;
}

bool CatalogueLoader::UndoRecord() {
  try {
    writer_.RollbackToSavepoint(kSavepoint);
    writer_.ReleaseSavepoint(kSavepoint);
    return true;
  } catch (const RaisedError&) {
    // The refusal ended the transaction, savepoint and all.
    return false;
  }
}

bool CatalogueLoader::StartAfterLostTransaction() {
  try {
    writer_.Rollback();
  } catch (const RaisedError&) {
    return false;
  }
  // A driver may end a transaction of a connection it has seen go without a word.
  return !writer_.ConnectionDead();
}

void CatalogueLoader::ReturnToLastCommit() {
  report_ = reportAtCommit_;
  held_ = heldAtCommit_;
  uncommitted_ = 0;
  written_ = 0;
  dirty_ = false;
  for (ControlNumberHolders& holders : holders_) holders.Clear();
  started_ = startedAtCommit_;
  nextBib_ = nextAtCommit_[0];
  nextAuth_ = nextAtCommit_[1];
  nextHoldings_ = nextAtCommit_[2];
  // What was committed is the catalogue's now, found by looking it up.
  std::copy(std::begin(nextAtCommit_), std::end(nextAtCommit_), std::begin(catalogueBelow_));
}

void CatalogueLoader::Commit() {
  writer_.Commit();
  uncommitted_ = 0;
  written_ = 0;
  dirty_ = false;
  report_.committed = report_;
  reportAtCommit_ = report_;
  heldAtCommit_ = held_;
  steps_.clear();
  refusedBefore_.clear();
  startedAtCommit_ = started_;
  nextAtCommit_[0] = nextBib_;
  nextAtCommit_[1] = nextAuth_;
  nextAtCommit_[2] = nextHoldings_;
}

void CatalogueLoader::StartLoad(const std::vector<std::string>& files) {
  if (lock_ != nullptr) {
    if (!lock_->Held() || lock_->Writer() != &writer_) {
      throw RaisedError(kLoaderErrors, "CatalogueLoader", "the load lock of this catalogue is not held");
    }
  } else if (!ownLock_) {
    auto lock = std::make_unique<CatalogueLoadLock>();
    const std::string busy = lock->Take(writer_);
    if (!busy.empty()) throw CatalogueBusy(kLoaderErrors, "CatalogueLoader", busy);
    ownLock_ = std::move(lock);
  }
  if (!announced_) {
    CatalogueLoadLock* lock = lock_ != nullptr ? lock_ : ownLock_.get();
    if (!lock->Announced()) lock->Announce(files);
    announced_ = true;
  }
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
  catalogueBelow_[0] = nextBib_;
  catalogueBelow_[1] = nextAuth_;
  catalogueBelow_[2] = nextHoldings_;
  dirty_ = true;
  if (!ControlNumbersIndexed(writer_)) {
    long indexed = 0;
    if (!IndexControlNumbers(writer_, settings_.stopRequested, indexed)) CheckStop({});
    report_.recordsIndexed += indexed;
  }
  started_ = true;
}

ControlNumberHolders& CatalogueLoader::HoldersOf(LoadedKind kind) { return holders_[static_cast<int>(kind)]; }

void CatalogueLoader::LookUp(LoadedKind kind, const std::vector<std::string>& numbers) {
  ControlNumberHolders& holders = HoldersOf(kind);
  std::unordered_set<std::string> wanted;
  for (const std::string& number : numbers) {
    if (number.empty() || holders.LookedUp(number)) continue;
    holders.MarkLookedUp(number);
    wanted.insert(number);
  }
  if (wanted.empty()) return;
  // The records as they stand: another writer keeps no index of their 001.
  try {
    ForEachRecordHolding(
        writer_, kind, wanted, catalogueBelow_[static_cast<int>(kind)],
        [&](long id, std::string_view f001, std::string_view f003) { holders.Add(f001, f003, id); },
        [&](long id, std::string_view f001, ControlNumberHolders::Damage damage) {
          holders.AddUnreadable(f001, id, damage);
        });
  } catch (const RaisedError&) {
    // A stop asked while the catalogue was read ended the statement.
    CheckStop(origin_);
    throw;
  }
}

void CatalogueLoader::LookUpOne(LoadedKind kind, std::string_view number) {
  if (number.empty() || HoldersOf(kind).LookedUp(number)) return;
  LookUp(kind, {std::string(number)});
}

}  // namespace tamsel
