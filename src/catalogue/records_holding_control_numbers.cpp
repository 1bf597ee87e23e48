#include "catalogue/records_holding_control_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Records read whole in one statement.
constexpr std::size_t kRecordsAtOnce = 200;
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
  // True when the octets of `text` are `count` digits.
  std::string (*digits)(const std::string& text, int count);
  // The number that octets known to be digits give (a cast of anything
  // else may fail).
  std::string (*integer)(const std::string& text);
  // The number that the `count` octets of `text` give as far as they are
  // digits, or NULL; either way a number of `count` digits only when they
  // all are, and the first is not 0. Cheaper than `digits` and `integer`.
  std::string (*digitsValue)(const std::string& text, int count);
  // `text` without the blanks and field terminators at either end.
  std::string (*edgesTrimmed)(const std::string& text);
  // A marker, bound to octets, as octets.
  const char* marker;
  // The `length` octets at the 1-based `at` (expressions) of `octets`: cut
  // out where they stand, not counted out character by character, and of
  // the type that edgesTrimmed gives.
  std::string (*piece)(const std::string& octets, const std::string& at, const std::string& length);
  // The octets of a field terminator.
  const char* terminator;
  // The `octets` as text where the engine's patterns need it.
  std::string (*asText)(const std::string& octets);
  // True when `field` (`length` + 1 octets from the end of the directory,
  // as asText gives them) is the directory's terminator, at least one octet
  // and a terminator.
  std::string (*endsWithTerminators)(const std::string& field, const std::string& length);
  // True when `field` (`length` + 1 octets, as asText gives them) holds a
  // terminator but at its two ends.
  std::string (*terminatorInside)(const std::string& field, const std::string& length);
  // The octets of `octets` before its first field terminator (all of them
  // when it holds none).
  std::string (*beforeTerminator)(const std::string& octets);
};

const Octets kSQLite = {
    "X'303031'", " LIMIT -1 OFFSET 0",
    [](const std::string& what, const std::string& in) { return "instr(" + in + ", " + what + ")"; },
    [](const std::string& text, int count) {
      std::string digits;
      for (int i = 0; i < count; ++i) digits += "[0-9]";
      return "CAST(" + text + " AS TEXT) GLOB '" + digits + "'";
    },
    [](const std::string& text) { return "CAST(CAST(" + text + " AS TEXT) AS INTEGER)"; },
    // The cast reads digits as far as they go (past blanks and a sign
    // before them, which leave fewer digits).
    [](const std::string& text, int) { return "CAST(" + text + " AS INTEGER)"; },
    [](const std::string& text) { return "trim(" + text + ", X'201E')"; },
    "?",
    [](const std::string& octets, const std::string& at, const std::string& length) {
      return "CAST(substr(" + octets + ", " + at + ", " + length + ") AS TEXT)";
    },
    "X'1E'",
    [](const std::string& octets) { return "CAST(" + octets + " AS TEXT)"; },
    // Patterns, each one call that reads characters; no character of the
    // octets holds a terminator's octet.
    [](const std::string& field, const std::string&) { return field + " GLOB CAST(X'1E2A1E' AS TEXT)"; },
    [](const std::string& field, const std::string&) { return field + " GLOB CAST(X'3F2A1E2A3F' AS TEXT)"; },
    // A length of -1 gives nothing.
    [](const std::string& octets) { return "substr(" + octets + ", 1, instr(" + octets + ", X'1E') - 1)"; }};

const Octets kPostgreSQL = {
    "decode('303031', 'hex')", " OFFSET 0",
    [](const std::string& what, const std::string& in) { return "position(" + what + " IN " + in + ")"; },
    // Nothing left once the digits are taken from both ends: cheaper than
    // a pattern.
    [](const std::string& text, int count) {
      return "(length(" + text + ") = " + std::to_string(count) + " AND btrim(" + text +
             ", decode('30313233343536373839', 'hex')) = decode('', 'hex'))";
    },
    [](const std::string& text) { return "CAST(encode(" + text + ", 'escape') AS INTEGER)"; },
    [](const std::string& text, int count) {
      // "0" before: no octets at all give 0.
      return "CASE WHEN btrim(" + text + ", decode('30313233343536373839', 'hex')) = decode('', 'hex') THEN CAST('0' || encode(" +
             text + ", 'escape') AS " + (count < 10 ? "INTEGER) END" : "BIGINT) END");
    },
    [](const std::string& text) { return "btrim(" + text + ", decode('201e', 'hex'))"; },
    "CAST(? AS BYTEA)",
    [](const std::string& octets, const std::string& at, const std::string& length) {
      return "substr(" + octets + ", " + at + ", " + length + ")";
    },
    "decode('1e', 'hex')",
    [](const std::string& octets) { return octets; },
    // The server need not stop at the first false operand: each reading is
    // guarded by its own case.
    [](const std::string& field, const std::string& length) {
      return "CASE WHEN " + length + " >= 1 AND length(" + field + ") = " + length + " + 1 THEN get_byte(" + field +
             ", 0) = 30 AND get_byte(" + field + ", " + length + ") = 30 ELSE 1 = 0 END";
    },
    [](const std::string& field, const std::string& length) {
      return "CASE WHEN " + length + " >= 2 THEN position(decode('1e', 'hex') IN substr(" + field + ", 2, " + length +
             " - 1)) > 0 ELSE 1 = 0 END";
    },
    // The server refuses a length below 0.
    [](const std::string& octets) {
      return "substr(" + octets + ", 1, GREATEST(position(decode('1e', 'hex') IN " + octets + ") - 1, 0))";
    }};

// The number the `count` octets of the segment at `at` give when they are
// all digits, else NULL.
std::string NumberAt(const Octets& o, const std::string& at, int count) {
  const std::string octets = "substr(seg, " + at + ", " + std::to_string(count) + ")";
  return "CASE WHEN " + o.digits(octets, count) + " THEN " + o.integer(octets) + " END";
}

// The load's numbers as one value bound to the statement: each number's
// octets after their length (in `digits` digits), one after the other, so
// that the value is as long as the numbers together, however long one of
// them is. The statement cuts them apart again, so that one statement reads
// the catalogue once for any number of them. Each goes without the blanks
// and field terminators at its ends, as the statement takes each record's
// 001 (a little more freely than the loader takes its own records': their
// whole text settles it). The empty number is among them: a record whose
// first segment shows a 001 of nothing but blanks (or of octets that are
// none, as a damaged base address places them) is read whole too, where
// its whole text may tell otherwise.
struct NumberList {
  std::string text;
  std::size_t digits = 1;
  std::size_t firstLength = 0;
  std::size_t shortest = 0;  // of those not empty
};

std::string_view EdgesTrimmed(std::string_view number) {
  const auto edge = [](char c) { return c == ' ' || c == iso2709::kEndOfField; };
  while (!number.empty() && edge(number.front())) number.remove_prefix(1);
  while (!number.empty() && edge(number.back())) number.remove_suffix(1);
  return number;
}

NumberList ListOf(const std::unordered_set<std::string>& numbers) {
  std::unordered_set<std::string_view> trimmed;
  trimmed.reserve(numbers.size() + 1);
  trimmed.insert(std::string_view());
  for (const std::string& number : numbers) trimmed.insert(EdgesTrimmed(number));
  std::size_t longest = 0;
  std::size_t total = 0;
  std::size_t shortest = 0;
  for (const std::string_view number : trimmed) {
    longest = std::max(longest, number.size());
    if (!number.empty() && (shortest == 0 || number.size() < shortest)) shortest = number.size();
    total += number.size();
  }
  NumberList list;
  list.shortest = shortest;
  list.digits = std::to_string(longest).size();
  list.text.reserve(total + trimmed.size() * list.digits);
  for (const std::string_view number : trimmed) {
    if (list.text.empty()) list.firstLength = number.size();
    const std::string length = std::to_string(number.size());
    list.text.append(list.digits - length.size(), '0').append(length).append(number);
  }
  return list;
}

// The field at the segment's `at` (0-based) and `length`, when its octets
// (blanks and terminators at either end aside) are one of the numbers of the
// list (`wanted`).
std::string FieldIsWanted(const Octets& o, const std::string& at, const std::string& length) {
  return o.edgesTrimmed("substr(seg, " + at + " + 1, " + length + ")") + " IN (SELECT number FROM wanted)";
}

// Whether the record's first field, when its 001 entry places it `start`
// octets on (not 0: another field stands first), is one of the numbers: a
// 001 entry damaged to place another field would leave the number there.
// The first field ends within those octets, at the terminator before the
// 001's field.
std::string FirstFieldIsWanted(const Octets& o, const std::string& base, const std::string& start) {
  return o.edgesTrimmed(o.beforeTerminator("substr(seg, " + base + " + 1, " + start + ")")) +
         " IN (SELECT number FROM wanted)";
}

// Whether only the whole record can tell, when the 001 entry at `start`
// (base address `base`) and `length` places a field that ends with a
// terminator: that field is one of the numbers, or it is not a field whole
// (no terminator before it, or one before its end), or another field stands
// first and holds one of the numbers, so that the entry may be damaged.
// A sound record whose 001 stands after other fields is told here.
std::string EntryFieldMayHold(const Octets& o, const std::string& base, const std::string& start,
                              const std::string& length) {
  const std::string withOctetBefore = o.asText("substr(seg, " + base + " + " + start + ", " + length + " + 1)");
  return "(NOT " + o.endsWithTerminators(withOctetBefore, length) + " OR " +
         o.terminatorInside(withOctetBefore, length) + " OR " + FieldIsWanted(o, base + " + " + start, length) +
         " OR (" + start + " <> 0 AND " + FirstFieldIsWanted(o, base, start) + "))";
}

// Of the records of `source` (columns id, seg and seglen: one first segment
// each), those whose first segment says their 001 (terminators and blanks at
// either end aside) is one of the numbers of the list, and those it cannot
// tell of: the directory beyond the segment, a damaged leader or entry, a
// 001 past the first few entries.
std::string AnalysisOf(const Octets& o, const std::string& source) {
  // The base address, and the first of the first entries tagged 001.
  std::string entry = "CASE";
  for (std::size_t k = 0; k < kEntriesLookedAt; ++k) {
    const std::string at = std::to_string(iso2709::kLeaderLength + 1 + k * iso2709::kEntryLength);
    entry += " WHEN substr(seg, " + at + ", 3) = " + o.tag001 + " THEN " + at;
  }
  entry += " ELSE 0 END";
  std::string sql = "SELECT id, seg, seglen, " + NumberAt(o, "13", 5) + " base, " + entry + " e FROM (" + source +
                    o.fence + ") s";
  // The entry's length and start, and the entry's number in the directory
  // (past every entry when none of those looked at is tagged 001).
  sql = "SELECT id, seg, seglen, base, CASE WHEN e > 0 THEN " + NumberAt(o, "e + 3", 4) +
        " END len, CASE WHEN e > 0 THEN " + NumberAt(o, "e + 7", 5) +
        " END start, (base - 25) / 12 entries, CASE WHEN e > 0 THEN (e - 25) / 12 ELSE " +
        std::to_string(kPastEveryEntry) + " END k FROM (" + sql + o.fence + ") t";
  // U: only the whole record can tell (a directory that does not end where
  // the base address says, or a 001 that does not end where its entry says,
  // each with a field terminator, is not read as it stands); F: the entry
  // places the 001 in the segment; N: no entry is tagged 001.
  const std::string terminator = o.terminator;
  sql = "SELECT id, seg, base, len, start, CASE WHEN base IS NULL OR base < 25 OR base - 1 > seglen OR substr(seg, "
        "base, 1) <> " + terminator + " THEN 'U' WHEN k < entries THEN CASE WHEN len IS NOT NULL AND start IS NOT "
        "NULL AND base + start + len <= seglen AND substr(seg, base + start + len, 1) = " + terminator + " THEN 'F' "
        "ELSE 'U' END WHEN entries > " +
        std::to_string(kEntriesLookedAt) + " AND " + o.placeIn(o.tag001, "substr(seg, 25, base - 25)") +
        " > 0 THEN 'U' ELSE 'N' END state FROM (" + sql + o.fence + ") u";
  return "SELECT id FROM (" + sql + o.fence + ") v WHERE state = 'U' OR (state = 'F' AND " +
         EntryFieldMayHold(o, "base", "start", "len") + ")";
}

// The records of the kind numbered below `below` that AnalysisOf lets
// through, the list bound to the statement's markers; only their numbers
// leave the database. Most records have the leader and the first entry that
// a MARC 21 record is written with: a subfield code count (octet 11) that is
// not 0, the base address, the entry map "4500", and a 001 entry of digits
// that places the first field. Their few numbers are read as two numbers of
// digits, and their first field is compared at once; only the rows of the
// others, and those whose field is one of the numbers, are then asked
// whether they are the record's first segment (and have a master row), and
// only the first segments of the others are analysed whole. "" for an
// engine whose octet functions are not known here.
std::string FirstSegmentStatement(SqlDialect dialect, CatalogueWriter& writer, const KindTables& tables, long below,
                                  const NumberList& list) {
  const Octets* o = dialect == SqlDialect::SQLite       ? &kSQLite
                    : dialect == SqlDialect::PostgreSQL ? &kPostgreSQL
                                                        : nullptr;
  if (o == nullptr) return {};
  const std::string key = tables.key;
  const std::string data = writer.Table(tables.data);
  // Text stored where octets belong is read as its octets.
  const auto segmentOf = [&](const std::string& row) {
    return dialect == SqlDialect::SQLite ? "CAST(" + row + ".RECORD_SEGMENT AS BLOB)" : row + ".RECORD_SEGMENT";
  };
  const std::string seg = segmentOf("d");
  // Octets 11-16 ("2" and the base address, 1-based 12-17), and 20-35 (the
  // entry map and the first entry, 1-based 21-36).
  const auto value = [&](int at, int count) {
    return o->digitsValue("substr(" + seg + ", " + std::to_string(at) + ", " + std::to_string(count) + ")", count);
  };
  // Every row once, in the order it is stored ("+": no index is worth its
  // lookups for a whole table).
  const std::string rows = "SELECT d." + key + " id, d.SEQNUM sq, " + seg + " seg, " + value(12, 6) + " lead, " +
                           value(21, 16) + " entry FROM " + data + " d WHERE +d." + key + " < " +
                           std::to_string(below);
  // Six digits, the first not 0, with a base address past the first entry
  // (which is then in the directory); "4500001", four digits for the length
  // and five for the start: the 001 entry stands first. Of such a row one
  // piece of the segment is cut out, once: from the terminator before the
  // 001 to the 001's own; with the start 0 (the 001 the first field), the
  // terminator before it is the directory's. (Each call over a row costs
  // about what reading the row does: a check over the whole segment, or
  // named twice, made the statement cost a fifth more.) A 001 that stands
  // after other fields, as ISO 2709 allows, is cut out only where the
  // directory ends at the base address and the segment holds the 001
  // whole; the octets before it are cut out too, where the first field
  // ends.
  const std::string pastFirstEntry = std::to_string(iso2709::kLeaderLength + iso2709::kEntryLength + 1);
  const std::string plain = "lead BETWEEN 100000 AND 999999 AND lead % 100000 >= " + pastFirstEntry +
                            " AND entry BETWEEN 4500001000000000 AND 4500001999999999";
  const std::string len = "CAST(entry / 100000 % 10000 AS INTEGER)";
  const std::string base = "CAST(lead % 100000 AS INTEGER)";
  const std::string start = "CAST(entry % 100000 AS INTEGER)";
  const std::string laterFirst = "entry % 100000 <> 0 AND " + base + " + " + start + " + " + len + " <= length(seg)" +
                                 " AND substr(seg, " + base + ", 1) = " + o->terminator;
  const std::string pieces =
      "SELECT id, sq, CASE WHEN " + plain + " AND (entry % 100000 = 0 OR (" + laterFirst + ")) THEN " +
      o->asText("substr(seg, " + base + " + " + start + ", " + len + " + 1)") + " END t, " + len +
      " len, CASE WHEN " + plain + " AND " + laterFirst + " THEN substr(seg, " + base + " + 1, " + start +
      ") END h FROM (" + rows + o->fence + ") r";
  // That piece passes over the record when it is a field whole (between
  // two terminators, none inside) and, its blanks and terminators at either
  // end aside, none of the numbers, and, where another field stands first,
  // that field is none of them either (a 001 entry damaged to place another
  // field would leave the number there). A terminator inside hides a number
  // before it only with an octet other than a blank or a terminator after
  // it (else the trimmed piece is the number): in a field at least three
  // octets longer than the shortest number; shorter ones are not searched.
  // Any other row the whole record tells of. Conditions of the WHERE, so
  // that the first that settles a row ends its work.
  const std::string firstEntryAnswer =
      "(t IS NULL OR NOT " + o->endsWithTerminators("t", "len") + " OR (len >= " +
      std::to_string(list.shortest + 3) + " AND " + o->terminatorInside("t", "len") + ") OR " +
      o->edgesTrimmed("t") + " IN (SELECT number FROM wanted) OR " + o->edgesTrimmed(o->beforeTerminator("h")) +
      " IN (SELECT number FROM wanted))";
  // The row's segment alone, for the analysis of a record that opens otherwise.
  const std::string row = "SELECT g." + key + " id, " + segmentOf("g") + " seg, length(" + segmentOf("g") +
                          ") seglen FROM " + data + " g WHERE g." + key + " = f.id AND g.SEQNUM = f.sq";
  // The list cut into its numbers, each once, from the first on: each
  // number's place and length, read from the length before it (the
  // statement's first marker), and its octets (the second). The database
  // looks each record's 001 up among them as it reads the record.
  const std::string digits = std::to_string(list.digits);
  const std::string next = "at + " + digits + " + n";
  const std::string numbers =
      "WITH RECURSIVE k(at, n) AS (SELECT 1, " + std::to_string(list.firstLength) + " UNION ALL SELECT " + next +
      ", " + o->integer(o->piece(o->marker, next, digits)) + " FROM k WHERE " + next + " <= " +
      std::to_string(list.text.size()) + "), wanted(number) AS (SELECT " +
      o->piece(o->marker, "at + " + digits, "n") + " FROM k) ";
  // The record's first segment is its lowest SEQNUM, as the reader joins them.
  return numbers + "SELECT id FROM (" + pieces + o->fence + ") f WHERE " + firstEntryAnswer +
         " AND f.sq = (SELECT MIN(x.SEQNUM) FROM " + data + " x WHERE x." + key + " = f.id) AND EXISTS (SELECT 1 FROM " +
         writer.Table(tables.master) + " m WHERE m." + key + " = f.id) AND (t IS NOT NULL OR EXISTS (" +
         AnalysisOf(*o, row) + "))";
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
    writer.ForEachRowUnlessCancelled("SELECT " + key + ", RAWTOHEX(RECORD_SEGMENT) FROM " + writer.Table(tables.data) +
                                         " WHERE " + key + " IN (" + list + ") ORDER BY " + key + ", SEQNUM",
                                     {}, 2, [&](const std::vector<std::string>& row) {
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

// The data of the first field of a record whose leader or directory cannot
// be read: what stands between the first two field terminators after the
// leader (the end of the directory and the end of the first field); "" when
// there are not two.
std::string_view FirstFieldOfDamagedRecord(std::string_view record) {
  if (record.size() <= iso2709::kLeaderLength) return {};
  const std::size_t end = record.find(iso2709::kEndOfField, iso2709::kLeaderLength);
  if (end == std::string_view::npos) return {};
  const std::size_t next = record.find(iso2709::kEndOfField, end + 1);
  if (next == std::string_view::npos) return {};
  return record.substr(end + 1, next - end - 1);
}

// True when every entry of the record's directory places its field.
bool DirectoryReads(std::string_view record) {
  iso2709::DirectoryWalk walk(record);
  for (iso2709::DirectoryField field; walk.Next(field);) {
  }
  return walk.Sound();
}

// True when the record's 001 entry places something other than its first
// field, whole with its terminator: a length or start damaged.
bool Entry001Damaged(std::string_view record, std::string_view firstField) {
  iso2709::DirectoryWalk walk(record);
  for (iso2709::DirectoryField field; walk.Next(field);) {
    if (field.Tag != "001") continue;
    return field.Offset != walk.Base() || field.Data.size() != firstField.size() + 1;
  }
  return false;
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

std::size_t ForEachRecordHolding(CatalogueWriter& writer, LoadedKind kind,
                                 const std::unordered_set<std::string>& numbers, long below,
                          const std::function<void(long id, std::string_view f001, std::string_view f003)>& each,
                          const std::function<void(long id, std::string_view f001, ControlNumberHolders::Damage damage)>&
                              unreadable,
                          HoldersReading reading) {
  if (numbers.empty() || below <= 1) return 0;
  const KindTables& tables = TablesOf(kind);
  // The records that hold one of the numbers, and those that only their whole text can tell of.
  std::vector<long> toRead;
  const auto take = [&](const std::vector<std::string>& row) { toRead.push_back(static_cast<long>(SizeOf(row[0]))); };
  const SqlDialect dialect = writer.Dialect();
  if (reading == HoldersReading::WholeRecords || (dialect != SqlDialect::SQLite && dialect != SqlDialect::PostgreSQL)) {
    writer.ForEachRow("SELECT " + std::string(tables.key) + " FROM " + writer.Table(tables.master) + " WHERE " +
                          tables.key + " < " + std::to_string(below),
                      1, take);
  } else {
    const NumberList list = ListOf(numbers);
    const ScanSettings settings(writer);
    writer.ForEachRowUnlessCancelled(FirstSegmentStatement(dialect, writer, tables, below, list),
                                     {list.text, list.text}, 1, take);
  }
  std::string f001;
  ForEachWholeRecord(writer, tables, toRead, [&](long id, const std::string& record) {
    f001.assign(TrimView(ControlFieldText(record, "001")));
    if (!f001.empty() && numbers.count(f001) > 0) {
      each(id, f001, TrimView(ControlFieldText(record, "003")));
      return;
    }
    if (!unreadable) return;
    // A record may hold the number in its first field, where a 001 stands,
    // whatever its directory reads as its 001: one that cannot be read as it
    // stands (a base address damaged to another number places every field
    // elsewhere), or one whose 001 entry places other octets.
    const std::string_view first = FirstFieldOfDamagedRecord(record);
    ControlNumberHolders::Damage damage = ControlNumberHolders::Damage::LeaderOrDirectory;
    if (iso2709::StructureError(record).empty() && DirectoryReads(record)) {
      if (!Entry001Damaged(record, first)) return;
      damage = ControlNumberHolders::Damage::Entry001;
    }
    f001.assign(TrimView(first));
    if (!f001.empty() && numbers.count(f001) > 0) unreadable(id, f001, damage);
  });
  return toRead.size();
}

}  // namespace tamsel
