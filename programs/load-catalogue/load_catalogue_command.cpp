#include "load_catalogue_command.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue_load_lock.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/statement_canceller.h"
#include "catalogue/table_name_prefix.h"
#include "demo_catalogue.h"
#include "platform/raised_error.h"
#include "platform/time_zone_in_use.h"

namespace tamsel {
namespace {

constexpr const char* kPasswordVariable = "TAMSEL_DB_PASSWORD";

// The signal that asked the load to stop; 0 while none has.
std::atomic<int> stopSignal{0};

// Ctrl-C, a kill or a closed terminal stop the load between two records,
// or at once while a statement reads the whole catalogue: a thread of its
// own waits for them and cancels the statement under way (a signal handler
// could call nothing of a driver). Nothing of the load is kept. A second one
// ends the program at once, which keeps nothing either. A signal the loader
// was started with ignored stays ignored: a load started with nohup (or in
// the background of a script) is meant to outlive the terminal, and lands.
// Made before any other thread, so that every thread leaves the signals to
// the watching one.
class StopSignals {
 public:
  explicit StopSignals(StatementCanceller& canceller) : canceller_(canceller) {
    stopSignal = 0;
    sigemptyset(&watched_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction before {};
      if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaddset(&watched_, signal);
    }
    pthread_sigmask(SIG_BLOCK, &watched_, &maskBefore_);
    watcher_ = std::thread([this] { Watch(); });
  }
  ~StopSignals() {
    done_ = true;
    watcher_.join();
    pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Watch() {
    while (!done_) {
      // Woken now and then to see whether the load has ended.
      const struct timespec tick = {0, 100 * 1000 * 1000};
      const int signal = sigtimedwait(&watched_, nullptr, &tick);
      if (signal > 0 && stopSignal != 0) {
        // The second: the program ends as the signal ends it.
        ::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(signal);
      }
      if (signal > 0) stopSignal = signal;
      // Asked again while the stop is not yet seen: a cancel that came just
      // before a statement started found nothing to end.
      if (stopSignal != 0) canceller_.Cancel();
    }
  }

  StatementCanceller& canceller_;
  sigset_t watched_{};
  sigset_t maskBefore_{};
  std::atomic<bool> done_{false};
  std::thread watcher_;
};

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Ctrl-C (SIGINT)";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP, its terminal gone";
    default:
      return "signal " + std::to_string(signal);
  }
}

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

// What the command line asks for.
struct Request {
  bool create = false;
  std::string readAccount;
  std::string writeAccount;
  std::vector<LoadedFile> files;
  std::set<long> libraries;  // every library a file goes to
};

// A library number: digits only, from 1; 0 when the text is none.
long LibraryNumber(const std::string& text) {
  if (!IsAllDigits(text) || text.size() > 9) return 0;
  return std::stol(text);
}

// A library that no file goes to is a mistake of the command line: nothing
// would be loaded there.
std::string NoFileAfter(const std::string& library) {
  return "--library " + library + " names no file after it: nothing was loaded (the files to load into a library "
         "come after its --library)";
}

// Why the arguments after the schema cannot be acted on; "" when they can.
// Checked before anything is done, so that a mistake changes nothing.
std::string ReadRequest(int argc, const char* const* argv, Request& request) {
  long library = 1;
  std::string libraryText;        // the last --library's number, as given
  bool fileAfterLibrary = false;  // a file came after it
  for (int i = 5; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--create") {
      request.create = true;
    } else if (arg == "--grant") {
      if (i + 2 >= argc) return "--grant needs a read account and a write account";
      for (int k = 1; k <= 2; ++k) {
        const std::string refusal = AccountNameRefusal(argv[i + k]);
        if (!refusal.empty()) return "--grant: " + refusal;
      }
      request.readAccount = argv[i + 1];
      request.writeAccount = argv[i + 2];
      i += 2;
    } else if (arg == "--library") {
      if (i + 1 >= argc) return "--library needs a library number";
      if (!libraryText.empty() && !fileAfterLibrary) return NoFileAfter(libraryText);
      library = LibraryNumber(argv[++i]);
      if (library == 0) {
        return "--library needs a library number (a whole number from 1), not \"" + std::string(argv[i]) + "\"";
      }
      libraryText = argv[i];
      fileAfterLibrary = false;
    } else {
      request.files.push_back({arg, library});
      request.libraries.insert(library);
      fileAfterLibrary = true;
    }
  }
  if (!libraryText.empty() && !fileAfterLibrary) return NoFileAfter(libraryText);
  return {};
}

// Why files cannot go to their libraries: a number that is no library of
// the catalogue (`known`); "" when every one is.
std::string LibrariesRefusal(const std::set<long>& wanted, const std::set<long>& known) {
  for (long library : wanted) {
    if (known.count(library) > 0) continue;
    std::string list;
    for (long k : known) list.append(list.empty() ? "" : ", ").append(std::to_string(k));
    return "The catalogue has no library " + std::to_string(library) + " (" +
           (list.empty() ? std::string("it has no library at all") : "its libraries: " + list) +
           "); nothing was loaded";
  }
  return {};
}

std::set<long> LibrariesOf(CatalogueWriter& writer) {
  std::set<long> known;
  writer.ForEachRow("SELECT LIBRARY_ID FROM " + writer.Table("LIBRARY"), 1,
                    [&](const std::vector<std::string>& row) { known.insert(std::atol(row[0].c_str())); });
  writer.Commit();
  return known;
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
  Request request;
  const std::string refusal = ReadRequest(argc, argv, request);
  if (!refusal.empty()) {
    err << refusal << "\n";
    return 2;
  }
  // The catalogue's dates follow the clock of the zone the loader keeps: a
  // zone the system cannot read would be kept as UTC without a word.
  if (const std::string zone = UnknownTimeZoneText(TimeZoneOfTheClock()); !zone.empty()) {
    err << zone << "; nothing was loaded\n";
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
  StatementCanceller canceller;
  const StopSignals signals(canceller);
  // Each ends before what it uses: the loader (undoing what it did not
  // commit) before the lock, the lock (letting go) before the writer.
  std::unique_ptr<CatalogueWriter> writer;
  CatalogueLoadLock lock;
  std::unique_ptr<CatalogueLoader> loader;
  bool loading = false;  // records were being loaded when a failure came
  try {
    try {
      writer = std::make_unique<CatalogueWriter>(argv[1], argv[2], password, schema);
      writer->SetCanceller(&canceller);
    } catch (const CatalogueSchemaMissing& e) {
      err << e.Description() << "\n";
      return 2;
    }
    if (!writer->SchemaExists()) {
      if (!request.create) {
        err << "The catalogue has no schema \"" << schema
            << "\": nothing was loaded (--create makes it with the catalogue's tables)\n";
        return 2;
      }
      writer->CreateSchema();
    }
    // Before anything is made or loaded: a second load changes nothing.
    const std::string busy = lock.Take(*writer);
    if (!busy.empty()) {
      err << busy << "\n";
      return 1;
    }
    if (!request.create && !writer->HasTable("BIB_MASTER")) {
      writer->Rollback();
      lock.Release();
      const bool removed = writer->DiscardIfMadeEmpty();
      err << "The catalogue has no tables in \"" << schema << "\": nothing was loaded (--create makes them)"
          << (removed ? "; the empty catalogue file that connecting to it made was removed" : "") << "\n";
      return 2;
    }
    // A refusal from here on leaves the catalogue as it was, and takes away
    // the empty file that connecting to it made.
    const auto refuse = [&](const std::string& why) {
      writer->Rollback();
      lock.Release();
      const bool removed = writer->DiscardIfMadeEmpty();
      err << why << (removed ? "; the empty catalogue file that connecting to it made was removed" : "") << "\n";
      return 2;
    };
    const std::string libraries =
        LibrariesRefusal(request.libraries, request.create ? DemoLibraryIds() : LibrariesOf(*writer));
    if (!libraries.empty()) return refuse(libraries);
    if (request.create) {
      const std::vector<std::string> held = writer->CatalogueTablesHeld();
      if (!held.empty()) {
        std::string which;
        for (const std::string& table : held) which.append(which.empty() ? "" : ", ").append(table);
        return refuse("The catalogue in \"" + schema + "\" exists already (it has " +
                      (held.size() == CatalogueWriter::CatalogueTableCount()
                           ? std::string("the catalogue's tables")
                           : (held.size() == 1 ? "a table of the catalogue's: " : "tables of the catalogue's: ") + which) +
                      "): nothing was made or loaded; to add records to it, load without --create, or give --create "
                      "a catalogue that does not exist yet");
      }
    }
    if (request.create) {
      writer->CreateTables();
      AddDemoCatalogueRows(*writer);
    }
    if (!request.readAccount.empty()) writer->GrantAccounts(request.readAccount, request.writeAccount);
    std::vector<std::string> names;
    for (const LoadedFile& file : request.files) names.push_back(file.path);
    lock.Announce(names);
    if (!lock.EarlierLoad().empty()) err << lock.EarlierLoad() << "\n";
    CatalogueLoadSettings settings = DemoLoadSettings();
    settings.stopRequested = [] { return stopSignal != 0; };
    loader = std::make_unique<CatalogueLoader>(*writer, settings, &lock);
    loading = true;
    if (!request.files.empty()) loader->LoadFiles(request.files);
    loader->FinishLoad();
    loading = false;
  } catch (const RaisedError& e) {
    // A statement cancelled by the stop ends the load as the stop does.
    const bool stopped = dynamic_cast<const LoadStopped*>(&e) != nullptr ||
                         (stopSignal != 0 && dynamic_cast<const StatementCancelled*>(&e) != nullptr);
    if (!stopped) err << e.Description() << "\n";
    // What was not committed is undone, whatever step failed: the writer
    // would commit it on closing (half of --create's tables, say).
    if (writer != nullptr) {
      try {
        writer->Rollback();
      } catch (const RaisedError&) {
      }
    }
    const CatalogueLoadReport* report = loader != nullptr ? &loader->Report() : nullptr;
    // After a stop no record is kept: what was to be said of each record
    // read before it is said of none, and is not listed, only counted.
    if (report != nullptr && loading && !stopped) ListRecords(*report, err);
    if (report != nullptr && loading && stopped) {
      const std::size_t lines = report->skipped.size() + report->noted.size();
      if (lines > 0) {
        err << lines << (lines == 1 ? " note on records read before the stop is" : " notes on records read before the stop are")
            << " not listed, as none of those records were kept\n";
      }
    }
    loader.reset();
    lock.Release();
    if (stopped) {
      err << "The load was stopped by " << SignalName(stopSignal)
          << (e.Description().empty() ? std::string() : " " + e.Description())
          << ": none of its records were kept; the catalogue is as it was before the load\n";
      return 128 + stopSignal;
    }
    if (report != nullptr && (loading || Total(report->committed) > 0)) {
      err << "The load stopped: none of its records were kept (a load lands whole or not at all); the catalogue is "
             "as it was before the load\n";
    }
    return 1;
  }
  const CatalogueLoadReport& report = loader->Report();
  out << CountsText(report) << " loaded\n";
  if (report.recordsIndexed > 0) {
    err << "note: the catalogue, made by an earlier version of the loader, had its " << report.recordsIndexed
        << " records indexed by their 001 (once)\n";
  }
  ListRecords(report, err);
  if (report.filesNotRead > 0 || report.filesWithoutRecords > 0 || report.refused > 0 || report.holdingsUnlinked > 0 ||
      report.holdingsOfUnreadable > 0) {
    err << "Not everything was loaded: " << report.filesNotRead << " file(s) could not be read, "
        << report.filesWithoutRecords << " file(s) held no MARC record, " << report.refused
        << " record(s) were refused by the database" << (report.holdingsOfUnreadable > 0 ? ", " : " and ")
        << report.holdingsUnlinked
        << " holdings record(s) name a bibliographic record found neither in the load nor in the catalogue";
    // A record that could not be read may hold the number: it is no record found nowhere.
    if (report.holdingsOfUnreadable > 0) {
      err << " and " << report.holdingsOfUnreadable
          << " holdings record(s) name one that a catalogue record which could not be read seems to hold";
    }
    err << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tamsel
