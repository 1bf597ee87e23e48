#pragma once
// Whether an OCLC record and the catalogue record found for it have
// corresponding titles. The test is loose by design: keys that agree in
// their first three characters match however they go on.
#include <string>
#include <vector>

namespace tamsel {

class Utf8MarcRecordClass;

// The title key of a text: bracketed "[i.e. ...]" groups blanked (the text is
// left so), then the catalogue comparison form.
std::string NormalizeTitleKey(std::string& text);

// The title keys of a record: its first 245 ($a and $k without their
// nonfiling part, then $k, $b, $n, $p), then each 246 and 247 ($a, $b, $n, $p).
std::vector<std::string> CollectTitleKeys(Utf8MarcRecordClass& record);

// True when a title key of the first record corresponds to one of the second.
bool TitlesMatch(Utf8MarcRecordClass& first, Utf8MarcRecordClass& second);

}  // namespace tamsel
