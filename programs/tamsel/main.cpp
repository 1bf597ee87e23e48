// The cataloguing program: opens the main window.
#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  tamsel::frmCorvelMain window;
  window.show();
  return application.exec();
}
