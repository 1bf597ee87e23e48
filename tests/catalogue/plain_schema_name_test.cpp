// Which schema names go into SQL unquoted: plain identifiers that no engine
// takes for a keyword. Words that only hold a keyword, and the words
// PostgreSQL allows as names (type names such as "int"), stay plain.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/sql_keywords.h"
#include "catalogue/table_name_prefix.h"

namespace tamsel {
namespace {

TEST(PlainSchemaName, KeywordsOfEitherEngineAreNoPlainNames) {
  const struct {
    const char* name;
    bool plain;
  } rows[] = {
      {"main", true},          {"cat_a", true},       {"CAT_A", true},         {"_x", true},
      {"orders", true},        {"user_a", true},      {"current_users", true}, {"selected", true},
      {"int", true},           {"timestamp", true},   {"public", true},        {"order", false},
      {"ORDER", false},        {"user", false},       {"User", false},         {"select", false},
      {"current_user", false}, {"Current_User", false}, {"session_user", false}, {"system_user", false},
      {"table", false},        {"tablesample", false}, {"verbose", false},      {"pragma", false},
      {"temp", false},         {"vacuum", false},     {"without", false},      {"analyse", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsPlainSchemaName(row.name), row.plain) << row.name;
    EXPECT_EQ(IsSqlKeyword(row.name), !row.plain) << row.name;
  }
  EXPECT_FALSE(IsSqlKeyword(""));
}

}  // namespace
}  // namespace tamsel
