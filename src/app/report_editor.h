#pragma once
// What the report list of the main window does: showing what the selected
// report contains, and adding, changing and removing named reports through
// the dialog `frmReportWork`. Each element belongs to one report at most, so
// the dialog offers only the elements no report holds.
#include <string>
#include <vector>

#include "run/state/run_interfaces.h"
#include "app/report_work_dialog.h"
#include "run/state/report_elements.h"
#include "run/state/run_values.h"

namespace tamsel::app {

// Shows the dialog modally and returns once it is hidden again (its buttons
// hide it; closing its window hides it too).
class ReportWorkRunner {
 public:
  virtual ~ReportWorkRunner() = default;
  virtual void RunReportWork(ReportWorkDialog& dialog) = 0;
};

class ReportEditor {
 public:
  // The editor works on the caller's reports (those the run options load and
  // save) and keeps `byElement` in its editing phase (0 free, -1 held).
  ReportEditor(std::vector<ReportDefinition>& reports, ReportByElement& byElement,
               const ReportElementTables& elements, ReportWorkDialog& dialog, ReportWorkRunner& runner,
               MessageBox& messages);

  // After the reports were loaded: the element marks rebuilt and the first
  // report selected when there is one.
  void ListLoaded();

  // A report line selected (-1 for none); raises `lstReports_Click`.
  void SelectReport(int line);

  // Event handlers.
  void cmdReport_Click(int index);  // 0 add, 1 change, 2 remove
  void lstReports_Click();

  // lstReports: the report names in report order.
  std::vector<std::string> ReportNames() const;
  int SelectedReport() const { return selected_; }
  // lblReportContains.
  const std::string& ReportContains() const { return reportContains_; }
  const std::vector<ReportDefinition>& Reports() const { return reports_; }

 private:
  bool HasSelection() const { return selected_ >= 0 && selected_ < static_cast<int>(reports_.size()); }
  std::vector<std::string> ElementNames(std::string_view elementIds) const;
  void ReleaseElements(std::string_view elementIds);
  void OpenDialog(bool adding);

  std::vector<ReportDefinition>& reports_;
  ReportByElement& byElement_;
  const ReportElementTables& elements_;
  ReportWorkDialog& dialog_;
  ReportWorkRunner& runner_;
  MessageBox& messages_;
  int selected_ = -1;
  std::string reportContains_;
};

}  // namespace tamsel::app
