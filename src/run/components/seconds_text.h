#pragma once
// A span of time as a message says it: "20 seconds", "1.5 seconds",
// "1 second" (to a tenth).
#include <chrono>
#include <string>

namespace tamsel {

std::string SecondsText(std::chrono::milliseconds span);

}  // namespace tamsel
