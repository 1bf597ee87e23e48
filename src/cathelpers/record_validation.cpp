// Record validation tests over the record's live fields.
#include "cathelpers/record_validation.h"

#include <string>
#include <string_view>
#include <vector>

#include "cathelpers/text_tests.h"
#include "marc/iso2709_structure.h"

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

// A live data field as the two structural tests see it: its tag and its
// subfield part (delimiter, code and text of each subfield, no indicators).
struct FieldPart {
  std::string tag;
  std::string part;
};

// The text of a field read by its directory entry from the text it was
// loaded from, without its terminator; false when the entry does not fit.
bool LoadedFieldText(std::string_view record, std::string_view entry, std::string& text) {
  // The numbers are read as the load read them, so the field is the one it placed.
  if (record.size() < iso2709::kLeaderLength || entry.size() < iso2709::kEntryLength) return false;
  const long base = iso2709::NumberOf(record.substr(12, 5));
  const long length = iso2709::NumberOf(entry.substr(3, 4));
  const long start = iso2709::NumberOf(entry.substr(7, 5));
  if (base < 0 || start < 0 || length < 1) return false;
  const std::size_t from = static_cast<std::size_t>(base + start);
  if (from + static_cast<std::size_t>(length) > record.size()) return false;
  text.assign(record.substr(from, static_cast<std::size_t>(length - 1)));
  return true;
}

// The fields as they are now. A field untouched since the load is read as
// it came in, because the load itself repairs what these tests look for
// (it puts subfields in order and recodes blank codes as "9"); a field
// added or edited since (its change mark set) is read from its subfields.
std::vector<FieldPart> DataFieldParts(const Utf8MarcRecordClass& record) {
  std::vector<FieldPart> out;
  for (const RecordField& field : record.LiveFields()) {
    if (field.IsControl() || StartsWith(field.Tag(), "00")) continue;
    FieldPart p{field.Tag(), {}};
    std::string loaded;
    const std::string& entry = field.Entry().DirectoryEntry;
    if (!entry.empty() && !field.Changed() && LoadedFieldText(record.MarcRecordIn(), entry, loaded)) {
      if (loaded.size() > 2) p.part = loaded.substr(2);
    } else {
      p.part = field.Text();
    }
    out.push_back(std::move(p));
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
  constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;
  for (const FieldPart& field : DataFieldParts(record)) {
    // At least one octet after the indicators.
    if (field.part.empty() || field.tag.size() < 3) continue;
    const std::string_view tag = field.tag;
    const std::string_view part = field.part;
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
    const std::string first = field.part.substr(1, 1);
    if (first == std::string(1, expected)) continue;
    const std::size_t at = part.find(std::string{kDelimiter, expected});
    std::string named = first;
    bool inOrder = false;
    if (at != std::string_view::npos) {
      inOrder = true;
      for (std::size_t d = part.find(kDelimiter); d < at; d = part.find(kDelimiter, d + 1)) {
        const char code = part[d + 1];
        if (allowed.find(code) != std::string_view::npos) continue;
        inOrder = false;
        if (authority) named.assign(1, code);
        break;
      }
    }
    if (!inOrder) AddLine(sReturnMessages, field.tag + " began with unexpected subfield $" + named);
  }
  return !sReturnMessages.empty();
}

bool TestRecordForBlankSubfieldCodes(const Utf8MarcRecordClass& record, std::string& sReturnMessages) {
  sReturnMessages.clear();
  const std::string blankCode{Utf8MarcRecordClass::kDelimiter, ' '};
  for (const FieldPart& field : DataFieldParts(record)) {
    if (Contains(field.part, blankCode)) AddLine(sReturnMessages, field.tag + " has 'blank' subfield");
  }
  return !sReturnMessages.empty();
}

}  // namespace tamsel
