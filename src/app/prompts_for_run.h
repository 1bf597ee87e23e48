#pragma once
// The run's message box and file chooser over the shell's prompts, so that a
// run started from the main window shows its messages as the window does.
#include "app/shell_prompts.h"
#include "run/state/run_interfaces.h"

namespace tamsel {

class PromptsForRun : public MessageBox, public FileChooser {
 public:
  explicit PromptsForRun(ShellPrompts& prompts) : prompts_(prompts) {}
  void ShowMessage(std::string_view text, std::string_view caption) override {
    prompts_.ShowMessage(text, caption, MessageButtons::Ok);
  }
  bool ChooseFile(std::string_view title, std::string_view startPath, std::string_view filter,
                  std::string& chosen) override {
    return prompts_.ChooseFile(title, startPath, filter, chosen);
  }

 private:
  ShellPrompts& prompts_;
};

}  // namespace tamsel
