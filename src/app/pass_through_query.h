#pragma once
// The shell's way of running one of its own queries through the catalogue
// reader: the saved result-set number made current, the query run in it, the
// number read back, and the rows fetched until column 1 is empty.
#include <string>
#include <string_view>

#include "catalogue/zerudid_reader_class7.h"

namespace tamsel {

class PassThroughQuery {
 public:
  // Runs `sql` in the set `resultSet` names (0: a new set, whose number is
  // saved back). Reader errors are raised to the caller.
  PassThroughQuery(ZerudidReaderClass7& reader, int& resultSet, std::string_view sql);

  // Lets queued window events run, then fetches the next row; false when
  // there is none (or its column 1 is empty).
  bool Next();

  // A column (from 1) of the current row.
  std::string Column(int column);

 private:
  ZerudidReaderClass7& reader_;
  int& resultSet_;
};

}  // namespace tamsel
