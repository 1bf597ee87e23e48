#include "run/components/rda_access_point_component.h"

#include "platform/folders.h"
#include "run/settings/truth_text.h"

namespace tamsel {

RdaAccessPointComponent::RdaAccessPointComponent() = default;

RdaAccessPointComponent::~RdaAccessPointComponent() {
  LogUnhandledChanges();
  Log(std::to_string(recordsSeen_) + " record(s) examined, " + std::to_string(recordsChanged_) + " changed, " +
      std::to_string(fieldsChanged_) + " access field(s) changed");
}

void RdaAccessPointComponent::Log(std::string_view line) {
  if (!log_) {
    // Lines before the log has its name wait for it.
    if (logPath_.empty()) pendingLog_.append(line).append("\n");
    return;
  }
  *log_ << line << '\n';
  if (!*log_ && logError_.empty()) logError_ = "cannot write " + logPath_;
}

void RdaAccessPointComponent::SetUpCall(int order, std::string_view name, std::string_view shown) {
  if (order <= lastSetUpCall_) {
    ++outOfOrder_;
    Log("set-up call " + std::to_string(order) + " came after call " + std::to_string(lastSetUpCall_));
  }
  lastSetUpCall_ = order;
  std::string line = "set-up " + std::to_string(order) + " " + std::string(name) + ": " + std::string(shown);
  Log(line);
}

void RdaAccessPointComponent::SetSetting(int order, std::string_view value) {
  if (order == 1) {
    rules_.Violoncello650 = IsTruthText(value);
    SetUpCall(order, "ChangeVioloncello650", value);
    return;
  }
  SetUpCall(order, "setting", value);
}

void RdaAccessPointComponent::SetChangeVioloncello(bool value) {
  rules_.Violoncello655 = value;
  SetUpCall(7, "ChangeVioloncello", value ? "-1" : "0");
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
  logPath_ = ToForwardSlashes(reportsFolder_ + std::string(value));
  log_.reset();
  logError_.clear();
  // A new file, never one already there nor through a link.
  auto file = std::make_unique<NewFileStream>(logPath_);
  if (file->is_open()) {
    log_ = std::move(file);
    *log_ << "RDA access-point component: standard RDA changes to access fields, each change listed\n" << pendingLog_;
  } else {
    logError_ = "cannot create " + logPath_ + ": " + file->ErrorText();
  }
  pendingLog_.clear();
  SetUpCall(18, "LogFileName", value);
}

void RdaAccessPointComponent::RecordIn(std::string_view record) {
  LogUnhandledChanges();
  record_.assign(record);
  controlNumber_.clear();
  changes_.clear();
  changeLogged_.clear();
  ++recordsSeen_;
}

bool RdaAccessPointComponent::ProcessRecord() {
  LogUnhandledChanges();
  changes_.clear();
  changeLogged_.clear();
  AccessPointOutcome outcome = ChangeAccessFields(record_, rules_);
  controlNumber_ = std::move(outcome.ControlNumber);
  if (!outcome.LeftAlone.empty()) {
    Log("record " + std::to_string(recordsSeen_) + " left as it is: " + outcome.LeftAlone);
    return false;
  }
  if (outcome.Changes.empty()) return false;
  record_ = std::move(outcome.Record);
  changes_ = std::move(outcome.Changes);
  changeLogged_.assign(changes_.size(), false);
  ++recordsChanged_;
  fieldsChanged_ += static_cast<long>(changes_.size());
  return true;
}

void RdaAccessPointComponent::LogChange(std::size_t index) {
  if (changeLogged_[index]) return;
  changeLogged_[index] = true;
  const AccessFieldChange& change = changes_[index];
  Log("record " + std::to_string(recordsSeen_) + " (001 " + controlNumber_ + "), change " + std::to_string(index + 1) +
      " of " + std::to_string(changes_.size()) + ", field " + change.Tag);
  Log("  was: " + FieldDataForLog(change.Before));
  Log("  now: " + FieldDataForLog(change.After));
}

void RdaAccessPointComponent::LogUnhandledChanges() {
  for (std::size_t i = 0; i < changes_.size(); ++i) LogChange(i);
}

void RdaAccessPointComponent::HandleItem(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= changes_.size()) {
    Log("HandleItem " + std::to_string(index) + ": the last record has " + std::to_string(changes_.size()) +
        " change(s)");
    return;
  }
  LogChange(static_cast<std::size_t>(index));
}

}  // namespace tamsel
