#pragma once
// Message boxes answered by a test: each shown text is kept in order.
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_interfaces.h"

namespace tamsel::app {

class MessageLog : public MessageBox {
 public:
  void ShowMessage(std::string_view text, std::string_view) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

}  // namespace tamsel::app
