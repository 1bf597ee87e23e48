#include "app/qt_editor_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace tamsel::app {

void QtEditorMessages::ShowMessage(std::string_view text) {
  QMessageBox::information(QApplication::activeWindow(), QString(),
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace tamsel::app
