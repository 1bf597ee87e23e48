/*
 * Checks the table-name prefix and schema names before they go into SQL unquoted, and words the
 * sentences that refuse them.
 */
#include "catalogue/table_name_prefix.h"

#include "catalogue/sql_keywords.h"

namespace tamsel {

std::string WithFinalPoint(std::string_view prefix) {
  std::string out(prefix);
  if (out.empty() || out.back() != '.') out += '.';
  return out;
}

bool IsTableNamePrefixIdentifier(std::string_view prefix) {
  const std::string full = WithFinalPoint(prefix);
  // An empty prefix becomes "." here, with no name before the point, and fails.
  if (full.size() < 2) return false;
  // The final "." is not tested; any earlier ".", as in "a.b.", fails the character test.
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    const char c = full[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool IsUsableTableNamePrefix(std::string_view prefix) {
  return prefix.empty() || IsTableNamePrefixIdentifier(prefix);
}

std::string TableNamePrefixRefusal(std::string_view prefix) {
  if (prefix.empty()) {
    return "The table name prefix is empty (it must be letters, digits and \"_\", followed by one \".\")";
  }
  return "The table name prefix \"" + std::string(prefix) +
         "\" is not a plain name (letters, digits and \"_\", followed by one \".\")";
}

bool IsPlainSchemaName(std::string_view name) {
  // The identifier check allows a digit first, so a leading digit is refused here. A name ending
  // in "." would pass that check, so the test below refuses it.
  if (name.empty() || name.size() > 63 || (name[0] >= '0' && name[0] <= '9')) return false;
  return IsTableNamePrefixIdentifier(name) && name.back() != '.' && !IsSqlKeyword(name);
}

std::string SchemaNameRefusal(std::string_view name) {
  return "The schema name \"" + std::string(name) +
         "\" is not a plain name (a letter or \"_\", then letters, digits and \"_\", at most 63, and no SQL keyword)";
}

}  // namespace tamsel
