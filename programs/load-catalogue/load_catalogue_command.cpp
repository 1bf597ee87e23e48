#include "load_catalogue_command.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "catalogue/catalogue_load_lock.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/table_name_prefix.h"
#include "demo_catalogue.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"

namespace tamsel {
namespace {

constexpr const char* kPasswordVariable = "TAMSEL_DB_PASSWORD";

long Total(const CatalogueLoadCounts& counts) { return counts.bibliographic + counts.authority + counts.holdings; }

// The records left out and those loaded with something to be said of them.
void ListRecords(const CatalogueLoadReport& report, std::ostream& err) {
  for (const std::string& line : report.skipped) err << "left out: " << line << "\n";
  for (const std::string& line : report.noted) err << "note: " << line << "\n";
}

std::string CountsText(const CatalogueLoadCounts& counts) {
  return std::to_string(counts.bibliographic) + " bibliographic, " + std::to_string(counts.authority) +
         " authority and " + std::to_string(counts.holdings) + " holdings records";
}

// Why the arguments after the schema cannot be acted on; "" when they can.
// Checked before anything is done, so that a mistake changes nothing.
std::string OptionsRefusal(int argc, const char* const* argv) {
  for (int i = 5; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--grant") {
      if (i + 2 >= argc) return "--grant needs a read account and a write account";
      for (int k = 1; k <= 2; ++k) {
        const std::string refusal = AccountNameRefusal(argv[i + k]);
        if (!refusal.empty()) return "--grant: " + refusal;
      }
      i += 2;
    } else if (arg == "--library") {
      if (i + 1 >= argc) return "--library needs a library number";
      ++i;
    }
  }
  return {};
}

}  // namespace

int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc < 6) {
    err << "usage: " << (argc > 0 ? argv[0] : "load-catalogue")
        << " <dsn> <user> <password> <schema> [--create] [--grant <read account> <write account>] [--library N] <file>...\n"
        << "  a password of \"-\" is read from the environment variable " << kPasswordVariable
        << ", which keeps it out of process lists\n";
    return 2;
  }
  const std::string schema = argv[4];
  if (!IsPlainSchemaName(schema)) {
    err << SchemaNameRefusal(schema) << "\n";
    return 2;
  }
  const std::string refusal = OptionsRefusal(argc, argv);
  if (!refusal.empty()) {
    err << refusal << "\n";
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
  // Let go after the writer's end, when all of the load is in the catalogue.
  CatalogueLoadLock lock;
  std::unique_ptr<CatalogueWriter> writer;
  std::unique_ptr<CatalogueLoader> loader;
  bool loading = false;  // records were being loaded when a failure came
  try {
    try {
      writer = std::make_unique<CatalogueWriter>(argv[1], argv[2], password, schema);
    } catch (const CatalogueSchemaMissing& e) {
      err << e.Description() << "\n";
      return 2;
    }
    // Before anything is made or loaded: a second load changes nothing.
    const std::string busy = lock.Take(*writer, ThisLoadDescription());
    if (!busy.empty()) {
      err << busy << "\n";
      return 1;
    }
    loader = std::make_unique<CatalogueLoader>(*writer, DemoLoadSettings());
    long library = 1;
    for (int i = 5; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--create") {
        writer->CreateTables();
        AddDemoCatalogueRows(*writer);
      } else if (arg == "--grant") {
        writer->GrantAccounts(argv[i + 1], argv[i + 2]);
        i += 2;
      } else if (arg == "--library") {
        library = std::max(1L, static_cast<long>(ValInt(argv[++i])));
      } else {
        loading = true;
        loader->LoadFile(arg, library);
        loading = false;
      }
    }
    loading = true;
    loader->FinishLoad();
    loading = false;
  } catch (const RaisedError& e) {
    err << e.Description() << "\n";
    // What was not committed is undone, whatever step failed: the writer
    // would commit it on closing (half of --create's tables, say), and the
    // count below is what the catalogue holds.
    if (writer != nullptr) {
      try {
        writer->Rollback();
      } catch (const RaisedError&) {
      }
    }
    if (loader != nullptr && (loading || Total(loader->Report().committed) > 0)) {
      const CatalogueLoadReport& report = loader->Report();
      ListRecords(report, err);
      if (Total(report.committed) == 0) {
        err << "The load stopped: no record of it had been committed\n";
      } else {
        err << "The load stopped: " << CountsText(report.committed)
            << " had been loaded and committed; the catalogue is partly loaded (nothing after them was loaded)\n";
      }
    }
    return 1;
  }
  const CatalogueLoadReport& report = loader->Report();
  out << CountsText(report) << " loaded\n";
  ListRecords(report, err);
  if (report.filesNotRead > 0 || report.refused > 0 || report.holdingsUnlinked > 0) {
    err << "Not everything was loaded: " << report.filesNotRead << " file(s) could not be read, " << report.refused
        << " record(s) were refused by the database and " << report.holdingsUnlinked
        << " holdings record(s) name a bibliographic record found neither in the load nor in the catalogue\n";
    return 1;
  }
  return 0;
}

}  // namespace tamsel
