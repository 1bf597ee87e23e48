#pragma once
// What the Options dialog does: it edits the connection settings and three
// run options, offers the owning libraries and cataloguing locations read
// live from the catalogue, checks the whole definition on OK, reloads the
// lists when the connection changed, and only then stores and writes.
#include <array>
#include <string>
#include <vector>

#include "app/catalogue_session.h"
#include "app/option_lists.h"
#include "app/shell_prompts.h"
#include "app/written_settings_files.h"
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
  Abandoned,  // the cataloguer gave up after a list failed: the connection and
              // the dialog's run options are left as they were, the run
              // options are saved as they stand and the dialog closes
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
  // "&OK" and "OK; &make default".
  OptionsOutcome Ok();
  OptionsOutcome OkMakeDefault();
  // "&Cancel" (and Escape, and closing the window): the connection and the
  // run options are put back as they were when the dialog opened, and so is
  // what an OK before it wrote to a settings file, all but what another
  // window saved to that file since (said); a reader signed on with the
  // dialog's values is signed on with the stored ones.
  void Cancel();

  // The lists as loaded (stored) and as the dialog works on them.
  const std::vector<OwningLibraryEntry>& DialogOwningLibraries() const { return dialogLibraries_; }
  const std::vector<HappeningLocationEntry>& DialogHappeningLocations() const { return dialogLocations_; }

 private:
  // `notSaved` begins the message of a failed write.
  OptionsOutcome CheckAndSave(const std::string& fileName,
                              std::string_view notSaved = "The connection settings were not saved");
  // Whether the typed values, as they would be stored, fit the settings file
  // (the passwords as entered ones); otherwise says which box is too long.
  bool TypedValuesFit(const ConnectionSettings& typed);
  // The production default and the file-name options from the fields into
  // the shown run options, once the connection is stored.
  void StoreRunOptions();
  void RefreshOptionLists();
  bool ReloadLibraries();
  bool ReloadLocations();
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

  // What Cancel puts back: the values and files as the dialog found them.
  ConnectionSettings openedConnection_;
  RunOptions openedOptions_;
  WrittenSettingsFiles written_;
  bool readerSignedOnAnew_ = false;
};

}  // namespace tamsel
