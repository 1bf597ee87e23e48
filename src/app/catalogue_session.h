#pragma once
// The shell's one catalogue reader and the result-set numbers that the shell
// and the run pass to its pass-through queries.
#include <memory>
#include <string_view>

#include "catalogue/zerudid_reader_class7.h"

namespace tamsel {

class CatalogueSession {
 public:
  CatalogueSession() { ResetReader(); }

  // Disconnects the current reader and puts a new one, holding no
  // connection, in its place; every saved result-set number becomes 0.
  void ResetReader();

  // Sets the four sign-on values, in this order; a value the reader refuses
  // (an empty data source) is passed over and the next one still set. Opens
  // no connection.
  void SignOn(std::string_view dsn, std::string_view prefix, std::string_view uid, std::string_view pwd);

  ZerudidReaderClass7& Reader() { return *reader_; }

  int SharedResultSet = 0;
  int PolicyLocationsResultSet = 0;
  int LocationRowResultSet = 0;

 private:
  std::unique_ptr<ZerudidReaderClass7> reader_;
};

}  // namespace tamsel
