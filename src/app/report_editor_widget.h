#pragma once
// The report list on the tab "Reports": the names, the buttons Add, Change
// and Remove, and what the selected report contains.
#include <QWidget>

#include "app/report_editor.h"

class QLabel;
class QListWidget;

namespace tamsel::app {

class ReportEditorWidget : public QWidget {
 public:
  ReportEditorWidget(ReportEditor& editor, QWidget* parent = nullptr);

  // Shows the presenter's state (after the reports were loaded or changed).
  void Refresh();

 private:
  ReportEditor& editor_;
  QListWidget* lstReports_;
  QLabel* lblReportContains_;
};

}  // namespace tamsel::app
