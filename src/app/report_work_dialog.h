#pragma once
// What the report dialog `frmReportWork` does: its name box, the two sorted
// element lists ("Report contains:" and "Available:") with their moves, the
// checks of OK, and the hand-back of its result through `lblSecret`.
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_interfaces.h"
#include "run/state/run_values.h"

namespace tamsel::app {

// One list of element names, kept in alphabetical order (letter case
// disregarded) like a sorted list box, with a selection flag per line.
class SortedNameList {
 public:
  void Clear();
  void Add(std::string name);
  // Removes the selected lines and returns them.
  std::vector<std::string> TakeSelected();
  void SetSelected(int line, bool selected);
  bool IsSelected(int line) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }

 private:
  std::vector<std::string> lines_;
  std::vector<bool> selected_;
};

class ReportWorkDialog {
 public:
  explicit ReportWorkDialog(MessageBox& messages);

  // Filled by the caller before the dialog is shown.
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  void SetReportName(std::string name) { reportName_ = std::move(name); }
  // The reports a new name must not clash with; `changingRow` (1 upward) is
  // the report being changed, which a change does not compare against.
  void SetExistingReports(const std::vector<ReportDefinition>* reports, int changingRow);
  SortedNameList& Contains() { return contains_; }    // lstContains
  SortedNameList& Available() { return available_; }  // lstAvailable

  // Shows the dialog; its result starts undecided, so that closing the
  // window instead of pressing a button counts as Cancel.
  void Show();
  // The window closed without a button.
  void Hide() { visible_ = false; }

  // Event handlers.
  void cmdReport_Click(int index);    // 0 out of the report, 1 into it
  void cmdReportOK_Click(int index);  // 0 OK, 1 Cancel

  const std::string& Caption() const { return caption_; }
  const std::string& ReportName() const { return reportName_; }  // txtReportName
  const SortedNameList& Contains() const { return contains_; }
  const SortedNameList& Available() const { return available_; }
  bool Visible() const { return visible_; }
  // lblSecret: "OK" after all checks passed, "CANCEL" after Cancel.
  const std::string& Secret() const { return secret_; }
  bool Accepted() const { return !visible_ && secret_ == "OK"; }

 private:
  bool NameClashes(std::string_view normalizedName) const;

  MessageBox& messages_;
  std::string caption_;
  std::string reportName_;
  SortedNameList contains_;
  SortedNameList available_;
  const std::vector<ReportDefinition>* reports_ = nullptr;
  int changingRow_ = 0;
  bool visible_ = false;
  std::string secret_;
};

// A report name as OK stores it: trimmed, every run of blanks made one.
std::string CleanReportName(std::string_view typed);

}  // namespace tamsel::app
