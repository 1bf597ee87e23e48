#include "run/components/bib_dates_read.h"

#include "catalogue/catalogue_text.h"
#include "catalogue/zerudid_reader_class7.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {

std::optional<DateTimeValue> CatalogueDate(std::string_view text) {
  if (TrimView(text).empty()) return std::nullopt;
  try {
    return ZerudidReaderClass7::TextToDate(text);
  } catch (const RaisedError&) {
    return std::nullopt;
  }
}

bool ReadBibMasterDate(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                       std::optional<DateTimeValue>& masterUpdated) {
  masterUpdated.reset();
  // Only a record number goes into the statement; the number column comes
  // first so that a row without a date is still a row.
  if (!IsAllDigits(bibId)) return false;
  reader.ExecuteSQL("SELECT BIB_ID, UPDATE_DATE FROM " + reader.TableNamePrefix() + "BIB_MASTER WHERE BIB_ID = " +
                        std::string(bibId),
                    resultSet);
  if (!reader.GetNextRow(resultSet)) return false;
  masterUpdated = CatalogueDate(reader.CurrentRow(resultSet, 2));
  return true;
}

}  // namespace tamsel
