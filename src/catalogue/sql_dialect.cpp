#include "catalogue/sql_dialect.h"

#include <cctype>
#include <cstddef>

#include "platform/hex_digits.h"

namespace tamsel {
namespace {

bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
  return std::isalnum(u) != 0;
}

// True when `word` is `upper` in any case; `upper` is in capitals.
bool WordIs(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
  }
  return true;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// End (one past) of a quoted literal or identifier starting at i; doubled
// quotes stay inside. An unterminated one runs to the end of the text.
std::size_t SkipQuoted(std::string_view s, std::size_t i) {
  const char q = s[i];
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == q) {
      if (j + 1 < s.size() && s[j + 1] == q) {
        ++j;
        continue;
      }
      return j + 1;
    }
  }
  return s.size();
}

// Position of the ")" that closes the "(" at open, or npos.
std::size_t MatchingParen(std::string_view s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size();) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      i = SkipQuoted(s, i);
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i;
    ++i;
  }
  return std::string_view::npos;
}

bool IsHexText(std::string_view s) {
  if (s.size() % 2 != 0) return false;
  for (char c : s) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

// Octets given as hexadecimal digits, as a text value of the dialect.
std::string OctetsAsText(std::string_view hex, SqlDialect dialect) {
  const std::string h = Upper(hex);
  if (dialect == SqlDialect::PostgreSQL) return "convert_from(decode('" + h + "', 'hex'), 'UTF8')";
  return "CAST(X'" + h + "' AS TEXT)";
}

// The catalogue's column list, shaped like Oracle's ALL_TAB_COLUMNS view.
std::string AllTabColumns(SqlDialect dialect) {
  if (dialect == SqlDialect::PostgreSQL) {
    return "(SELECT UPPER(table_schema) AS OWNER, UPPER(table_name) AS TABLE_NAME, "
           "UPPER(column_name) AS COLUMN_NAME, "
           "CASE WHEN data_type IN ('integer', 'bigint', 'smallint', 'numeric') THEN 'NUMBER' "
           "WHEN data_type IN ('character varying', 'text') THEN 'VARCHAR2' "
           "WHEN data_type = 'character' THEN 'CHAR' "
           "WHEN data_type IN ('date', 'timestamp without time zone') THEN 'DATE' "
           "WHEN data_type = 'bytea' THEN 'LONG RAW' ELSE UPPER(data_type) END AS DATA_TYPE, "
           "NULL AS DATA_TYPE_MOD, NULL AS DATA_TYPE_OWNER, "
           "COALESCE(character_maximum_length, CASE WHEN data_type IN ('integer', 'bigint', "
           "'smallint', 'numeric') THEN 22 END) AS DATA_LENGTH, "
           "numeric_precision AS DATA_PRECISION, numeric_scale AS DATA_SCALE "
           "FROM information_schema.columns) ALL_TAB_COLUMNS";
  }
  return "(SELECT 'MAIN' AS OWNER, UPPER(m.name) AS TABLE_NAME, UPPER(p.name) AS COLUMN_NAME, "
         "CASE WHEN UPPER(p.type) LIKE '%INT%' OR UPPER(p.type) LIKE 'NUM%' THEN 'NUMBER' "
         "WHEN UPPER(p.type) LIKE 'CHAR%' THEN 'CHAR' "
         "WHEN UPPER(p.type) LIKE '%CHAR%' OR UPPER(p.type) LIKE 'TEXT%' THEN 'VARCHAR2' "
         "WHEN UPPER(p.type) LIKE 'DATE%' OR UPPER(p.type) LIKE 'TIMESTAMP%' THEN 'DATE' "
         "WHEN UPPER(p.type) LIKE 'BLOB%' THEN 'LONG RAW' ELSE UPPER(p.type) END AS DATA_TYPE, "
         "NULL AS DATA_TYPE_MOD, NULL AS DATA_TYPE_OWNER, "
         "CASE WHEN instr(p.type, '(') > 0 THEN CAST(substr(p.type, instr(p.type, '(') + 1) "
         "AS INTEGER) WHEN UPPER(p.type) LIKE '%INT%' THEN 22 END AS DATA_LENGTH, "
         "NULL AS DATA_PRECISION, NULL AS DATA_SCALE "
         "FROM sqlite_master m, pragma_table_info(m.name) p "
         "WHERE m.type IN ('table', 'view')) ALL_TAB_COLUMNS";
}

class Renderer {
 public:
  Renderer(std::string_view sql, SqlDialect dialect) : s_(sql), dialect_(dialect) {}

  std::string Run() {
    // Every statement of a run comes through here: the text is copied in
    // runs between the constructs rendered, and words are compared where
    // they stand.
    out_.reserve(s_.size() + 16);
    std::size_t i = 0;
    std::size_t copied = 0;  // s_ before this is in out_
    const auto copyUpTo = [&](std::size_t upTo) {
      out_.append(s_.substr(copied, upTo - copied));
      copied = upTo;
    };
    std::string_view previousWord;
    while (i < s_.size()) {
      const char c = s_[i];
      if (c == '\'' || c == '"') {
        i = SkipQuoted(s_, i);
        previousWord = {};
        continue;
      }
      if (!IsWordChar(c) || (i > 0 && (IsWordChar(s_[i - 1]) || s_[i - 1] == '.'))) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < s_.size() && IsWordChar(s_[end])) ++end;
      const std::string_view word = s_.substr(i, end - i);
      const std::size_t after = SkipBlanks(s_, end);
      const bool call = after < s_.size() && s_[after] == '(';
      // A construct's renderer appends its text only when it takes the
      // construct (else npos): what stands before it goes first.
      std::size_t next = std::string_view::npos;
      if (call && WordIs(word, "RAWTOHEX")) {
        copyUpTo(i);
        next = RawToHex(after);
      } else if (call && WordIs(word, "HEXTORAW")) {
        copyUpTo(i);
        next = HexToRaw(after);
      } else if (call && WordIs(word, "CHR")) {
        copyUpTo(i);
        next = ChrChain(i);
      } else if (call && WordIs(word, "NVL")) {
        copyUpTo(i);
        out_ += "COALESCE";
        next = end;
      } else if (WordIs(word, "SYSDATE")) {
        copyUpTo(i);
        out_ += "CURRENT_TIMESTAMP";
        next = end;
      } else if (WordIs(word, "UNIQUE") && WordIs(previousWord, "SELECT")) {
        copyUpTo(i);
        out_ += "DISTINCT";
        next = end;
      } else if (WordIs(word, "ALL_TAB_COLUMNS")) {
        copyUpTo(i);
        out_ += AllTabColumns(dialect_);
        next = end;
      } else if (WordIs(word, "DESC") && dialect_ == SqlDialect::PostgreSQL && !NullsFollow(after)) {
        // PostgreSQL puts rows without a value first in a descending order,
        // SQLite last: "the newest row" must be the same row on both.
        copyUpTo(end);
        out_ += " NULLS LAST";
      }
      if (next == std::string_view::npos) {
        next = end;  // the word stays as it is, copied with what follows
      } else {
        copied = next;
      }
      previousWord = word;
      i = next;
    }
    copyUpTo(s_.size());
    return std::move(out_);
  }

 private:
  // True when the word at `at` is NULLS: the order of empty values is given.
  bool NullsFollow(std::size_t at) const {
    std::size_t end = at;
    while (end < s_.size() && IsWordChar(s_[end])) ++end;
    return WordIs(s_.substr(at, end - at), "NULLS");
  }

  // RAWTOHEX(x): the octets of x as upper-case hexadecimal text.
  std::size_t RawToHex(std::size_t open) {
    const std::size_t close = MatchingParen(s_, open);
    if (close == std::string_view::npos) return std::string_view::npos;
    const std::string inner = RenderSql(s_.substr(open + 1, close - open - 1), dialect_);
    if (dialect_ == SqlDialect::PostgreSQL) {
      // Raw columns are bytea, a few hex-read ones text: the type decides.
      out_ += "(CASE WHEN pg_typeof(" + inner + ") = 'bytea'::regtype THEN upper(encode((" + inner +
              ")::bytea, 'hex')) ELSE upper(encode(convert_to((" + inner + ")::text, 'UTF8'), 'hex')) END)";
    }
    else {
      out_ += "hex(" + inner + ")";
    }
    return close + 1;
  }

  // HEXTORAW('hex') joined to text: the octets as text of the dialect.
  std::size_t HexToRaw(std::size_t open) {
    const std::size_t close = MatchingParen(s_, open);
    if (close == std::string_view::npos) return std::string_view::npos;
    std::string_view inner = s_.substr(open + 1, close - open - 1);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    if (inner.size() < 2 || inner.front() != '\'' || inner.back() != '\'') return std::string_view::npos;
    const std::string_view hex = inner.substr(1, inner.size() - 2);
    if (!IsHexText(hex)) return std::string_view::npos;
    out_ += OctetsAsText(hex, dialect_);
    return close + 1;
  }

  // CHR(n) || CHR(m) ...: a chain of single octets, taken together so that
  // the octets of one UTF-8 character stay one character.
  std::size_t ChrChain(std::size_t start) {
    std::string hex;
    std::size_t i = start;
    std::size_t chainEnd = start;
    while (true) {
      std::size_t j = i;
      if (s_.size() - j < 3 || Upper(s_.substr(j, 3)) != "CHR") break;
      j = SkipBlanks(s_, j + 3);
      if (j >= s_.size() || s_[j] != '(') break;
      j = SkipBlanks(s_, j + 1);
      std::size_t digitsEnd = j;
      while (digitsEnd < s_.size() && std::isdigit(static_cast<unsigned char>(s_[digitsEnd]))) ++digitsEnd;
      if (digitsEnd == j || digitsEnd - j > 3) break;
      const int value = std::stoi(std::string(s_.substr(j, digitsEnd - j)));
      j = SkipBlanks(s_, digitsEnd);
      if (value > 255 || j >= s_.size() || s_[j] != ')') break;
      hex += HexDigit(static_cast<unsigned>(value) >> 4);
      hex += HexDigit(static_cast<unsigned>(value));
      chainEnd = j + 1;
      std::size_t k = SkipBlanks(s_, chainEnd);
      if (s_.size() - k < 2 || s_.substr(k, 2) != "||") break;
      k = SkipBlanks(s_, k + 2);
      if (s_.size() - k < 3 || Upper(s_.substr(k, 3)) != "CHR" ||
          (k + 3 < s_.size() && IsWordChar(s_[k + 3]))) break;
      i = k;
    }
    if (hex.empty()) return std::string_view::npos;
    out_ += OctetsAsText(hex, dialect_);
    return chainEnd;
  }

  std::string_view s_;
  SqlDialect dialect_;
  std::string out_;
};

}  // namespace

SqlDialect SqlDialectFromDbmsName(std::string_view dbmsName) {
  const std::string name = Upper(dbmsName);
  if (name.find("SQLITE") != std::string::npos) return SqlDialect::SQLite;
  if (name.find("POSTGRES") != std::string::npos) return SqlDialect::PostgreSQL;
  return SqlDialect::Oracle;
}

std::string RenderSql(std::string_view oracleSql, SqlDialect dialect) {
  if (dialect == SqlDialect::Oracle) return std::string(oracleSql);
  return Renderer(oracleSql, dialect).Run();
}

}  // namespace tamsel
