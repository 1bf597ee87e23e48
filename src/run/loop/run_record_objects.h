#pragma once
// The run's record objects and RDA assistant, wired to the services of the
// layers above the record core: the 502 recast on output, the fixed-field
// value check of the displays, and the thesis-note parser. The run creates
// its objects only through these, so that none of them lacks a service.
#include <memory>
#include <string_view>

#include "display/fixed_field_value_check.h"
#include "marc/record_services.h"
#include "marc/utf8_marc_record.h"
#include "rda/rda_assistant_bib_class.h"
#include "run/reports/report_record_display.h"
#include "run/state/run_values.h"

namespace tamsel {

// The services of one run record object: every output recasts the 502
// notes when the record's own RdaReCast502Fields option is on, and setting
// its FixedFieldsContainOnlyNacoValues switch adjusts `valueCheck`.
RecordServices MakeRunRecordServices(std::shared_ptr<FixedFieldValueCheck> valueCheck);

// One record object of the run (the OCLC, base, conversion and shared
// objects), with the fixed-field value check that its displays use.
class RunRecordObject {
 public:
  // Created with MakeRunRecordServices and set up as the run sets up its
  // record objects: input and output character set "U" (the catalogue's),
  // the order-settings folder, normalization scheme "V".
  explicit RunRecordObject(std::string_view validationPath, const RecordOptionsSource& options = {});
  RunRecordObject(const RunRecordObject&) = delete;
  RunRecordObject& operator=(const RunRecordObject&) = delete;

  Utf8MarcRecordClass& Record() { return record_; }
  FixedFieldValueCheck* ValueCheck() const { return valueCheck_.get(); }
  // The reports' text and RTF displays, with this object's value check.
  ReportRecordDisplay& Display() { return display_; }

 private:
  std::shared_ptr<FixedFieldValueCheck> valueCheck_;
  Utf8MarcRecordClass record_;
  TextFormattedReportDisplay display_;
};

// Sets the assistant's switches from the run options, once per run: 33X
// fields (and both $a and $b), the expansions of 245, 255, 260, 300 and
// 5XX, the 502 recast and the removal of 245 $h. The other switches keep
// the assistant's defaults.
void SetUpRunRdaAssistant(RdaAssistantBibClass& assistant, const RunOptions& options);

}  // namespace tamsel
