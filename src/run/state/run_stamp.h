#pragma once
// The start of a run as text ("2024-01-02 03:04:05") and as the stamp that
// every output file name carries ("20240102.030405").
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tamsel {

std::string RunTimeText(const DateTimeValue& time);

// The digits of the date, a point, the digits of the time (15 characters).
std::string RunStampOf(std::string_view runStartText);

}  // namespace tamsel
