#include "catalogue/catalogue_control_numbers.h"

#include <charconv>

#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {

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

void ForEachControlNumber(CatalogueWriter& writer, std::string_view table, std::string_view key,
                          const std::function<void(long id, std::string_view f001, std::string_view f003)>& each) {
  std::string record;
  long id = 0;
  const auto take = [&] {
    const std::string_view controlNumber = TrimView(ControlFieldText(record, "001"));
    if (id != 0 && !controlNumber.empty()) each(id, controlNumber, TrimView(ControlFieldText(record, "003")));
  };
  // A record's 001 may lie past its first segment: each record is joined whole.
  const std::string k(key);
  writer.ForEachRow("SELECT " + k + ", RAWTOHEX(RECORD_SEGMENT) FROM " + writer.Table(table) + " ORDER BY " + k +
                        ", SEQNUM",
                    2, [&](const std::vector<std::string>& row) {
                      long rowId = 0;
                      std::from_chars(row[0].data(), row[0].data() + row[0].size(), rowId);
                      if (rowId != id) {
                        take();
                        id = rowId;
                        record.clear();
                      }
                      record += UtliMiscNonUtf8::HexPairsToText(row[1]);
                    });
  take();
}

}  // namespace tamsel
