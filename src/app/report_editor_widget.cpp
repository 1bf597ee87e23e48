/*
 * Qt view of the `ReportEditor`: a single-selection list of report names, three buttons that pass
 * their index to `cmdReport_Click`, and a scrolling label showing what the selected report
 * contains. Each user action goes to the editor first. `Refresh` then redraws the whole view from
 * the editor's state, so the widgets hold no state of their own.
 */
#include "app/report_editor_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include "app/qt_text.h"

namespace tamsel::app {

ReportEditorWidget::ReportEditorWidget(ReportEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  auto* layout = new QGridLayout(this);
  lstReports_ = new QListWidget(this);
  lstReports_->setObjectName(QStringLiteral("lstReports"));
  lstReports_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(lstReports_, 0, 0, 4, 1);
  const char* captions[] = {"Add report", "Change report", "Remove report"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
    // Object names such as "cmdReport(1)" carry the handler index.
    button->setObjectName(QStringLiteral("cmdReport(%1)").arg(i));
    layout->addWidget(button, i, 1);
    connect(button, &QPushButton::clicked, this, [this, i] {
      editor_.cmdReport_Click(i);
      Refresh();
    });
  }
  lblReportContains_ = new QLabel(this);
  lblReportContains_->setObjectName(QStringLiteral("lblReportContains"));
  lblReportContains_->setWordWrap(true);
  lblReportContains_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A report may hold every element: its contents scroll in a few lines
  // rather than stretch the window.
  auto* contains = new QScrollArea(this);
  contains->setFrameShape(QFrame::NoFrame);
  contains->setWidgetResizable(true);
  contains->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  contains->setWidget(lblReportContains_);
  // The height is five text lines plus a small margin.
  contains->setFixedHeight(fontMetrics().lineSpacing() * 5 + 4);
  layout->addWidget(contains, 4, 0, 1, 2);

  connect(lstReports_, &QListWidget::currentRowChanged, this, [this](int row) {
    editor_.SelectReport(row);
    Refresh();
  });
  Refresh();
}

void ReportEditorWidget::Refresh() {
  {
    // Signals are blocked while the list is rebuilt. Otherwise clear and setCurrentRow would emit
    // currentRowChanged and call `SelectReport` with rows of a half-filled list.
    const QSignalBlocker block(lstReports_);
    const std::vector<std::string> names = editor_.ReportNames();
    lstReports_->clear();
    for (const std::string& name : names) lstReports_->addItem(ToQt(name));
    // -1 leaves no row current.
    lstReports_->setCurrentRow(editor_.SelectedReport());
  }
  lblReportContains_->setText(ToQt(editor_.ReportContains()));
}

}  // namespace tamsel::app
