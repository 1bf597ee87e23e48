#pragma once
// The editors' message boxes as Qt shows them: an OK button, no caption of
// their own, over the window in use.
#include "app/editor_messages.h"

namespace tamsel::app {

class QtEditorMessages : public EditorMessages {
 public:
  void ShowMessage(std::string_view text) override;
};

}  // namespace tamsel::app
