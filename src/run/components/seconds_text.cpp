/*
 * Turns a millisecond span into seconds text, rounded to the nearest tenth and dropping a zero
 * tenth.
 */
#include "run/components/seconds_text.h"

namespace tamsel {

std::string SecondsText(std::chrono::milliseconds span) {
  // Adding 50 before dividing rounds: 1450 ms gives 15 tenths, "1.5 seconds"; 960 ms gives 10, "1
  // second".
  const long long tenths = (span.count() + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + (text == "1" ? " second" : " seconds");
}

}  // namespace tamsel
