#pragma once
// The fields of an ISO 2709 text as its directory names them, read in place
// without loading the record: for code that needs a field or two of a
// stored record, or compares two records field by field.
#include <cstddef>
#include <string_view>

namespace tamsel::iso2709 {

// One directory entry and the data it points to.
struct DirectoryField {
  std::string_view Tag;
  std::string_view Data;    // the field's octets, its terminator included
  std::size_t Offset = 0;   // where Data begins in the record text
};

// Walks the directory in its order. The walk ends at the end of the
// directory, or at an entry whose length or start is no number or points
// outside the record's data; then, or when the base address cannot be read,
// Sound() is false.
class DirectoryWalk {
 public:
  explicit DirectoryWalk(std::string_view record);

  // The next entry; false at the end of the walk.
  bool Next(DirectoryField& field);
  // The next entry that still places a field in the data, passing over
  // damaged ones instead of ending there: its start is a number inside the
  // data, and its length a number, the field cut short at the end of the
  // data when it runs past it (as a record is loaded). Sound() turns false
  // at the first damaged entry all the same. False at the end of the
  // directory.
  bool NextPlaced(DirectoryField& field);
  bool Sound() const { return sound_; }
  // The base address of the data; 0 when it cannot be read.
  std::size_t Base() const { return base_; }

 private:
  std::string_view directory_;
  std::string_view data_;
  std::size_t base_ = 0;
  std::size_t at_ = 0;
  bool sound_ = false;
};

}  // namespace tamsel::iso2709
