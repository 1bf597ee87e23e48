/*
 * Decides whether a word is a keyword by lowering it and binary-searching a fixed, sorted table of
 * lower-case keywords. The table's order is checked when the code is compiled, so an entry added
 * out of place stops the build instead of making lookups miss.
 */
#include "catalogue/sql_keywords.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Sorted, lower case: PostgreSQL's keywords of the categories "reserved" and
// "reserved (can be function or type)", and SQLite's whole keyword list.
constexpr std::string_view kKeywords[] = {
    "abort", "action", "add", "after", "all", "alter", "always", "analyse", "analyze", "and", "any", "array", "as",
    "asc", "asymmetric", "attach", "authorization", "autoincrement", "before", "begin", "between", "binary", "both",
    "by", "cascade", "case", "cast", "check", "collate", "collation", "column", "commit", "concurrently", "conflict",
    "constraint", "create", "cross", "current", "current_catalog", "current_date", "current_role", "current_schema",
    "current_time", "current_timestamp", "current_user", "database", "default", "deferrable", "deferred", "delete",
    "desc", "detach", "distinct", "do", "drop", "each", "else", "end", "escape", "except", "exclude", "exclusive",
    "exists", "explain", "fail", "false", "fetch", "filter", "first", "following", "for", "foreign", "freeze", "from",
    "full", "generated", "glob", "grant", "group", "groups", "having", "if", "ignore", "ilike", "immediate", "in",
    "index", "indexed", "initially", "inner", "insert", "instead", "intersect", "into", "is", "isnull", "join", "key",
    "last", "lateral", "leading", "left", "like", "limit", "localtime", "localtimestamp", "match", "materialized",
    "natural", "no", "not", "nothing", "notnull", "null", "nulls", "of", "offset", "on", "only", "or", "order",
    "others", "outer", "over", "overlaps", "partition", "placing", "plan", "pragma", "preceding", "primary", "query",
    "raise", "range", "recursive", "references", "regexp", "reindex", "release", "rename", "replace", "restrict",
    "returning", "right", "rollback", "row", "rows", "savepoint", "select", "session_user", "set", "similar", "some",
    "symmetric", "system_user", "table", "tablesample", "temp", "temporary", "then", "ties", "to", "trailing",
    "transaction", "trigger", "true", "unbounded", "union", "unique", "update", "user", "using", "vacuum", "values",
    "variadic", "verbose", "view", "virtual", "when", "where", "window", "with", "without",
};
// Entries must stay in std::string_view's byte order, which binary_search also uses. A prefix
// sorts first, so "current" must come before "current_catalog".
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords)), "binary search needs the order");

}  // namespace

bool IsSqlKeyword(std::string_view word) {
  // The table holds lower case only, so the word is lowered first to make the lookup ignore case:
  // "Select" and "SELECT" both find "select".
  const std::string lower = LCase(word);
  // Whole words are compared, so "selects" does not match "select"; an empty word, or any word not
  // in the table, gives false.
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), std::string_view(lower));
}

}  // namespace tamsel
