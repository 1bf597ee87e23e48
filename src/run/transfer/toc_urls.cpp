/*
 * Decides whether an 856 field links to a table of contents, judging first by the note subfields'
 * wording and then by Library of Congress address patterns. It copies such links from the source
 * record to the base record only when the option is on and the base record has none.
 */
#include "run/transfer/toc_urls.h"

#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

// ASCII letters lower-cased, every other character but a digit a blank,
// blanks collapsed, one blank at each end.
std::string Words(std::string_view text) {
  // Starting and ending with a blank lets " table of contents " match whole words only, even at
  // either end: "Table-of-Contents." becomes " table of contents ".
  std::string words = " ";
  for (const char c : text) {
    const char lower = LCaseChar(c);
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      words += lower;
    } else if (words.back() != ' ') {
      words += ' ';
    }
  }
  if (words.back() != ' ') words += ' ';
  return words;
}

bool SaysTableOfContents(std::string_view text) {
  return Words(text).find(" table of contents ") != std::string::npos;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsLcTableOfContentsAddress(std::string_view address) {
  std::string url = LCase(TrimView(address));
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string_view rest = std::string_view(url).substr(scheme + 3);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view host = rest.substr(0, slash);
  if (const std::size_t port = host.find(':'); port != std::string_view::npos) host = host.substr(0, port);
  // The leading dot keeps hosts like "notloc.gov" out.
  if (host != "loc.gov" && !EndsWith(host, ".loc.gov")) return false;
  std::string_view path = rest.substr(slash);
  // The query or fragment is cut first, so ".../x-t.html?id=1" still ends in "-t.html".
  if (const std::size_t query = path.find_first_of("?#"); query != std::string_view::npos) {
    path = path.substr(0, query);
  }
  if (path.rfind("/catdir/toc/", 0) == 0) return true;
  return path.rfind("/catdir/enhancements/", 0) == 0 && EndsWith(path, "-t.html");
}

}  // namespace

bool IsTableOfContentsUrl(std::string_view fieldText) {
  std::size_t at = 0;
  while ((at = fieldText.find(kDelimiter, at)) != std::string_view::npos) {
    // A delimiter as the last character has no code after it and ends the scan.
    if (at + 1 >= fieldText.size()) break;
    const char code = fieldText[at + 1];
    std::size_t end = fieldText.find(kDelimiter, at + 2);
    if (end == std::string_view::npos) end = fieldText.size();
    const std::string_view text = fieldText.substr(at + 2, end - at - 2);
    if ((code == '3' || code == 'y' || code == 'z') && SaysTableOfContents(text)) return true;
    if (code == 'u' && IsLcTableOfContentsAddress(text)) return true;
    at = end;
  }
  return false;
}

void CopyTableOfContentsUrls(TransferWork& work) {
  if (!work.Options.CopyTocUrl) return;
  for (const RecordField& field : work.Base.LiveFields()) {
    YieldToEvents();
    // A single table-of-contents link already in the base record stops the whole copy, so links
    // never double up.
    if (field.Tag() == "856" && IsTableOfContentsUrl(field.Text())) return;
  }
  std::vector<std::string> links;
  for (const RecordField& field : work.Source.LiveFields()) {
    YieldToEvents();
    // FieldLine gives each field as a full line, the form AddField takes.
    if (field.Tag() == "856" && IsTableOfContentsUrl(field.Text())) links.push_back(FieldLine(field));
  }
  for (const std::string& line : links) work.AddField(line);
}

}  // namespace tamsel
