#include "run/loop/record_text_in_utf8.h"

#include "marc/utf8_marc_record.h"
#include "run/loop/run_context.h"

namespace tamsel {

std::string RecordTextInUtf8(RunContext& run, const std::string& text) {
  if (text.size() > 9 && text[9] == 'a') return text;
  // The conversion object characterizes the record's set when it is asked
  // for UTF-8 on an empty object.
  Utf8MarcRecordClass& conversion = run.ConversionRecordObject.Record();
  if (conversion.InputSet() == CharacterSet::kUtf8) {
    conversion.SetMarcRecordIn("");
    conversion.SetCharacterSetIn("U");
  }
  conversion.SetMarcRecordIn(text);
  std::string converted = conversion.MarcRecordOut();
  return converted.empty() ? text : converted;
}

}  // namespace tamsel
