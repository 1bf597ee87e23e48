// Pictures of the windows for the guide (docs/window.md): the main window
// with each of its tabs, the Options dialog, the progress window during a run
// and the message the run ends with, saved as PNG files. Usage:
//   tamsel-screenshots <output folder> [--small <folder>] -i <settings file>
// --small also saves copies at most 560 pixels wide (for the guide).
// tools/screenshots.sh runs it under Xvfb on the demo settings.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/options_dialog.h"
#include "app/progress_window.h"
#include "platform/command_line.h"
#include "platform/yield_to_events.h"

namespace {

QString FileName(const QString& folder, const QString& name) {
  QString safe = name.toLower();
  safe.replace(QLatin1Char('&'), QString());
  for (QChar& c : safe) {
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  }
  return folder + QStringLiteral("/") + safe + QStringLiteral(".png");
}

QString smallFolder;

bool Save(QWidget& widget, const QString& file) {
  QApplication::processEvents();
  const QPixmap picture = widget.grab();
  bool saved = picture.save(file);
  if (saved && !smallFolder.isEmpty()) {
    const QPixmap small = picture.width() > 560 ? picture.scaledToWidth(560, Qt::SmoothTransformation) : picture;
    saved = small.save(smallFolder + QStringLiteral("/") + QFileInfo(file).fileName());
  }
  std::printf("%s %s\n", saved ? "saved" : "could not save", file.toUtf8().constData());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tamsel-screenshots <output folder> -i <settings file>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  int first = 1;
  if (argc > 3 && std::string(argv[2]) == "--small") {
    smallFolder = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(smallFolder);
    first = 3;
  }
  // The rest is the program's own command line.
  tamsel::SetCommandLine(argc - first, argv + first);
  tamsel::SetYieldHook([] { QCoreApplication::processEvents(); });

  tamsel::frmCorvelMain window;
  window.StartUp(tamsel::CommandLine());
  window.show();
  bool ok = true;
  auto* outer = window.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
  auto* inner = window.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
  for (int i = 0; i < outer->count(); ++i) {
    outer->setCurrentIndex(i);
    if (outer->widget(i) == inner || outer->widget(i)->isAncestorOf(inner)) {
      for (int j = 0; j < inner->count(); ++j) {
        inner->setCurrentIndex(j);
        ok &= Save(window, FileName(folder, QStringLiteral("main-") + inner->tabText(j)));
      }
      continue;
    }
    ok &= Save(window, FileName(folder, QStringLiteral("main-") + outer->tabText(i)));
  }
  outer->setCurrentIndex(0);

  window.OpenOptions();
  if (tamsel::frmCorvelOptions* dialog = window.OptionsDialog()) {
    ok &= Save(*dialog, FileName(folder, QStringLiteral("options")));
    if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("Command1(1)"))) cancel->click();
  }

  // The progress window is taken once the run has read some records.
  bool progressSaved = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    tamsel::frmCorvelSplash& splash = window.ProgressWindow();
    const auto* read = splash.findChild<QLabel*>(QStringLiteral("lblRecordsRetrieved"));
    if (progressSaved || !splash.isVisible() || read == nullptr || read->text().isEmpty()) return;
    progressSaved = Save(splash, FileName(folder, QStringLiteral("progress")));
  });
  // The message the run ends with is taken, then answered, so that the
  // program ends as it would for the cataloguer.
  bool endSaved = false;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      auto* message = qobject_cast<QMessageBox*>(shown);
      if (message == nullptr || !message->isVisible()) continue;
      if (!endSaved) endSaved = Save(*message, FileName(folder, QStringLiteral("run-end")));
      message->accept();
    }
  });
  watcher.start(5);
  window.Perform();
  if (!progressSaved) std::fprintf(stderr, "the run showed no records read; no picture of the progress window\n");
  if (!endSaved) std::fprintf(stderr, "the run ended without a message; no picture of it\n");
  return ok && progressSaved && endSaved ? 0 : 1;
}
