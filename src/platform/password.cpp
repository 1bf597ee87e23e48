#include "platform/password.h"

#include <array>
#include <cstdint>
#include <ctime>

#include "platform/string_basics.h"

namespace tamsel::Password {
namespace {

// Shared by every installation that reads the same settings files.
constexpr int kCharacterOffset = 7;
constexpr int kMarkerOffset = 113;
constexpr std::array<std::string_view, 7> kFillers = {
    "Qm7#tR2vLx9", "pZ4kW8nB1sE", "Hc6yJ0fT3gA", "vN5rD9qK2mU", "bX1wS7eL4oP", "Gt8zC3hY6jF", "kR0uM5aV9dI"};

std::int16_t callCounter = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ScramblePassword(std::string_view text) {
  if (text.empty()) return {};
  callCounter = static_cast<std::int16_t>((callCounter + 1) % 14);
  const auto seconds = static_cast<int>(std::time(nullptr) % 60);
  std::string filler(kFillers[static_cast<std::size_t>((callCounter + seconds) % 7)]);
  if (callCounter % 2 == 1) filler = filler.substr(3) + filler.substr(0, 3);
  const std::string trimmed = Trim(text);
  const std::size_t length = trimmed.size();
  const std::string joined = filler + trimmed;
  const std::string padded = length < 10 ? joined.substr(joined.size() - 10) : trimmed;
  std::string line;
  int place = 0;
  auto append = [&](long number) {
    if (!line.empty()) line += ' ';
    line += std::to_string(number);
  };
  for (std::size_t i = 0; i < padded.size(); ++i) {
    if (i == 4) {
      ++place;
      append(static_cast<long>(length) + kMarkerOffset);
    }
    ++place;
    const int code = static_cast<unsigned char>(padded[i]);
    append(place % 2 == 1 ? code + kCharacterOffset : code - kCharacterOffset);
  }
  return line;
}

std::string UnscramblePassword(std::string_view text) {
  const std::string t = Trim(text);
  if (t.find(' ') == std::string::npos || !IsDigit(t.front()) || !IsDigit(t.back())) return std::string(text);
  std::string result;
  long length = 0;
  int k = 0;
  std::size_t start = 0;
  while (start <= t.size()) {
    std::size_t end = t.find(' ', start);
    if (end == std::string::npos) end = t.size();
    const std::string_view token = std::string_view(t).substr(start, end - start);
    start = end + 1;
    ++k;
    long number = 0;
    for (char c : token) {
      if (!IsDigit(c) || number > 100000) break;
      number = number * 10 + (c - '0');
    }
    if (k == 5) {
      length = number - kMarkerOffset;
    } else {
      const long code = k % 2 == 1 ? number - kCharacterOffset : number + kCharacterOffset;
      result += static_cast<char>(static_cast<unsigned char>(code & 0xFF));
    }
  }
  if (length >= 10) return result;
  if (length <= 0) return {};
  return result.size() <= static_cast<std::size_t>(length) ? result : result.substr(result.size() - static_cast<std::size_t>(length));
}

}  // namespace tamsel::Password
