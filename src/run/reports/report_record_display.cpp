/*
 * Both displays call TextFormatted with the same settings and differ only in the form, 0 for text
 * and 10 for RTF, each passing the display's own value check. The default display is one
 * function-local static that every caller shares.
 */
#include "run/reports/report_record_display.h"

#include "display/record_text_display.h"

namespace tamsel {
namespace {

constexpr int kTextForm = 0;
constexpr int kRtfForm = 10;
constexpr int kPaddedLabels = 2;
constexpr int kFontSize = 10;
constexpr int kFixedFieldFontSize = 0;  // the field size

}  // namespace

std::string TextFormattedReportDisplay::TextDisplay(Utf8MarcRecordClass& record) {
  return TextFormatted(record, kTextForm, kPaddedLabels, "", true, kFontSize, kFixedFieldFontSize, valueCheck_);
}

std::string TextFormattedReportDisplay::RtfDisplay(Utf8MarcRecordClass& record) {
  return TextFormatted(record, kRtfForm, kPaddedLabels, "", true, kFontSize, kFixedFieldFontSize, valueCheck_);
}

ReportRecordDisplay& DefaultReportRecordDisplay() {
  static TextFormattedReportDisplay display;
  return display;
}

}  // namespace tamsel
