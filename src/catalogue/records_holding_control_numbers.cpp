#include "catalogue/records_holding_control_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Records read whole in one statement, and numbers looked for in one.
constexpr std::size_t kRecordsAtOnce = 200;
constexpr std::size_t kNumbersAtOnce = 500;
// An entry number past any directory.
constexpr long kPastEveryEntry = 1000000;

std::size_t SizeOf(const std::string& text) {
  std::size_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The SQL of the octet functions of one engine.
struct Octets {
  const char* tag001;  // the octets "001"
  // Ends a subquery that the engine is to run as it stands: merged into the
  // query around it, each of its columns would be worked out again wherever
  // that query names it.
  const char* fence;
  // The 1-based place of `what` in `in`, 0 when none.
  std::string (*placeIn)(const std::string& what, const std::string& in);
  // The number the octets at `at` (`count` of them) give when they are all digits, else NULL.
  std::string (*number)(const std::string& at, int count);
  std::string (*lastOctetIsTerminator)(const std::string& text);
  std::string (*trimmed)(const std::string& text);
  std::string (*hex)(const std::string& text);
};

const Octets kSQLite = {
    "X'303031'", " LIMIT -1 OFFSET 0",
    [](const std::string& what, const std::string& in) { return "instr(" + in + ", " + what + ")"; },
    [](const std::string& at, int count) {
      const std::string text = "CAST(substr(seg, " + at + ", " + std::to_string(count) + ") AS TEXT)";
      return "CASE WHEN " + text + " GLOB '" + [count] {
        std::string digits;
        for (int i = 0; i < count; ++i) digits += "[0-9]";
        return digits;
      }() + "' THEN CAST(" + text + " AS INTEGER) END";
    },
    [](const std::string& text) { return "substr(" + text + ", -1, 1) = X'1E'"; },
    // Blanks at either end, octet for octet.
    [](const std::string& text) { return "trim(" + text + ", ' ')"; },
    [](const std::string& text) { return "hex(" + text + ")"; }};

const Octets kPostgreSQL = {
    "decode('303031', 'hex')", " OFFSET 0",
    [](const std::string& what, const std::string& in) { return "position(" + what + " IN " + in + ")"; },
    [](const std::string& at, int count) {
      // A cast of anything but digits fails: only digits are cast.
      const std::string text = "encode(substr(seg, " + at + ", " + std::to_string(count) + "), 'escape')";
      std::string pattern = "^";
      for (int i = 0; i < count; ++i) pattern += "[0-9]";
      return "CASE WHEN " + text + " ~ '" + pattern + "$' THEN CAST(" + text + " AS INTEGER) END";
    },
    [](const std::string& text) {
      return "(length(" + text + ") > 0 AND substr(" + text + ", length(" + text + "), 1) = decode('1e', 'hex'))";
    },
    [](const std::string& text) { return "btrim(" + text + ", decode('20', 'hex'))"; },
    [](const std::string& text) { return "upper(encode(" + text + ", 'hex'))"; }};

// The records of the kind numbered below `below` whose first segment says
// their 001 (one terminator and the blanks at either end aside) is one of
// `hexNumbers` (upper-case hexadecimal SQL literals, listed), and those it
// cannot tell of: the directory beyond the segment, a damaged leader or
// entry, a 001 past the first few entries. Only their numbers leave the
// database. "" for an engine whose octet functions are not known here.
std::string FirstSegmentStatement(SqlDialect dialect, CatalogueWriter& writer, const KindTables& tables, long below,
                                  const std::string& hexNumbers) {
  const Octets* o = dialect == SqlDialect::SQLite       ? &kSQLite
                    : dialect == SqlDialect::PostgreSQL ? &kPostgreSQL
                                                        : nullptr;
  if (o == nullptr) return {};
  const std::string key = tables.key;
  const std::string data = writer.Table(tables.data);
  // Text stored where octets belong is read as its octets.
  const std::string segment = dialect == SqlDialect::SQLite ? "CAST(d.RECORD_SEGMENT AS BLOB)" : "d.RECORD_SEGMENT";
  // The record's first segment is its lowest SEQNUM, as the reader joins them.
  std::string sql = "SELECT d." + key + " id, " + segment + " seg, length(" + segment + ") seglen FROM " + data +
                    " d WHERE d." + key + " < " + std::to_string(below) +
                    " AND d.SEQNUM = (SELECT MIN(x.SEQNUM) FROM " + data + " x WHERE x." + key + " = d." + key +
                    ") AND EXISTS (SELECT 1 FROM " + writer.Table(tables.master) + " m WHERE m." + key + " = d." +
                    key + ")";
  // The base address, and the first of the first entries tagged 001.
  std::string entry = "CASE";
  for (std::size_t k = 0; k < kEntriesLookedAt; ++k) {
    const std::string at = std::to_string(iso2709::kLeaderLength + 1 + k * iso2709::kEntryLength);
    entry += " WHEN substr(seg, " + at + ", 3) = " + o->tag001 + " THEN " + at;
  }
  entry += " ELSE 0 END";
  sql = "SELECT id, seg, seglen, " + o->number("13", 5) + " base, " + entry + " e FROM (" + sql + o->fence + ") s";
  // The entry's length and start, and the entry's number in the directory
  // (past every entry when none of those looked at is tagged 001).
  sql = "SELECT id, seg, seglen, base, CASE WHEN e > 0 THEN " + o->number("e + 3", 4) + " END len, CASE WHEN e > 0 THEN " +
        o->number("e + 7", 5) + " END start, (base - 25) / 12 entries, CASE WHEN e > 0 THEN (e - 25) / 12 ELSE " +
        std::to_string(kPastEveryEntry) + " END k FROM (" + sql + o->fence + ") t";
  // U: only the whole record can tell; F: the entry places the 001 in the
  // segment; N: no entry is tagged 001.
  sql = "SELECT id, seg, base, len, start, CASE WHEN base IS NULL OR base < 25 OR base - 1 > seglen THEN 'U' WHEN k < "
        "entries THEN CASE WHEN len IS NOT NULL AND start IS NOT NULL AND base + start + len <= seglen THEN 'F' ELSE "
        "'U' END WHEN entries > " +
        std::to_string(kEntriesLookedAt) + " AND " + o->placeIn(o->tag001, "substr(seg, 25, base - 25)") +
        " > 0 THEN 'U' ELSE 'N' END state FROM (" + sql + o->fence + ") u";
  const std::string field = "substr(seg, base + start + 1, len)";
  const std::string stripped = "CASE WHEN " + o->lastOctetIsTerminator(field) + " THEN substr(" + field +
                               ", 1, len - 1) ELSE " + field + " END";
  return "SELECT id FROM (" + sql + o->fence + ") v WHERE state = 'U' OR (state = 'F' AND " + o->hex(o->trimmed(stripped)) +
         " IN (" + hexNumbers + "))";
}

// Reads the records whole, a few at a time, and hands each to `each`.
void ForEachWholeRecord(CatalogueWriter& writer, const KindTables& tables, std::vector<long>& ids,
                        const std::function<void(long id, const std::string& record)>& each) {
  std::sort(ids.begin(), ids.end());
  const std::string key = tables.key;
  std::string record;
  for (std::size_t from = 0; from < ids.size(); from += kRecordsAtOnce) {
    std::string list;
    for (std::size_t i = from; i < ids.size() && i < from + kRecordsAtOnce; ++i) {
      list.append(list.empty() ? "" : ", ").append(std::to_string(ids[i]));
    }
    long id = 0;
    record.clear();
    writer.ForEachRow("SELECT " + key + ", RAWTOHEX(RECORD_SEGMENT) FROM " + writer.Table(tables.data) + " WHERE " +
                          key + " IN (" + list + ") ORDER BY " + key + ", SEQNUM",
                      2, [&](const std::vector<std::string>& row) {
                        const long rowId = static_cast<long>(SizeOf(row[0]));
                        if (rowId != id) {
                          if (id != 0) each(id, record);
                          id = rowId;
                          record.clear();
                        }
                        record += UtliMiscNonUtf8::HexPairsToText(row[1]);
                      });
    if (id != 0) each(id, record);
  }
}

// Settings of the connection for the length of a scan, given back after it.
// On SQLite the pages a scan reads would stay in the connection's cache (the
// loader's is large): the cache is kept small. On PostgreSQL the scan is
// one cheap pass that the server would compile first, at a cost of its own
// as large (jit): it is not compiled.
class ScanSettings {
 public:
  explicit ScanSettings(CatalogueWriter& writer) : writer_(writer), dialect_(writer.Dialect()) {
    if (dialect_ == SqlDialect::SQLite) {
      writer_.ForEachRow("PRAGMA cache_size", 1, [&](const std::vector<std::string>& row) { before_ = row[0]; });
      if (!before_.empty()) writer_.Execute("PRAGMA cache_size = -2048");  // 2 MB
    } else if (dialect_ == SqlDialect::PostgreSQL) {
      // A server without the setting has nothing to turn off.
      writer_.ForEachRow("SELECT setting FROM pg_settings WHERE name = 'jit'", 1,
                         [&](const std::vector<std::string>& row) { before_ = row[0]; });
      if (!before_.empty()) writer_.ForEachRow("SELECT set_config('jit', 'off', true)", 1, [](const auto&) {});
    }
  }
  ~ScanSettings() {
    if (before_.empty()) return;
    try {
      if (dialect_ == SqlDialect::SQLite) {
        writer_.Execute("PRAGMA cache_size = " + std::to_string(std::atol(before_.c_str())));
      } else {
        writer_.ForEachRow("SELECT set_config('jit', '" + std::string(before_ == "on" ? "on" : "off") + "', true)", 1,
                           [](const auto&) {});
      }
    } catch (const RaisedError&) {
    }
  }
  ScanSettings(const ScanSettings&) = delete;
  ScanSettings& operator=(const ScanSettings&) = delete;

 private:
  CatalogueWriter& writer_;
  SqlDialect dialect_;
  std::string before_;
};

}  // namespace

void ForEachRecordHolding(CatalogueWriter& writer, LoadedKind kind, const std::unordered_set<std::string>& numbers,
                          long below,
                          const std::function<void(long id, std::string_view f001, std::string_view f003)>& each) {
  if (numbers.empty() || below <= 1) return;
  const KindTables& tables = TablesOf(kind);
  // The records that hold one of the numbers, and those that only their whole text can tell of.
  std::vector<long> toRead;
  const auto take = [&](const std::vector<std::string>& row) { toRead.push_back(static_cast<long>(SizeOf(row[0]))); };
  const SqlDialect dialect = writer.Dialect();
  if (dialect != SqlDialect::SQLite && dialect != SqlDialect::PostgreSQL) {
    writer.ForEachRow("SELECT " + std::string(tables.key) + " FROM " + writer.Table(tables.master) + " WHERE " +
                          tables.key + " < " + std::to_string(below),
                      1, take);
  } else {
    std::vector<std::string> hex;
    for (const std::string& number : numbers) {
      std::string literal = "'";
      for (unsigned char c : number) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        literal += kDigits[c >> 4];
        literal += kDigits[c & 15];
      }
      hex.push_back(literal + "'");
    }
    const ScanSettings settings(writer);
    for (std::size_t from = 0; from < hex.size(); from += kNumbersAtOnce) {
      std::string list;
      for (std::size_t i = from; i < hex.size() && i < from + kNumbersAtOnce; ++i) {
        list.append(list.empty() ? "" : ", ").append(hex[i]);
      }
      writer.ForEachRow(FirstSegmentStatement(dialect, writer, tables, below, list), 1, take);
    }
    // A record the statements of several stretches of numbers named is read once.
    std::sort(toRead.begin(), toRead.end());
    toRead.erase(std::unique(toRead.begin(), toRead.end()), toRead.end());
  }
  std::string f001;
  ForEachWholeRecord(writer, tables, toRead, [&](long id, const std::string& record) {
    f001.assign(TrimView(ControlFieldText(record, "001")));
    if (f001.empty() || numbers.count(f001) == 0) return;
    each(id, f001, TrimView(ControlFieldText(record, "003")));
  });
}

}  // namespace tamsel
