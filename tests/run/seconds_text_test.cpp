#include "run/components/seconds_text.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

// Spans rounded to a tenth; a whole number of seconds has no ".0".
TEST(SecondsText, SaysASpanToATenthOfASecond) {
  const struct {
    long long ms;
    const char* text;
  } cases[] = {
      {0, "0 seconds"},        {40, "0 seconds"},       {50, "0.1 seconds"},  {999, "1 second"},
      {1000, "1 second"},      {1040, "1 second"},      {1500, "1.5 seconds"}, {1960, "2 seconds"},
      {20000, "20 seconds"},   {100049, "100 seconds"}, {100050, "100.1 seconds"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondsText(std::chrono::milliseconds(c.ms)), c.text) << c.ms;
  }
}

}  // namespace
}  // namespace tamsel
