#pragma once
// The damage a record is loaded with. A record that is sound MARC is loaded
// even when its text is not what it says it is: a catalogue holds such
// records, and the run must meet them. The loader lists each with its faults
// and their places in the catalogue record, as the run names them.
#include <string>
#include <string_view>

namespace tamsel {

// "" when the record is whole, else its faults, one clause each, joined by
// "; ": text that says it is UTF-8 and is not well-formed UTF-8 (the first
// octet at fault), directory entries that do not read as they stand
// (`fieldsNotLoaded`: the record object's lines on the entries it could not
// load as they stand: past the end of the data, a tag that is not three
// digits ...), and, for a record translated from MARC-8 (`marc8`: its
// text as it came, "" for a record stored as it came), octets that no
// character set reads, which the translation keeps as "[MARC+hh]" markers.
// `stored`: the text the catalogue gets; `illFormedAt`: where its first
// octet that is not well-formed UTF-8 is (FirstIllFormedUtf8), npos when none.
std::string LoadedRecordFaults(std::string_view stored, std::size_t illFormedAt, std::string_view fieldsNotLoaded,
                               std::string_view marc8);

}  // namespace tamsel
