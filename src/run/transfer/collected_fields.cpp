/*
 * Collects fields as line-feed-joined lines, walking live fields in record order and yielding to
 * events at each one. CollectFieldsByTag selects 0XX fields by tag list, and CollectSubjectFields
 * selects subject fields by second indicator or first $2. Both return "" when nothing qualifies.
 */
#include "run/transfer/collected_fields.h"

#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"

namespace tamsel {
namespace {

void AppendLine(std::string& lines, const RecordField& field) {
  // Line feeds go only between lines, with none after the last, which SplitLines reads back.
  if (!lines.empty()) lines += '\n';
  lines += FieldLine(field);
}

}  // namespace

std::string CollectFieldsByTag(const Utf8MarcRecordClass& record, std::string_view tagList) {
  std::string lines;
  for (const RecordField& field : record.LiveFields()) {
    YieldToEvents();
    // Only 0XX tags are looked at: the list "050 650" yields 050s alone.
    if (field.Tag().empty() || field.Tag()[0] != '0') continue;
    if (InBlankList(tagList, field.Tag())) AppendLine(lines, field);
  }
  return lines;
}

bool IsCollectedSubjectTag(std::string_view tag) {
  return tag == "600" || tag == "610" || tag == "611" || tag == "630" || tag == "650" || tag == "651" ||
         tag == "655";
}

std::string CollectSubjectFields(const Utf8MarcRecordClass& record, std::string_view kind, std::string_view code) {
  std::string lines;
  // An empty kind asks for a blank second indicator.
  const char wanted = kind.empty() ? ' ' : kind[0];
  for (const RecordField& field : record.LiveFields()) {
    YieldToEvents();
    if (!IsCollectedSubjectTag(field.Tag())) continue;
    const std::string& indicators = field.Indicators();
    const char second = indicators.size() > 1 ? indicators[1] : ' ';
    // A kind of "7" never qualifies by indicator; with code "lcgft" only fields whose first $2 is
    // "lcgft" are taken. A field with another indicator qualifies as well when its $2 matches.
    bool qualifies = second == wanted && wanted != '7';
    if (!qualifies) {
      const std::string* source = FirstSubfieldText(field, "2");
      qualifies = source != nullptr && *source == code;
    }
    if (qualifies) AppendLine(lines, field);
  }
  return lines;
}

}  // namespace tamsel
