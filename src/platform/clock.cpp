#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tamsel {
namespace {

std::optional<DateTimeValue> fixedNow;
std::optional<std::int64_t> fixedMoment;

DateTimeValue LocalTimeOf(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return DateTimeValue{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + (value / 10) % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

DateTimeValue Now() {
  if (fixedNow) return *fixedNow;
  if (fixedMoment) return LocalTimeOf(static_cast<std::time_t>(*fixedMoment));
  return LocalTimeOf(std::time(nullptr));
}

void SetNowForTesting(std::optional<DateTimeValue> fixed) {
  fixedNow = fixed;
  fixedMoment.reset();
}

std::int64_t NowMoment() {
  if (fixedNow) {
    const std::vector<std::int64_t> moments = MomentsOfLocalTime(*fixedNow);
    if (!moments.empty()) return moments.front();
  }
  if (fixedMoment) return *fixedMoment;
  return static_cast<std::int64_t>(std::time(nullptr));
}

void SetNowMomentForTesting(std::optional<std::int64_t> moment) {
  fixedMoment = moment;
  fixedNow.reset();
}

std::vector<std::int64_t> MomentsOfLocalTime(const DateTimeValue& local) {
  // Read once as standard time and once as daylight time: each reading
  // that gives the same local time back is one of its moments.
  std::vector<std::int64_t> moments;
  for (const int daylight : {0, 1}) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = daylight;
    const std::time_t moment = std::mktime(&fields);
    if (moment == static_cast<std::time_t>(-1)) continue;
    if (LocalTimeOf(moment) != local) continue;
    const auto value = static_cast<std::int64_t>(moment);
    if (std::find(moments.begin(), moments.end(), value) == moments.end()) moments.push_back(value);
  }
  std::sort(moments.begin(), moments.end());
  return moments;
}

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
