// Builds a catalogue database from files of ISO 2709 records:
//   tamsel-load-catalogue <dsn> <user> <password> <schema> [--create] [--grant R W] [--library N] <file>...
// (load_catalogue_command.h says what it does and how it ends).
// A password of "-" is read from the environment variable TAMSEL_DB_PASSWORD.
#include <iostream>

#include "load_catalogue_command.h"

int main(int argc, char** argv) {
  return tamsel::RunCatalogueLoader(argc, argv, std::cout, std::cerr);
}
