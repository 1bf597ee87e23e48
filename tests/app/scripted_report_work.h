#pragma once
// Runs the report dialog as a test script says: the script types, selects
// and presses buttons on the dialog, as the cataloguer would while it is open.
#include <functional>
#include <string>
#include <vector>

#include "app/report_editor.h"

namespace tamsel::app {

class ScriptedReportWork : public ReportWorkRunner {
 public:
  using Script = std::function<void(ReportWorkDialog&)>;
  void RunReportWork(ReportWorkDialog& dialog) override {
    ++openings;
    captions.push_back(dialog.Caption());
    if (script) script(dialog);
    // A modal dialog returns only once it is hidden; a script that leaves it
    // open stands for closing the window.
    if (dialog.Visible()) dialog.Hide();
  }
  Script script;
  int openings = 0;
  std::vector<std::string> captions;
};

// Selects the lines of `list` whose names are given.
inline void SelectNames(SortedNameList& list, const std::vector<std::string>& names) {
  for (int i = 0; i < static_cast<int>(list.Lines().size()); ++i) {
    for (const std::string& name : names) {
      if (list.Lines()[static_cast<std::size_t>(i)] == name) list.SetSelected(i, true);
    }
  }
}

}  // namespace tamsel::app
