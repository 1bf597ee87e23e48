#pragma once
// Setting one control field in a record text without loading it into a
// record object: every other field keeps its octets.
#include <string>
#include <string_view>

namespace tamsel::iso2709 {

// The record with every field tagged `tag` holding `value`, or, when it has
// none, with one added before the first directory entry whose tag sorts
// after `tag` (at the end when none does). The record is rebuilt in
// directory order with the writer. "" when the text does not pass the
// structural check, an entry points outside the data, or the record would
// outgrow the fixed widths; `error` then says why.
std::string WithControlField(std::string_view record, std::string_view tag, std::string_view value,
                             std::string& error);

}  // namespace tamsel::iso2709
