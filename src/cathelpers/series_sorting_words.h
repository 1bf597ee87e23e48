#pragma once
// The constant word lists of the series-number sorting forms. Every list but
// kWholeNumberingWords has a blank at each end (kCompoundCaptionAbbreviations
// only at its start), so that a word is looked up with a blank on each side.
// In the two abbreviation lists a word maps to the text after the next "*".
#include <string_view>

namespace tamsel::series_words {

extern const std::string_view kSeriesCaptionWords;       // 423 caption words
extern const std::string_view kNewSeriesWords;           // "new" in many languages
extern const std::string_view kSeriesWords;              // "series" and its equivalents
extern const std::string_view kHorsSeriesWords;
extern const std::string_view kNewSeriesAbbreviations;
extern const std::string_view kCompoundCaptionAbbreviations;
extern const std::string_view kCounterPrefixWords;       // Japanese and Chinese "dai", "ti", "di"
extern const std::string_view kCounterWords;             // counter words after such a number
extern const std::string_view kWholeNumberingWords;      // "*GANZ *WHOL", four octets each
extern const std::string_view kChapterCaptionWords;
extern const std::string_view kTitleStopWords;
extern const std::string_view kTitleArticles;
extern const std::string_view kSeriesCaptionAbbreviations;

}  // namespace tamsel::series_words
