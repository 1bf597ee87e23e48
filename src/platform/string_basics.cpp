/*
 * Implements the text helpers over std::string_view; the views returned point into the caller's
 * text and last only as long as it does.
 */
#include "platform/string_basics.h"

namespace tamsel {

std::string_view LTrimView(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks only trims to an empty view.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view RTrimView(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view TrimView(std::string_view text) { return RTrimView(LTrimView(text)); }

std::string UCase(std::string_view text) {
  std::string result(text);
  UCaseInPlace(result);
  return result;
}

std::string LCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LCaseChar(c);
  return result;
}

void UCaseInPlace(std::string& text) {
  for (char& c : text) c = UCaseChar(c);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UCaseChar(a[i]) != UCaseChar(b[i])) return false;
  }
  return true;
}

std::size_t InStr(std::size_t start1, std::string_view text, std::string_view find) {
  if (start1 < 1) start1 = 1;
  // Positions are 1-based: InStr(2, "abcabc", "bc") searches from index 1 and returns 2; with an
  // empty `find`, InStr(7, "abcabc", "") returns 7, while start1 8 returns 0.
  if (start1 > text.size() + 1) return 0;
  const std::size_t found = text.find(find, start1 - 1);
  return found == std::string_view::npos ? 0 : found + 1;
}

std::size_t InStrRev(std::string_view text, std::string_view find) {
  if (find.empty()) return 0;
  // InStrRev("abcabc", "bc") finds index 4 and returns 5.
  const std::size_t found = text.rfind(find);
  return found == std::string_view::npos ? 0 : found + 1;
}

std::string_view LeftView(std::string_view text, std::size_t count) {
  return text.substr(0, count < text.size() ? count : text.size());
}

std::string_view RightView(std::string_view text, std::size_t count) {
  return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string_view MidView(std::string_view text, std::size_t start1, std::size_t length) {
  if (start1 < 1) start1 = 1;
  // MidView("hello", 2, 3) gives "ell"; start1 6 lies past the end and gives an empty view.
  if (start1 > text.size()) return {};
  return text.substr(start1 - 1, length);
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t found = text.find(find, from);
    if (found == std::string_view::npos) break;
    result.append(text, from, found - from);
    result.append(with);
    // The search resumes after the replaced occurrence: "aaa" with "aa" replaced by "b" gives
    // "ba".
    from = found + find.size();
  }
  result.append(text, from);
  return result;
}

}  // namespace tamsel
