// No step of the window waits on the catalogue beyond a moment. Another
// session takes hold of the catalogue (a DBA's LOCK TABLE, another program's
// BEGIN EXCLUSIVE on a SQLite file), or the server stops answering new
// sessions (its postmaster stopped), right before each statement of each
// step: the main window's start, the Options dialog's opening, and its OK
// after each field's edit. Each time the step ends: a wait for the session
// is given up at the window's two seconds, a sign-on the server does not
// answer at its five; the window says which, asks nothing, and keeps what
// was typed (saved, or still in the dialog). The statements of each step are
// counted first with nobody else there.
//
// TAMSEL_WINDOW_WAITS=all takes every statement of every step; otherwise
// each step is tried at a few of its statements, in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_presenter.h"
#include "app/options_dialog_presenter.h"
#include "catalogue/odbc_session.h"
#include "commit_dropping_proxy.h"
#include "loaded_catalogue_fixture.h"
#include "run/settings/connection_settings_storage.h"
#include "scripted_prompts.h"

namespace tamsel::testing {
namespace {

using Clock = std::chrono::steady_clock;

enum class Trouble { Lock, Silence };
const char* TroubleName(Trouble trouble) { return trouble == Trouble::Lock ? "a lock" : "a silent server"; }

bool EveryStatement() {
  const char* every = std::getenv("TAMSEL_WINDOW_WAITS");
  return every != nullptr && std::string(every) == "all";
}

// Where the trouble is taken: before the step sends anything (its first
// connection included), or right before its k-th statement; 0: never.
constexpr int kBeforeTheStep = -1;

std::string PlaceName(int at) {
  return at == kBeforeTheStep ? std::string("before the step") : "at statement " + std::to_string(at);
}

// The catalogue's trouble, taken at the k-th statement the window sends,
// through whichever reader or check sends it.
class TroubleAt {
 public:
  TroubleAt(const TestDatabase& db, Trouble trouble, CommitDroppingProxy* proxy)
      : db_(db), trouble_(trouble), proxy_(proxy) {}
  ~TroubleAt() { LetGo(); }

  std::function<void(std::string_view)> Observer() {
    return [this](std::string_view) {
      if (++statements_ == at_) Take();
    };
  }
  void Arm(int at) {
    statements_ = 0;
    at_ = at;
    tookHold_ = false;
    if (at == kBeforeTheStep) Take();
  }
  int Statements() const { return statements_; }
  // Whether it took hold since it was armed.
  bool Held() const { return tookHold_; }

  void LetGo() {
    if (trouble_ == Trouble::Silence && proxy_ != nullptr) proxy_->AnswerNewConnections();
    if (!other_) return;
    if (db_.engine == Engine::PostgreSQL) {
      other_->Rollback();
    } else {
      try {
        other_->Execute("ROLLBACK");
      } catch (const OdbcFailure&) {
      }
    }
    other_.reset();
  }

 private:
  void Take() {
    if (trouble_ == Trouble::Silence) {
      proxy_->TakeNewConnectionsAndNeverAnswer();
      tookHold_ = true;
      return;
    }
    other_ = std::make_unique<OdbcSession>();
    try {
      if (db_.engine == Engine::PostgreSQL) {
        other_->Connect(db_.dsn, db_.user, db_.password);
        other_->SetAutoCommit(false);
        std::string tables;
        for (const OdbcRow& row : other_->Query(
                 "SELECT table_name FROM information_schema.tables WHERE table_schema = '" +
                 db_.prefix.substr(0, db_.prefix.size() - 1) + "' AND table_type = 'BASE TABLE' ORDER BY 1")) {
          tables += (tables.empty() ? "" : ", ") + db_.prefix + row[0].value_or("");
        }
        other_->Execute("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE NOWAIT");
      } else {
        other_->ConnectToSqliteWaitingAtMost(db_.dsn, std::chrono::milliseconds(1));
        other_->Execute("BEGIN EXCLUSIVE");
      }
      tookHold_ = true;
    } catch (const OdbcFailure&) {
      // A read of the window's own holds the file (SQLite takes no
      // exclusive lock while a cursor reads): nobody else can take hold here.
      other_.reset();
    }
  }

  const TestDatabase& db_;
  Trouble trouble_;
  CommitDroppingProxy* proxy_;
  std::unique_ptr<OdbcSession> other_;
  int statements_ = 0;
  int at_ = 0;
  bool tookHold_ = false;
};

// One edit of the Options dialog, and how to tell that what it typed is
// kept: in the stored settings once saved, in the dialog while it stays.
struct Edit {
  std::string name;
  std::function<void(OptionsDialogPresenter&)> make;
  std::function<bool(const ConnectionSettings&, const RunOptions&)> stored;
  std::function<bool(const OptionsDialogFields&)> shown;
  // The edit names another catalogue or account: lists read for it cannot
  // be those shown before.
  bool otherLists = false;
};

class WindowWaitsTest : public LoadedCatalogueTest {
 protected:
  void SetUp() override {
    LoadedCatalogueTest::SetUp();
    if (IsSkipped()) return;
    // The lists as the catalogue gives them, for the stored choices.
    CatalogueSession session;
    session.SignOn(db_.dsn, db_.prefix, db_.readUser, db_.readPassword);
    ListReadFailure failure;
    ASSERT_TRUE(LoadOwningLibraries(session, libraries_, failure)) << failure.Message;
    ASSERT_TRUE(LoadHappeningLocations(session, db_.writeUser, locations_, failure)) << failure.Message;
    ASSERT_GE(libraries_.size(), 2u);
    ASSERT_GE(locations_.size(), 2u);
  }

  bool Postgres() const { return db_.engine == Engine::PostgreSQL; }

  // A settings file of its own for each case, through data source `dsn`.
  ConnectionSettings Stored(const std::string& dsn) {
    ConnectionSettings c;
    c.SettingsFile = configFolder_ + "/case-" + std::to_string(++cases_) + ".ini";
    c.Dsn = dsn;
    c.TableNamePrefix = db_.prefix;
    c.ReadUid = db_.readUser;
    c.ReadPwd = db_.readPassword;
    c.WriteUid = db_.writeUser;
    // The operator's new password is typed in the dialog.
    c.WritePwd = Postgres() ? "stale" : db_.writePassword;
    c.ZerudidPath = "/opt/zerudid/";
    c.FolderForReports = configFolder_ + "/reports/";
    c.OwningLibraryString = " " + libraries_[0].LibraryIdText + " ";
    c.Happening = locations_[0].LocationId;
    std::string message;
    EXPECT_TRUE(SaveConnectionSettings(c, c.SettingsFile, message)) << message;
    ConnectionSettings read;
    read.SettingsFile = c.SettingsFile;
    LoadConnectionSettings(read, configFolder_ + "/none.ini");
    return read;
  }

  std::vector<Edit> Edits(const std::string& dsn) {
    const std::string newPassword = Postgres() ? db_.writePassword : db_.writePassword + "-new";
    const auto text = [](const char* name, std::string OptionsDialogFields::*field, std::string value,
                         std::string ConnectionSettings::*key, bool connection) {
      return Edit{name,
                  [=](OptionsDialogPresenter& d) {
                    d.Fields().*field = value;
                    if (connection) d.ConnectionFieldChanged();
                  },
                  [=](const ConnectionSettings& c, const RunOptions&) { return c.*key == value; },
                  [=](const OptionsDialogFields& f) { return f.*field == value; }};
    };
    std::vector<Edit> edits = {
        text("the operator's new password", &OptionsDialogFields::WritePwd, newPassword, &ConnectionSettings::WritePwd,
             true),
        text("the data source typed again", &OptionsDialogFields::Dsn, dsn, &ConnectionSettings::Dsn, true),
        text("the prefix typed again", &OptionsDialogFields::TableNamePrefix, db_.prefix,
             &ConnectionSettings::TableNamePrefix, true),
        text("the reader's account typed again", &OptionsDialogFields::ReadUid, db_.readUser,
             &ConnectionSettings::ReadUid, true),
        text("the reader's password typed again", &OptionsDialogFields::ReadPwd, db_.readPassword,
             &ConnectionSettings::ReadPwd, true),
        text("the operator typed again", &OptionsDialogFields::WriteUid, db_.writeUser, &ConnectionSettings::WriteUid,
             true),
        text("the folder of Zerudid.INI", &OptionsDialogFields::ZerudidPath, "/srv/zerudid/",
             &ConnectionSettings::ZerudidPath, false),
        text("the reports folder", &OptionsDialogFields::FolderForReports, configFolder_ + "/other-reports/",
             &ConnectionSettings::FolderForReports, false),
        text("the validation folder", &OptionsDialogFields::ValidationPath, "/srv/validation/",
             &ConnectionSettings::ValidationPath, false),
        text("the NUC code", &OptionsDialogFields::NucCode, "XyZ", &ConnectionSettings::NucCode, false),
        Edit{"a second owning library",
             [](OptionsDialogPresenter& d) { d.Fields().LibrarySelected[1] = true; },
             [this](const ConnectionSettings& c, const RunOptions&) {
               return c.OwningLibraryString.find(" " + libraries_[1].LibraryIdText + " ") != std::string::npos;
             },
             [](const OptionsDialogFields& f) { return f.LibrarySelected.size() > 1 && f.LibrarySelected[1]; }},
        Edit{"all owning libraries",
             [](OptionsDialogPresenter& d) {
               d.Fields().AllOwningLibraries = true;
               d.AllLibrariesClicked();
             },
             [](const ConnectionSettings& c, const RunOptions&) { return c.AllOwningLibraries; },
             [](const OptionsDialogFields& f) { return f.AllOwningLibraries; }},
        Edit{"another cataloguing location",
             [](OptionsDialogPresenter& d) { d.Fields().HappeningIndex = 1; },
             [this](const ConnectionSettings& c, const RunOptions&) {
               return c.Happening == locations_[1].LocationId;
             },
             [](const OptionsDialogFields& f) { return f.HappeningIndex == 1; }},
        Edit{"the production default",
             [](OptionsDialogPresenter& d) { d.Fields().ProductionRunDefault = !d.Fields().ProductionRunDefault; },
             [](const ConnectionSettings&, const RunOptions& o) { return o.ProductionDefault; },
             [](const OptionsDialogFields& f) { return f.ProductionRunDefault; }},
        Edit{"the file-name option",
             [](OptionsDialogPresenter& d) { d.Fields().FileNameOption = 1; },
             [](const ConnectionSettings&, const RunOptions& o) { return o.FileNameOption == 1; },
             [](const OptionsDialogFields& f) { return f.FileNameOption == 1; }},
    };
    // Another reader's account: the lists are read for it, and cannot be
    // those shown before.
    const std::string otherReader = Postgres() ? db_.user : "another-reader";
    const std::string otherPassword = Postgres() ? db_.password : "another-password";
    edits.push_back(Edit{"another reader's account",
                         [=](OptionsDialogPresenter& d) {
                           d.Fields().ReadUid = otherReader;
                           d.Fields().ReadPwd = otherPassword;
                           d.ConnectionFieldChanged();
                         },
                         [=](const ConnectionSettings& c, const RunOptions&) { return c.ReadUid == otherReader; },
                         [=](const OptionsDialogFields& f) { return f.ReadUid == otherReader; }, true});
    return edits;
  }

  // The statements to try a step at: every one, or a few in turn.
  std::vector<int> Places(int statements) {
    std::vector<int> at = {kBeforeTheStep};
    if (statements == 0) return at;
    if (EveryStatement()) {
      for (int k = 1; k <= statements; ++k) at.push_back(k);
      return at;
    }
    at.push_back(1 + (turn_ * 7) % statements);
    at.push_back(statements);
    ++turn_;
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
  }

  // What a message says of the catalogue: nothing, or that it is busy or
  // silent, and then within the window's limits.
  void ExpectWindowWords(const ScriptedPrompts& prompts, const std::string& where) {
    EXPECT_TRUE(prompts.questions.empty()) << where << ": asked " << prompts.questions.front().text;
    for (const ScriptedPrompts::Shown& shown : prompts.messages) {
      EXPECT_EQ(shown.text.find("Severe"), std::string::npos) << where << ": " << shown.text;
      const bool busy = shown.text.find("is busy") != std::string::npos;
      const bool silent = shown.text.find("did not answer") != std::string::npos;
      if (busy) {
        // At the window's limit (two seconds, and the slice under way), not
        // the data source's own (ten seconds for the tests' SQLite
        // catalogues, a hundred for a server).
        const std::string after = "the wait was given up after ";
        const std::size_t at = shown.text.find(after);
        ASSERT_NE(at, std::string::npos) << where << ": " << shown.text;
        EXPECT_LT(std::stod(shown.text.substr(at + after.size())), 10.0) << where << ": " << shown.text;
      }
      if (silent) {
        EXPECT_NE(shown.text.find("within 5 seconds"), std::string::npos) << where << ": " << shown.text;
      }
      if (busy || silent) ++said_;
    }
  }

  void Took(Clock::time_point began, const std::string& where) {
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    if (took > longest_) {
      longest_ = took;
      longestAt_ = where;
    }
  }

  // The main window's start at the k-th statement.
  void StartUpAt(Trouble trouble, int at, TroubleAt& holder, const std::string& dsn, int& statements) {
    const ConnectionSettings stored = Stored(dsn);
    RunState state;
    CatalogueSession session;
    session.SetStatementObserver(holder.Observer());
    ScriptedPrompts prompts;
    MainWindowPresenter window(state, session, prompts);
    holder.Arm(at);
    const auto began = Clock::now();
    EXPECT_EQ(window.StartUp("-i " + stored.SettingsFile), StartUpOutcome::Opened);
    const std::string where = std::string("the main window's start, ") + TroubleName(trouble) + " " + PlaceName(at);
    Took(began, where);
    statements = holder.Statements();
    if (at != 0 && holder.Held()) ++heldAt_;
    ExpectWindowWords(prompts, where);
    if (at == 0) {
      EXPECT_TRUE(prompts.messages.empty()) << where << ": " << prompts.LastMessage();
      EXPECT_FALSE(window.AllLocations().empty()) << where;
    }
    if (holder.Held() && window.AllLocations().empty()) {
      EXPECT_NE(prompts.LastMessage().find("The stored location lists are kept as they are"), std::string::npos)
          << where << ": " << prompts.LastMessage();
    }
    holder.LetGo();
  }

  // The dialog's opening at the k-th statement, then an OK with nobody else
  // there that saves a new NUC code.
  void OpenAt(Trouble trouble, int at, TroubleAt& holder, const std::string& dsn, int& statements) {
    ConnectionSettings stored = Stored(dsn);
    RunOptions shown;
    CatalogueSession session;
    session.SetStatementObserver(holder.Observer());
    ScriptedPrompts prompts;
    OptionsDialogPresenter dialog(stored, shown, session, prompts);
    dialog.SetStatementObserver(holder.Observer());
    holder.Arm(at);
    const auto began = Clock::now();
    dialog.Open();
    const std::string where =
        std::string("the Options dialog's opening, ") + TroubleName(trouble) + " " + PlaceName(at);
    Took(began, where);
    statements = holder.Statements();
    if (at != 0 && holder.Held()) ++heldAt_;
    ExpectWindowWords(prompts, where);
    holder.LetGo();
    holder.Arm(0);
    dialog.Fields().NucCode = "NeW";
    OptionsOutcome outcome = dialog.Ok();
    // Lists not read at the opening are read at this OK: the second saves.
    if (outcome == OptionsOutcome::Stay) outcome = dialog.Ok();
    EXPECT_EQ(outcome, OptionsOutcome::Saved) << where << ": " << prompts.LastMessage();
    EXPECT_EQ(stored.NucCode, "NeW") << where;
    dialog.Closed();
  }

  // OK after `edit` at the k-th statement of the OK.
  void OkAt(const Edit& edit, Trouble trouble, int at, TroubleAt& holder, const std::string& dsn, int& statements) {
    ConnectionSettings stored = Stored(dsn);
    RunOptions shown;
    CatalogueSession session;
    session.SetStatementObserver(holder.Observer());
    ScriptedPrompts prompts;
    OptionsDialogPresenter dialog(stored, shown, session, prompts);
    dialog.SetStatementObserver(holder.Observer());
    holder.Arm(0);
    dialog.Open();
    ASSERT_TRUE(prompts.messages.empty()) << prompts.LastMessage();
    edit.make(dialog);
    holder.Arm(at);
    const auto began = Clock::now();
    OptionsOutcome outcome = dialog.Ok();
    const std::string where = "OK after " + edit.name + ", " + TroubleName(trouble) + " " + PlaceName(at);
    Took(began, where);
    statements = holder.Statements();
    if (at != 0 && holder.Held()) ++heldAt_;
    const bool held = holder.Held();
    holder.LetGo();
    ExpectWindowWords(prompts, where);
    ASSERT_NE(outcome, OptionsOutcome::Abandoned) << where;
    if (outcome == OptionsOutcome::Stay) {
      EXPECT_TRUE(edit.shown(dialog.Fields())) << where << ": what was typed is gone";
      const std::string said = prompts.LastMessage();
      // Either the lists were read again (the first OK after a change of
      // the connection says so and saves nothing yet), or the lists of
      // another catalogue or account could not be read now.
      const bool listsRead = said.find("but nothing has been saved yet") != std::string::npos;
      const bool notNow = said.find("what you typed stays here") != std::string::npos;
      EXPECT_TRUE(listsRead || (notNow && edit.otherLists && held)) << where << ": " << said;
      // With nobody else there, OK goes on and saves.
      outcome = dialog.Ok();
      if (outcome == OptionsOutcome::Stay) outcome = dialog.Ok();
    }
    EXPECT_EQ(outcome, OptionsOutcome::Saved) << where << ": " << prompts.LastMessage();
    ConnectionSettings read;
    read.SettingsFile = stored.SettingsFile;
    LoadConnectionSettings(read, configFolder_ + "/none.ini");
    EXPECT_TRUE(edit.stored(read, shown)) << where << ": what was typed was not saved";
    EXPECT_TRUE(edit.stored(stored, shown)) << where;
    dialog.Closed();
  }

  void EveryStep(Trouble trouble) {
    std::unique_ptr<CommitDroppingProxy> proxy;
    std::string dsn = db_.dsn;
    if (trouble == Trouble::Silence) {
      if (!Postgres()) GTEST_SKIP() << "the embedded catalogue has no server to fall silent";
      dsn = db_.proxyDsn;
    }
    const auto newProxy = [&] {
      if (trouble != Trouble::Silence) return;
      proxy.reset();
      proxy = std::make_unique<CommitDroppingProxy>(db_.proxyFolder, db_.serverPort,
                                                    CommitDroppingProxy::AtCommit::PassItThenDrop, 0, true);
    };
    // A step once with nobody there, which counts its statements, then with
    // the trouble at each of its places.
    const auto atEachPlace = [&](const auto& step, bool mustSend) {
      int statements = 0;
      newProxy();
      {
        TroubleAt holder(db_, trouble, proxy.get());
        step(0, holder, statements);
      }
      if (HasFatalFailure()) return;
      if (mustSend) {
        ASSERT_GT(statements, 0);
      }
      for (const int at : Places(statements)) {
        newProxy();
        TroubleAt holder(db_, trouble, proxy.get());
        int seen = 0;
        step(at, holder, seen);
        if (HasFatalFailure()) return;
        ++tried_;
      }
    };
    atEachPlace([&](int at, TroubleAt& holder, int& statements) { StartUpAt(trouble, at, holder, dsn, statements); },
                true);
    if (HasFatalFailure()) return;
    atEachPlace([&](int at, TroubleAt& holder, int& statements) { OpenAt(trouble, at, holder, dsn, statements); },
                true);
    if (HasFatalFailure()) return;
    // OK after each field's edit.
    for (const Edit& edit : Edits(dsn)) {
      atEachPlace(
          [&](int at, TroubleAt& holder, int& statements) { OkAt(edit, trouble, at, holder, dsn, statements); },
          false);
      if (HasFatalFailure()) return;
    }
    std::cout << "[ window   ] " << TroubleName(trouble) << ": " << tried_ << " places, " << heldAt_
              << " of them held, " << said_
              << " messages of a busy or silent catalogue; the longest step took " << longest_.count() << " ms ("
              << longestAt_ << ")\n";
  }

  std::vector<OwningLibraryEntry> libraries_;
  std::vector<HappeningLocationEntry> locations_;
  int cases_ = 0;
  int turn_ = 0;
  int tried_ = 0;
  int heldAt_ = 0;
  int said_ = 0;
  std::chrono::milliseconds longest_{0};
  std::string longestAt_;
};

// (Short test names: the PostgreSQL schema, named after the test, must fit
// the settings file's table-name prefix.)
TEST_P(WindowWaitsTest, Lock) {
  EveryStep(Trouble::Lock);
  // The catalogue was busy at most of the places, and said so.
  EXPECT_GT(said_, 0);
}

TEST_P(WindowWaitsTest, Silence) {
  EveryStep(Trouble::Silence);
  if (IsSkipped()) return;
  EXPECT_GT(said_, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowWaitsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
