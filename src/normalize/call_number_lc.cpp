// The LC and NLM call-number form: class letters, the class number in a
// fixed-width head, then cutters, dates, volumes and parts with blanks placed
// so that the forms sort in shelf order.
#include "normalize/call_number.h"
#include "chardata/utf8_char.h"
#include "normalize/char_norm.h"
#include "normalize/sorting_text_helpers.h"

namespace tamsel {

namespace {

using namespace sorting_text;

// What was last written to the form; it decides whether a blank separates a digit from a letter
// and how punctuation is spaced.
enum class Mark { Letter, Digit, Blank, Comma, Period };

bool EndsWithBlank(const std::string& r) { return !r.empty() && r.back() == ' '; }

// Overwrites the state of the class object it is given, so callers pass one kept apart from the
// one holding the current character.
bool BeginsWithNd(Utf8CharClass& lookAhead, std::string_view text) {
  if (text.empty()) return false;
  lookAhead.SetUtf8Char(text);
  return lookAhead.Utf8CharCategory() == "Nd";
}

// Pads a short numeric last group of r to four positions. The group follows
// the last blank (or, when periodIsBoundary, the last blank or period) of r
// without its outer blanks.
void RightAlignLastGroup(std::string& r, bool periodIsBoundary) {
  // Works on r without its outer blanks, and lead maps positions in that view back into r.
  // Example: in "AB 12" the group gets two blanks, giving "AB   12". Without periodIsBoundary, a
  // group ".5" gets its blanks after the period, giving "AB .   5".
  const auto lead = r.find_first_not_of(' ');
  if (lead == std::string::npos) return;
  const auto end = r.find_last_not_of(' ') + 1;
  const std::string_view trimmed(r.data() + lead, end - lead);
  const auto boundary = periodIsBoundary ? trimmed.find_last_of(" .") : trimmed.rfind(' ');
  // A group with nothing before it is never padded.
  if (boundary == std::string_view::npos) return;
  std::size_t groupStart = boundary + 1;
  std::string_view group = trimmed.substr(groupStart);
  if (group.empty()) return;
  if (!IsDigit09(group.front())) {
    if (periodIsBoundary || group.size() < 2 || group[0] != '.' || !IsDigit09(group[1])) return;
    ++groupStart;
    group.remove_prefix(1);
  }
  // Groups of four or more digits are left as they are.
  if (group.size() <= 3) r.insert(lead + groupStart, 4 - group.size(), ' ');
}

}  // namespace

std::string LcNlmCallNumberForm(std::string_view callNumber, bool utf8) {
  if (callNumber.size() > kMaxCallNumberOctets) return "";

  // Preparation.
  std::string prepared = SafeUCase(RemoveRepeated(RemoveRepeated(TrimView(callNumber), " "), "-"), utf8);
  std::string_view rest = prepared;
  Utf8CharClass current;
  Utf8CharClass lookAhead;
  while (!rest.empty() && rest.back() == '.') rest = TrimView(rest.substr(0, rest.size() - 1));
  if (rest.empty()) return "";

  // Class letters.
  std::string r;
  // At most five leading letters of category Lu, not only A to Z, become the class letters.
  for (int taken = 0; taken < 5 && !rest.empty(); ++taken) {
    current.SetUtf8Char(rest);
    if (current.Utf8CharCategory() != "Lu") break;
    r += current.Utf8Char();
    rest.remove_prefix(current.Utf8Char().size());
  }
  // The head has a fixed width: 20 without class letters, otherwise the letters' octets plus 17,
  // one of which is the blank after them. "QA" gives a head of 19 octets.
  std::size_t width = 20;
  if (!r.empty()) {
    width = r.size() + 17;
    r.push_back(' ');
  }

  // Class number: digits with at most one retained decimal position.
  rest = TrimView(rest);
  std::string classNumber;
  std::size_t digitCount = 0;
  std::size_t decimalPosition = 0;
  // At most ten characters, digits and periods together, are taken. A period counts only before a
  // digit and is not copied. It records how many digits came before it, and a later such period
  // replaces that count.
  for (int taken = 0; taken < 10 && !rest.empty(); ++taken) {
    current.SetUtf8Char(rest);
    const std::string_view ch = rest.substr(0, current.Utf8Char().size());
    if (current.Utf8CharCategory() == "Nd") {
      classNumber.append(ch);
      ++digitCount;
      rest.remove_prefix(ch.size());
    } else if (ch == "." && BeginsWithNd(lookAhead, rest.substr(1))) {
      decimalPosition = digitCount;
      rest.remove_prefix(1);
    } else {
      break;
    }
  }
  // The padding right-aligns the integer part to four positions. "QA76.73" gives decimalPosition 2
  // and the head "QA   7673", filled with blanks to 19 octets. A period before any digit leaves
  // decimalPosition 0, which is read as no decimal point.
  std::size_t padding = 0;
  if (decimalPosition == 0) {
    if (digitCount < 5) padding = 4 - digitCount;
  } else if (decimalPosition <= 4) {
    padding = 4 - decimalPosition;
  }
  r.append(padding, ' ');
  r += classNumber;
  // Padding and then cutting makes the head exactly width octets and drops any class-number octets
  // beyond it.
  r.append(width, ' ');
  r.resize(width);

  // A second number straight after the class number closes the head unless
  // another number follows it.
  rest = TrimView(rest);
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit09(rest[digits])) ++digits;
  const std::string secondNumber(rest.substr(0, digits));
  rest = TrimView(rest.substr(digits));
  while (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  std::string restBuffer;
  if (!secondNumber.empty()) {
    // When another number follows, the second number goes back in front of the rest; restBuffer
    // owns that text because rest is only a view.
    if (BeginsWithNd(lookAhead, rest)) {
      restBuffer = secondNumber + " " + std::string(rest);
      rest = restBuffer;
    } else {
      // The head cannot hold a second number of its own width or more.
      if (secondNumber.size() + 1 > width) return "";
      // Otherwise the number is right-aligned at the end of the head, which keeps its width. For
      // "QA76 1998" the head is cut to 14 octets and "1998 " is added.
      r.resize(width - secondNumber.size() - 1);
      r += secondNumber;
      r.push_back(' ');
    }
  }
  // A period opening the cutter is dropped.
  if (!rest.empty() && rest.front() == '.') rest = TrimView(rest.substr(1));

  // Main pass.
  Mark previous = Mark::Blank;
  // hyphenJoined: a hyphen has come since the last comma, blank or period, so letters follow
  // digits without a blank. hyphenCount and zoneClosed mark the span after the first inner hyphen,
  // which the next comma or blank ends.
  bool hyphenJoined = false;
  bool zoneClosed = false;
  int hyphenCount = 0;
  while (!rest.empty()) {
    current.SetUtf8Char(rest);
    const std::string_view ch = rest.substr(0, current.Utf8Char().size());
    rest.remove_prefix(ch.size());
    // ASCII characters are taken upper-cased and others through Utf8CharNorm; a character whose
    // form is empty is skipped.
    const bool ascii = ch.size() == 1 && current.Utf8CharAsc() <= 127;
    const std::string f = ascii ? std::string(current.Utf8CharUCase()) : Utf8CharNorm(current, "V");
    if (f.empty()) continue;
    const bool restBeginsWithBlank = !rest.empty() && rest.front() == ' ';

    // Inside an open hyphen span, the first comma that is not last closes the span and gets no
    // blank in front. Elsewhere a comma gets a blank before it, and one after unless the text
    // already has one there.
    if (f == ",") {
      hyphenJoined = false;
      if (hyphenCount > 0 && !zoneClosed) {
        zoneClosed = true;
        if (!rest.empty()) {
          if (restBeginsWithBlank) {
            r.push_back(',');
            previous = Mark::Comma;
          } else {
            r += ", ";
            previous = Mark::Blank;
          }
          continue;
        }
      }
      r += EndsWithBlank(r) ? "," : " ,";
      previous = Mark::Comma;
      if (!rest.empty() && !restBeginsWithBlank) {
        r.push_back(' ');
        previous = Mark::Blank;
      }
    } else if (f == ")" || f == "]") {
      // Closing brackets get a blank before them only while no inner hyphen has been seen, and
      // always get one after.
      if (hyphenCount == 0 && previous != Mark::Blank) r.push_back(' ');
      r += f;
      r.push_back(' ');
      previous = Mark::Blank;
    } else if (f == "/") {
      if (!hyphenJoined && !EndsWithBlank(r)) {
        r.push_back(' ');
        previous = Mark::Blank;
      }
    } else if (f == " ") {
      // A blank becomes a three-blank gap, or two more blanks when the form already ends in three.
      // The first blank inside an open hyphen span makes a gap of two and closes the span.
      hyphenJoined = false;
      if (EndsWith(r, "   ")) {
        r += "  ";
      } else {
        r = Trim(r);
        r += "   ";
      }
      if (hyphenCount > 0 && !zoneClosed) {
        r.pop_back();
        zoneClosed = true;
      }
      previous = Mark::Blank;
    } else if (f == ".") {
      // A period is kept only before a digit: joined after a digit, otherwise with a blank before
      // it. Before anything else the period is dropped and becomes a blank.
      hyphenJoined = false;
      const bool nextNd = BeginsWithNd(lookAhead, rest);
      if (previous == Mark::Digit && nextNd) {
        r.push_back('.');
      } else if (nextNd) {
        r += EndsWithBlank(r) ? "." : " .";
        previous = Mark::Period;
      } else if (!EndsWithBlank(r)) {
        r.push_back(' ');
        previous = Mark::Blank;
      }
    } else if (f == "-") {
      // The hyphen itself is never written. At the end or before a blank, it right-aligns the
      // number before it. The first inner hyphen right-aligns the group before it, treating
      // periods as bounds, and pads a following one- to three-digit number to four: after a blank,
      // "1-5" becomes "   1    5". Later inner hyphens add a blank, the second only after a
      // letter.
      hyphenJoined = true;
      if (rest.empty() || restBeginsWithBlank) {
        RightAlignLastGroup(r, false);
        if (!EndsWithBlank(r)) r.push_back(' ');
        previous = Mark::Blank;
      } else if (zoneClosed) {
        if (!EndsWithBlank(r)) {
          r.push_back(' ');
          previous = Mark::Blank;
        }
      } else {
        ++hyphenCount;
        if (hyphenCount == 1) {
          RightAlignLastGroup(r, true);
          r.push_back(' ');
          std::size_t following = 0;
          while (following < rest.size() && IsDigit09(rest[following])) ++following;
          if (following >= 1 && following <= 3) r.append(4 - following, ' ');
          previous = Mark::Blank;
        } else if (hyphenCount == 2) {
          if (previous == Mark::Letter) {
            r.push_back(' ');
            previous = Mark::Blank;
          }
        } else if (!EndsWithBlank(r)) {
          r.push_back(' ');
          previous = Mark::Blank;
        }
      }
    } else if (f >= "0" && f <= "9") {
      // A blank separates a letter from a following digit.
      if (previous == Mark::Letter) r.push_back(' ');
      r += f;
      previous = Mark::Digit;
    } else if ((f >= "A" && f <= "Z") || current.Utf8CharCategory() == "Lu") {
      // After digits a letter gets a blank in front, unless a hyphen came since the last comma,
      // blank or period.
      if (!hyphenJoined && previous == Mark::Digit) r.push_back(' ');
      r += Utf8CharNorm(current, "V");
      previous = Mark::Letter;
    } else {
      // Any other character is written standing alone between blanks.
      if (previous != Mark::Blank) r.push_back(' ');
      r.append(ch);
      r.push_back(' ');
      previous = Mark::Blank;
    }
  }

  // Only the outer blanks are trimmed, so a form without class letters loses the leading padding
  // of its class number.
  std::string result(TrimView(r));
  if (result.size() > kMaxCallNumberOctets) return "";
  return result;
}

}  // namespace tamsel
