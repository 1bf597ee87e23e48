#pragma once
// MARCXML (the MARC 21 slim schema) written from a record held in UTF-8.
//
// The document of any record validates against the schema: where the record
// holds a value the schema does not take, this writer and the file converter
// (marcxml_file_converter.h) write one by these rules (marcxml_schema_values.h):
//
// Leader: always 24 characters (a shorter one filled with blanks, a longer
// one cut), and
// - 10-11 are written "22" and 20-23 "4500", the values MARC 21 fixes there,
//   whatever the record holds;
// - 06 (type of record) must be a letter or a digit: anything else, a blank
//   included, is written "a";
// - 00-04 and 12-16 (record length, base address): anything but a digit or
//   a blank is written as a blank;
// - 05, 07-09 and 17-19: anything but a letter, a digit or a blank is written
//   as a blank (a blank at 07 stays: the schema takes it).
// Tags: a field whose tag the schema does not take ("000", "0 2", "1a2") is
// left out, as loading a record leaves out a field whose tag is not three
// digits; the schema takes "00" and a letter or a digit other than "0" for a
// control field, three digits or letters of one case not beginning "00" for
// a data field.
// Indicators: anything but a digit, a lower-case letter or a blank is written
// as a blank; a missing one as a blank.
// Subfield codes: anything but one graphic ASCII character other than "@" and
// "|" is written "9", the code loading a record gives a blank or an
// unreadable code (marc/subfield_code.h); the subfield's text is written
// whole.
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
