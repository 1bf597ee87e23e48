#pragma once
// Message boxes answered by a test: each shown text is kept in order.
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_messages.h"

namespace tamsel::app {

class RecordedMessages : public EditorMessages {
 public:
  void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

}  // namespace tamsel::app
