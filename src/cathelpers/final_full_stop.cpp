// The integral final full stop test.
#include "cathelpers/final_full_stop.h"

#include <algorithm>
#include <array>
#include <string>

#include "chardata/utf8_char.h"
#include "marc/record_walk.h"
#include "cathelpers/text_tests.h"

namespace tamsel {

namespace {

namespace r = final_full_stop;

constexpr std::array<std::string_view, 21> kAbbreviations = {
    "A.D.", "ARR.", "B.C.", "BRO.", "BROS.", "CENT.", "CIE.", "CO.",  "DEPT.", "DR.",    "ESQ.",
    "ETC.", "GOVT.", "INC.", "JR.", "LTD.", "MS.",   "MSS.", "REV.", "SR.",   "SUPPL."};

// Searches the fields for the word followed by punctuation or a blank.
int JudgeByRecord(const Utf8MarcRecordClass& record, std::string_view word) {
  if (word.empty()) return r::kUndecided;
  for (const RecordField& field : record.LiveFields()) {
    const std::string text = field.Text();
    const std::size_t at = text.find(word);
    if (at == std::string::npos) continue;
    const std::size_t after = at + word.size();
    if (text.size() - after < 2) continue;
    if (std::string_view("])/:;,- ").find(text[after]) != std::string_view::npos) return r::kPunctuation;
  }
  return r::kUndecided;
}

}  // namespace

int IsTheFullStopAtTheEndProbablyIntegral(const Utf8MarcRecordClass& record, std::string_view sHeadingOrWordToTest) {
  std::string text(sHeadingOrWordToTest);
  while (text.empty() || text.back() != '.') {
    if (text.empty() || (text.back() != '"' && text.back() != '\'')) return r::kIntegral;
    text.pop_back();
  }
  if (const std::size_t d = text.rfind(Utf8MarcRecordClass::kDelimiter); d != std::string::npos) {
    text = Trim(std::string_view(text).substr(std::min(d + 2, text.size())));
  }
  if (text.size() < 3) return r::kUndecided;

  const std::size_t stop = text.size();  // 1-based position of the final full stop
  if (record.Utf8Output()) {
    const int lead = Utf8CharClass::Utf8CharFindFirstOctet(text, static_cast<int>(stop) - 1);
    const std::string before = text.substr(static_cast<std::size_t>(lead - 1), stop - static_cast<std::size_t>(lead));
    const std::string category = record.CharCategory(before);
    if (category == "Nd") return r::kPunctuation;
    if (category == "Lu" || category == "Lt") {
      const std::string previous = record.SafeRight(std::string_view(text).substr(0, static_cast<std::size_t>(lead - 1)), 1);
      if (previous.empty() || previous == " " || previous == ".") return r::kIntegral;
    }
  } else {
    const char before = text[stop - 2];
    if (cathelpers_text::IsDigitOctet(before)) return r::kPunctuation;
    if (before >= 'A' && before <= 'Z' && (text[stop - 3] == ' ' || text[stop - 3] == '.')) return r::kIntegral;
  }

  const std::size_t blank = text.rfind(' ');
  const std::string lastWord = blank == std::string::npos ? text : text.substr(blank + 1);
  const std::string upper = record.SafeUCase(lastWord);
  for (std::string_view abbreviation : kAbbreviations) {
    if (upper == abbreviation) return r::kIntegral;
  }
  return JudgeByRecord(record, Trim(std::string_view(lastWord).substr(0, lastWord.size() - 1)));
}

}  // namespace tamsel
