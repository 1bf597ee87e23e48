/*
 * Keeps the main window's report list in step with the caller's report definitions and the element
 * marks in `byElement_`, where 0 is a free element and -1 one held by a report. Selecting a line
 * rebuilds the "Report contains:" text from that report's element ids. Add and Change fill the
 * `ReportWorkDialog`, run it through the `ReportWorkRunner` and, if it is accepted, write the name
 * and ids back. Change and Remove first release the elements the report held. The dialog is
 * offered only elements that are free and have a name.
 */
#include "app/report_editor.h"

#include "run/state/record_formats.h"

namespace tamsel::app {
namespace {

constexpr std::string_view kSelectToChange = "Select a report name in the list, then click the 'Change' button";
constexpr std::string_view kSelectToRemove = "Select a report name int he list, then click the 'Remove' button";

}  // namespace

ReportEditor::ReportEditor(std::vector<ReportDefinition>& reports, ReportByElement& byElement,
                           const ReportElementTables& elements, ReportWorkDialog& dialog, ReportWorkRunner& runner,
                           MessageBox& messages)
    : reports_(reports),
      byElement_(byElement),
      elements_(elements),
      dialog_(dialog),
      runner_(runner),
      messages_(messages) {}

void ReportEditor::ListLoaded() {
  // The marks are rebuilt from the loaded reports before any dialog reads them.
  MarkUsedReportElements(reports_, byElement_);
  reportContains_.clear();
  selected_ = -1;
  if (!reports_.empty()) SelectReport(0);
}

void ReportEditor::SelectReport(int line) {
  // An out-of-range line, such as -1 from an emptied list, becomes no selection.
  selected_ = line >= 0 && line < static_cast<int>(reports_.size()) ? line : -1;
  lstReports_Click();
}

std::vector<std::string> ReportEditor::ReportNames() const {
  std::vector<std::string> names;
  names.reserve(reports_.size());
  for (const ReportDefinition& report : reports_) names.push_back(report.ReportName);
  return names;
}

std::vector<std::string> ReportEditor::ElementNames(std::string_view elementIds) const {
  std::vector<std::string> names;
  for (const int id : ReportElementNumbers(elementIds)) {
    const auto found = elements_.ElementNameById.find(id);
    // Ids that have no name in the tables are left out.
    if (found != elements_.ElementNameById.end()) names.push_back(found->second);
  }
  return names;
}

void ReportEditor::lstReports_Click() {
  if (!HasSelection()) {
    reportContains_.clear();
    return;
  }
  std::string text;
  for (const std::string& name : ElementNames(reports_[static_cast<std::size_t>(selected_)].ElementIds)) {
    // Two named elements A and B give "Report contains: A; B".
    if (!text.empty()) text += "; ";
    text += name;
  }
  reportContains_ = "Report contains: " + text;
}

void ReportEditor::ReleaseElements(std::string_view elementIds) {
  for (const int id : ReportElementNumbers(elementIds)) {
    const auto found = byElement_.find(id);
    // Only ids already in the map are freed; unknown ids are not added.
    if (found != byElement_.end()) found->second = 0;
  }
}

void ReportEditor::cmdReport_Click(int index) {
  switch (index) {
    case 0:
      dialog_.Contains().Clear();
      dialog_.SetReportName("");
      dialog_.SetCaption("Add a report");
      OpenDialog(true);
      break;
    case 1: {
      if (!HasSelection()) {
        messages_.ShowMessage(kSelectToChange, "");
        return;
      }
      const ReportDefinition& report = reports_[static_cast<std::size_t>(selected_)];
      dialog_.SetCaption("Change the '" + report.ReportName + "' report");
      dialog_.SetReportName(report.ReportName);
      dialog_.Contains().Clear();
      for (std::string& name : ElementNames(report.ElementIds)) dialog_.Contains().Add(std::move(name));
      OpenDialog(false);
      break;
    }
    case 2: {
      if (!HasSelection()) {
        messages_.ShowMessage(kSelectToRemove, "");
        return;
      }
      ReleaseElements(reports_[static_cast<std::size_t>(selected_)].ElementIds);
      // The report's elements are released before it is erased, while its ids can still be read.
      reports_.erase(reports_.begin() + selected_);
      selected_ = -1;
      if (reports_.empty()) {
        reportContains_.clear();
      } else {
        SelectReport(0);
      }
      break;
    }
    default:
      break;
  }
}

void ReportEditor::OpenDialog(bool adding) {
  dialog_.Available().Clear();
  // Every format/category pair is tried. An element is offered only when its mark is 0 and it has
  // a name.
  for (int f = 1; f <= kFormatCount; ++f) {
    for (int c = 1; c <= kCategoryCount; ++c) {
      const int id = ReportElementId(f, c);
      const auto held = byElement_.find(id);
      const auto name = elements_.ElementNameById.find(id);
      if (held != byElement_.end() && held->second == 0 && name != elements_.ElementNameById.end()) {
        dialog_.Available().Add(name->second);
      }
    }
  }
  // The dialog numbers reports from 1, so selected index 2 is passed as 3. The 0 passed when
  // adding matches no report.
  dialog_.SetExistingReports(&reports_, adding ? 0 : selected_ + 1);
  dialog_.Show();
  runner_.RunReportWork(dialog_);
  // On Cancel nothing changes, and the elements of a report being changed stay held.
  if (!dialog_.Accepted()) {
    dialog_.Hide();
    return;
  }

  std::size_t row = 0;
  if (adding) {
    reports_.emplace_back();
    row = reports_.size() - 1;
  } else {
    row = static_cast<std::size_t>(selected_);
    // The old elements are freed first. Those still in the report are marked -1 again below, and
    // those dropped stay free.
    ReleaseElements(reports_[row].ElementIds);
  }
  std::string ids;
  for (const std::string& name : dialog_.Contains().Lines()) {
    const auto found = elements_.ElementIdByName.find(name);
    // Names the tables do not know are dropped from the stored ids.
    if (found == elements_.ElementIdByName.end()) continue;
    byElement_[found->second] = -1;
    if (!ids.empty()) ids += ' ';
    // Ids are joined by spaces in the dialog's alphabetical order, for example "12 7".
    ids += std::to_string(found->second);
  }
  reports_[row].ReportName = dialog_.ReportName();
  reports_[row].ElementIds = std::move(ids);
  // Reselecting the row rebuilds the contains text for the new or changed report.
  SelectReport(static_cast<int>(row));
}

}  // namespace tamsel::app
