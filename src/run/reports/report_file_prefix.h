#pragma once
// The prefix of every output file name of a run: "TAMSEL", or "TAMSEL."
// followed by the input file's name or chosen parts of it.
#include <string>
#include <string_view>

namespace tamsel {

// `fileName` is the input file's name without its folder; `option` 0 to 4
// and `includeBits` (D segment, T segment, sequential number) as the options
// dialog sets them.
std::string ReportFilePrefix(std::string_view fileName, int option, std::string_view includeBits);

}  // namespace tamsel
