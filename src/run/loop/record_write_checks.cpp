#include "run/loop/record_write_checks.h"

#include <algorithm>

#include "chardata/utf8_sequence.h"
#include "charsets/field_translator.h"
#include "marc/iso2709_directory.h"
#include "marc/iso2709_place.h"
#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_record.h"
#include "platform/hex_digits.h"

namespace tamsel {
namespace {

// A tag as the summary can show it: octets outside printable ASCII in hex.
void AppendShownTag(std::string& out, std::string_view tag) {
  out.push_back('"');
  for (char c : tag) {
    if (c >= ' ' && c < '\x7F') {
      out.push_back(c);
    } else {
      out.append("\\x");
      AppendHexOctets(out, std::string_view(&c, 1));
    }
  }
  out.push_back('"');
}

bool SaysUtf8(std::string_view record) { return record.size() >= 10 && record[9] == 'a'; }

// "245 $c: octet 0xF8" for the octet at `at`, its place as a cataloguer
// finds it when the directory names one.
std::string PlacedOctet(std::string_view record, std::size_t at) {
  std::string text = iso2709::PlaceOfOctet(record, at);
  if (!text.empty()) text.append(": ");
  text.append("octet 0x");
  AppendHexOctets(text, record.substr(at, 1));
  return text;
}

// The first octet of a MARC-8 record's fields that the field translation
// from `set` makes no character of; npos when there is none. The fields are
// read as the record object loads them: a field's data ends at its first
// terminator, and what a damaged length carries past it is read as further
// fields; the fixed-length control fields (005 to 008) are not translated.
std::size_t FirstUnreadOctetOfMarc8Record(std::string_view record, CharacterSet set) {
  iso2709::DirectoryWalk fields(record);
  for (iso2709::DirectoryField field; fields.NextPlaced(field);) {
    const bool control = field.Tag.size() == 3 && field.Tag[0] == '0' && field.Tag[1] == '0';
    if (control && field.Tag[2] >= '5' && field.Tag[2] <= '8') continue;
    std::string_view rest = field.Data;
    for (std::size_t at = 0; !rest.empty();) {
      const std::size_t end = std::min(iso2709::FindTerminator(rest), rest.size());
      const std::size_t skip = control ? 0 : std::min<std::size_t>(2, end);
      const std::size_t unread = FirstMarc8OctetNotRead(rest.substr(skip, end - skip), set);
      if (unread != std::string_view::npos) return field.Offset + at + skip + unread;
      if (end == rest.size()) break;
      rest.remove_prefix(end + 1);
      at += end + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string CatalogueTextRefusal(std::string_view record) {
  if (!SaysUtf8(record)) return {};
  const std::size_t at = FirstIllFormedUtf8(record);
  if (at == std::string_view::npos) return {};
  return "the catalogue record itself is not well-formed UTF-8 (" + PlacedOctet(record, at) + " at offset " +
         std::to_string(at) + " of the catalogue record); it is left as it is";
}

std::string CatalogueReadingRefusal(std::string_view record, const Utf8MarcRecordClass& loaded) {
  // A record that did not load is an empty one, which the run lists as such.
  if (loaded.Leader().empty()) return {};
  if (IsMarc8Family(loaded.InputSet())) {
    if (const std::size_t at = FirstUnreadOctetOfMarc8Record(record, loaded.InputSet()); at != std::string_view::npos) {
      return "the catalogue record's MARC-8 text cannot be read (" + PlacedOctet(record, at) + " at offset " +
             std::to_string(at) + " of the catalogue record, which no MARC-8 set makes a character of); it is left "
             "as it is";
    }
  }
  const std::size_t at = loaded.FieldOctetNotHeldAsRead();
  if (at == std::string::npos || at >= record.size()) return {};
  return "the catalogue record has a field that does not begin with indicators and a subfield delimiter (" +
         PlacedOctet(record, at) + " at offset " + std::to_string(at) +
         " of the catalogue record); it is left as it is so that nothing of it is changed";
}

std::string FieldsNotHeldRefusal(const std::vector<std::string>& tags) {
  if (tags.empty()) return {};
  std::string reason = tags.size() == 1 ? "the catalogue record has a field that cannot be kept (tag "
                                        : "the catalogue record has fields that cannot be kept (tags ";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) reason.append(", ");
    AppendShownTag(reason, tags[i]);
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
  return "the changed record is not well-formed UTF-8 (" + PlacedOctet(record, at) +
         ", which the catalogue record does not hold); it is not written";
}

}  // namespace tamsel
