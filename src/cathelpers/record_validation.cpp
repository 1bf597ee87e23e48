// Record validation tests over the record's live fields.
#include "cathelpers/record_validation.h"

#include <string>
#include <string_view>
#include <vector>

#include "cathelpers/text_tests.h"

namespace tamsel {

namespace {

using cathelpers_text::Contains;
using cathelpers_text::StartsWith;

void AddLine(std::string& messages, std::string_view line) {
  if (!messages.empty()) messages += "\r\n";
  messages += line;
}

const std::string& ListFor(const Utf8MarcRecordClass& record, std::string& holder) {
  const std::string& format = record.MarcRecordFormat();
  holder = format == "A"   ? record.FieldsToTestForEmptySubfieldsAuth()
           : format == "H" ? record.FieldsToTestForEmptySubfieldsHold()
                           : record.FieldsToTestForEmptySubfieldsBib();
  return holder;
}

// The live data fields as the two structural tests see them: tag and
// subfield codes in order.
struct CodedField {
  std::string tag;
  std::string codes;
};

std::vector<CodedField> DataFields(const Utf8MarcRecordClass& record) {
  std::vector<CodedField> out;
  for (const RecordField& field : record.LiveFields()) {
    if (field.IsControl() || StartsWith(field.Tag(), "00")) continue;
    CodedField coded{field.Tag(), {}};
    for (const RecordSubfield& sf : field.Subfields()) coded.codes += sf.Code().empty() ? '\0' : sf.Code()[0];
    out.push_back(std::move(coded));
  }
  return out;
}

bool InRange(std::string_view tag, std::string_view from, std::string_view to) { return tag >= from && tag <= to; }

// Access points of a bibliographic (or other non-authority) record.
bool IsBibAccessPoint(std::string_view tag) {
  return InRange(tag, "100", "130") || tag == "222" || tag == "240" || tag == "245" || InRange(tag, "400", "440") ||
         InRange(tag, "600", "651") || tag == "655" || InRange(tag, "700", "740") || InRange(tag, "800", "830");
}

char AuthorityExpectedCode(std::string_view tag) {
  const std::string_view place = tag.substr(1, 2);
  if (place == "80") return 'x';
  if (place == "81") return 'z';
  if (place == "82") return 'y';
  if (place == "85") return 'v';
  return 'a';
}

}  // namespace

bool TestRecordForEmptySubfields(const Utf8MarcRecordClass& record, std::string& sReturnMessages) {
  sReturnMessages.clear();
  std::string holder;
  const std::string& list = ListFor(record, holder);
  const bool all = list.size() < 3;
  for (const RecordField& field : record.LiveFields()) {
    const std::string& tag = field.Tag();
    if (StartsWith(tag, "00")) continue;
    if (!all && !Contains(list, tag)) continue;
    bool any = false;
    for (const RecordSubfield& sf : field.Subfields()) {
      any = true;
      if (sf.Norm().empty()) AddLine(sReturnMessages, tag + " $" + sf.Code() + " normalizes to nothing");
    }
    if (!any) AddLine(sReturnMessages, tag + " $ normalizes to nothing");
  }
  return !sReturnMessages.empty();
}

bool TestRecordForLeadingSubfield(const Utf8MarcRecordClass& record, std::string& sReturnMessages) {
  sReturnMessages.clear();
  const std::string& format = record.MarcRecordFormat();
  if (format.size() > 1 || !Contains("ABDFMPSU", format)) return false;
  const bool authority = format == "A";
  for (const CodedField& field : DataFields(record)) {
    if (field.codes.empty() || field.tag.size() < 3) continue;
    const std::string_view tag = field.tag;
    char expected = 'a';
    std::string_view allowed = "68";
    if (authority) {
      if (tag[0] != '1' && tag[0] != '4' && tag[0] != '5') continue;
      expected = AuthorityExpectedCode(tag);
      if (tag[0] != '1') allowed = "wi68";
    } else {
      if (!IsBibAccessPoint(tag)) continue;
      if (InRange(tag, "700", "740")) allowed = "68i";
    }
    const char first = field.codes[0];
    if (first == expected) continue;
    const std::size_t at = field.codes.find(expected);
    char named = first;
    bool inOrder = false;
    if (at != std::string::npos) {
      const std::size_t stray = field.codes.substr(0, at).find_first_not_of(allowed);
      inOrder = stray == std::string::npos;
      if (!inOrder && authority) named = field.codes[stray];
    }
    if (!inOrder) AddLine(sReturnMessages, field.tag + " began with unexpected subfield $" + std::string(1, named));
  }
  return !sReturnMessages.empty();
}

bool TestRecordForBlankSubfieldCodes(const Utf8MarcRecordClass& record, std::string& sReturnMessages) {
  sReturnMessages.clear();
  for (const CodedField& field : DataFields(record)) {
    if (Contains(field.codes, " ")) AddLine(sReturnMessages, field.tag + " has 'blank' subfield");
  }
  return !sReturnMessages.empty();
}

}  // namespace tamsel
