#pragma once
// Whether a catalogue record's holdings say it is a microform or an online
// resource, from the locations of its unsuppressed holdings records; the
// RDA assistant takes these as hints for its 33X fields.
#include <string_view>

#include "run/state/run_values.h"

namespace tamsel {

class ZerudidReaderClass7;

struct LocationHints {
  bool Microform = false;
  bool Online = false;
};

// True when the location id is one of the blank-separated ids of `list`.
bool LocationInList(std::string_view list, std::string_view locationId);

// Without Add33x: no hints. Otherwise microform unless some unsuppressed
// holdings location is not one of the microform locations (a record without
// unsuppressed holdings counts as microform), online when any is one of the
// online locations. `bibId` is a record number (digits only).
LocationHints ReadLocationHints(ZerudidReaderClass7& reader, int& resultSet, std::string_view bibId,
                                const RunOptions& options);

}  // namespace tamsel
