#include "run/loop/oclc_record_step.h"

#include <optional>

#include "catalogue/zerudid_reader_class7.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/loop/one_match.h"
#include "run/loop/record_text_in_utf8.h"
#include "run/components/rda_access_point_component.h"
#include "run/state/record_formats.h"
#include "run/state/report_elements.h"
#include "run/loop/run_context.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/match_vernacular.h"

namespace tamsel {
namespace {

// Tells the access-point component, when the work on the OCLC record ends,
// that its changed fields that went into no catalogue record were not used,
// and why. The matches have told where the others went.
class OclcRecordVerdict {
 public:
  explicit OclcRecordVerdict(RdaAccessPointComponent& component) : component_(component) {}
  ~OclcRecordVerdict() {
    component_.RecordNotUsed(AccessRecordKind::kOclc, matched_ ? "copied into no catalogue record it matched"
                                                               : "no catalogue record matched");
  }
  OclcRecordVerdict(const OclcRecordVerdict&) = delete;
  OclcRecordVerdict& operator=(const OclcRecordVerdict&) = delete;

  void Matched() { matched_ = true; }

 private:
  RdaAccessPointComponent& component_;
  bool matched_ = false;
};

// Why the record class refused the record, for the summary's list.
std::string RefusalReason(Utf8MarcRecordClass& record) {
  const std::string& reason = record.IsMarcErrorText();
  return reason.empty() ? "not an ISO 2709 record" : reason;
}

}  // namespace

RecordEnd ProcessOclcRecord(RunContext& run, std::string text) {
  RunState& state = run.State;
  const RunSettings& settings = state.Settings;
  const RunOptions& options = settings.Options;
  RunTallies& tallies = state.Counters.Tallies;
  Utf8MarcRecordClass& oclc = run.OclcRecordObject.Record();

  // Start of the record.
  const long position = run.Record.InputPosition + 1;
  run.Record = OclcRecordInHand{};
  run.Record.InputPosition = position;
  // A step of the computer's clock since the last reading is met here.
  run.Clock.SetPlace("before input record " + std::to_string(position));
  run.Clock.Read();
  run.Clock.SetPlace("while input record " + std::to_string(position) + " was worked on");
  run.Search.Reset();
  run.Outputs->StartOclcRecord();
  ++tallies.RecordsRead;
  run.Ui.Progress.SetRecordsRetrieved("Read:  " + std::to_string(tallies.RecordsRead));
  YieldToEvents();

  text = RecordTextInUtf8(run, text);
  oclc.SetMarcRecordIn(text);
  if (oclc.FldCount() == 0) {
    // Nothing to match: it is listed, not reported as unmatched.
    const std::string line = "Input record " + std::to_string(position) + ": " + RefusalReason(oclc);
    tallies.RefusedInput.Add(line, line);
    return RecordEnd::Done;
  }
  ++run.MarcRecordsRead;
  state.OclcRecordText = text;
  state.CurrentOclcRecordText = text;
  run.Record.OclcFormatIndex = RecordFormatIndex(oclc);

  // Clean-up: the OCLC direction's remove list and the $5 rules. What the
  // list takes of its 880s is noted, for the record may become the base.
  const std::string_view removeList = settings.Directions[kOclcBaseRow].RemoveTheseExpanded;
  std::optional<OclcVernacularAsRead> asRead;
  if (!TrimView(removeList).empty()) asRead.emplace(oclc);
  bool cleaned = DeleteListedFields(oclc, removeList);
  if (asRead) asRead->RemoveListApplied(oclc);
  if (options.Subfield5RulesOn) cleaned = ApplySubfield5Rules(oclc, settings.Subfield5Rules) || cleaned;
  if (asRead) asRead->NoteTaken(oclc, run.Record.Forms);
  if (cleaned) {
    state.OclcRecordText = oclc.MarcRecordOut();
    state.CurrentOclcRecordText = state.OclcRecordText;
  }

  std::optional<OclcRecordVerdict> verdict;
  if (options.StandardRdaAccessChanges) {
    RdaAccessPointComponent& component = run.AccessPoints();
    component.RecordIn(state.OclcRecordText, AccessRecordKind::kOclc, std::to_string(run.Record.InputPosition));
    verdict.emplace(component);
    if (component.ProcessRecord()) {
      state.OclcRecordText = component.RecordOut();
      state.CurrentOclcRecordText = state.OclcRecordText;
      oclc.SetMarcRecordIn(state.OclcRecordText);
      run.Record.OclcChangedByComponent = true;
      ++state.Counters.FormatCounters[static_cast<std::size_t>(run.Record.OclcFormatIndex)][Counter::OclcRdaAccessPointChanges];
    }
  }

  // The RDA assistant's changes reach only the associated-OCLC files.
  run.Assistant.SetBibMicroformLocation(false);
  run.Assistant.SetBibOnlineLocation(false);
  // The forms they give its fields count in its matches: the catalogue
  // record was written with them.
  const std::vector<std::pair<int, std::string>> beforeRda = FieldTexts(oclc, !run.Record.Forms.Empty());
  run.Assistant.BibliographicAddFields(state.CurrentOclcRecordText, oclc, true);
  if (run.Assistant.MarcRecordChanged()) {
    NoteRdaForms(oclc, beforeRda, run.Record.Forms);
    oclc.SetMarcRecordIn(state.OclcRecordText);
  }

  ++state.Counters.FormatCounters[static_cast<std::size_t>(run.Record.OclcFormatIndex)][Counter::OclcRecordsRead];

  std::string matching;
  run.Search.SearchByOclcNumbers(oclc, run.Reader, run.SharedResultSet, matching, " ", true);
  run.Record.PrimaryOclcNumber = run.Search.PrimaryOclcNumber();
  run.Record.Collected019Fields = run.Search.Collected019Fields();
  std::string_view ids = TrimView(matching);
  if (verdict && !ids.empty()) verdict->Matched();

  if (ids.empty()) {
    if (!OmittedBy040Codes(oclc, options.OmitRecordsWithCertain040Codes)) {
      run.Outputs->WriteResult(run.Record.OclcFormatIndex, kNoMatchFound, "No match found in Zerudid", "");
    }
  }
  while (!ids.empty()) {
    YieldToEvents();
    const std::size_t blank = ids.find(' ');
    std::string_view id = ids.substr(0, blank);
    ids = blank == std::string_view::npos ? std::string_view() : ids.substr(blank + 1);
    if (!id.empty() && id.front() == '*') id.remove_prefix(1);
    if (id.empty()) continue;
    if (WorkOnMatch(run, std::string(id)) == MatchEnd::EndLoop) return RecordEnd::EndLoop;
  }
  run.Earlier.Add(run.Record.InputPosition, run.Record.PrimaryOclcNumber, run.Record.Collected019Fields);
  if (!run.Record.BaseStageReached && !run.Record.CatalogueLeftAlone && run.Record.CatalogueRetrieved) {
    run.Outputs->WriteResult(run.CatalogueFormatIndex, kNoMatchFound, "No relevant match found", "");
  }

  run.Outputs->WriteBlocks([&run](std::string_view bibId) {
    run.Reader.RetrieveBibRecord(bibId);
    return run.Reader.BibRecord();
  });
  return RecordEnd::Done;
}

}  // namespace tamsel
