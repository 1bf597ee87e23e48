#include "run/loop/one_match.h"

#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/lock_wait_handler.h"
#include "catalogue/odbc_diagnostics.h"
#include "catalogue/zerudid_reader_class7.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/loop/base_record_choice.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/bib_dates_read.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/field_transfer.h"
#include "run/loop/library_counters_setup.h"
#include "run/transfer/linked_880.h"
#include "run/transfer/match_vernacular.h"
#include "run/loop/location_hints.h"
#include "run/loop/match_counts.h"
#include "run/loop/record_write_checks.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/loop/oclc_searching.h"
#include "run/loop/own_oclc_number.h"
#include "run/loop/record_text_in_utf8.h"
#include "run/components/rda_access_point_component.h"
#include "run/state/record_formats.h"
#include "run/state/report_elements.h"
#include "run/loop/run_context.h"
#include "run/loop/title_match.h"
#include "run/loop/unchanged_record.h"

namespace tamsel {
namespace {

using C = Counter;

void CountFormat(RunState& state, int format, Counter counter) {
  if (format >= 1 && format <= kFormatCount) ++state.Counters.FormatCounters[static_cast<std::size_t>(format)][counter];
}

// In the format row and in the row of the record's owning library.
void CountBoth(RunState& state, int format, Counter counter) {
  CountFormat(state, format, counter);
  if (RunCounterRow* row = LibraryRow(state.Counters, state.CurrentLibraryId)) ++(*row)[counter];
}

std::string_view FormatLongName(int format) {
  if (format < 1 || format > kFormatCount) return RunFormats()[1].LongName;
  return RunFormats()[static_cast<std::size_t>(format)].LongName;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The number as the component takes it; nullopt beyond its 32-bit range.
std::optional<int> RecordNumberValue(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<int>(value);
}

// The owning library as the catalogue gives it: a whole number in the range
// of the counters' ids, or -1.
long LibraryNumber(std::string_view text) {
  if (!AllDigits(text) || text.size() > 9) return -1;
  return static_cast<long>(Val(text));
}

void ShowChanged(RunContext& run) {
  run.Ui.Progress.SetRecordsChanged("Changed:  " + std::to_string(run.State.Counters.Tallies.Changed.Count()));
}

// Counts the record as changed: once, however many OCLC records met it.
// True when this match is the first to count it.
bool CountChanged(RunContext& run, const std::string& number) {
  const bool first = run.State.Counters.Tallies.Changed.Add(number);
  ShowChanged(run);
  return first;
}

// The record will not be written after all: its counts are taken back, and
// it is no longer counted as changed unless an earlier match changed it.
void TakeBack(RunContext& run, const MatchCounts& before, const std::string& number, bool firstChange) {
  before.Restore(run.State.Counters);
  if (firstChange) run.State.Counters.Tallies.Changed.Remove(number);
  ShowChanged(run);
}

// A record's work may end at any statement after its counts began, the
// reader's or the writer's: a cancel or a wait given up (LockWaitEnded), an
// error. Such an end passes through here as an exception. What was counted
// for the record since `before` stands only if its change landed (in a test
// run: would have landed), so such an end takes it all back, and the
// archive copy of a record that was not replaced; the last line, the
// summary's counts, the history rows and the archive copies then agree.
class CountsStandOnlyIfLanded {
 public:
  CountsStandOnlyIfLanded(RunContext& run, const MatchCounts& before, const std::string& number)
      : run_(run), before_(before), number_(number) {}
  ~CountsStandOnlyIfLanded() {
    if (landed_ || std::uncaught_exceptions() <= exceptions_) return;
    try {
      before_.Restore(run_.State.Counters);
      if (firstChange_) run_.State.Counters.Tallies.Changed.Remove(number_);
      ShowChanged(run_);
      if (archiveCopy_) run_.Outputs->TakeBackArchiveCopy();
    } catch (const std::exception&) {
      // The run is ending on the error that brought it here.
    }
  }
  CountsStandOnlyIfLanded(const CountsStandOnlyIfLanded&) = delete;
  CountsStandOnlyIfLanded& operator=(const CountsStandOnlyIfLanded&) = delete;

  void CountedAsChanged(bool first) { firstChange_ = first; }
  void ArchiveCopyWritten() { archiveCopy_ = true; }
  void Landed() { landed_ = true; }

 private:
  RunContext& run_;
  const MatchCounts& before_;
  const std::string& number_;
  bool firstChange_ = false;
  bool archiveCopy_ = false;
  bool landed_ = false;
  int exceptions_ = std::uncaught_exceptions();
};

// Lists the record in `list`, once however many OCLC records met it.
void ListRecord(RecordTable& list, const std::string& number, const std::string& reason = {}) {
  list.Add(number, reason.empty() ? "B " + number : "B " + number + ".  Reason: " + reason);
}

void ListFailedUpdate(RunState& state, const std::string& number, const std::string& reason) {
  ListRecord(state.Counters.Tallies.FailedUpdate, number, reason);
}

std::string CodeAndText(int code) {
  return std::to_string(code) + " (" + UtliMiscNonUtf8::BatchReturnCodeText(code) + ")";
}

// What the catalogue said of the record when it was retrieved for this match;
// the update is made against exactly this.
struct RetrievedValues {
  std::optional<DateTimeValue> LastModified;
  // The master row's date, read before the record; unset when it could not be.
  std::optional<std::optional<DateTimeValue>> MasterUpdated;
  // Every row of the record's history, read before the record too.
  std::optional<BibHistoryRows> History;
  bool Suppressed = false;
  long OwningLibrary = -1;
  std::string OwningLibraryText;
};

// Tells the access-point component, however the work on the match ends,
// what became of the catalogue record's changes (saved only when the record
// was replaced with itself as the base record) and of the OCLC record's
// changed fields that went into it.
class CatalogueRecordVerdict {
 public:
  CatalogueRecordVerdict(RdaAccessPointComponent& component, std::string_view number)
      : component_(&component), number_(number) {}
  ~CatalogueRecordVerdict() {
    const bool stopped = std::uncaught_exceptions() > exceptions_;
    const std::string_view why = stopped ? std::string_view("the run stopped on an error") : std::string_view(why_);
    if (saved_ && !oclcBase_) {
      component_->RecordSaved(AccessRecordKind::kCatalogue);
    } else {
      component_->RecordNotSaved(AccessRecordKind::kCatalogue,
                                 oclcBase_ && !stopped ? "the OCLC record was the base record" : why);
    }
    if (!oclcChanges_.empty()) component_->OclcChangesUsed(oclcChanges_, number_, oclcBase_, saved_, why);
  }
  CatalogueRecordVerdict(const CatalogueRecordVerdict&) = delete;
  CatalogueRecordVerdict& operator=(const CatalogueRecordVerdict&) = delete;

  void OclcRecordIsBase() { oclcBase_ = true; }
  void NotSaved(std::string_view why) { why_ = why; }
  void Saved() { saved_ = true; }
  // The OCLC record's changes that the record now holds: copied into it, or
  // as fields of the base record when that is the OCLC record.
  void OclcChangesIn(std::vector<std::size_t> changes) { oclcChanges_ = std::move(changes); }

 private:
  RdaAccessPointComponent* component_;
  std::string number_;
  std::string why_ = "match rejected";
  bool oclcBase_ = false;
  bool saved_ = false;
  std::vector<std::size_t> oclcChanges_;
  int exceptions_ = std::uncaught_exceptions();
};

// While the component waits for another connection (its sign-on, a check
// or a write), the progress line says what it waits for, as the component
// names it, and a cancel ends the wait; once through, the run's own step
// again.
class WaitsShown {
 public:
  WaitsShown(RunContext& run, BatchCatalogingComponent& batch) : run_(run), batch_(batch) {
    batch_.SetWaitNotice([this](std::string_view text) {
      run_.Ui.Progress.SetProcessingStep(text);
      YieldToEvents();
      waited_ = true;
    });
    batch_.SetCancelCheck([this] {
      YieldToEvents();
      return run_.CancelRequested();
    });
  }
  ~WaitsShown() {
    batch_.SetWaitNotice(nullptr);
    batch_.SetCancelCheck(nullptr);
    if (waited_) run_.Ui.Progress.SetProcessingStep("Retrieving records");
  }
  WaitsShown(const WaitsShown&) = delete;
  WaitsShown& operator=(const WaitsShown&) = delete;

 private:
  RunContext& run_;
  BatchCatalogingComponent& batch_;
  bool waited_ = false;
};

// An input record as the summary and the reports name it: "input record 3
// (OCLC number ocm74000001)".
std::string InputRecordName(long position, std::string_view oclcNumber) {
  std::string name = "input record " + std::to_string(position);
  if (!oclcNumber.empty()) name += " (OCLC number " + std::string(oclcNumber) + ")";
  return name;
}

// A record an earlier input record took is met again: listed, and said in
// the reports of the input record in hand, with the one that took it and
// what became of the record since, when another session changed or deleted
// it after the run left it.
void MetAgain(RunContext& run, const std::string& number, const TakenBy& taken, SinceTaken since, int format) {
  RunState& state = run.State;
  const std::string takenBy =
      InputRecordName(taken.InputPosition, taken.OclcNumber) +
      (!taken.Changed                         ? ", which left it unchanged"
       : state.Settings.Options.ProductionRun ? ", which changed it"
                                              : ", which would have changed it");
  const std::string_view after = since == SinceTaken::Deleted          ? " after another session deleted it"
                                 : since == SinceTaken::ChangedByAnother ? " after another session changed it"
                                                                         : "";
  const std::string again =
      InputRecordName(run.Record.InputPosition, run.Record.PrimaryOclcNumber) + std::string(after);
  RecordTable& list = state.Counters.Tallies.MetAgain;
  if (!list.Add(number, "B " + number + ".  Taken by " + takenBy + "; met again by " + again)) {
    list.AppendToLine(number, ", " + again);
  }
  const std::string said =
      since == SinceTaken::Deleted
          ? "Match present when the run began but taken by an earlier " + takenBy +
                ", and deleted since by another session"
      : since == SinceTaken::ChangedByAnother
          ? "Match present but taken by an earlier " + takenBy + ", and changed since by another session: left as it is"
          : "Match present but taken by an earlier " + takenBy + ": left as that record left it";
  run.Outputs->WriteResult(format, kNoMatchFound, said, "");
}

// A record that holds another current OCLC number (`own`) is listed, and
// said in the reports of the input record in hand.
void OtherOclcRecord(RunContext& run, const std::string& number, const std::string& own) {
  const std::string by = InputRecordName(run.Record.InputPosition, run.Record.PrimaryOclcNumber);
  RecordTable& list = run.State.Counters.Tallies.OtherOclcRecords;
  if (!list.Add(number, "B " + number + ".  Holds OCLC number " + own + "; found by " + by)) {
    list.AppendToLine(number, ", " + by);
  }
  run.Record.CatalogueLeftAlone = true;
  run.Outputs->WriteResult(run.CatalogueFormatIndex, kNoMatchFound,
                           "Match present but the Zerudid record holds another current OCLC number (" + own +
                               "), which this record does not cancel: left as it is",
                           "");
}

// A record that the input record in hand would give its own number, one an
// earlier input record holds or cancels, is listed, and said in its reports.
void NumberOfAnEarlierRecord(RunContext& run, const std::string& number, const std::string& own,
                             const EarlierHolder& holder) {
  const std::string by = InputRecordName(run.Record.InputPosition, run.Record.PrimaryOclcNumber);
  const std::string earlier = InputRecordName(holder.InputPosition, holder.OclcNumber);
  const std::string_view does = holder.Cancels ? "cancels" : "holds";
  const std::string keeps = own.empty() ? "its OCLC numbers" : "its own OCLC number (" + own + ")";
  const std::string notGiven =
      "not given the number of " + by + ", which the earlier " + earlier + " " + std::string(does);
  RecordTable& list = run.State.Counters.Tallies.NumberOfAnEarlierRecord;
  if (!list.Add(number, "B " + number + ".  Keeps " + keeps + "; " + notGiven)) {
    list.AppendToLine(number, "; " + notGiven);
  }
  run.Record.CatalogueLeftAlone = true;
  run.Outputs->WriteResult(run.CatalogueFormatIndex, kNoMatchFound,
                           "Match present but this record's OCLC number is one the earlier " + earlier + " " +
                               std::string(does) + ": the Zerudid record keeps " + keeps +
                               " and is left as it is, since the next run would take it on again through that record",
                           "");
}

// The earlier input record that holds or cancels the number the input
// record in hand would give a catalogue record whose own number is `own`:
// its primary number, where it is not the record's own already.
std::optional<EarlierHolder> EarlierHolderOfNumberGiven(RunContext& run, const std::string& own) {
  const std::string given = OclcNumberDigits(run.Record.PrimaryOclcNumber);
  if (given.empty() || given == own) return std::nullopt;
  return run.Earlier.FirstHolder(given);
}

// The fields of a record as field lines.
std::vector<std::string> AllFieldLines(const Utf8MarcRecordClass& record) {
  std::vector<std::string> lines;
  for (const RecordField& field : record.LiveFields()) lines.push_back(FieldLine(field));
  return lines;
}

}  // namespace

std::string SignOnErrorLine(int code, const std::string& detail) {
  return "Cannot sign on to Zerudid.  Reason: " + CodeAndText(code) + (detail.empty() ? "" : ": " + detail);
}

std::string SignOnMessage(int code, const std::string& detail) {
  return "Cannot sign on to Zerudid.\nReason: " + Str(code) + "\n" + UtliMiscNonUtf8::BatchReturnCodeText(code) +
         (detail.empty() ? "" : "\n" + detail);
}

std::string TestRunSignOnLine(int code, const std::string& detail) {
  return "A production run could not sign on to Zerudid.  Reason: " + CodeAndText(code) +
         (detail.empty() ? "" : ": " + detail) +
         ". This test run went on without the catalogue's own checks of each record it would replace";
}

MatchEnd WorkOnMatch(RunContext& run, const std::string& number) {
  RunState& state = run.State;
  ZerudidReaderClass7& reader = run.Reader;
  const RunSettings& settings = state.Settings;
  const RunOptions& options = settings.Options;
  RunTallies& tallies = state.Counters.Tallies;
  ResultWriter& results = *run.Outputs;
  Utf8MarcRecordClass& oclc = run.OclcRecordObject.Record();
  Utf8MarcRecordClass& base = run.BaseRecordObject.Record();
  const int oclcFormat = run.Record.OclcFormatIndex;

  // Permission.
  if (!reader.OperatorBibUpdate()) {
    ListRecord(tallies.NotAllowed, number);
    return MatchEnd::NextNumber;
  }

  // Retrieval, with what the update is to be checked against (a test run
  // checks as a production run writes). The master's date and the history
  // come first: a change made while the record is read shows in them at the
  // write.
  RetrievedValues retrieved;
  // Once the operator's session is open, through its kept statement.
  const std::optional<int> numberValue =
      run.SignedOn && AllDigits(number) ? RecordNumberValue(number) : std::nullopt;
  if (!numberValue || !run.Batch().ReadDatesBeforeRecord(*numberValue, retrieved.MasterUpdated, retrieved.History)) {
    ReadBibMasterDateAndHistory(reader, run.SharedResultSet, number, retrieved.MasterUpdated, retrieved.History);
  }
  reader.RetrieveBibRecord(number);
  // The text the catalogue holds now; for a record the run replaced, its
  // text as it stood before, which a later match checks, as a test run
  // checks it.
  const std::string textNow = reader.BibRecord();
  std::optional<std::string> asItStood = run.Taken.TextAsItStood(number);
  const std::string retrievedText = asItStood ? std::move(*asItStood) : textNow;
  std::string catalogueRecordText = retrievedText;
  state.CurrentZerudidBibId = number;
  run.Record.CatalogueRetrieved = true;
  CountFormat(state, oclcFormat, C::ZerudidRecordsRetrieved);
  // A record an earlier input record took that another session changed or
  // deleted since: the run leaves it as it is, and its checks, made against
  // the record as it stood, would say what it no longer holds.
  if (const std::optional<TakenBy> taken = run.Taken.Find(number)) {
    if (const SinceTaken since = run.Taken.Since(number, textNow); since != SinceTaken::AsLeft) {
      run.Record.CatalogueLeftAlone = true;
      MetAgain(run, number, *taken, since, oclcFormat);
      return MatchEnd::NextNumber;
    }
  }
  try {
    retrieved.LastModified = reader.BibDateLastModifiedVB();
  } catch (const LockWaitEnded&) {
    throw;
  } catch (const RaisedError&) {
    // Without the date the record cannot be replaced safely; see the update.
  }
  retrieved.Suppressed = reader.BibRecordIsSuppressed();
  retrieved.OwningLibraryText = Trim(reader.BibOwningLibraryNumber());
  retrieved.OwningLibrary = LibraryNumber(retrieved.OwningLibraryText);
  base.SetMarcRecordIn(catalogueRecordText);
  // Fields of the catalogue record that no record object here can hold: the
  // record is not to be replaced without them.
  const std::vector<std::string> catalogueFieldsNotHeld = base.FieldsNotHeld();
  // Text the record object holds otherwise than it reads it: written back,
  // the record would say something else, so it is left as it is.
  const std::string notHeldAsRead = CatalogueReadingRefusal(retrievedText, base);

  // The access-point component.
  bool catalogueChangedByComponent = false;
  std::optional<CatalogueRecordVerdict> verdict;
  if (options.StandardRdaAccessChanges) {
    RdaAccessPointComponent& component = run.AccessPoints();
    component.RecordIn(catalogueRecordText, AccessRecordKind::kCatalogue, number);
    verdict.emplace(component, number);
    if (component.ProcessRecord()) {
      catalogueRecordText = component.RecordOut();
      CountFormat(state, oclcFormat, C::ZerudidRdaAccessPointChanges);
      catalogueChangedByComponent = true;
    }
    const int items = component.ItemCount();
    for (int item = 0; item < items; ++item) {
      YieldToEvents();
      component.HandleItem(item);
    }
  }

  run.CatalogueFormatIndex = RecordFormatIndex(base);

  // Owning library; a number that is no row of the counters counts in none.
  state.CurrentLibraryId = LibraryRow(state.Counters, retrieved.OwningLibrary) ? static_cast<int>(retrieved.OwningLibrary) : -1;
  if (RunCounterRow* row = LibraryRow(state.Counters, state.CurrentLibraryId)) ++(*row)[C::ZerudidRecordsRetrieved];
  if (!settings.Connection.AllOwningLibraries &&
      settings.Connection.OwningLibraryString.find(" " + retrieved.OwningLibraryText + " ") == std::string::npos) {
    if (verdict) verdict->NotSaved("another library's record");
    CountBoth(state, run.CatalogueFormatIndex, C::ExcludedByOwningLibrary);
    return MatchEnd::NextNumber;
  }

  // A catalogue record that is not what it says it is: any reading of its
  // text would be a guess, and a guess written back would stand as the
  // catalogue's text.
  if (const std::string refusal = CatalogueTextRefusal(retrievedText); !refusal.empty()) {
    if (verdict) verdict->NotSaved(refusal);
    ListRecord(tallies.IllFormedCatalogue, number, refusal);
    run.Record.CatalogueLeftAlone = true;
    return MatchEnd::NextNumber;
  }
  if (!notHeldAsRead.empty()) {
    if (verdict) verdict->NotSaved(notHeldAsRead);
    ListRecord(tallies.NotHeldCatalogue, number, notHeldAsRead);
    run.Record.CatalogueLeftAlone = true;
    return MatchEnd::NextNumber;
  }
  // The number the record holds as its own, which the transfer replaces.
  const std::string ownNumber = OwnOclcNumber(base);
  // A record that holds another current OCLC number is another OCLC
  // record's: it keeps its own number.
  if (const std::string own =
          AnotherCurrentOclcNumber(base, run.Record.PrimaryOclcNumber, run.Record.Collected019Fields);
      !own.empty()) {
    if (verdict) verdict->NotSaved("the record holds another current OCLC number");
    OtherOclcRecord(run, number, own);
    return MatchEnd::NextNumber;
  }

  // A record the catalogue holds in MARC-8 is worked on as the UTF-8 record
  // of the same text is, once read, and so written in the form a later run
  // reads back unchanged.
  catalogueRecordText = RecordTextInUtf8(run, catalogueRecordText);

  // Record formats.
  if (run.CatalogueFormatIndex != oclcFormat) {
    CountBoth(state, oclcFormat, C::WrongRecordType);
    results.WriteResult(oclcFormat, kWrongType,
                        "Match present but wrong record type (" + std::string(FormatLongName(oclcFormat)) +
                            " versus " + std::string(FormatLongName(run.CatalogueFormatIndex)) + ")",
                        "");
    if (options.FormatMismatchAction == 1) return MatchEnd::NextNumber;
  }

  // Base record, and the options of its direction.
  const int direction = ChooseBaseRecord(run.CatalogueFormatIndex, oclc, base, state.OclcRecordText, catalogueRecordText,
                                         number, state, results);
  state.CatalogueIsBase = direction == kCatalogueBaseRow;
  if (verdict && !state.CatalogueIsBase) verdict->OclcRecordIsBase();
  const DirectionOptionSet& chosen = settings.Directions[direction == kOclcBaseRow ? kOclcBaseRow : kCatalogueBaseRow];
  // The two records' vernacular text, held as one from before the remove
  // list to the end of the transfer: a field the list takes goes with its
  // 880s, and the 880s it takes stand where nothing comes in their place.
  MatchVernacular vernacular(base, oclc, &run.Record.Forms, !state.CatalogueIsBase);
  if (InBlankList(chosen.RemoveTheseExpanded, "880")) vernacular.TakeBase880s();
  DeleteListedFields(base, chosen.RemoveTheseExpanded, true);
  run.Record.BaseStageReached = true;
  state.TransferOptions = chosen;
  state.TransferOptions.Note040Copy = " " + chosen.Note040Copy + " ";
  const int& format = run.CatalogueFormatIndex;

  // Titles.
  if (!TitlesMatch(oclc, base)) {
    CountBoth(state, format, C::TitleMismatchRejected);
    results.WriteResult(format, kTitlesDiffer, "Match present but titles do not match", "");
    if (options.TitleMismatchAction == 1) return MatchEnd::NextNumber;
  }

  // 880 fields.
  if (LocationInList(chosen.OtherFieldsExpanded, "880")) {
    std::string detail;
    const int pairing = Check880Pairing(nullptr, oclc, base, detail);
    if (pairing != kNoLinkedFields && pairing != kAllPairedAllLinked && options.Mismatch880Action == 1) {
      results.WriteResult(format, kUnmatched880,
                          detail.empty() ? "Paired fields to not line up perfectly"
                                         : "Paired fields to not line up perfectly: " + detail,
                          "");
      return MatchEnd::NextNumber;
    }
  }

  // Language of cataloguing.
  if (base.FldFindFirst("040") && base.SfdFindFirst("b") && base.SfdNorm() != "ENG") {
    results.WriteResult(format, kNonEnglish, "Non-English record", "");
  }

  if (base.Leader().empty()) {
    ListRecord(tallies.Empty, number);
    return MatchEnd::NextNumber;
  }

  if ((format == 7 || format == 8) && oclc.Get008Value(6, 1) != base.Get008Value(6, 1)) {
    CountBoth(state, format, C::PublicationStatusChanged);
    results.WriteResult(format, kSerialStatusChanged, "Publication status changed", "");
  }

  // A run works on a record once: a record an earlier input record took
  // stays as that one left it. Otherwise it is this input record's for the
  // rest of the run, whatever becomes of the match.
  if (const std::optional<TakenBy> taken = run.Taken.Find(number)) {
    if (verdict) verdict->NotSaved("an earlier input record of the run took the record");
    MetAgain(run, number, *taken, SinceTaken::AsLeft, format);
    return MatchEnd::NextNumber;
  }
  // A record that would take a number of an earlier input record keeps its
  // own: the next run would meet it through that record first.
  if (const std::optional<EarlierHolder> holder = EarlierHolderOfNumberGiven(run, ownNumber)) {
    if (verdict) verdict->NotSaved("an earlier input record holds or cancels the number it would take");
    NumberOfAnEarlierRecord(run, number, ownNumber, *holder);
    return MatchEnd::NextNumber;
  }
  run.Taken.Take(number, run.Record.InputPosition, run.Record.PrimaryOclcNumber, textNow);

  // From here on the counts stand only if the record is written.
  const MatchCounts before(state.Counters, state.CurrentLibraryId);
  CountsStandOnlyIfLanded counts(run, before, number);

  bool transferFlag = false;
  // Which of the OCLC record's changed fields the transfer copies, for the
  // access-point log.
  const bool followOclcChanges = verdict && run.AccessPoints().HasOclcChanges();
  std::vector<std::string> copiedFields;
  TransferFields(state, results, oclc, base, run.Record.PrimaryOclcNumber, run.Record.Collected019Fields,
                 transferFlag, run.CatalogueFormatIndex,
                 followOclcChanges && state.CatalogueIsBase ? &copiedFields : nullptr, &vernacular);
  if (followOclcChanges) {
    verdict->OclcChangesIn(
        run.AccessPoints().OclcChangesAmong(state.CatalogueIsBase ? copiedFields : AllFieldLines(base)));
  }

  if (!transferFlag) {
    const bool baseChangedByComponent =
        state.CatalogueIsBase ? catalogueChangedByComponent : run.Record.OclcChangedByComponent;
    if (!options.ChangesOnlyIfTransferred && baseChangedByComponent) {
      CountFormat(state, format, C::SavedOnlyForRdaAccessChanges);
      transferFlag = true;
    }
    if (!transferFlag && options.OclcBaseOverlayAlways && !state.CatalogueIsBase) {
      CountFormat(state, format, C::SavedOnlyForOclcBase);
      transferFlag = true;
    }
  }

  // RDA changes to the base record.
  if (!options.ChangesOnlyIfTransferred || transferFlag) {
    const LocationHints hints = ReadLocationHints(reader, run.SharedResultSet, number, options);
    RdaAssistantBibClass& assistant = run.Assistant;
    assistant.SetBibMicroformLocation(hints.Microform);
    assistant.SetBibOnlineLocation(hints.Online);
    std::string text = base.MarcRecordOut();
    assistant.BibliographicAddFields(text, base, true);
    if (assistant.MarcRecordChanged()) {
      if (!transferFlag) {
        CountFormat(state, format, C::SavedOnlyForRdaDescriptionChanges);
        transferFlag = true;
      }
      const std::pair<bool, Counter> flags[] = {
          {assistant.Bib245WasExpanded(), C::Expanded245Records},
          {assistant.Bib245HWasRemoved(), C::Removed245hRecords},
          {assistant.Bib255WasExpanded(), C::Expanded255Records},
          {assistant.Bib260WasExpanded(), C::Expanded260Records},
          {assistant.Bib300WasExpanded(), C::Expanded300Records},
          {assistant.Bib5xxWasExpanded(), C::Expanded5xxRecords},
          {assistant.Bib3xxWasAdded(), C::Generated33xRecords},
          {assistant.Bib502WasRecast(), C::Recast502Records},
      };
      for (const auto& [set, counter] : flags) {
        if (set) CountBoth(state, format, counter);
      }
    }
    NameUnchanged880s(state, base, assistant.Bib880sNotChanged());
  }

  // Steps that took fields away and brought them back as they were leave
  // the record as it was read: nothing to replace, and nothing they counted
  // stands.
  std::string_view notSavedWhy = "nothing transferred";
  const std::string newRecordText = transferFlag ? base.MarcRecordOut() : std::string();
  if (transferFlag && SameRecordApartFrom005(newRecordText, retrievedText)) {
    before.Restore(state.Counters);
    transferFlag = false;
    notSavedWhy = "the record came out as it was read";
  }
  if (!transferFlag) {
    if (verdict) verdict->NotSaved(notSavedWhy);
    results.WriteResult(format, kNoChangeButOk, "Record not changed, but that's OK", "");
    return MatchEnd::NextNumber;
  }

  // A changed record.
  if (run.CancelRequested()) {
    if (verdict) verdict->NotSaved("the run was cancelled");
    before.Restore(state.Counters);
    return MatchEnd::EndLoop;
  }
  if (newRecordText.empty()) {
    if (verdict) verdict->NotSaved("the changed record cannot be written");
    // Nothing that could be written: neither a report nor the catalogue gets it.
    before.Restore(state.Counters);
    ListFailedUpdate(state, number, "the changed record cannot be written (" + base.MarcRecordOutError() + ")");
    return MatchEnd::NextNumber;
  }
  // A field the record object cannot hold is the record's, not the
  // catalogue's failing: the record is listed with those left as they are.
  if (const std::string fields = FieldsNotHeldRefusal(catalogueFieldsNotHeld); !fields.empty()) {
    if (verdict) verdict->NotSaved(fields);
    before.Restore(state.Counters);
    ListRecord(tallies.NotHeldCatalogue, number, fields);
    run.Record.CatalogueLeftAlone = true;
    return MatchEnd::NextNumber;
  }
  const std::string refusal = Utf8Refusal(newRecordText);
  if (!refusal.empty()) {
    if (verdict) verdict->NotSaved(refusal);
    before.Restore(state.Counters);
    ListFailedUpdate(state, number, refusal);
    return MatchEnd::NextNumber;
  }
  CountBoth(state, format, C::RecordsChanged);
  const bool firstChange = CountChanged(run, number);
  counts.CountedAsChanged(firstChange);

  // A test run makes every check a production run makes before it writes,
  // the component's own included, and only stops short of the write: what
  // it forecasts is what a production run does.
  const bool production = options.ProductionRun;
  if (verdict) {
    verdict->NotSaved(production ? "the catalogue record was not replaced"
                                 : "the catalogue record would not be replaced");
  }
  // What the searches find the record by, before the write changes it, and
  // after.
  std::vector<OclcNumberIndexRow> rowsAsTheyStood;
  std::vector<OclcNumberIndexRow> rowsWritten;
  if (production && AllDigits(number)) {
    rowsAsTheyStood = ReadOclcNumberRows(reader, run.SharedResultSet, number);
    rowsWritten = OclcNumberRowsOf(base);
  }
  // What the reader read of this record is in hand: it lets go of it before
  // the operator's connection checks or writes, which may have to wait for
  // a change to the catalogue's tables that in turn waits for the reader.
  reader.CloseCursors();
  BatchCatalogingComponent& batch = run.Batch();
  const WaitsShown waits(run, batch);
  if (!run.SignedOn && !run.SignOnFailed) {
    const ConnectionSettings& connection = settings.Connection;
    const int code = batch.SignOn(connection.ZerudidPath, connection.WriteUid, connection.WritePwd);
    if (batch.WaitCancelled()) {
      // A cancel asked while the sign-on waited for another session.
      TakeBack(run, before, number, firstChange);
      return MatchEnd::EndLoop;
    }
    if (code != kBatchSuccess && production) {
      TakeBack(run, before, number, firstChange);
      tallies.RunErrorText = SignOnErrorLine(code, batch.SignOnDetail());
      run.Ui.Messages.ShowMessage(SignOnMessage(code, batch.SignOnDetail()), "Tamsel");
      return MatchEnd::EndLoop;
    }
    if (code != kBatchSuccess) {
      // A test run forecasts on: what it cannot check it says at its end.
      run.SignOnFailed = true;
      tallies.TestRunSignOnText = TestRunSignOnLine(code, batch.SignOnDetail());
    } else {
      run.SignedOn = true;
      YieldToEvents();
      if (run.CancelRequested()) {
        TakeBack(run, before, number, firstChange);
        return MatchEnd::EndLoop;
      }
    }
  }

  const std::optional<int> bibId = RecordNumberValue(number);
  if (!bibId) {
    TakeBack(run, before, number, firstChange);
    ListFailedUpdate(state, number, CodeAndText(kBatchRecordNumberNotValid));
    return MatchEnd::NextNumber;
  }
  if (!retrieved.LastModified || !retrieved.MasterUpdated || !retrieved.History) {
    TakeBack(run, before, number, firstChange);
    ListFailedUpdate(state, number,
                     !retrieved.LastModified ? "the record's date of last change could not be read"
                     : !retrieved.History    ? "the record's history could not be read"
                                             : "the date of the record's master row could not be read");
    return MatchEnd::NextNumber;
  }
  // Nothing is replaced that the archive does not hold: a report file that
  // fails ends the run before the update (the reason is the run's error).
  if (production && !run.Outputs->WriteArchiveCopy(format, retrievedText)) {
    TakeBack(run, before, number, firstChange);
    return MatchEnd::EndLoop;
  }
  if (production) counts.ArchiveCopyWritten();
  // Nor one the run could not meet again as it stood: its own copy that
  // cannot be kept ends the run before the update too.
  KeptAsItStood kept;
  if (std::string why;
      production && !run.Taken.KeepAsItStands(retrievedText, rowsAsTheyStood, rowsWritten, kept, why)) {
    run.Outputs->TakeBackArchiveCopy();
    TakeBack(run, before, number, firstChange);
    tallies.RunErrorText = "Run stopped at input record " + std::to_string(run.Record.InputPosition) +
                           ": the run's copy of record " + number + " as it stands cannot be kept in the folder " +
                           run.Taken.KeptFolder() + " (" + why + "); the record was left as it was";
    return MatchEnd::EndLoop;
  }
  std::string resultText;
  std::string detailText;
  const BibDatesRead datesRead{*retrieved.LastModified, *retrieved.MasterUpdated, retrieved.Suppressed,
                               std::move(retrieved.History)};
  const int owningLibrary = static_cast<int>(retrieved.OwningLibrary);
  // The write is a production run's alone; a test run makes its checks,
  // unless it could not sign on.
  int code = kBatchSuccess;
  if (production) {
    code = batch.UpdateBibRecord(*bibId, newRecordText, datesRead, owningLibrary, settings.Connection.Happening,
                                 resultText, detailText);
  } else if (run.SignedOn) {
    code = batch.CheckBibRecordUpdate(*bibId, newRecordText, datesRead, owningLibrary, settings.Connection.Happening,
                                      resultText, detailText);
  }
  // Like a lost read connection, a lost write connection ends the run: no
  // later record could be written either.
  const auto stopForLostConnection = [&] {
    tallies.RunErrorText = "Run stopped at input record " + std::to_string(run.Record.InputPosition) +
                           ": the connection for writing to the catalogue was lost (" +
                           detailText.substr(0, detailText.find_first_of("\r\n")) + ")";
    return MatchEnd::EndLoop;
  };
  if (batch.WaitCancelled()) {
    // A cancel asked while the write waited for another session: nothing
    // of it was done, and the record stays as it was.
    if (verdict) verdict->NotSaved("the run was cancelled");
    if (production) run.Outputs->TakeBackArchiveCopy();
    TakeBack(run, before, number, firstChange);
    return MatchEnd::EndLoop;
  }
  if (code != kBatchSuccess && batch.MayHaveReplaced()) {
    // The commit was sent and its answer lost: the record may hold the new
    // text, so its previous one stays in the archive, and it is listed
    // apart, neither updated nor refused.
    static constexpr std::string_view kMaybe =
        "may have been replaced: the connection was lost before the answer to its commit came";
    if (verdict) verdict->NotSaved(kMaybe);
    TakeBack(run, before, number, firstChange);
    ListRecord(tallies.MaybeReplaced, number, std::string(kMaybe));
    return stopForLostConnection();
  }
  if (code != kBatchSuccess) {
    if (production) run.Outputs->TakeBackArchiveCopy();
    TakeBack(run, before, number, firstChange);
    const std::string firstLine = detailText.substr(0, detailText.find('\n'));
    if (code == kBatchCannotUpdate && detailText.starts_with(kHistoryAheadOfClock)) {
      // Left as it is by this program, not refused by the catalogue: listed
      // apart, with the row's date.
      ListRecord(tallies.HistoryAhead, number, firstLine);
      return run.Outputs->Stopped() ? MatchEnd::EndLoop : MatchEnd::NextNumber;
    }
    // A busy catalogue is said so: the record can be run again later; a
    // record changed since it was read, with what changed; a replacement the
    // catalogue refused, in the catalogue's own words (a lost connection's
    // are the run's error line).
    std::string reason = CodeAndText(code);
    if (detailText.starts_with(kCatalogueBusy) || code == kBatchUpdatedSinceRead || code == kBatchCannotUpdate ||
        ((code == kBatchNoSecurity || code == kBatchServerReadOnly) && !firstLine.empty())) {
      reason += ": " + firstLine;
    }
    ListFailedUpdate(state, number, reason);
    if (code == kBatchCannotConnect) return stopForLostConnection();
    // A catalogue that takes no writes now (read-only, no room for a change,
    // no journal) refuses every later record too: the run stops, as a
    // sign-on refused so stops it.
    if (batch.TakesNoWrites()) {
      tallies.RunErrorText = "Run stopped at input record " + std::to_string(run.Record.InputPosition) +
                             ": the catalogue takes no writes: " + reason;
      return MatchEnd::EndLoop;
    }
    return run.Outputs->Stopped() ? MatchEnd::EndLoop : MatchEnd::NextNumber;
  }

  counts.Landed();
  run.Taken.MarkChanged(number);
  if (!production) {
    if (verdict) verdict->NotSaved("test run");
    results.WriteResult(format, kModifiedText, "", "");
    results.WriteResult(format, kModifiedRtf, "", "");
    results.WriteResult(format, kArchive, "", retrievedText);
    results.WriteResult(format, kModifiedMarc, "", newRecordText);
    return MatchEnd::NextNumber;
  }
  if (verdict) verdict->Saved();
  run.Taken.Replaced(number, batch.WrittenRecord(), kept);
  // The text and RTF displays show the record as the catalogue now holds it,
  // with the 005 of its replacement; the MARC copy belongs to test runs only.
  base.SetMarcRecordIn(batch.WrittenRecord());
  results.WriteResult(format, kModifiedText, "", "");
  results.WriteResult(format, kModifiedRtf, "", "");
  // Replaced, as a new connection found after the answer to the commit was
  // lost with the connection.
  if (!batch.SignedOn()) return stopForLostConnection();
  return run.Outputs->Stopped() ? MatchEnd::EndLoop : MatchEnd::NextNumber;
}

}  // namespace tamsel
