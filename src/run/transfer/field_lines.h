#pragma once
// The line form in which the transfer collects fields (tag, two indicators,
// field text), and small read-only questions about a record's fields.
#include <string>
#include <string_view>
#include <vector>

#include "marc/record_walk.h"

namespace tamsel {

class Utf8MarcRecordClass;

// Tag (3 characters), indicators (2; blanks for a control field) and text.
std::string FieldLine(const RecordField& field);

// The line without the field's $6 subfields: what stays of a field when
// another record takes it over and its links are made again.
std::string FieldLineWithoutLinkage(const RecordField& field);

// The same for a field line: its $6 subfields left out.
std::string LineWithoutLinkage(std::string_view line);

struct FieldLineParts {
  std::string_view Tag;
  std::string_view Indicators;
  std::string_view Text;
};

// Tag = characters 1-3, indicators = 4-5, text = from character 6.
FieldLineParts SplitFieldLine(std::string_view line);

// The lines of a text joined by line feeds; empty lines left out.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text of the field's first subfield with the code; nullptr when none.
const std::string* FirstSubfieldText(const RecordField& field, std::string_view code);

// What an 880 says, its first $6 aside: the code and NACO form of each other
// subfield, but those whose codes are in leaveOut. Two 880s that say the same
// are one vernacular text, whatever their links.
std::string Content880(const RecordField& field, std::string_view leaveOut = {});

// The contents of the record's live 880s, in record order.
std::vector<std::string> Contents880(const Utf8MarcRecordClass& record);

bool HoldsContent(const std::vector<std::string>& contents, const std::string& content);

// The line of every live field with the tag, in record order.
std::vector<std::string> LinesWithTag(const Utf8MarcRecordClass& record, std::string_view tag);

// The indices of every live field with the tag, in record order.
std::vector<int> FieldsWithTag(const Utf8MarcRecordClass& record, std::string_view tag);

bool HasField(const Utf8MarcRecordClass& record, std::string_view tag);

// True when the text is in the blank-separated list as a whole entry.
bool InBlankList(std::string_view list, std::string_view entry);

// The same lines in any order.
bool SameLines(std::vector<std::string> a, std::vector<std::string> b);

}  // namespace tamsel
