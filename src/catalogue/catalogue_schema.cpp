// The catalogue schema for an engine, from its one source.
#include "catalogue/catalogue_schema.h"

#include <string_view>

#include "platform/string_basics.h"

namespace tamsel {

// Statements are returned as written for any dialect but PostgreSQL. For PostgreSQL, " BLOB" is
// replaced only where it ends the text or is followed by a comma, ')' or a space, so a longer word
// is left alone. For example, "DATA BLOB," becomes "DATA BYTEA,".
std::vector<std::string> CatalogueSchemaStatements(SqlDialect dialect) {
  const std::span<const char* const> source = CatalogueSchemaSource();
  std::vector<std::string> statements(source.begin(), source.end());
  if (dialect != SqlDialect::PostgreSQL) return statements;
  // The one difference: PostgreSQL holds raw octets as BYTEA, not BLOB.
  static constexpr std::string_view kBlob = " BLOB";
  for (std::string& s : statements) {
    for (std::size_t at = s.find(kBlob); at != std::string::npos; at = s.find(kBlob, at + 1)) {
      const std::size_t end = at + kBlob.size();
      if (end == s.size() || s[end] == ',' || s[end] == ')' || s[end] == ' ') s.replace(at, kBlob.size(), " BYTEA");
    }
  }
  return statements;
}

std::span<const char* const> BibWriteTables() {
  static constexpr const char* kTables[] = {"BIB_DATA", "BIB_MASTER", "BIB_HISTORY", "BIB_INDEX", "ELINK_INDEX"};
  return kTables;
}

// Returns an empty string when the name is acceptable. "public" is refused in any case, since it
// names every account.
std::string AccountNameRefusal(std::string_view account) {
  if (account.empty()) return "An account name is empty";
  if (EqualsNoCase(account, "public")) return "\"" + std::string(account) + "\" names every account of the server, not one account";
  return {};
}

std::vector<std::string> CatalogueAccountGrants(SqlDialect dialect, std::string_view schema,
                                                std::string_view readAccount, std::string_view writeAccount) {
  if (dialect != SqlDialect::PostgreSQL) return {};
  // Doubles each double quote inside the name and wraps it in quotes: a"b becomes "a""b".
  const auto quoted = [](std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
      if (c == '"') q += '"';
      q += c;
    }
    return q + "\"";
  };
  // The schema and its tables were made with unquoted names, which the server
  // folds to lower case.
  const auto folded = [](std::string_view name) {
    std::string f(name);
    for (char& c : f) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return f;
  };
  // The schema and table names are folded to lower case before quoting; account names are quoted
  // without folding, so their case is kept.
  const std::string s = quoted(folded(schema));
  const std::string reader = quoted(readAccount);
  const std::string writer = quoted(writeAccount);
  std::vector<std::string> grants = {"GRANT USAGE ON SCHEMA " + s + " TO " + reader + ", " + writer,
                                     "GRANT SELECT ON ALL TABLES IN SCHEMA " + s + " TO " + reader + ", " + writer};
  // Only the writer gets INSERT, UPDATE and DELETE, and only on each table BibWriteTables lists.
  for (const char* table : BibWriteTables()) {
    grants.push_back("GRANT INSERT, UPDATE, DELETE ON " + s + "." + quoted(folded(table)) + " TO " + writer);
  }
  return grants;
}

}  // namespace tamsel
