#include "load_catalogue_command.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_writer.h"
#include "demo_catalogue.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"

namespace tamsel {
namespace {

constexpr const char* kPasswordVariable = "TAMSEL_DB_PASSWORD";

}  // namespace

int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc < 6) {
    err << "usage: " << (argc > 0 ? argv[0] : "load-catalogue")
        << " <dsn> <user> <password> <schema> [--create] [--grant <read account> <write account>] [--library N] <file>...\n"
        << "  a password of \"-\" is read from the environment variable " << kPasswordVariable
        << ", which keeps it out of process lists\n";
    return 2;
  }
  std::string password = argv[3];
  if (password == "-") {
    const char* fromEnvironment = std::getenv(kPasswordVariable);
    if (fromEnvironment == nullptr) {
      err << "the password is \"-\" but " << kPasswordVariable << " is not set\n";
      return 2;
    }
    password = fromEnvironment;
  }
  try {
    CatalogueWriter writer(argv[1], argv[2], password, argv[4]);
    CatalogueLoader loader(writer, DemoLoadSettings());
    long library = 1;
    for (int i = 5; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--create") {
        writer.CreateTables();
        AddDemoCatalogueRows(writer);
      } else if (arg == "--grant" && i + 2 < argc) {
        writer.GrantAccounts(argv[i + 1], argv[i + 2]);
        i += 2;
      } else if (arg == "--library" && i + 1 < argc) {
        library = std::max(1L, static_cast<long>(ValInt(argv[++i])));
      } else {
        loader.LoadFile(arg, library);
      }
    }
    const CatalogueLoadReport& report = loader.Report();
    out << report.bibliographic << " bibliographic, " << report.authority << " authority and " << report.holdings
        << " holdings records loaded\n";
    for (const std::string& line : report.skipped) err << "left out: " << line << "\n";
    return 0;
  } catch (const RaisedError& e) {
    err << e.Description() << "\n";
    return 1;
  }
}

}  // namespace tamsel
