#pragma once
// The two displays of a record that the reports print: formatted text and
// one RTF document (beginning with the RTF wrapper, holding "\viewkind4\uc1"
// before the record body and ending with "}").
#include <string>

namespace tamsel {

class Utf8MarcRecordClass;
class FixedFieldValueCheck;

class ReportRecordDisplay {
 public:
  virtual ~ReportRecordDisplay() = default;
  virtual std::string TextDisplay(Utf8MarcRecordClass& record) = 0;
  virtual std::string RtfDisplay(Utf8MarcRecordClass& record) = 0;
};

// The record display's TextFormatted with the padded fixed-field block, every
// field, the RTF wrapper and 10-point fields: form 0 for the text display,
// form 10 (RTF) for the RTF display.
class TextFormattedReportDisplay : public ReportRecordDisplay {
 public:
  // `valueCheck` is the fixed-field value check of the record object that is
  // displayed (kept by its creator); without one each display uses its own.
  explicit TextFormattedReportDisplay(FixedFieldValueCheck* valueCheck = nullptr) : valueCheck_(valueCheck) {}
  std::string TextDisplay(Utf8MarcRecordClass& record) override;
  std::string RtfDisplay(Utf8MarcRecordClass& record) override;

 private:
  FixedFieldValueCheck* valueCheck_;
};

// A TextFormattedReportDisplay without a value check of its own.
ReportRecordDisplay& DefaultReportRecordDisplay();

}  // namespace tamsel
