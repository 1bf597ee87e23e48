#pragma once
// Message boxes as Qt shows them: an OK button over the window in use, the
// program's name as caption when none is given.
#include "run/state/run_interfaces.h"

namespace tamsel::app {

class QtEditorMessages : public MessageBox {
 public:
  void ShowMessage(std::string_view text, std::string_view caption) override;
};

}  // namespace tamsel::app
