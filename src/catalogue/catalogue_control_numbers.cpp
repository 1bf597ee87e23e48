/*
 * Maps each record kind to its tables, reads control fields out of a stored ISO 2709 record, and
 * builds the control-number index for a catalogue that lacks it. IndexControlNumbers first creates
 * MFHD_INDEX. Then, for each kind, it deletes the old C001 rows and reads the data table one
 * stretch of record numbers at a time, rebuilding each record from its hex segments. Each record
 * with a non-blank 001 gives one row, with its 003 as the display heading.
 */
#include "catalogue/catalogue_control_numbers.h"

#include <charconv>

#include "catalogue/catalogue_text.h"
#include "chardata/utf8_sequence.h"
#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Record numbers indexed in one stretch when a catalogue is indexed.
constexpr long long kStretch = 2000;
// The room of an index heading, in characters.
constexpr std::size_t kHeadingRoom = 300;

// Text an index row can hold and a statement can name: well-formed UTF-8
// (a server refuses anything else) without a NUL.
bool IsIndexText(std::string_view text) {
  return FirstIllFormedUtf8(text) == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

// When the text does not begin with digits, the result is 0, which the walk below treats as no
// record.
long IdOf(const std::string& text) {
  long id = 0;
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

}  // namespace

const KindTables& TablesOf(LoadedKind kind) {
  static constexpr KindTables kTables[] = {{"BIB_DATA", "BIB_MASTER", "BIB_INDEX", "BIB_ID"},
                                           {"AUTH_DATA", "AUTH_MASTER", "AUTH_INDEX", "AUTH_ID"},
                                           {"MFHD_DATA", "MFHD_MASTER", "MFHD_INDEX", "MFHD_ID"}};
  // The array follows the order of LoadedKind, so the enum's value indexes it directly.
  return kTables[static_cast<int>(kind)];
}

std::string_view ControlFieldText(std::string_view record, std::string_view tag) {
  iso2709::DirectoryWalk fields(record);
  for (iso2709::DirectoryField field; fields.Next(field);) {
    if (field.Tag != tag) continue;
    std::string_view text = field.Data;
    if (!text.empty() && text.back() == iso2709::kEndOfField) text.remove_suffix(1);
    return text;
  }
  return {};
}

std::string ControlNumberHeading(std::string_view field) {
  return std::string(FirstUtf8Characters(TrimView(field), kHeadingRoom));
}

bool ControlNumbersIndexed(CatalogueWriter& writer) { return writer.HasTable("MFHD_INDEX"); }

bool IndexControlNumbers(CatalogueWriter& writer, const std::function<bool()>& stop, long& records) {
  records = 0;
  writer.CreateTable("MFHD_INDEX");
  for (LoadedKind kind : {LoadedKind::Bibliographic, LoadedKind::Authority, LoadedKind::Holdings}) {
    const KindTables& tables = TablesOf(kind);
    const std::string key = tables.key;
    // Rows a run made for the records it replaced are made again with the rest.
    writer.Execute("DELETE FROM " + writer.Table(tables.index) + " WHERE INDEX_CODE = '" +
                   kControlNumberIndexCode + "'");
    // Stretches run from 0 past the highest number. With a highest of 4500 and stretches of 2000,
    // the queries cover 0–1999, 2000–3999 and 4000–5999.
    const long long highest = writer.Highest(tables.data, key);
    for (long long first = 0; first <= highest; first += kStretch) {
      // Stop is asked only before each stretch, so a stretch once begun is finished.
      if (stop && stop()) return false;
      struct Indexed {
        long id;
        std::string number;
        std::string agency;
      };
      std::vector<Indexed> numbers;
      std::string record;
      long id = 0;
      const auto take = [&] {
        const std::string_view f001 = TrimView(ControlFieldText(record, "001"));
        if (id != 0 && !f001.empty()) {
          numbers.push_back({id, ControlNumberHeading(f001), ControlNumberHeading(ControlFieldText(record, "003"))});
        }
      };
      // Ordering by record number and then SEQNUM brings each record's segments together and in
      // order, so appending them rebuilds the record.
      writer.ForEachRow("SELECT " + key + ", RAWTOHEX(RECORD_SEGMENT) FROM " + writer.Table(tables.data) +
                            " WHERE " + key + " >= " + std::to_string(first) + " AND " + key + " < " +
                            std::to_string(first + kStretch) + " ORDER BY " + key + ", SEQNUM",
                        2, [&](const std::vector<std::string>& row) {
                          const long rowId = IdOf(row[0]);
                          // A new record number ends the record being gathered. On the first row,
                          // id is 0, so take adds nothing.
                          if (rowId != id) {
                            take();
                            id = rowId;
                            record.clear();
                          }
                          record += UtliMiscNonUtf8::HexPairsToText(row[1]);
                        });
      take();
      for (const Indexed& n : numbers) {
        // A number that is not well-formed UTF-8, or that holds a NUL, gives no row. An unusable
        // 003 only empties the display heading.
        if (!IsIndexText(n.number)) continue;
        writer.Insert(tables.index, {key, "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
                      {static_cast<long long>(n.id), std::string(kControlNumberIndexCode), n.number,
                       IsIndexText(n.agency) ? n.agency : std::string()});
        ++records;
      }
    }
  }
  return true;
}

}  // namespace tamsel
