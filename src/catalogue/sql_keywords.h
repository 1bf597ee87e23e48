#pragma once
// Words that cannot stand unquoted as a name in the SQL this program sends:
// the reserved keywords of PostgreSQL (also those reserved but for function
// and type names) and every keyword of SQLite, which asks for any of its
// keywords used as a name to be quoted.
#include <string_view>

namespace tamsel {

// True when the word, in any case, is one of them.
bool IsSqlKeyword(std::string_view word);

}  // namespace tamsel
