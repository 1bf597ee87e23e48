/*
 * Holds the report dialog's state apart from any widgets: two name lists sorted without regard to
 * case, moves of the selected names between them, and the checks OK runs before accepting. The
 * result is handed back through `secret_` ("OK" or "CANCEL") together with `visible_`. `Show`
 * clears the result, so a dialog hidden any other way stays undecided and `Accepted` stays false.
 */
#include "app/report_work_dialog.h"

#include <algorithm>

#include "normalize/norm_string.h"
#include "platform/string_basics.h"

namespace tamsel::app {
namespace {

constexpr std::string_view kNoElementsMessage = "You cannot save a report that contains no elements";
constexpr std::string_view kNoNameMessage = "You must give the report a name";
constexpr std::string_view kReportNameMessage =
    "You cannot name your report 'Report'; please choose another name.";
constexpr std::string_view kBadCharacterMessage =
    "Report names may only contain A-Z, a-z, 0-9, space, comma, full stop, and hypyen";
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789 .-,";

bool LessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = LCaseChar(a[i]);
    const char y = LCaseChar(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  // When one name is a prefix of the other, the shorter sorts first, so "abc" comes before "ABCD".
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case fall back to a case-sensitive comparison, which keeps the order
  // strict.
  return a < b;
}

// The lowered character is looked up, so capitals pass as their small letters.
bool IsNameCharacter(char c) { return kNameCharacters.find(LCaseChar(c)) != std::string_view::npos; }

std::string CatalogueForm(std::string_view name) { return NormString(name, true); }

}  // namespace

void SortedNameList::Clear() {
  lines_.clear();
  selected_.clear();
}

void SortedNameList::Add(std::string name) {
  // upper_bound places a new name after any equal ones, so duplicates keep the order they were
  // added in.
  const auto at = std::upper_bound(lines_.begin(), lines_.end(), name,
                                   [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
  // The flag is inserted first, while `at` still points into `lines_`; inserting the name would
  // invalidate that iterator.
  selected_.insert(selected_.begin() + (at - lines_.begin()), false);
  lines_.insert(at, std::move(name));
}

std::vector<std::string> SortedNameList::TakeSelected() {
  std::vector<std::string> taken;
  // Walking from the end keeps the indexes of lines not yet visited valid as lines are erased. The
  // names come out in reverse order, which `Add` re-sorts anyway.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    if (!selected_[i]) continue;
    taken.push_back(std::move(lines_[i]));
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return taken;
}

void SortedNameList::SetSelected(int line, bool selected) {
  // Out-of-range lines are ignored.
  if (line >= 0 && line < static_cast<int>(lines_.size())) selected_[static_cast<std::size_t>(line)] = selected;
}

bool SortedNameList::IsSelected(int line) const {
  return line >= 0 && line < static_cast<int>(lines_.size()) && selected_[static_cast<std::size_t>(line)];
}

std::string CleanReportName(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (const char c : TrimView(typed)) {
    // Only spaces are collapsed, so "  My   report " becomes "My report".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

ReportWorkDialog::ReportWorkDialog(MessageBox& messages) : messages_(messages) {}

void ReportWorkDialog::SetExistingReports(const std::vector<ReportDefinition>* reports, int changingRow) {
  reports_ = reports;
  changingRow_ = changingRow;
}

void ReportWorkDialog::Show() {
  secret_.clear();
  visible_ = true;
}

void ReportWorkDialog::cmdReport_Click(int index) {
  SortedNameList& from = index == 1 ? available_ : contains_;
  SortedNameList& to = index == 1 ? contains_ : available_;
  if (index != 0 && index != 1) return;
  // Moved names take their sorted place in the other list and arrive unselected.
  for (std::string& name : from.TakeSelected()) to.Add(std::move(name));
}

bool ReportWorkDialog::NameClashes(std::string_view normalizedName) const {
  if (reports_ == nullptr) return false;
  // A change is recognised by its caption, which `ReportEditor` sets to "Change the '...' report".
  const bool changing = caption_.find("Change") != std::string::npos;
  for (std::size_t i = 0; i < reports_->size(); ++i) {
    // `changingRow_` counts from 1, so a value of 0 skips no report.
    if (changing && static_cast<int>(i + 1) == changingRow_) continue;
    // Names are compared in catalogue form, so names that differ only in what that form folds away
    // still clash.
    if (CatalogueForm((*reports_)[i].ReportName) == normalizedName) return true;
  }
  return false;
}

void ReportWorkDialog::cmdReportOK_Click(int index) {
  if (index == 1) {
    secret_ = "CANCEL";
    visible_ = false;
    return;
  }
  if (index != 0) return;
  // The checks run in this order and stop at the first failure. The failure is shown as a message
  // and the dialog stays visible.
  if (contains_.Empty()) {
    messages_.ShowMessage(kNoElementsMessage, "");
    return;
  }
  // The cleaned name is stored even when a later check fails.
  reportName_ = CleanReportName(reportName_);
  if (reportName_.empty()) {
    messages_.ShowMessage(kNoNameMessage, "");
    return;
  }
  const std::string normalized = CatalogueForm(reportName_);
  if (normalized == "REPORT") {
    messages_.ShowMessage(kReportNameMessage, "");
    return;
  }
  if (NameClashes(normalized)) {
    messages_.ShowMessage("You already have a report named '" + reportName_ + ". Choose another name", "");
    return;
  }
  if (!std::all_of(reportName_.begin(), reportName_.end(), IsNameCharacter)) {
    messages_.ShowMessage(kBadCharacterMessage, "");
    return;
  }
  // Setting the result and hiding together make `Accepted` true.
  secret_ = "OK";
  visible_ = false;
}

}  // namespace tamsel::app
