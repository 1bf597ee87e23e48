#pragma once
// Series numbering reduced to a pattern, so that two numberings written the
// same way compare equal whatever their numbers: every number becomes "0",
// a Roman numeral "R". Neither changes the record or its cursor.
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// The coarse pattern, on the catalogue form: 'v. 12' gives 'V 0',
// 'N.F. Bd. 5' gives 'BD 0', '1-2' gives "0", "IV" gives "R".
std::string ReduceSeriesNumberingToPattern1(const Utf8MarcRecordClass& record, std::string_view sSeriesNumbering);

// The fine pattern, keeping the numbering's own letters and punctuation:
// digits become "0" and capitals that stand free of lower-case letters "A";
// 'Bd. 3, Heft 2' gives 'Bd. 0, Heft 0', 'v. 3B' gives 'v. 0A'.
std::string ReduceSeriesNumberingToPattern2(const Utf8MarcRecordClass& record, std::string_view sSeriesNumbering);

}  // namespace tamsel
