#pragma once
// What the Options dialog does: it edits the connection settings and three
// run options, offers the owning libraries and cataloguing locations read
// live from the catalogue, checks the whole definition on OK, reloads the
// lists when the connection changed, and only then stores and writes.
//
// Until an OK stores them, the dialog's values are its own: nothing that
// another window or the next session reads (the settings files, the stored
// connection, the run options, the shell's reader) changes before, and a
// list reloaded for typed values is read through the dialog's own reader.
// So Cancel, No and every way of closing have nothing to take back.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue_session.h"
#include "app/option_lists.h"
#include "app/shell_prompts.h"
#include "run/state/run_values.h"

namespace tamsel {

// What the dialog's controls hold.
struct OptionsDialogFields {
  std::string Dsn;              // txtDSN
  std::string TableNamePrefix;  // txtTNP
  std::string ReadUid;          // txtReadUID
  std::string ReadPwd;          // txtReadPWD
  std::string WriteUid;         // txtWriteUID
  std::string WritePwd;         // txtWritePWD
  std::string ZerudidPath;      // txtZerudidPath
  std::string ValidationPath;   // txtValidationPath
  std::string FolderForReports; // txtFolderForReports
  std::string NucCode;          // txtNUC
  std::vector<std::string> LibraryItems;  // lstOwningLibrary
  std::vector<bool> LibrarySelected;
  bool LibraryListEnabled = true;
  bool AllOwningLibraries = false;           // chkAllOwningLibraries
  std::vector<std::string> HappeningItems;  // cmbHappening
  int HappeningIndex = -1;
  bool HappeningEnabled = true;
  bool ProductionRunDefault = false;  // chkProductionRunDefault
  int FileNameOption = 2;             // optReportFile, -1 for none chosen
  std::array<bool, 3> IncludeBits{};  // chkIncludeBit

  bool operator==(const OptionsDialogFields&) const = default;
};

// How a press of an OK button ends.
enum class OptionsOutcome {
  Stay,       // a check failed or the lists were reloaded: the dialog stays
  Saved,      // stored and written: save the run options and close
  Abandoned,  // the cataloguer gave up after a list failed: nothing of the
              // dialog is stored, the main window's run options are saved as
              // they stand and the dialog closes
};

class OptionsDialogPresenter {
 public:
  // Works on the stored connection settings, the shown run options (for the
  // production default and the file-name options) and the shell's reader.
  OptionsDialogPresenter(ConnectionSettings& connection, RunOptions& shownOptions, CatalogueSession& session,
                         ShellPrompts& prompts);

  // Fills the fields and loads the lists with a new reader.
  void Open();

  OptionsDialogFields& Fields() { return fields_; }
  // The control that should take the focus after the last message ("" none).
  const std::string& FocusControl() const { return focus_; }

  // A connection field was typed into: the lists are emptied and disabled
  // until the next OK reloads them. Quiet while the dialog is being filled.
  void ConnectionFieldChanged();
  // The all-libraries box was clicked (its new state is in the fields).
  void AllLibrariesClicked();
  // "&Browse ...": picks the folder of "Zerudid.INI".
  void Browse();
  // "&OK" and "OK; &make default": the whole definition checked, then the
  // connection stored and written to the settings file (and to the default
  // file), each file replaced whole. The settings file takes only the values
  // changed in this dialog, from what it showed when it opened: a value it
  // merely showed (from the default file, a default, the libraries in the
  // list's own order) is never written, and the stored connection keeps it
  // as it was; the default file takes the whole connection. "OK; make
  // default" makes both files ready before it replaces either: a file that
  // cannot be written leaves both as they were, and the dialog stays.
  OptionsOutcome Ok();
  OptionsOutcome OkMakeDefault();
  // The dialog has closed, however it closed: its own reader lets go of its
  // connection. Nothing else changes.
  void Closed();

  // Every statement the dialog sends through a reader of its own or the
  // sign-on check is told to `observer` first (tests see each one; the
  // shell's reader is the caller's to observe).
  void SetStatementObserver(std::function<void(std::string_view)> observer);

  // The lists as loaded (stored) and as the dialog works on them.
  const std::vector<OwningLibraryEntry>& DialogOwningLibraries() const { return dialogLibraries_; }
  const std::vector<HappeningLocationEntry>& DialogHappeningLocations() const { return dialogLocations_; }

 private:
  enum class Checked { Stay, Abandoned, Ready };
  // Checks the whole definition, reloading the lists when the connection
  // changed; Ready with the values to store in `next`.
  Checked Check(ConnectionSettings& next);
  // Writes `next` to the settings file, and with `makeDefault` to the
  // default file too, then stores it.
  OptionsOutcome Store(const ConnectionSettings& next, bool makeDefault);
  // The reader the lists are read through: the dialog's own once typed
  // values have signed it on, else the shell's, signed on with the stored
  // values when the dialog opened.
  CatalogueSession& ListSession() { return ownSessionSignedOn_ ? ownSession_ : session_; }
  // The values the fields stand for, in the form they are stored: trimmed,
  // the prefix and folders with their final "." or "/", an empty reports
  // folder the user's own; the libraries and the cataloguing location as
  // chosen in the lists, or as stored while a list is empty.
  ConnectionSettings FieldValues() const;
  // The code list of the libraries chosen, in the list's order: the one
  // item of a one-item list, every item when all libraries are checked.
  std::string OwningLibraryStringOfFields() const;
  // The three run options the dialog edits, as the fields give them.
  struct DialogRunOptions {
    bool ProductionDefault = false;
    int FileNameOption = 2;
    std::string FileNameIncludeBits;
    bool operator==(const DialogRunOptions&) const = default;
  };
  DialogRunOptions RunOptionsOfFields() const;
  // The operator's sign-on checked as the reader's is, by signing on with
  // it, when its values (data source, prefix, user ID, password) are not
  // those last checked or shown at the opening. False, having said why,
  // when the catalogue refused the login or could not be reached with it;
  // what else it found (the password not checked, no right to replace
  // records) is kept in `operatorNote_` to be said with the next message.
  bool CheckOperatorSignOn(const ConnectionSettings& typed);
  // Whether the typed values, as they would be stored, fit the settings file
  // (the passwords as entered ones); otherwise says which box is too long.
  bool TypedValuesFit(const ConnectionSettings& typed);
  // The production default and the file-name options from the fields into
  // the shown run options, once the connection is stored.
  void StoreRunOptions();
  void RefreshOptionLists();
  // A list read again for the values typed; false when it could not be,
  // having said why, unless the catalogue was busy or silent: `notNow` then
  // gets its words, for the caller to say.
  bool ReloadLibraries(std::string& notNow);
  bool ReloadLocations(std::string& notNow);
  // The lists back as they stood before typing emptied them.
  void ShowListsAsBefore();
  void Message(std::string_view text, MessageButtons buttons, std::string focus = {});
  void ShowLibraries();
  void ShowLocations();

  ConnectionSettings& connection_;
  RunOptions& shown_;
  CatalogueSession& session_;
  ShellPrompts& prompts_;
  OptionsDialogFields fields_;
  std::string focus_;
  bool loading_ = false;
  bool listsCleared_ = false;
  // The lists as they stood when typing emptied them.
  struct ListsShown {
    std::vector<OwningLibraryEntry> Libraries;
    std::vector<HappeningLocationEntry> Locations;
    std::vector<std::string> LibraryItems;
    std::vector<bool> LibrarySelected;
    std::vector<std::string> HappeningItems;
    int HappeningIndex = -1;
  };
  std::optional<ListsShown> listsBeforeClearing_;
  // The catalogue's words when it was busy or silent as the lists shown
  // were to be read, so that they are not its lists ("" when they are).
  std::string listsNotRead_;

  std::vector<OwningLibraryEntry> storedLibraries_;
  std::vector<HappeningLocationEntry> storedLocations_;
  std::vector<OwningLibraryEntry> dialogLibraries_;
  std::vector<HappeningLocationEntry> dialogLocations_;
  std::string previousDsn_;
  std::string previousPrefix_;
  std::string previousReadUid_;
  std::string previousWriteUid_;
  std::string selectedLibraryNames_;
  std::string selectedHappeningText_;
  // What the dialog showed when it opened, as it would store it: a value
  // the same at OK was not changed here, and is not written.
  ConnectionSettings shownAtOpen_;
  DialogRunOptions runOptionsAtOpen_;
  std::array<std::string, 4> operatorSignOn_;
  std::string operatorNote_;

  std::function<void(std::string_view)> statementObserver_;
  // Reads the lists for values not stored yet.
  CatalogueSession ownSession_;
  bool ownSessionSignedOn_ = false;
};

}  // namespace tamsel
