#pragma once
// Links to a table of contents (856 fields).
//
// An 856 is such a link when
// - its $3 (materials specified), $y (link text) or $z (public note) says
//   "table of contents" (case, punctuation and spacing aside), or
// - one of its $u addresses is on a loc.gov host and its path is one of the
//   Library of Congress table-of-contents forms: under "/catdir/toc/", or
//   under "/catdir/enhancements/" ending in "-t.html" (the enrichment pages
//   ending in "-d.html" and "-b.html" are descriptions and biographies).
#include <string_view>

namespace tamsel {

struct TransferWork;

// `fieldText`: the text of one 856 field (subfields with their delimiters).
bool IsTableOfContentsUrl(std::string_view fieldText);

// When the option is on and no 856 of the base record is a table-of-contents
// link, every such 856 of the source record is added to it.
void CopyTableOfContentsUrls(TransferWork& work);

}  // namespace tamsel
