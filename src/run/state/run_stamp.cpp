/*
 * Formats the run's clock readings. `RunStampAt` turns the start time into a sortable stamp for
 * names, and `RunStartAndEndTexts` builds the summary's start and end lines. Those lines carry the
 * UTC offset and note any offset change or clock step during the run. Every length of time is
 * written in hours, minutes and seconds through `LengthText`.
 */
#include "run/state/run_stamp.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tamsel {
namespace {

void AppendTwoDigits(std::string& out, int value) {
  // Only the last two digits are written, so 125 gives "25".
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

// "+0900" or, with a separator, "+09:00"; seconds only where there are any.
std::string OffsetText(int secondsEast, std::string_view separator) {
  std::string text(1, secondsEast < 0 ? '-' : '+');
  // The sign is taken before the absolute value. -12600 seconds gives 3 hours and 210 % 60 = 30
  // minutes, that is "-03:30" with the ":" separator.
  const int size = std::abs(secondsEast);
  AppendTwoDigits(text, size / 3600);
  text += separator;
  AppendTwoDigits(text, size / 60 % 60);
  if (size % 60 != 0) {
    text += separator;
    AppendTwoDigits(text, size % 60);
  }
  return text;
}

std::string Counted(int count, std::string_view unit) {
  // Counts other than 1, including 0, take the plural "s".
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

// "1 hour", "30 minutes", "1 hour 30 minutes".
std::string LengthText(int seconds) {
  std::string text;
  const auto add = [&text](int count, std::string_view unit) {
    // Zero parts are left out, so 5400 seconds gives "1 hour 30 minutes" and 0 seconds gives an
    // empty text.
    if (count == 0) return;
    if (!text.empty()) text += ' ';
    text += Counted(count, unit);
  };
  add(seconds / 3600, "hour");
  add(seconds / 60 % 60, "minute");
  add(seconds % 60, "second");
  return text;
}

}  // namespace

std::string RunTimeText(const DateTimeValue& time) { return FormatDateTime(time, "yyyy-mm-dd hh:mm:ss"); }

std::string RunStampOf(std::string_view text) {
  // Text shorter than the 19 characters of "yyyy-mm-dd hh:mm:ss" is returned unchanged. Otherwise
  // the digits are picked by position into "yyyymmdd.hhmmss".
  if (text.size() < 19) return std::string(text);
  std::string stamp;
  stamp.reserve(15);
  stamp.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
  stamp += '.';
  stamp.append(text.substr(11, 2)).append(text.substr(14, 2)).append(text.substr(17, 2));
  return stamp;
}

std::string RunStampAt(const ClockReading& start) {
  std::string stamp = RunStampOf(RunTimeText(start.local));
  const std::optional<RepeatedStretch> stretch = SecondPassAt(start.moment);
  // The stamp is prefixed with the stamp of the moment one before `secondPass`, followed by "_",
  // only when `SecondPassAt` reports a stretch for the start moment. Those stamps also end with
  // the UTC offset digits.
  if (!stretch) return stamp;
  // A name goes on after the stamp with ".", which sorts before "_"; the
  // second pass may run into the next day.
  return RunStampOf(RunTimeText(LocalTimeOfMoment(stretch->secondPass - 1))) + "_" + stamp +
         UtcOffsetDigits(start.utcOffset);
}

// No separator, so 32400 seconds gives "+0900".
std::string UtcOffsetDigits(int secondsEast) { return OffsetText(secondsEast, ""); }

RunTimeTexts RunStartAndEndTexts(const ClockReading& start, const ClockReading& end, std::string_view zoneWords,
                                 const std::vector<ClockStep>& steps) {
  const std::string zone = zoneWords.empty() ? std::string() : ", " + std::string(zoneWords);
  // The start text is closed with ")" at once. The end text is left open so that offset changes
  // and clock steps can be added, and it is closed below.
  RunTimeTexts texts{RunTimeText(start.local) + " (UTC" + OffsetText(start.utcOffset, ":") + zone + ")",
                     RunTimeText(end.local) + " (UTC" + OffsetText(end.utcOffset, ":") + zone};
  // An offset going from 3600 to 0 gives -3600, written as "the clocks went back 1 hour during the
  // run".
  const int change = end.utcOffset - start.utcOffset;
  if (change != 0) {
    texts.end += std::string("; the clocks went ") + (change < 0 ? "back " : "forward ") +
                 LengthText(std::abs(change)) + " during the run";
  }
  for (const ClockStep& step : steps) {
    texts.end += "; " + ClockStepWords(step) + ", from " + RunTimeText(step.before) + " to " + RunTimeText(step.after);
  }
  texts.end += ")";
  return texts;
}

std::string ClockStepWords(const ClockStep& step) {
  // The absolute value is capped at 1000000000 seconds so that it fits in an `int` for
  // `LengthText`. An empty `place` is written as " during the run".
  const auto size = static_cast<int>(std::min<std::int64_t>(std::llabs(step.seconds), 1000000000));
  return std::string("this computer's clock was set ") + (step.seconds < 0 ? "back " : "forward ") +
         LengthText(size) + (step.place.empty() ? " during the run" : " " + step.place);
}

}  // namespace tamsel
