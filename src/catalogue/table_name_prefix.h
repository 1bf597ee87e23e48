#pragma once
// The table-name prefix goes into SQL text as it is, so only a plain
// identifier is ever taken.
#include <string>
#include <string_view>

namespace tamsel {

// The prefix with a final "." when it lacks one.
std::string WithFinalPoint(std::string_view prefix);

// True when the prefix (a final "." added when missing) is one or more
// letters, digits or "_" followed by one ".".
bool IsTableNamePrefixIdentifier(std::string_view prefix);

// True when the prefix may go into SQL text: empty (the catalogue's tables
// then go unprefixed) or an identifier as above.
bool IsUsableTableNamePrefix(std::string_view prefix);

// Why a prefix is refused, in a sentence naming it (or saying it is empty).
std::string TableNamePrefixRefusal(std::string_view prefix);

}  // namespace tamsel
