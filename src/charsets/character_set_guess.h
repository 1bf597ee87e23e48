#pragma once
// Guess of the character set of a record that does not declare UTF-8.
#include <string>
#include <string_view>

namespace tamsel {

// CharacterizeCharacterSet of a record text: "U" when leader/09 is "a";
// otherwise "M", "O", "V", "X" (read as "V") or "Y" (read as "M") from the
// octets after the leader, followed by " Illegal character(s): " and the
// decimal values of illegal octets when any occur. An empty text gives "M".
// Octets from 80 up that a set named by escape reads (where the field
// translation reads the sets) are no Latin octets and decide nothing.
std::string CharacterizeCharacterSet(std::string_view sMarcRecord);

// The same for data whose leader/09 is known separately.
std::string CharacterizeCharacterSet(std::string_view sMarcRecord, bool declaresUtf8);

}  // namespace tamsel
