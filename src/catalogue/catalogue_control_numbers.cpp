#include "catalogue/catalogue_control_numbers.h"

#include <charconv>

#include "marc/iso2709_structure.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {

std::string_view ControlFieldText(std::string_view record, std::string_view tag) {
  using namespace iso2709;
  if (record.size() <= kLeaderLength) return {};
  const long base = NumberOf(record.substr(12, 5));
  if (base <= static_cast<long>(kLeaderLength) || static_cast<std::size_t>(base) > record.size()) return {};
  const std::string_view directory = record.substr(kLeaderLength, static_cast<std::size_t>(base) - kLeaderLength);
  const std::string_view data = record.substr(static_cast<std::size_t>(base));
  for (std::size_t at = 0; at + kEntryLength <= directory.size(); at += kEntryLength) {
    if (directory.substr(at, 3) != tag) continue;
    const long length = NumberOf(directory.substr(at + 3, 4));
    const long start = NumberOf(directory.substr(at + 7, 5));
    if (length < 0 || start < 0 || static_cast<std::size_t>(start) > data.size() ||
        static_cast<std::size_t>(length) > data.size() - static_cast<std::size_t>(start)) {
      return {};
    }
    std::string_view text = data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == kEndOfField) text.remove_suffix(1);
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
