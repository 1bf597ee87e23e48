#pragma once
// What the XML tests share: records made from short field lists, the shared
// record files, and libxml2 checks of a document (well-formed, valid against
// a schema of the shared data, offline through its catalog).
#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "shared_record_texts.h"

namespace tamsel::xmltest {

// "$" stands for the subfield delimiter.
std::string Sfd(std::string_view text);

struct FieldSpec {
  std::string tag;
  std::string indicators;
  std::string text;  // "$" for the delimiter
};

// A UTF-8 record of the given type and level with these fields (and the
// 008 that a new record gets, unless the list has one; no 005).
void MakeRecord(Utf8MarcRecordClass& r, std::string_view type, std::string_view level,
                const std::vector<FieldSpec>& fields);

// Every record of the shared record files (file name, record text).
using SharedRecord = testing::SharedRecordText;
const std::vector<SharedRecord>& SharedRecords();

// A test name from a case's description (letters and digits, "_" else).
std::string CaseName(std::string_view description);

// The text with "&" and "<" escaped and nothing else changed (so that a
// well-formedness check of it judges the characters).
std::string Escaped(std::string_view text);

// "" when the document is well-formed, else the parser's message.
std::string WellFormedError(std::string_view document);
// "" when the document is valid against the schema file of the shared XML
// folder (e.g. "MARC21slim.xsd"), else the validator's messages.
std::string SchemaError(std::string_view document, const std::string& schemaFile);

}  // namespace tamsel::xmltest
