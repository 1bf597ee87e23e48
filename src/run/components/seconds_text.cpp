#include "run/components/seconds_text.h"

namespace tamsel {

std::string SecondsText(std::chrono::milliseconds span) {
  const long long ms = span.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string tenths = std::to_string((ms % 1000 + 50) / 100);
    if (tenths == "10") {
      text = std::to_string(ms / 1000 + 1);
    } else {
      text += "." + tenths;
    }
  }
  return text + (text == "1" ? " second" : " seconds");
}

}  // namespace tamsel
