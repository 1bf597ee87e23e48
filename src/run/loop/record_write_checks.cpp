#include "run/loop/record_write_checks.h"

#include <algorithm>

#include "chardata/utf8_sequence.h"
#include "charsets/field_translator.h"
#include "marc/iso2709_place.h"
#include "marc/iso2709_structure.h"
#include "marc/marc8_record_reading.h"
#include "marc/utf8_marc_record.h"
#include "platform/hex_digits.h"

namespace tamsel {
namespace {

bool SaysUtf8(std::string_view record) { return record.size() >= 10 && record[9] == 'a'; }

}  // namespace

std::string CatalogueTextRefusal(std::string_view record) {
  if (!SaysUtf8(record)) return {};
  const std::size_t at = FirstIllFormedUtf8(record);
  if (at == std::string_view::npos) return {};
  return "the catalogue record itself is not well-formed UTF-8 (" + iso2709::PlacedOctet(record, at) + " at offset " +
         std::to_string(at) + " of the catalogue record); it is left as it is";
}

std::string CatalogueReadingRefusal(std::string_view record, const Utf8MarcRecordClass& loaded) {
  // A record that did not load is an empty one, which the run lists as such.
  if (loaded.Leader().empty()) return {};
  if (IsMarc8Family(loaded.InputSet())) {
    if (const std::size_t at = FirstUnreadOctetOfMarc8Record(record, loaded.InputSet()); at != std::string_view::npos) {
      return "the catalogue record's MARC-8 text cannot be read (" + iso2709::PlacedOctet(record, at) + " at offset " +
             std::to_string(at) + " of the catalogue record, which no MARC-8 set makes a character of); it is left "
             "as it is";
    }
  }
  const std::size_t at = loaded.FieldOctetNotHeldAsRead();
  if (at == std::string::npos || at >= record.size()) return {};
  return "the catalogue record has a field that does not begin with indicators and a subfield delimiter (" +
         iso2709::PlacedOctet(record, at) + " at offset " + std::to_string(at) +
         " of the catalogue record); it is left as it is so that nothing of it is changed";
}

std::string FieldsNotHeldRefusal(const std::vector<std::string>& tags) {
  if (tags.empty()) return {};
  std::string reason = tags.size() == 1 ? "the catalogue record has a field that cannot be kept (tag "
                                        : "the catalogue record has fields that cannot be kept (tags ";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) reason.append(", ");
    AppendQuotedShowingOctets(reason, tags[i]);
  }
  reason.append("); the record is left as it is so that nothing of it is lost");
  return reason;
}

std::string Utf8Refusal(std::string_view record) {
  if (!SaysUtf8(record)) return {};
  const std::size_t at = FirstIllFormedUtf8(record);
  if (at == std::string_view::npos) return {};
  // An offset would be one in a text written nowhere: the field and
  // subfield say where to look. The catalogue record passed its own check,
  // so the octet came with what the OCLC record gave.
  return "the changed record is not well-formed UTF-8 (" + iso2709::PlacedOctet(record, at) +
         ", which the catalogue record does not hold); it is not written";
}

}  // namespace tamsel
