/*
 * Basic ISO 2709 reading and writing of numbers and terminators. It reads leader numbers, and runs
 * a structural check that returns the first problem's message or "" when the text passes. It also
 * repairs a shifted leader, writes zero-padded numbers, and finds a field's first terminator.
 */
#include "marc/iso2709_structure.h"

#include <cstring>

#include "platform/numeric_value.h"

namespace tamsel::iso2709 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long NumberOf(std::string_view text) {
  // Leader and directory numbers are nearly always plain digits: read those
  // directly, and everything else as the platform reads numbers.
  if (!text.empty() && text.size() <= 9) {
    long value = 0;
    for (char c : text) {
      if (!IsDigit(c)) return ValInt(text);
      value = value * 10 + (c - '0');
    }
    return value;
  }
  return ValInt(text);
}

std::string StructureError(std::string_view text) {
  const std::size_t length = text.size();
  if (length < 50) return "Too short to be a MARC record";
  for (std::size_t i = 0; i < 5; ++i) {
    if (!IsDigit(text[i])) return "First 5 characters not all numeric";
  }
  const long recordLength = NumberOf(text.substr(0, 5));
  const long base = NumberOf(text.substr(12, 5));
  // A text longer than its record length passes. The terminator checks below look at the text's
  // end, not at the record length.
  if (static_cast<long>(length) < recordLength) {
    return "Record length in leader does not match actual record length";
  }
  if (base > recordLength) return "Base address of data longer than record length";
  if (base <= 0) return "Base address of data unacceptable";
  // base <= recordLength <= length, so the octet at 1-based position base exists.
  if (text[static_cast<std::size_t>(base) - 1] != kEndOfField) {
    return "Directory does not end with end-of-field character";
  }
  // The length is at least 50, so both octets read from the end exist.
  if (text[length - 1] != kEndOfRecord) return "Record does not end with end-of-record character";
  if (text[length - 2] != kEndOfField) return "Last field does not end with end-of-field character";
  return {};
}

bool RepairLeader(std::string& text) {
  const std::string_view leader = std::string_view(text).substr(0, kLeaderLength);
  // Takes the last "45" in the leader, which must start before position 20; an earlier one is not
  // tried.
  const std::size_t found = leader.rfind("45");
  if (found == std::string_view::npos || found >= 20) return false;
  // Blanks shift the "45" to leader/20-21; e.g. found at 17, three blanks are inserted.
  text.insert(found, 20 - found, ' ');
  return true;
}

void AppendPadded(std::string& out, long value, int width) {
  // Written from the right into a buffer, then appended at once: each field
  // of every record written comes here twice.
  char digits[24];
  char* const end = digits + sizeof digits;
  char* p = end;
  // A negative value writes as 0.
  unsigned long v = value < 0 ? 0 : static_cast<unsigned long>(value);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && end - p < 20);
  long length = end - p;
  for (; length < width && p > digits; ++length) *--p = '0';
  if (width > length) out.append(static_cast<std::size_t>(width - length), '0');
  // Example: 42 at width 5 gives "00042"; a value wider than the width is written whole, 123456 at
  // width 5 giving "123456".
  out.append(p, static_cast<std::size_t>(length));
}

std::size_t FindTerminator(std::string_view text) {
  if (text.empty()) return std::string_view::npos;
  const void* field = std::memchr(text.data(), kEndOfField, text.size());
  // limit is the first field terminator's position, or the text size when none.
  const std::size_t limit = field == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(field) - text.data());
  const void* record = limit == 0 ? nullptr : std::memchr(text.data(), kEndOfRecord, limit);
  // A record terminator before the first field terminator wins; a field terminator at position 0
  // returns 0 without a second search.
  if (record != nullptr) return static_cast<std::size_t>(static_cast<const char*>(record) - text.data());
  return field == nullptr ? std::string_view::npos : limit;
}

}  // namespace tamsel::iso2709
