#pragma once
// The values MARCXML writes where a record holds one that the MARC 21 slim
// schema does not take; the rules are stated at the top of marcxml_writer.h.
#include <string>
#include <string_view>

namespace tamsel {

// The 24 leader characters to write.
std::string MarcXmlLeader(std::string_view leader);
// Whether the schema takes the tag for a control field, for a data field.
bool IsMarcXmlControlTag(std::string_view tag);
bool IsMarcXmlDataTag(std::string_view tag);
// The indicator, the subfield code (as held: possibly empty or longer) to write.
char MarcXmlIndicator(char indicator);
char MarcXmlSubfieldCode(std::string_view code);

}  // namespace tamsel
