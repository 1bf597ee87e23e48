#pragma once
// The message boxes and the file-open dialog of the main window and the
// Options dialog. The windows show them; the tests answer them.
#include <string>
#include <string_view>

namespace tamsel {

// The program's name, the caption of every window.
inline constexpr std::string_view kProgramTitle = "Tamsel";

enum class MessageButtons { Ok, OkCancel };

// The button of a question that Enter presses.
enum class DefaultAnswer { Yes, No };

class ShellPrompts {
 public:
  virtual ~ShellPrompts() = default;
  // A message; either button only closes it. An empty caption means the
  // window's own.
  virtual void ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons) = 0;
  // A question with Yes and No; true for Yes. A question whose Yes loses
  // or risks something has No for its default.
  virtual bool AskYesNo(std::string_view text, std::string_view caption,
                        DefaultAnswer preset = DefaultAnswer::Yes) = 0;
  // The file-open dialog: true with `chosen` set when a file was chosen,
  // false when it was cancelled or failed. `filter` is "label|pattern".
  virtual bool ChooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                          std::string& chosen) = 0;
};

}  // namespace tamsel
