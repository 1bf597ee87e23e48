#pragma once
// Sorting forms of series numbering (the text of a series statement's or
// series added entry's $v), so that the volumes of one series sort in their
// real order:
//   mode 1  the catalogue comparison form of the numbering;
//   mode 2  every number written as eight digits ("v. 00000012 A");
//   mode 3  mode 2 without what stands before the first number;
//   mode 4  the full sorting form: captions dropped, the words that tell one
//           sequence of a series from another kept ("NEW SER", "SER", "SUP"),
//           words that only repeat the series heading dropped, numbers padded.
// Any other mode gives "". The headings are read only in mode 4: sHeading in
// the normalized form of the result, sOriginalHeading as catalogued.
// Texts are octet strings in the record's output character set.
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {

std::string NormalizeSeriesNumberForSorting(const Utf8MarcRecordClass& record, long NormalizationMode,
                                            std::string_view sOriginalHeading, std::string_view sHeading,
                                            std::string_view sSeriesSubfieldV);

}  // namespace tamsel
