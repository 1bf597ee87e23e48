#pragma once
// The message boxes and the file-open dialog as Qt shows them.
#include "app/shell_prompts.h"

class QWidget;

namespace tamsel {

class QtShellPrompts : public ShellPrompts {
 public:
  explicit QtShellPrompts(QWidget* parent) : parent_(parent) {}
  void ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons) override;
  bool AskYesNo(std::string_view text, std::string_view caption,
                DefaultAnswer preset = DefaultAnswer::Yes) override;
  bool ChooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                  std::string& chosen) override;

  // "label|pattern" as a Qt name filter; a pattern of letters matches them in
  // either case, since the names come from a system that ignores case.
  static std::string QtNameFilter(std::string_view filter);

 private:
  QWidget* parent_;
};

}  // namespace tamsel
