#include "catalogue/records_holding_control_numbers.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "catalogue/catalogue_text.h"
#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Records read whole in one statement.
constexpr std::size_t kRecordsAtOnce = 200;

// A whole number of the leader or directory: digits only, else -1.
long Digits(std::string_view text) {
  if (text.empty()) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::size_t SizeOf(const std::string& text) {
  std::size_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Hexadecimal text (either case) into octets, in a buffer kept from row to row.
void FromHex(const std::string& hex, std::string& octets) {
  octets.clear();
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) octets += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
}

// The places of the directory entries looked at, 1-based in the record.
std::string EntryChoice(std::string_view tag001) {
  std::string sql = "CASE";
  for (std::size_t k = 0; k < kEntriesLookedAt; ++k) {
    const std::string at = std::to_string(iso2709::kLeaderLength + 1 + k * iso2709::kEntryLength);
    sql += " WHEN substr(seg, " + at + ", 3) = " + std::string(tag001) + " THEN " + at;
  }
  return sql + " ELSE 0 END";
}

// What the first segment of each record says of its 001: number, segment
// length, base address, the place of the entry tagged 001 among the first
// entries, that entry, the octets it points to, and whether "001" stands
// anywhere in the directory. Only the octets named leave the database.
// "" for an engine whose octet functions are not known here.
std::string FirstSegmentStatement(SqlDialect dialect, CatalogueWriter& writer, const KindTables& tables, long below) {
  const std::string key = tables.key;
  const std::string data = writer.Table(tables.data);
  // The record's first segment is its lowest SEQNUM, as the reader joins them.
  const std::string where = " FROM " + data + " d WHERE d." + key + " < " + std::to_string(below) + " AND d.SEQNUM = (SELECT MIN(x.SEQNUM) FROM " +
                            data + " x WHERE x." + key + " = d." + key + ") AND EXISTS (SELECT 1 FROM " +
                            writer.Table(tables.master) + " m WHERE m." + key + " = d." + key + ")";
  switch (dialect) {
    case SqlDialect::SQLite:
      // Text stored where octets belong is read as its octets.
      return "SELECT id, seglen, hex(substr(seg, 13, 5)), e, CASE WHEN e > 0 THEN hex(substr(seg, e, 12)) END, "
             "CASE WHEN e > 0 THEN hex(substr(seg, base + 1 + CAST(CAST(substr(seg, e + 7, 5) AS TEXT) AS INTEGER), "
             "CAST(CAST(substr(seg, e + 3, 4) AS TEXT) AS INTEGER))) END, "
             "CASE WHEN base > 26 THEN instr(substr(seg, 25, base - 26), X'303031') ELSE 0 END FROM (SELECT id, seg, "
             "seglen, base, " +
             EntryChoice("X'303031'") + " e FROM (SELECT d." + key +
             " id, CAST(d.RECORD_SEGMENT AS BLOB) seg, length(CAST(d.RECORD_SEGMENT AS BLOB)) seglen, "
             "CAST(CAST(substr(CAST(d.RECORD_SEGMENT AS BLOB), 13, 5) AS TEXT) AS INTEGER) base" +
             where + ") s) t";
    case SqlDialect::PostgreSQL:
      // A number is taken only where its octets are digits: a cast of anything else fails.
      return "SELECT id, seglen, encode(substr(seg, 13, 5), 'hex'), e, CASE WHEN e > 0 THEN encode(substr(seg, e, 12), "
             "'hex') END, CASE WHEN e > 0 AND base > 0 AND encode(substr(seg, e + 3, 9), 'escape') ~ "
             "'^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$' THEN encode(substr(seg, base + 1 + "
             "CAST(encode(substr(seg, e + 7, 5), 'escape') AS INTEGER), CAST(encode(substr(seg, e + 3, 4), 'escape') "
             "AS INTEGER)), 'hex') END, CASE WHEN base > 26 THEN position(decode('303031', 'hex') IN substr(seg, 25, "
             "base - 26)) ELSE 0 END FROM (SELECT id, seg, seglen, base, " +
             EntryChoice("decode('303031', 'hex')") + " e FROM (SELECT d." + key +
             " id, d.RECORD_SEGMENT seg, length(d.RECORD_SEGMENT) seglen, CASE WHEN encode(substr(d.RECORD_SEGMENT, "
             "13, 5), 'escape') ~ '^[0-9][0-9][0-9][0-9][0-9]$' THEN CAST(encode(substr(d.RECORD_SEGMENT, 13, 5), "
             "'escape') AS INTEGER) ELSE 0 END base" +
             where + ") s) t";
    default:
      return {};
  }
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

}  // namespace

StatedControlNumber StatedBy(const FirstSegmentOf001& first, std::string& number) {
  const long base = Digits(first.base);
  // The whole directory, its terminator included, must stand in the segment.
  if (first.base.size() != 5 || base <= static_cast<long>(iso2709::kLeaderLength) ||
      static_cast<std::size_t>(base) - 1 > first.segmentLength) {
    return StatedControlNumber::Unsure;
  }
  const std::size_t entries = (static_cast<std::size_t>(base) - 1 - iso2709::kLeaderLength) / iso2709::kEntryLength;
  if (first.entryAt > 0) {
    const std::size_t k = (first.entryAt - iso2709::kLeaderLength - 1) / iso2709::kEntryLength;
    // A "001" past the directory's end: no entry before it is tagged 001.
    if (k >= entries) return StatedControlNumber::None;
    if (first.entry.size() != iso2709::kEntryLength) return StatedControlNumber::Unsure;
    const long length = Digits(std::string_view(first.entry).substr(3, 4));
    const long start = Digits(std::string_view(first.entry).substr(7, 5));
    if (length < 0 || start < 0 || static_cast<std::size_t>(base + start + length) > first.segmentLength ||
        first.field.size() != static_cast<std::size_t>(length)) {
      return StatedControlNumber::Unsure;
    }
    std::string_view text = first.field;
    if (!text.empty() && text.back() == iso2709::kEndOfField) text.remove_suffix(1);
    number.assign(TrimView(text));
    return StatedControlNumber::Given;
  }
  if (entries <= kEntriesLookedAt || !first.octets001InDirectory) return StatedControlNumber::None;
  return StatedControlNumber::Unsure;
}

void ForEachRecordHolding(CatalogueWriter& writer, LoadedKind kind, const std::unordered_set<std::string>& numbers,
                          long below,
                          const std::function<void(long id, std::string_view f001, std::string_view f003)>& each) {
  if (numbers.empty() || below <= 1) return;
  const KindTables& tables = TablesOf(kind);
  // The records that hold one of the numbers, and those that only their whole text can tell of.
  std::vector<long> toRead;
  const std::string statement = FirstSegmentStatement(writer.Dialect(), writer, tables, below);
  if (statement.empty()) {
    writer.ForEachRow("SELECT " + std::string(tables.key) + " FROM " + writer.Table(tables.master) + " WHERE " +
                          tables.key + " < " + std::to_string(below),
                      1, [&](const std::vector<std::string>& row) { toRead.push_back(static_cast<long>(SizeOf(row[0]))); });
  } else {
    FirstSegmentOf001 first;
    std::string number;
    writer.ForEachRow(statement, 7, [&](const std::vector<std::string>& row) {
      first.segmentLength = SizeOf(row[1]);
      FromHex(row[2], first.base);
      first.entryAt = SizeOf(row[3]);
      FromHex(row[4], first.entry);
      FromHex(row[5], first.field);
      first.octets001InDirectory = SizeOf(row[6]) > 0;
      switch (StatedBy(first, number)) {
        case StatedControlNumber::Given:
          if (numbers.count(number) == 0) break;
          [[fallthrough]];
        case StatedControlNumber::Unsure:
          toRead.push_back(static_cast<long>(SizeOf(row[0])));
          break;
        case StatedControlNumber::None:
          break;
      }
    });
  }
  std::string f001;
  ForEachWholeRecord(writer, tables, toRead, [&](long id, const std::string& record) {
    f001.assign(TrimView(ControlFieldText(record, "001")));
    if (f001.empty() || numbers.count(f001) == 0) return;
    each(id, f001, TrimView(ControlFieldText(record, "003")));
  });
}

}  // namespace tamsel
