#pragma once
// The table-name prefix and the loader's schema name go into SQL text as
// they are, unquoted, so only a plain identifier is ever taken (PostgreSQL
// folds it to lower case; SQLite ignores case).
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

// True when a schema name is a plain identifier: a letter or "_", then
// letters, digits or "_", at most 63 in all (PostgreSQL's longest name), and
// no SQL keyword (IsSqlKeyword), which the server would take for syntax.
bool IsPlainSchemaName(std::string_view name);

// Why a schema name is refused, in a sentence naming it.
std::string SchemaNameRefusal(std::string_view name);

}  // namespace tamsel
