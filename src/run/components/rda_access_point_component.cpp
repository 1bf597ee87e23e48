/*
 * Applies the standard RDA access-field changes to each record handed in and keeps a log of the
 * set-up values and of every changed field. Set-up rows pass through SetUpCall, which checks their
 * order and logs them; lines logged before row 18 names the log wait in pendingLog_ and are
 * written after the log's header once the file is made. RecordIn starts a record and first writes
 * whatever the previous one left unwritten; ProcessRecord changes it. An unnamed record's changes
 * are written through HandleItem or at the next record, while a named record's changes are held
 * until RecordSaved, RecordNotSaved or RecordNotUsed gives them their mark.
 */
#include "run/components/rda_access_point_component.h"

#include <algorithm>

#include "charsets/decomposition.h"
#include "platform/folders.h"
#include "run/transfer/field_lines.h"
#include "run/settings/truth_text.h"
#include "run/state/counted_text.h"

namespace tamsel {

RdaAccessPointComponent::RdaAccessPointComponent() = default;

namespace {

// The mark for held changes whose record never got an outcome, written when another record of the
// same kind comes in or at destruction.
constexpr std::string_view kOutcomeNotTold = ", not told whether saved";

std::string_view OnOff(bool value) { return value ? "on" : "off"; }

// A field line as OclcChangesAmong compares it: without $6, precomposed
// letters decomposed.
std::string ComparisonLine(std::string_view line) {
  // $6 is removed before decomposing, so that both sides of a comparison are stripped and
  // decomposed the same way; the `changed` flag is not used.
  std::string out = LineWithoutLinkage(line);
  if (!MayNeedDecomposition(out)) return out;
  bool changed = false;
  return DecomposeUnicodeCharactersInString(out, changed);
}

}  // namespace

RdaAccessPointComponent::~RdaAccessPointComponent() {
  // Order matters: the last record's unwritten unnamed changes come first, then the held OCLC and
  // catalogue changes, and the totals line comes last.
  LogUnhandledChanges();
  WriteHeld(AccessRecordKind::kOclc, kOutcomeNotTold);
  WriteHeld(AccessRecordKind::kCatalogue, kOutcomeNotTold);
  Log(Counted(recordsSeen_, "record") + " examined, " + std::to_string(recordsChanged_) + " changed, " +
      Counted(fieldsChanged_, "access field") + " changed");
}

void RdaAccessPointComponent::Log(std::string_view line) {
  if (!log_) {
    // Lines before the log has its name wait for it.
    if (logPath_.empty()) pendingLog_.append(line).append("\n");
    // Once a log path is set but the file could not be made, lines are dropped rather than
    // buffered.
    return;
  }
  *log_ << line << '\n';
  // Only the first write failure is kept, so later failures do not replace the reason.
  if (!*log_ && logError_.empty()) logError_ = "cannot write " + logPath_;
}

void RdaAccessPointComponent::SetUpCall(int order, std::string_view name, std::string_view shown) {
  // An equal number counts too, so a repeated row is reported. After calls 7 then 5, the count
  // goes up and the last call becomes 5, so a 6 that follows is not counted.
  if (order <= lastSetUpCall_) {
    ++outOfOrder_;
    Log("set-up call " + std::to_string(order) + " came after call " + std::to_string(lastSetUpCall_));
  }
  lastSetUpCall_ = order;
  // A row without a name is a value the run fixes, no cataloguer's choice.
  if (name.empty()) return;
  Log("set-up " + std::to_string(order) + " " + std::string(name) + ": " + VisibleForLog(shown));
}

void RdaAccessPointComponent::SetSetting(int order, std::string_view value) {
  if (order == 1) {
    rules_.Violoncello650 = IsTruthText(value);
    SetUpCall(order, "ChangeVioloncello650", OnOff(rules_.Violoncello650));
    return;
  }
  // The empty name makes SetUpCall check the order without logging the value.
  SetUpCall(order, "", value);
}

void RdaAccessPointComponent::SetChangeVioloncello(bool value) {
  rules_.Violoncello655 = value;
  SetUpCall(7, "ChangeVioloncello (in 655)", OnOff(value));
}

void RdaAccessPointComponent::SetValidationFolder(std::string_view value) {
  validationFolder_ = value;
  SetUpCall(8, "ValidationFolder", value);
}

void RdaAccessPointComponent::SetDataSourceName(std::string_view value) {
  dataSourceName_ = value;
  SetUpCall(11, "DataSourceName", value);
}

void RdaAccessPointComponent::SetTablePrefix(std::string_view value) {
  tablePrefix_ = value;
  SetUpCall(12, "TablePrefix", value);
}

void RdaAccessPointComponent::SetPassword(std::string_view value) {
  // Only whether one was given; the password itself is neither kept nor
  // written.
  passwordGiven_ = !value.empty();
  SetUpCall(13, "Password", passwordGiven_ ? "(given, not logged)" : "(none)");
}

void RdaAccessPointComponent::SetUserId(std::string_view value) {
  userId_ = value;
  SetUpCall(14, "UserId", value);
}

void RdaAccessPointComponent::SetReportsFolder(std::string_view value) {
  reportsFolder_ = value;
  SetUpCall(17, "ReportsFolder", value);
}

void RdaAccessPointComponent::SetLogFileName(std::string_view value) {
  // The reports folder is joined to the name as it is, with no separator added, so row 17 has to
  // come before row 18 for the folder to count.
  logPath_ = ToForwardSlashes(reportsFolder_ + std::string(value));
  // Drops any earlier log before a new file is made, so a second row 18 starts a fresh log.
  log_.reset();
  logError_.clear();
  // A new file, never one already there nor through a link.
  auto file = std::make_unique<NewFileStream>(logPath_);
  if (file->is_open()) {
    log_ = std::move(file);
    *log_ << "RDA access-point component: standard RDA changes to access fields, each change listed with its "
             "record and whether that record was saved; control characters are shown as escapes, \\xHH "
             "(C0 controls, DEL) or \\uHHHH (C1 controls, line and paragraph separators)\n"
          << pendingLog_;
  } else {
    logError_ = "cannot create " + logPath_ + ": " + file->ErrorText();
  }
  // Buffered lines are cleared on failure as well, so they are lost when the file cannot be made.
  pendingLog_.clear();
  // Logged after the file is opened, so row 18's own line goes into the new log.
  SetUpCall(18, "LogFileName", value);
}

void RdaAccessPointComponent::RecordIn(std::string_view record) { RecordIn(record, AccessRecordKind::kUnnamed, ""); }

void RdaAccessPointComponent::RecordIn(std::string_view record, AccessRecordKind kind, std::string_view number) {
  LogUnhandledChanges();
  // The run did not say what became of the last record of this kind.
  WriteHeld(kind, kOutcomeNotTold);
  record_.assign(record);
  kind_ = kind;
  number_.assign(number);
  controlNumber_.clear();
  changes_.clear();
  changeLogged_.clear();
  // Also gives an unnamed record its number in RecordName.
  ++recordsSeen_;
}

std::string RdaAccessPointComponent::RecordName() const {
  switch (kind_) {
    case AccessRecordKind::kOclc:
      return "OCLC record " + VisibleForLog(number_) + " of the input file";
    case AccessRecordKind::kCatalogue:
      return "catalogue record " + VisibleForLog(number_);
    case AccessRecordKind::kUnnamed:
      break;
  }
  return "record " + std::to_string(recordsSeen_);
}

std::string RdaAccessPointComponent::RecordWithControlNumber() const {
  return RecordName() + (controlNumber_.empty() ? " (no 001)" : " (001 " + VisibleForLog(controlNumber_) + ")");
}

RdaAccessPointComponent::HeldChanges* RdaAccessPointComponent::HeldFor(AccessRecordKind kind) {
  if (kind == AccessRecordKind::kOclc) return &heldOclc_;
  if (kind == AccessRecordKind::kCatalogue) return &heldCatalogue_;
  return nullptr;
}

bool RdaAccessPointComponent::ProcessRecord() {
  LogUnhandledChanges();
  changes_.clear();
  changeLogged_.clear();
  HeldChanges* held = HeldFor(kind_);
  // Emptied before the change is made, so a record that is left alone or unchanged leaves nothing
  // held for its kind.
  if (held) {
    held->Changes.clear();
    held->WentTo.clear();
  }
  AccessPointOutcome outcome = ChangeAccessFields(record_, rules_);
  controlNumber_ = std::move(outcome.ControlNumber);
  if (!outcome.LeftAlone.empty()) {
    Log(RecordName() + " left as it is: " + VisibleForLog(outcome.LeftAlone));
    // A record left alone keeps record_ as given, with no changes.
    return false;
  }
  if (outcome.Changes.empty()) return false;
  record_ = std::move(outcome.Record);
  changes_ = std::move(outcome.Changes);
  // A named record's changes wait for its outcome; an unnamed one's for
  // HandleItem.
  changeLogged_.assign(changes_.size(), held != nullptr);
  if (held) {
    // The name is fixed now because the next RecordIn replaces number_ and controlNumber_ before
    // the outcome may arrive.
    held->Record = RecordWithControlNumber();
    held->Changes = changes_;
    // WentTo stays index-aligned with Changes; an empty entry means the outcome mark is used.
    held->WentTo.assign(changes_.size(), std::string());
  }
  ++recordsChanged_;
  fieldsChanged_ += static_cast<long>(changes_.size());
  return true;
}

void RdaAccessPointComponent::LogChange(std::string_view record, std::size_t index, const AccessFieldChange& change,
                                        std::size_t count, std::string_view mark) {
  // Changes are shown 1-based, such as "change 1 of 3".
  Log(std::string(record) + ", change " + std::to_string(index + 1) + " of " + std::to_string(count) + ", field " +
      VisibleForLog(change.Tag) + std::string(mark));
  Log("  was: " + FieldDataForLog(change.Before));
  Log("  now: " + FieldDataForLog(change.After));
}

void RdaAccessPointComponent::LogChangeOnce(std::size_t index) {
  if (changeLogged_[index]) return;
  changeLogged_[index] = true;
  LogChange(RecordWithControlNumber(), index, changes_[index], changes_.size(), "");
}

void RdaAccessPointComponent::LogUnhandledChanges() {
  for (std::size_t i = 0; i < changes_.size(); ++i) LogChangeOnce(i);
}

void RdaAccessPointComponent::WriteHeld(AccessRecordKind kind, std::string_view mark) {
  HeldChanges* held = HeldFor(kind);
  if (!held) return;
  for (std::size_t i = 0; i < held->Changes.size(); ++i) {
    const std::string& wentTo = held->WentTo[i];
    // A destination recorded by OclcChangesUsed replaces the outcome mark for that change only.
    LogChange(held->Record, i, held->Changes[i], held->Changes.size(), wentTo.empty() ? mark : wentTo);
  }
  // Clearing makes a second outcome call for the same kind write nothing.
  held->Changes.clear();
  held->WentTo.clear();
}

void RdaAccessPointComponent::RecordSaved(AccessRecordKind kind, std::string_view how) {
  // With `how` given as "as catalogue record 12", the mark reads ", saved as catalogue record 12".
  WriteHeld(kind, how.empty() ? std::string(", saved") : ", saved " + std::string(how));
}

void RdaAccessPointComponent::RecordNotSaved(AccessRecordKind kind, std::string_view why) {
  WriteHeld(kind, ", not saved: " + std::string(why));
}

void RdaAccessPointComponent::RecordNotUsed(AccessRecordKind kind, std::string_view why) {
  WriteHeld(kind, ", not used: " + std::string(why));
}

std::vector<std::size_t> RdaAccessPointComponent::OclcChangesAmong(const std::vector<std::string>& fieldLines) const {
  std::vector<std::size_t> found;
  if (heldOclc_.Changes.empty() || fieldLines.empty()) return found;
  // Only lines that begin with a change's tag can match one; the others
  // (most of a whole base record) are not made into comparison lines.
  std::vector<std::string> held;
  for (const std::string& line : fieldLines) {
    const bool tagged = std::any_of(heldOclc_.Changes.begin(), heldOclc_.Changes.end(),
                                    [&line](const AccessFieldChange& change) { return line.starts_with(change.Tag); });
    // Matching on the tag prefix only filters lines; the exact match comes below. A tag of "650"
    // keeps a line beginning "650" and skips "245".
    if (tagged) held.push_back(ComparisonLine(line));
  }
  for (std::size_t i = 0; i < heldOclc_.Changes.size(); ++i) {
    const AccessFieldChange& change = heldOclc_.Changes[i];
    const std::string wanted = ComparisonLine(change.Tag + change.After);
    for (const std::string& line : held) {
      // Each change is reported at most once, but one line can match several changes with equal
      // text.
      if (line == wanted) {
        found.push_back(i);
        break;
      }
    }
  }
  return found;
}

void RdaAccessPointComponent::OclcChangesUsed(const std::vector<std::size_t>& changes, std::string_view number,
                                              bool asBase, bool saved, std::string_view why) {
  std::string where = (asBase ? "taken into catalogue record " : "copied into catalogue record ") +
                      VisibleForLog(number) + (asBase ? " as part of its base record" : "") +
                      (saved ? " and saved there" : ", not saved: " + std::string(why));
  for (const std::size_t i : changes) {
    // Indices outside the held OCLC changes are skipped.
    if (i >= heldOclc_.WentTo.size()) continue;
    std::string& wentTo = heldOclc_.WentTo[i];
    // The first destination is joined with ", " and later ones with "; ", giving for example ",
    // copied into catalogue record 5 and saved there; taken into catalogue record 9 as part of its
    // base record and saved there".
    wentTo += wentTo.empty() ? ", " : "; ";
    wentTo += where;
  }
}

void RdaAccessPointComponent::HandleItem(int index) {
  // An out-of-range index is only logged, together with the number of changes there are.
  if (index < 0 || static_cast<std::size_t>(index) >= changes_.size()) {
    Log("HandleItem " + std::to_string(index) + ": the last record has " +
        Counted(static_cast<long long>(changes_.size()), "change"));
    return;
  }
  // For a named record this writes nothing, since ProcessRecord marked its changes as logged.
  LogChangeOnce(static_cast<std::size_t>(index));
}

}  // namespace tamsel
