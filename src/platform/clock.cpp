#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace tamsel {
namespace {

std::optional<DateTimeValue> fixedNow;

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + (value / 10) % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

DateTimeValue Now() {
  if (fixedNow) return *fixedNow;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTimeValue{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SetNowForTesting(std::optional<DateTimeValue> fixed) { fixedNow = fixed; }

std::string FormatDateTime(const DateTimeValue& value, std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 4);
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      const std::string year = std::to_string(value.year);
      if (year.size() < 4) out.append(4 - year.size(), '0');
      out += year;
      afterHour = false;
      i += 4;
    } else if (rest.starts_with("mm")) {
      AppendTwoDigits(out, afterHour ? value.minute : value.month);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("dd")) {
      AppendTwoDigits(out, value.day);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("hh")) {
      AppendTwoDigits(out, value.hour);
      afterHour = true;
      i += 2;
    } else if (rest.starts_with("nn")) {
      AppendTwoDigits(out, value.minute);
      afterHour = false;
      i += 2;
    } else if (rest.starts_with("ss")) {
      AppendTwoDigits(out, value.second);
      afterHour = false;
      i += 2;
    } else {
      out.push_back(pattern[i]);
      ++i;
    }
  }
  return out;
}

std::int64_t TickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tamsel
