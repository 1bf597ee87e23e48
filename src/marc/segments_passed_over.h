#pragma once
// Whether a record's segments hold together only by passing over the
// segments of another reading of the same octets. A segment header whose
// length is damaged takes in the headers of the segments behind it, or
// leaves octets of its own data in front of the next header, and the joiner
// may still find a way through: a later header that fits, octets of data
// that pass for a header. The record so joined is made of pieces of the
// file's segments, and is none that the file holds; the segments it passed
// over are still there, inside what it covers, and end where the record's
// own segments do.
#include <cstddef>
#include <string>
#include <vector>

#include "marc/file_look_ahead.h"
#include "marc/segment_chain.h"

namespace tamsel {

// Memory reused from one look to the next.
struct PassedOverScratch {
  std::vector<std::size_t> Places;
  std::vector<char> Lands;
  std::string Joined;
};

// True when, among the octets from the record's first header (`at` octets
// ahead) to the end of its last segment, a header that is none of the
// record's stands (in a header, in the data or in a gap), from which
// segments one behind the other, separators apart and none of the record's
// headers inside them, end where one of the record's later segments begins,
// their last a middle segment, or where the record ends (fill apart), their
// last a last segment; and when those segments, in place of the record's
// own that they lie beside, give a record whole (its fields ending where
// its directory says, the terminator where its length says) other than the
// one the record's segments give. The record's own data holds five octets
// that pass for such a header by chance now and then; that they also give
// another record whole, it never does. `chain` holds together.
bool PassesOverOtherSegments(FileLookAhead& ahead, std::size_t at, const SegmentChain& chain,
                             PassedOverScratch& scratch);

}  // namespace tamsel
