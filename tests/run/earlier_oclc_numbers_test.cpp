// The OCLC numbers the input records read so far hold or cancel, each with
// the first input record that holds or cancels it.
#include "run/loop/earlier_oclc_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel::testing {
namespace {

// Turns the lookup into one string, "position number holds" or "position number cancels", or
// "none" when no record holds or cancels the number, so each case is a single comparison. The
// number shown is the holder's stored OCLC number, which the cases expect without ocm or (OCoLC)
// in front.
std::string Holder(const EarlierOclcNumbers& numbers, std::string_view number) {
  const std::optional<EarlierHolder> holder = numbers.FirstHolder(number);
  if (!holder) return "none";
  return std::to_string(holder->InputPosition) + " " + holder->OclcNumber + (holder->Cancels ? " cancels" : " holds");
}

TEST(EarlierOclcNumbersTest, TheFirstInputRecordThatHoldsOrCancelsANumber) {
  EarlierOclcNumbers numbers;
  EXPECT_EQ(Holder(numbers, "74100002"), "none");
  // Record 1 holds 74100002. Through its 019 text it cancels 74100001, 777 from a $b, and a
  // 22-digit number on a second 019 line after the newline.
  numbers.Add(1, "ocm74100002", "\x1F" "a74100001\x1F" "b(OCoLC)ocm00000777\n\x1F" "a1234567890123456789012");
  numbers.Add(2, "ocm74100001", "\x1F" "a74100000");
  numbers.Add(3, "(OCoLC)000", "\x1F" "a74100000\x1F" "a(DLC)555");
  // Records 4 and 5 add an empty number and a number that record 1 already cancels. The cases
  // expect neither of them to take the place of the earlier holder.
  numbers.Add(4, "", "");
  numbers.Add(5, "1234567890123456789012", "");
  const struct {
    const char* number;
    const char* holder;
  } cases[] = {
      {"74100002", "1 74100002 holds"},
      {"(OCoLC)ocm74100002", "1 74100002 holds"},
      {"ocm74100001", "1 74100002 cancels"},  // the first holder stands
      {"777", "1 74100002 cancels"},          // any subfield of a 019
      {"1234567890123456789012", "1 74100002 cancels"},
      {"74100000", "2 74100001 cancels"},
      {"000", "none"},
      {"(DLC)555", "none"},
      {"555", "none"},
      {"74100003", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Holder(numbers, c.number), c.holder) << c.number;
}

TEST(EarlierOclcNumbersTest, ManyNumbersEachWithItsHolder) {
  EarlierOclcNumbers numbers;
  // There are 50000 records, each holding 70000000+10k and cancelling 90000000+256k. The two
  // ranges never meet, so every number has exactly one holder.
  for (long k = 1; k <= 50000; ++k) {
    numbers.Add(k, std::to_string(70000000 + k * 10), "\x1F" "a" + std::to_string(90000000 + k * 256));
  }
  // Stepping by 997 samples 51 records: k = 1, 998, ..., 49851. A held number plus 1 ends in 1,
  // which no held number does, and it stays below every cancelled number, so it must give "none".
  for (long k = 1; k <= 50000; k += 997) {
    EXPECT_EQ(Holder(numbers, std::to_string(70000000 + k * 10)),
              std::to_string(k) + " " + std::to_string(70000000 + k * 10) + " holds");
    EXPECT_EQ(Holder(numbers, std::to_string(90000000 + k * 256)),
              std::to_string(k) + " " + std::to_string(70000000 + k * 10) + " cancels");
    EXPECT_EQ(Holder(numbers, std::to_string(70000000 + k * 10 + 1)), "none");
  }
}

}  // namespace
}  // namespace tamsel::testing
