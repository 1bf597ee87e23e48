/*
 * Cuts a stored record into fixed-length segments, and walks a MARC record's fields once to
 * collect its index rows. A tag in the standard-number table gives one row for each matching
 * subfield whose normalized key is not empty. A tag in the call-number table joins its $a and $b
 * into one display text, normalized by call-number type. Each non-empty 856 $u becomes a link. The
 * first 001 and the first 003 are kept during the walk and give one control-number row at the end.
 */
#include "catalogue/bib_catalogue_rows.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "catalogue/catalogue_control_numbers.h"
#include "catalogue/catalogue_text.h"
#include "normalize/call_number.h"
#include "normalize/standard_number.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// Index codes of the standard numbers, by tag and subfield.
struct IndexedSubfield {
  const char* tag;
  char code;
  const char* indexCode;
};
constexpr IndexedSubfield kBibIndexed[] = {
    {"010", 'a', "010A"}, {"010", 'z', "010Z"}, {"019", 'a', "019A"}, {"020", 'a', "020A"},
    {"020", 'z', "020Z"}, {"022", 'a', "022A"}, {"022", 'y', "022Y"}, {"022", 'z', "022Z"},
    {"024", 'a', "024A"}, {"024", 'z', "024Z"}, {"028", 'a', "028A"}, {"035", 'a', "035A"},
    {"035", 'z', "035Z"}, {"035", '9', "0359"}};

// Call-number fields of the bibliographic index: tag, index code, type.
struct CallNumberField {
  const char* tag;
  const char* indexCode;
  const char* type;
};
constexpr CallNumberField kCallNumberFields[] = {
    {"050", "0500", "0"}, {"082", "0820", "1"}, {"060", "0600", "2"}, {"086", "0700", "3"}};

// Column lengths of BIB_INDEX headings and ELINK_INDEX links, in characters:
// a longer value is cut to fit, so that it cannot make a whole record fail.
constexpr std::size_t kHeadingLength = 300;
constexpr std::size_t kLinkLength = 1000;

std::string Fitted(std::string_view text, std::size_t length) { return std::string(FirstUtf8Characters(text, length)); }

}  // namespace

// Segments come in order, and the last one is shorter when the size is not a multiple of the
// length: 2000 octets with length 990 give 990, 990 and 20. A zero length or an empty record gives
// no segments.
std::vector<std::string_view> RecordSegments(std::string_view record, std::size_t length) {
  std::vector<std::string_view> segments;
  if (length == 0) return segments;
  segments.reserve(record.size() / length + 1);
  for (std::size_t at = 0; at < record.size(); at += length) segments.push_back(record.substr(at, length));
  return segments;
}

BibIndexRows BibIndexRowsOf(Utf8MarcRecordClass& record) {
  BibIndexRows rows;
  std::optional<std::string> controlNumber;
  std::optional<std::string> agency;
  for (bool field = record.FldMoveFirst(); field; field = record.FldMoveNext()) {
    const std::string tag = record.FldTag();
    if (tag == "001" || tag == "003") {
      // Only the first 001 and the first 003 are kept. Control fields never reach the subfield
      // walk below.
      std::optional<std::string>& first = tag == "001" ? controlNumber : agency;
      if (!first) first = ControlNumberHeading(record.FldText());
      continue;
    }
    const bool standardNumber = std::any_of(std::begin(kBibIndexed), std::end(kBibIndexed),
                                            [&](const IndexedSubfield& x) { return tag == x.tag; });
    // The loop keeps the last matching entry, but each call-number tag appears only once in the
    // table.
    const CallNumberField* callNumber = nullptr;
    for (const CallNumberField& c : kCallNumberFields) {
      if (tag == c.tag) callNumber = &c;
    }
    if (!standardNumber && callNumber == nullptr && tag != "856") continue;
    std::string display;
    for (bool sfd = record.SfdMoveFirst(); sfd; sfd = record.SfdMoveNext()) {
      const std::string code = record.SfdCode();
      if (code.size() != 1) continue;
      const std::string text = record.SfdText();
      for (const IndexedSubfield& x : kBibIndexed) {
        if (tag != x.tag || code[0] != x.code) continue;
        std::string key = NormalizeStandardNumber(tag, text);
        // A number that normalizes to nothing gives no row. The display heading keeps the text as
        // written.
        if (key.empty()) continue;
        rows.index.push_back({x.indexCode, Fitted(key, kHeadingLength), Fitted(text, kHeadingLength)});
      }
      if (callNumber != nullptr && (code == "a" || code == "b")) {
        if (!display.empty()) display += ' ';
        display += text;
      }
      if (tag == "856" && code == "u" && !text.empty()) rows.links.push_back(Fitted(text, kLinkLength));
    }
    // For example, 050 $a QA76 $b .B3 gives the display "QA76 .B3", normalized as type "0" with
    // trailing blanks trimmed. An empty key gives no row.
    if (callNumber != nullptr) {
      std::string key = RTrim(NormalizeCallNumber(display, callNumber->type));
      if (!key.empty()) {
        rows.index.push_back({callNumber->indexCode, Fitted(key, kHeadingLength), Fitted(display, kHeadingLength)});
      }
    }
  }
  // The 001 with its 003: what a load looks up (catalogue_control_numbers.h).
  if (controlNumber && !controlNumber->empty()) {
    // The 003 becomes the display heading, or an empty one when the record has no 003. A record
    // with no 001, or a 001 that is blank after trimming, gets no row.
    rows.index.push_back({kControlNumberIndexCode, *controlNumber, agency.value_or(std::string())});
  }
  return rows;
}

}  // namespace tamsel
