/*
 * Builds the forms under which call numbers are searched and sorted. NormalizeCallNumber picks a
 * form by comparing the type code exactly and passes the text, with a flag for reading UTF-8, to
 * the Dewey, SuDoc, generic or LC/NLM builder. Each builder upper-cases the text, then walks it
 * one character at a time. It puts blanks between runs of digits and letters and spaces out or
 * drops punctuation, so that the forms compare in shelf order. An input or result longer than
 * kMaxCallNumberOctets gives "".
 */
#include "normalize/call_number.h"

#include "chardata/utf8_char.h"
#include "normalize/char_norm.h"
#include "normalize/sorting_text_helpers.h"
#include "platform/yield_to_events.h"

namespace tamsel {

namespace {

using namespace sorting_text;

// Separates the SuDoc stem from the part after the colon; every non-empty SuDoc form holds exactly
// one, with two blanks before it and one after.
constexpr char kDelimiter = '\x1F';

bool EndsWithBlank(const std::string& r) { return !r.empty() && r.back() == ' '; }

// The number right-aligned in four positions; a longer one keeps its last four.
std::string RightAlign4(std::string_view number) {
  // Example: "12345" gives "2345" and "7" gives "   7".
  if (number.size() >= 4) return std::string(number.substr(number.size() - 4));
  return std::string(4 - number.size(), ' ') + std::string(number);
}

bool FitsPositions(std::string_view text) { return text.size() <= kMaxCallNumberOctets; }

}  // namespace

std::string GenericCallNumberForm(std::string_view callNumber, bool utf8) {
  // Unlike the other forms, this one has no length check.
  return CollapseAndTrim(SafeUCase(callNumber, utf8));
}

std::string DeweyCallNumberForm(std::string_view callNumber, bool utf8) {
  if (!FitsPositions(callNumber)) return "";
  const std::string upper = SafeUCase(callNumber, utf8);
  std::string_view rest = upper;
  std::string r;
  r.reserve(upper.size() * 2);

  // current: the character being taken; lookAhead: the one after it.
  Utf8CharClass current;
  Utf8CharClass lookAhead;
  auto beginsWithNd = [&lookAhead](std::string_view text) {
    if (text.empty()) return false;
    lookAhead.SetUtf8Char(text);
    return lookAhead.Utf8CharCategory() == "Nd";
  };
  // Starting as true when the text begins with a digit keeps a blank from being put in front of
  // the first number.
  bool previousDigit = beginsWithNd(rest);

  while (!rest.empty()) {
    // Runs once per character, so long input lets pending events be handled during the walk.
    YieldToEvents();
    current.SetUtf8Char(rest);
    const std::string_view ch = rest.substr(0, current.Utf8Char().size());
    rest.remove_prefix(ch.size());
    const std::string_view category = current.Utf8CharCategory();
    if (category == "Nd") {
      if (!previousDigit) r.push_back(' ');
      r.append(ch);
      previousDigit = true;
    } else if (category == "Lu") {
      if (previousDigit) r.push_back(' ');
      r += Utf8CharNorm(current, "V");
      previousDigit = false;
    } else if (ch == " ") {
      if (!EndsWithBlank(r)) r.push_back(' ');
      previousDigit = false;
    } else if (ch.size() == 1 && std::string_view("-/;,:[(])").find(ch.front()) != std::string_view::npos) {
      r.push_back(' ');
      r.append(ch);
      r.push_back(' ');
      previousDigit = false;
    } else if (ch == ".") {
      if (beginsWithNd(rest)) {
        r += previousDigit ? "." : " .";
        previousDigit = true;
      } else {
        r.push_back(' ');
        previousDigit = false;
      }
    } else if (r.empty()) {
      previousDigit = false;
    }
  }

  r = CollapseAndTrim(r);

  // Leading zeros bring a one- or two-digit integer part of the first number
  // to three digits.
  const auto firstDigit = r.find_first_of("0123456789");
  if (firstDigit != std::string::npos) {
    const std::string_view from = std::string_view(r).substr(firstDigit);
    // p is a position counted from one, 0 when absent. "5.2" has no blank, so p comes from the
    // period and is 2; two zeros give "005.2".
    std::size_t p = InStr(from, " ");
    if (p == 0) p = InStr(from, ".");
    if (p == 2 || p == 3) r.insert(firstDigit, 4 - p, '0');
  }
  // The zeros can push a form that fitted over the limit, so the check is repeated.
  if (!FitsPositions(r)) return "";
  return r;
}

std::string SudocCallNumberForm(std::string_view callNumber, bool utf8) {
  if (!FitsPositions(callNumber)) return "";
  std::string upper = SafeUCase(callNumber, utf8);
  auto colon = upper.find(':');
  // Without a colon one is appended, so the whole text is the stem and the suffix is empty.
  if (colon == std::string::npos) {
    upper.push_back(':');
    colon = upper.size() - 1;
  }
  const std::string_view whole = upper;
  const std::string_view stem = TrimView(whole.substr(0, colon));
  const std::string_view suffixText = TrimView(whole.substr(colon + 1));

  Utf8CharClass lookAhead;
  // Outside UTF-8 every octet counts as one character.
  auto charLength = [utf8, &lookAhead](std::string_view text) -> std::size_t {
    if (!utf8) return 1;
    lookAhead.SetUtf8Char(text);
    return lookAhead.Utf8Char().size();
  };

  // The kind of the last thing written decides whether a blank goes between letters and digits.
  enum class State { Blank, Letter, Digit };
  State state = State::Blank;
  std::string r;
  r.reserve(upper.size() * 3 + 8);

  // In the stem every digit run is right-aligned to four positions, and each '.', '/' and '-'
  // becomes a two-blank gap; other characters are skipped. Example: "A 13.2" gives "A   13     2".
  for (std::size_t i = 0; i < stem.size();) {
    const std::size_t n = charLength(stem.substr(i));
    const char c = stem[i];
    if (n == 1 && IsUpperAZ(c)) {
      if (state == State::Digit) r.push_back(' ');
      r.push_back(c);
      state = State::Letter;
      i += 1;
    } else if (n == 1 && IsDigit09(c)) {
      if (state == State::Letter) r.push_back(' ');
      std::size_t end = i;
      while (end < stem.size() && IsDigit09(stem[end])) ++end;
      r += RightAlign4(stem.substr(i, end - i));
      state = State::Digit;
      i = end;
    } else if (n == 1 && c == ' ') {
      if (!EndsWithBlank(r)) r.push_back(' ');
      state = State::Blank;
      i += 1;
    } else if (n == 1 && (c == '.' || c == '/' || c == '-')) {
      r = Trim(r);
      r += "  ";
      state = State::Blank;
      i += 1;
    } else {
      i += n;
    }
  }

  r = Trim(r);
  r += "  ";
  r.push_back(kDelimiter);
  r.push_back(' ');
  state = State::Blank;

  // Single blanks only, and none between two digits.
  std::string suffix = RemoveRepeated(suffixText, " ");
  // Walking backward means an erase leaves the positions still to be visited unchanged: "1 2 3"
  // becomes "123".
  for (std::size_t k = suffix.size(); k-- > 0;) {
    if (suffix[k] == ' ' && k > 0 && k + 1 < suffix.size() && IsDigit09(suffix[k - 1]) &&
        IsDigit09(suffix[k + 1])) {
      suffix.erase(k, 1);
    }
  }

  std::string_view rest = suffix;
  while (!rest.empty()) {
    const std::size_t n = charLength(rest);
    const char c = rest.front();
    rest.remove_prefix(n);
    if (n == 1 && IsUpperAZ(c)) {
      if (state == State::Digit) r.push_back(' ');
      r.push_back(c);
      state = State::Letter;
    } else if (n == 1 && IsDigit09(c)) {
      if (state == State::Letter) r.push_back(' ');
      r.push_back(c);
      state = State::Digit;
    } else if (n == 1 && c == ' ') {
      if (!EndsWithBlank(r)) r.push_back(' ');
      state = State::Blank;
    } else if (n == 1 && c == '/') {
      if (rest.empty() || rest.front() == ' ') continue;
      const char next = rest.front();
      if (state == State::Digit) {
        if (IsUpperAZ(next)) {
          state = State::Letter;
        } else {
          r.push_back(' ');
          state = State::Blank;
        }
      } else if (state == State::Letter) {
        if (IsDigit09(next)) {
          r.push_back(' ');
          state = State::Blank;
        }
      }
    } else if (n == 1 && c == '.') {
      // Blanks after the period are skipped, so ".5" and ". 5" both give " .5".
      r += " .";
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      state = State::Blank;
    } else if (n == 1 && c == '-') {
      // A hyphen right-aligns the digit group before it and any number after it to four positions:
      // a suffix "1-23" gives "   1   23".
      if (state == State::Digit) {
        const auto lastBlank = r.rfind(' ');
        const std::size_t groupStart = lastBlank == std::string::npos ? 0 : lastBlank + 1;
        const std::size_t groupLength = r.size() - groupStart;
        if (groupLength <= 4) r.insert(groupStart, 4 - groupLength, ' ');
      }
      r = Trim(r);
      r.push_back(' ');
      state = State::Blank;
      std::size_t digits = 0;
      while (digits < rest.size() && IsDigit09(rest[digits])) ++digits;
      if (digits > 0) {
        r += RightAlign4(rest.substr(0, digits));
        rest.remove_prefix(digits);
        state = State::Digit;
      }
    }
  }
  if (!FitsPositions(r)) return "";
  return r;
}

std::string NormalizeCallNumber(std::string_view sCallNumber, std::string_view sCallNumbertype,
                                char characterSet) {
  // Only 'U' selects reading UTF-8.
  const bool utf8 = characterSet == 'U';
  const std::string_view type = sCallNumbertype;
  if (type == "1" || type == "D") return DeweyCallNumberForm(sCallNumber, utf8);
  if (type == "0" || type == "2" || type == "L" || type == "N") return LcNlmCallNumberForm(sCallNumber, utf8);
  if (type == "3" || type == "S") return SudocCallNumberForm(sCallNumber, utf8);
  return GenericCallNumberForm(sCallNumber, utf8);
}

}  // namespace tamsel
