// The cataloguing program: the main window on the settings file named after
// "-i" (a name without a folder is the current folder's file), else
// "Tamsel.INI" in the configuration folder.
#include <QApplication>

#include "app/main_window.h"
#include "platform/command_line.h"
#include "platform/file_size_limit.h"
#include "platform/yield_to_events.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt has taken its own arguments out by now.
  tamsel::SetCommandLine(argc, argv);
  // Long loops let the windows repaint and the Cancel button be pressed.
  tamsel::SetYieldHook([] { QCoreApplication::processEvents(); });
  // A catalogue that cannot grow past a shell's file-size limit takes no
  // writes: Perform's run stops at the record in hand and says so.
  tamsel::IgnoreFileSizeSignal();
  tamsel::frmCorvelMain window;
  window.StartUp(tamsel::CommandLine());
  // A settings file declined or refused at the start-up: no window at all.
  if (window.Ended()) return window.ExitStatus();
  window.show();
  const int status = application.exec();
  // 1 after a run that ended with an error.
  return window.Ended() ? window.ExitStatus() : status;
}
