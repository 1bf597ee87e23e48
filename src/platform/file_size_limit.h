#pragma once
// A program that writes the catalogue may be started from a shell with a
// file-size limit (`ulimit -f`). A write past it raises SIGXFSZ, whose
// default ends the program at once, mid-record: no summary, no last lines.
// Ignored, the write fails with EFBIG instead, as a full disk's does, and
// the program says so in its own words.
namespace tamsel {

// Has this process ignore SIGXFSZ; false when the system refused.
bool IgnoreFileSizeSignal();

}  // namespace tamsel
