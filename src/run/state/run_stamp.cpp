#include "run/state/run_stamp.h"

namespace tamsel {

std::string RunTimeText(const DateTimeValue& time) { return FormatDateTime(time, "yyyy-mm-dd hh:mm:ss"); }

std::string RunStampOf(std::string_view text) {
  if (text.size() < 19) return std::string(text);
  std::string stamp;
  stamp.reserve(15);
  stamp.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
  stamp += '.';
  stamp.append(text.substr(11, 2)).append(text.substr(14, 2)).append(text.substr(17, 2));
  return stamp;
}

}  // namespace tamsel
