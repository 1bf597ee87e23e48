#pragma once
// Flag strings of the settings files: one "T" or "F" per check box, 50
// positions, missing positions true.
#include <string>
#include <string_view>

namespace tamsel {

inline constexpr std::size_t kFlagStringLength = 50;
// The room a flag string is read with: all 50 letters.
inline constexpr int kFlagStringRoom = static_cast<int>(kFlagStringLength) + 1;

class FlagString {
 public:
  // All positions "T".
  FlagString() : letters_(kFlagStringLength, 'T') {}
  // A stored flag string; positions it lacks are "T".
  explicit FlagString(std::string_view stored);

  // Position 1 to 50 passes the truth test.
  bool IsSet(std::size_t position1) const;
  // Puts "F" at the position when the value is false.
  void Put(std::size_t position1, bool value);

  const std::string& Text() const { return letters_; }

 private:
  std::string letters_;
};

}  // namespace tamsel
