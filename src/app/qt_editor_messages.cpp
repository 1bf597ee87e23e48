/*
 * Shows a run's message in an information box with an OK button, parented to whichever window is
 * active.
 */
#include "app/qt_editor_messages.h"

#include <QApplication>
#include <QMessageBox>

#include "app/qt_text.h"

namespace tamsel::app {

void QtEditorMessages::ShowMessage(std::string_view text, std::string_view caption) {
  QMessageBox::information(QApplication::activeWindow(), ToQt(caption), ToQt(text));
}

}  // namespace tamsel::app
