#pragma once
// The message boxes of the selection-rule and report editors: an OK button and
// no caption of their own. The windows show them; tests answer them.
#include <string_view>

namespace tamsel::app {

class EditorMessages {
 public:
  virtual ~EditorMessages() = default;
  virtual void ShowMessage(std::string_view text) = 0;
};

}  // namespace tamsel::app
