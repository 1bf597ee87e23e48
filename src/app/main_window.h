// The main window: the menu and the tabs of settings for a run.
#pragma once

#include <QMainWindow>

namespace tamsel {

class frmCorvelMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmCorvelMain(QWidget* parent = nullptr);
};

}  // namespace tamsel
