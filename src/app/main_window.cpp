#include "app/main_window.h"

#include "app/window_caption.h"

namespace tamsel {

frmCorvelMain::frmCorvelMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmCorvelMain"));
  setWindowTitle(windowCaption());
}

}  // namespace tamsel
