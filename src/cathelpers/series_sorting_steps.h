#pragma once
// The steps of the series-number sorting forms (series_sorting.h), shared by
// their source files and reachable by the tests. T is always the working text,
// an octet string; positions are 1-based octet positions.
#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"

namespace tamsel::series_sorting {

// The record-dependent texts of the sorting forms. Built on every call, so
// the super- and subscript digits always follow the record's current output
// character set.
struct SeriesSortingTables {
  std::string NumberBreak;        // blank, subfield delimiter, blank
  std::string SuperscriptDigits;  // superscript 0 to 9, joined
  std::string SubscriptDigits;    // subscript 0 to 9, joined
};
SeriesSortingTables BuildSeriesCaptionTables(const Utf8MarcRecordClass& record);

// The octets stripped from the front of a numbering without digits.
extern const std::string_view kSeriesLeadingPunctuation;

// Simple modes and the chapter caption.
std::string SeriesNumberPaddedForm(const Utf8MarcRecordClass& record, std::string_view T);
std::string SeriesNumberFromFirstNumber(const Utf8MarcRecordClass& record, std::string_view T);
std::string RemoveLeadingChapterCaption(std::string_view T);

// The full sorting form and its own steps.
std::string SeriesNumberFullSortingForm(const Utf8MarcRecordClass& record, std::string_view sOriginalHeading,
                                        std::string_view sHeading, std::string_view sSeriesSubfieldV);
std::string ReplaceNumeroSign(const Utf8MarcRecordClass& record, const SeriesSortingTables& tables,
                              std::string_view text, std::string_view mark);
std::string SeriesCharacterPass(const Utf8MarcRecordClass& record, const SeriesSortingTables& tables,
                                std::string T);

// Letter and volume captions.
std::string SeparateVolumeCaptions(const Utf8MarcRecordClass& record, std::string T, bool bBothCases);
bool FirstWordAfterVIsRoman(const Utf8MarcRecordClass& record, std::string_view T);
std::string SeparateLetterCaptions(const Utf8MarcRecordClass& record, std::string_view sLetters, std::string T,
                                   bool bBothCases);
bool LetterBelongsToCaptionPhrase(const Utf8MarcRecordClass& record, long l, std::string_view T,
                                  std::string_view sWordsA, std::string_view sWordsB);

// Number groups of a segment.
void AppendSeriesNumberSegment(const Utf8MarcRecordClass& record, std::string& R, std::string_view sSegment,
                               std::string_view sSeparatorAfter, std::string_view sSeparatorBefore,
                               bool bLastSegment);
void AppendPaddedSeriesNumber(std::string& R, std::string& sDigits);
std::string RemoveOrdinalSuffixes(std::string_view sSegment, bool bLastSegment);
bool IsSeriesOrCongressWordNear(std::string_view sBefore, std::string_view sAfter);
void AppendSeriesCaptionWords(const Utf8MarcRecordClass& record, std::string& R, std::string& sCaptionText,
                              bool TouchesSlash, bool Flushed, bool Alone, bool& SeriesMarked,
                              bool& PendingCounter);

// Captions without numbers and series-title words.
std::string AbbreviateSeriesCaptions(const Utf8MarcRecordClass& record, std::string_view sText,
                                     bool bKeepWords);
void RemoveSeriesTitleWords(const Utf8MarcRecordClass& record, std::string_view sOriginalHeading,
                            std::string_view sHeading, std::string& R);

// ------------------------------------------------------- word helpers
// Words are separated by blanks; runs of blanks make no empty words.
std::vector<std::string> SplitWords(std::string_view text);
std::string JoinWords(const std::vector<std::string>& words, std::size_t from = 0);
// The text up to its first blank (all of it without one).
std::string FirstWord(std::string_view text);
// The text after its last blank (all of it without one).
std::string LastWord(std::string_view text);
// The abbreviation of a word in a list where words map to the text after the
// next "*" (up to a blank, at most 50 octets); "" when the word is not listed.
std::string AbbreviationOf(std::string_view word, std::string_view list);

}  // namespace tamsel::series_sorting
