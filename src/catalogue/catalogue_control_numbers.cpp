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

std::unordered_map<std::string, long> BibIdsByControlNumber(CatalogueWriter& writer) {
  std::unordered_map<std::string, long> ids;
  std::string record;
  long id = 0;
  const auto take = [&] {
    const std::string controlNumber = Trim(ControlFieldText(record, "001"));
    if (id != 0 && !controlNumber.empty()) ids[controlNumber] = id;  // rows come in number order
  };
  // A record's 001 may lie past its first segment: each record is joined whole.
  writer.ForEachRow("SELECT BIB_ID, RAWTOHEX(RECORD_SEGMENT) FROM " + writer.Table("BIB_DATA") +
                        " ORDER BY BIB_ID, SEQNUM",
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
  return ids;
}

}  // namespace tamsel
