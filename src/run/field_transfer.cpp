/*
 * Sets the transfer flag to false and stores the base record's format index, leaving the other
 * inputs untouched.
 */
#include "run/field_transfer.h"

#include "marc/utf8_marc_record.h"
#include "run/record_formats.h"
#include "run/report_outputs.h"

namespace tamsel {

void TransferFields(RunState& /*state*/, ResultWriter& /*results*/, Utf8MarcRecordClass& /*sourceRecord*/,
                    Utf8MarcRecordClass& baseRecord, std::string_view /*primaryOclcNumber*/,
                    std::string_view /*collected019Fields*/, bool& transferFlag, int& formatIndex) {
  transferFlag = false;
  const int index = FormatIndexByCode(baseRecord.MarcRecordFormat());
  // A format code with index 0 returns before formatIndex is written, so the caller's value stays
  // as it was.
  if (index == 0) return;
  formatIndex = index;
}

}  // namespace tamsel
