#pragma once
// The control-number index rows of a catalogue's records and the control
// fields of a stored record. Each record's 001 is an index row of its kind's
// index table under the index code C001, its NORMAL_HEADING the 001 and its
// DISPLAY_HEADING the 003 (blanks trimmed; each cut to the heading's room).
// The rows are kept for loaders of the previous version, which find records
// through them; no other writer keeps them (the library's client, older
// loaders and runs, plain SQL), so nothing here takes them for the
// catalogue: a load finds records in the records themselves
// (records_holding_control_numbers.h).
// BibIndexRowsOf makes the row of a bibliographic record, so a record that a
// run replaces keeps it; the loader makes those of authority and holdings
// records. A catalogue that an earlier loader made has no such rows (nor the
// table MFHD_INDEX): its records are indexed once, at its next load.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_writer.h"

namespace tamsel {

inline constexpr const char* kControlNumberIndexCode = "C001";

enum class LoadedKind { Bibliographic, Authority, Holdings };

// The tables of one kind of record: its data, master and index tables and
// the column that numbers its records.
struct KindTables {
  const char* data;
  const char* master;
  const char* index;
  const char* key;
};
const KindTables& TablesOf(LoadedKind kind);

// The text of the first field with the tag in an ISO 2709 record text,
// without its terminator; "" when the record has none or its leader or
// directory cannot be read that far (a damaged record gives nothing).
std::string_view ControlFieldText(std::string_view record, std::string_view tag);

// The index heading of a 001 or 003: blanks trimmed, cut to the heading's room.
std::string ControlNumberHeading(std::string_view field);

// False for a catalogue that an earlier loader made, without the index.
bool ControlNumbersIndexed(CatalogueWriter& writer);

// Indexes the 001 of every record of such a catalogue (its data read once,
// a stretch of record numbers at a time) and makes MFHD_INDEX, in the open
// transaction; `stop` is asked between stretches and ends the work with
// false when it says so. The count of records indexed goes to `records`.
bool IndexControlNumbers(CatalogueWriter& writer, const std::function<bool()>& stop, long& records);

}  // namespace tamsel
