// Writing the held record as one ISO 2709 record text.
#include "marc/iso2709_structure.h"
#include "marc/record_tag_kinds.h"
#include "marc/record_walk.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

using record_tags::IsControlTag;

// U+02BE (right half ring) is written as U+02BC (modifier apostrophe).
void ReplaceRightHalfRing(std::string& data, std::size_t from) {
  for (std::size_t at = data.find("\xCA\xBE", from); at != std::string::npos; at = data.find("\xCA\xBE", at + 2)) {
    data[at + 1] = '\xBC';
  }
}

}  // namespace

std::string Utf8MarcRecordClass::MarcRecordOut() {
  MarcRecordOutError_.clear();
  {
    // The recasting may move the cursor.
    const CursorKeeper keeper(*this);
    RecastAll502Fields();
  }
  if (FldCount_ == 0 || FldFirst_ < 0) {
    MarcRecordOutError_ = "Record has no field to write";
    return {};
  }

  writer_.Clear();
  int written = 0;
  std::string text;  // one buffer for every field's text
  for (const RecordField& field : LiveFields()) {
    text.clear();
    field.AppendText(text);
    if (text.empty() || field.Tag().size() != 3) continue;
    std::string& data = writer_.BeginField();
    const std::size_t start = data.size();
    if (!field.IsControl() && !IsControlTag(field.Tag())) data.append(field.Indicators());
    data.append(text);
    if (Utf8Output_) ReplaceRightHalfRing(data, start);
    writer_.EndField(field.Tag());
    ++written;
  }

  SetLeaderEntryMapEnd();
  if (written == 0) {
    // Leader and an empty directory alone are no record any reader accepts.
    MarcRecordOutError_ = "Record has no field to write";
    return {};
  }
  std::string out = writer_.Finish(Leader_);
  MarcRecordOutError_ = writer_.Error();
  if (!out.empty()) {
    // What is handed out must pass the same structural check as input.
    const std::string why = iso2709::StructureError(out);
    if (!why.empty()) {
      MarcRecordOutError_ = "Record cannot be written as a valid record: " + why;
      return {};
    }
  }
  return out;
}

}  // namespace tamsel
