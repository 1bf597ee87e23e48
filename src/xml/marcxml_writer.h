#pragma once
// MARCXML (the MARC 21 slim schema) written from a record held in UTF-8.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

inline constexpr std::string_view kMarcXmlNamespace = "http://www.loc.gov/MARC21/slim";
inline constexpr std::string_view kMarcXmlSchemaLocation = "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd";

// The declaration and the collection start tag, ending in CR LF.
void AppendMarcXmlCollectionStart(std::string& out);
// TAB "<marc:record>" ... CR LF TAB "</marc:record>": the leader, the control
// fields and the data fields that have subfields, deleted ones left out.
// Reads the record through its walk: the cursor does not move.
void AppendMarcXmlRecord(std::string& out, const Utf8MarcRecordClass& record);
// CR LF and the collection end tag (no line break after it).
void AppendMarcXmlCollectionEnd(std::string& out);

// A collection of the one record.
std::string MarcXmlDocument(const Utf8MarcRecordClass& record);

}  // namespace tamsel
