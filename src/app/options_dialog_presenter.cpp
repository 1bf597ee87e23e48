#include "app/options_dialog_presenter.h"

#include "app/catalogue_not_now.h"
#include "app/operator_sign_on_check.h"
#include "catalogue/table_name_prefix.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "platform/string_basics.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/settings_files.h"

namespace tamsel {
namespace {

std::string Framed(std::string_view text) { return ">" + std::string(text) + "<"; }

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string WithFinalSeparator(std::string path) {
  if (!EndsWithSeparator(path)) path += '/';
  return path;
}

// The boxes whose text is stored under a key of the settings file, named as
// the dialog labels them; `end` is the character the store adds when the
// text lacks it, and which counts against the room.
struct TypedBox {
  std::string_view section;
  std::string_view key;
  std::string_view label;
  const char* control;
  std::string OptionsDialogFields::*field;
  std::string_view end;
};
const TypedBox kTypedBoxes[] = {
    {"Connection", "DSN", "ODBC connection name", "txtDSN", &OptionsDialogFields::Dsn, ""},
    {"Connection", "TNP", "Zerudid database prefix", "txtTNP", &OptionsDialogFields::TableNamePrefix, "."},
    {"Read", "UID", "ODBC read-only signon", "txtReadUID", &OptionsDialogFields::ReadUid, ""},
    {"Write", "UID", "Zerudid cat/acq signon", "txtWriteUID", &OptionsDialogFields::WriteUid, ""},
    {"Connection", "ZerudidPath", "Folder that contains 'Zerudid.INI'", "txtZerudidPath",
     &OptionsDialogFields::ZerudidPath, "/"},
    {"Folders", "FolderForReports", "Folder for reports", "txtFolderForReports",
     &OptionsDialogFields::FolderForReports, "/"},
    {"Miscellaneous", "ValidationPath", "Folder for validation files", "txtValidationPath",
     &OptionsDialogFields::ValidationPath, "/"},
    {"Miscellaneous", "NucCode", "NUC code", "txtNUC", &OptionsDialogFields::NucCode, ""},
};

}  // namespace

OptionsDialogPresenter::OptionsDialogPresenter(ConnectionSettings& connection, RunOptions& shownOptions,
                                               CatalogueSession& session, ShellPrompts& prompts)
    : connection_(connection), shown_(shownOptions), session_(session), prompts_(prompts) {}

void OptionsDialogPresenter::Message(std::string_view text, MessageButtons buttons, std::string focus) {
  prompts_.ShowMessage(text, kProgramTitle, buttons);
  focus_ = std::move(focus);
}

void OptionsDialogPresenter::ShowLibraries() {
  fields_.LibraryItems.clear();
  for (const OwningLibraryEntry& row : dialogLibraries_) fields_.LibraryItems.push_back(row.LibraryName);
  fields_.LibrarySelected.assign(fields_.LibraryItems.size(), fields_.LibraryItems.size() == 1);
}

void OptionsDialogPresenter::ShowLocations() {
  fields_.HappeningItems.clear();
  for (const HappeningLocationEntry& row : dialogLocations_) fields_.HappeningItems.push_back(row.Text);
  fields_.HappeningIndex = fields_.HappeningItems.empty() ? -1 : 0;
}

void OptionsDialogPresenter::RefreshOptionLists() {
  storedLibraries_.clear();
  storedLocations_.clear();
  session_.ResetReader();
  session_.SignOn(connection_.Dsn, connection_.TableNamePrefix, connection_.ReadUid, connection_.ReadPwd);
  if (connection_.ReadUid.empty() || connection_.ReadPwd.empty() || connection_.Dsn.empty() ||
      connection_.TableNamePrefix.empty()) {
    return;
  }
  // A prefix that is no plain identifier never reaches SQL; the OK check says why.
  if (!IsTableNamePrefixIdentifier(connection_.TableNamePrefix)) return;
  // Nor does a sign-on value the settings file could keep only cut, as at
  // the start; OK names it.
  ConnectionSettings signOn;
  signOn.Dsn = connection_.Dsn;
  signOn.TableNamePrefix = connection_.TableNamePrefix;
  signOn.ReadUid = connection_.ReadUid;
  signOn.WriteUid = connection_.WriteUid;
  if (OverlongConnectionValue(signOn)) return;
  ListReadFailure failure;
  if (!LoadOwningLibraries(session_, storedLibraries_, failure) ||
      (!LoadHappeningLocations(session_, connection_.WriteUid, storedLocations_, failure) &&
       !failure.Message.empty())) {
    if (!failure.NotNow) {
      prompts_.ShowMessage(failure.Message, "", MessageButtons::Ok);
      return;
    }
    // Busy or silent now: the stored choices stand, and OK reads the lists
    // again.
    storedLibraries_.clear();
    storedLocations_.clear();
    listsNotRead_ = failure.Words;
    prompts_.ShowMessage("The owning libraries and cataloguing locations could not be read now: " +
                             CatalogueNotNowClause(failure.Words) +
                             ". The ones stored are kept; OK reads the lists again, and saves what you change "
                             "even if the catalogue still does not answer.",
                         kProgramTitle, MessageButtons::Ok);
  }
}

void OptionsDialogPresenter::Open() {
  loading_ = true;
  focus_.clear();
  listsCleared_ = false;
  listsBeforeClearing_.reset();
  listsNotRead_.clear();
  ownSession_.ResetReader();
  ownSessionSignedOn_ = false;
  previousDsn_ = connection_.Dsn;
  previousPrefix_ = connection_.TableNamePrefix;
  previousReadUid_ = connection_.ReadUid;
  previousWriteUid_ = connection_.WriteUid;
  selectedLibraryNames_.clear();
  selectedHappeningText_.clear();

  fields_ = OptionsDialogFields{};
  fields_.AllOwningLibraries = connection_.AllOwningLibraries;
  fields_.LibraryListEnabled = !connection_.AllOwningLibraries;
  fields_.Dsn = connection_.Dsn;
  fields_.TableNamePrefix = connection_.TableNamePrefix;
  fields_.ReadUid = connection_.ReadUid;
  fields_.ReadPwd = connection_.ReadPwd;
  fields_.WriteUid = connection_.WriteUid;
  fields_.WritePwd = connection_.WritePwd;
  fields_.ZerudidPath = connection_.ZerudidPath;
  fields_.FolderForReports = connection_.FolderForReports;
  fields_.ValidationPath = connection_.ValidationPath;
  fields_.NucCode = connection_.NucCode;

  RefreshOptionLists();
  dialogLibraries_ = storedLibraries_;
  dialogLocations_ = storedLocations_;
  ShowLibraries();
  ShowLocations();

  fields_.FileNameOption = shown_.FileNameOption;
  fields_.ProductionRunDefault = shown_.ProductionDefault;

  if (dialogLibraries_.size() >= 2) {
    for (std::size_t i = 0; i < dialogLibraries_.size(); ++i) {
      if (connection_.OwningLibraryString.find(" " + dialogLibraries_[i].LibraryIdText + " ") == std::string::npos) {
        continue;
      }
      fields_.LibrarySelected[i] = true;
      selectedLibraryNames_ += Framed(fields_.LibraryItems[i]);
    }
  }
  if (dialogLocations_.size() >= 2 && connection_.Happening > 0) {
    for (std::size_t i = 0; i < dialogLocations_.size(); ++i) {
      if (dialogLocations_[i].LocationId != connection_.Happening) continue;
      fields_.HappeningIndex = static_cast<int>(i);
      selectedHappeningText_ = Framed(dialogLocations_[i].Text);
      break;
    }
  }
  for (std::size_t i = 0; i < fields_.IncludeBits.size(); ++i) {
    fields_.IncludeBits[i] = i < shown_.FileNameIncludeBits.size() && shown_.FileNameIncludeBits[i] == 'T';
  }
  if (!fields_.AllOwningLibraries) fields_.LibraryListEnabled = true;
  fields_.HappeningEnabled = true;
  shownAtOpen_ = FieldValues();
  runOptionsAtOpen_ = RunOptionsOfFields();
  operatorSignOn_ = {shownAtOpen_.Dsn, shownAtOpen_.TableNamePrefix, shownAtOpen_.WriteUid, shownAtOpen_.WritePwd};
  operatorNote_.clear();
  loading_ = false;
}

bool OptionsDialogPresenter::CheckOperatorSignOn(const ConnectionSettings& typed) {
  const std::array<std::string, 4> signOn{typed.Dsn, typed.TableNamePrefix, typed.WriteUid, typed.WritePwd};
  if (signOn == operatorSignOn_) return true;
  const OperatorSignOnCheck check = tamsel::CheckOperatorSignOn(typed, statementObserver_);
  if (check.Refused) {
    Message(check.Text + "\n\n" + check.Correct + " Nothing was saved.", MessageButtons::Ok,
            "txtWritePWD");
    return false;
  }
  operatorSignOn_ = signOn;
  operatorNote_ = check.Text;
  return true;
}

std::string OptionsDialogPresenter::OwningLibraryStringOfFields() const {
  std::string ids;
  const std::size_t itemCount = fields_.LibraryItems.size();
  const auto idOfItem = [this](std::size_t item) -> std::string {
    for (const OwningLibraryEntry& row : dialogLibraries_) {
      if (row.ItemIndex == static_cast<int>(item)) return row.LibraryIdText;
    }
    return {};
  };
  if (itemCount == 1) {
    ids = idOfItem(0);
  } else {
    for (std::size_t i = 0; i < itemCount; ++i) {
      const bool selected = i < fields_.LibrarySelected.size() && fields_.LibrarySelected[i];
      if (fields_.AllOwningLibraries || selected) ids += " " + idOfItem(i);
    }
  }
  std::string collapsed;
  for (char c : ids) {
    if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += c;
  }
  return " " + Trim(collapsed) + " ";
}

ConnectionSettings OptionsDialogPresenter::FieldValues() const {
  ConnectionSettings values = connection_;
  values.AllOwningLibraries = fields_.AllOwningLibraries;
  values.Dsn = Trim(fields_.Dsn);
  values.TableNamePrefix = WithFinalPoint(Trim(fields_.TableNamePrefix));
  values.ReadUid = Trim(fields_.ReadUid);
  values.ReadPwd = Trim(fields_.ReadPwd);
  values.WriteUid = Trim(fields_.WriteUid);
  values.WritePwd = Trim(fields_.WritePwd);
  const std::string reports = Trim(fields_.FolderForReports);
  values.FolderForReports = reports.empty() ? UserProfileFolder() + "/" : WithFinalSeparator(reports);
  values.ValidationPath = Trim(fields_.ValidationPath);
  if (!values.ValidationPath.empty()) values.ValidationPath = WithFinalSeparator(values.ValidationPath);
  values.ZerudidPath = Trim(fields_.ZerudidPath);
  if (!values.ZerudidPath.empty()) values.ZerudidPath = WithFinalSeparator(values.ZerudidPath);
  values.NucCode = Trim(fields_.NucCode);
  if (!fields_.LibraryItems.empty()) values.OwningLibraryString = OwningLibraryStringOfFields();
  const int index = fields_.HappeningIndex;
  if (index >= 0 && static_cast<std::size_t>(index) < dialogLocations_.size() &&
      static_cast<std::size_t>(index) < fields_.HappeningItems.size()) {
    values.Happening = dialogLocations_[static_cast<std::size_t>(index)].LocationId;
  }
  return values;
}

OptionsDialogPresenter::DialogRunOptions OptionsDialogPresenter::RunOptionsOfFields() const {
  DialogRunOptions options;
  options.ProductionDefault = fields_.ProductionRunDefault;
  options.FileNameOption = fields_.FileNameOption >= 0 && fields_.FileNameOption <= 4 ? fields_.FileNameOption : 2;
  options.FileNameIncludeBits = "FFFFFF";
  if (options.FileNameOption == 4) {
    for (std::size_t i = 0; i < fields_.IncludeBits.size(); ++i) {
      if (fields_.IncludeBits[i]) options.FileNameIncludeBits[i] = 'T';
    }
  }
  return options;
}

void OptionsDialogPresenter::ConnectionFieldChanged() {
  if (loading_) return;
  // The lists as they stood, for an OK that finds the catalogue busy or
  // silent while the values they were read for are those typed.
  if (!listsCleared_) {
    listsBeforeClearing_ = ListsShown{dialogLibraries_, dialogLocations_, fields_.LibraryItems,
                                      fields_.LibrarySelected, fields_.HappeningItems, fields_.HappeningIndex};
  }
  fields_.LibraryItems.clear();
  fields_.LibrarySelected.clear();
  dialogLibraries_.clear();
  fields_.LibraryListEnabled = false;
  listsCleared_ = true;
  if (fields_.HappeningEnabled) {
    fields_.HappeningItems.clear();
    fields_.HappeningIndex = -1;
    dialogLocations_.clear();
    fields_.HappeningEnabled = false;
  }
}

void OptionsDialogPresenter::AllLibrariesClicked() {
  if (fields_.AllOwningLibraries) {
    fields_.LibraryListEnabled = false;
  } else if (!fields_.LibraryItems.empty()) {
    fields_.LibraryListEnabled = true;
  }
}

void OptionsDialogPresenter::Browse() {
  std::string chosen;
  if (!prompts_.ChooseFile("Find Zerudid.INI", connection_.ZerudidPath, ".INI files|*.ini", chosen)) return;
  if (UCase(RightView(chosen, 11)) != "ZERUDID.INI") return;
  const std::size_t separator = chosen.find_last_of("/\\");
  fields_.ZerudidPath = separator == std::string::npos ? chosen : chosen.substr(0, separator + 1);
}

bool OptionsDialogPresenter::ReloadLibraries(std::string& notNow) {
  ListReadFailure failure;
  const bool loaded = LoadOwningLibraries(ListSession(), dialogLibraries_, failure);
  ShowLibraries();
  if (!loaded && failure.NotNow) notNow = failure.Words;
  if (!loaded && !failure.NotNow) prompts_.ShowMessage(failure.Message, "", MessageButtons::Ok);
  return loaded;
}

bool OptionsDialogPresenter::ReloadLocations(std::string& notNow) {
  ListReadFailure failure;
  const bool loaded = LoadHappeningLocations(ListSession(), Trim(fields_.WriteUid), dialogLocations_, failure);
  ShowLocations();
  if (!loaded && failure.NotNow) notNow = failure.Words;
  if (!loaded && !failure.NotNow && !failure.Message.empty()) {
    prompts_.ShowMessage(failure.Message, "", MessageButtons::Ok);
  }
  return loaded;
}

void OptionsDialogPresenter::ShowListsAsBefore() {
  if (!listsBeforeClearing_) return;
  const ListsShown& before = *listsBeforeClearing_;
  dialogLibraries_ = before.Libraries;
  dialogLocations_ = before.Locations;
  fields_.LibraryItems = before.LibraryItems;
  fields_.LibrarySelected = before.LibrarySelected;
  fields_.LibraryListEnabled = !fields_.AllOwningLibraries;
  fields_.HappeningItems = before.HappeningItems;
  fields_.HappeningIndex = before.HappeningIndex;
  fields_.HappeningEnabled = true;
  listsBeforeClearing_.reset();
  listsCleared_ = false;
}

bool OptionsDialogPresenter::TypedValuesFit(const ConnectionSettings& typed) {
  const std::pair<const std::string*, const char*> passwords[] = {{&typed.ReadPwd, "txtReadPWD"},
                                                                   {&typed.WritePwd, "txtWritePWD"}};
  for (const auto& [password, control] : passwords) {
    if (const std::string refusal = Password::CheckEnteredPassword(*password); !refusal.empty()) {
      Message(refusal + " Nothing was saved.", MessageButtons::Ok, control);
      return false;
    }
  }
  const std::optional<OverlongValue> overlong = OverlongConnectionValue(typed);
  if (!overlong) return true;
  for (const TypedBox& box : kTypedBoxes) {
    if (box.section != overlong->Section || box.key != overlong->Key) continue;
    // The character the store adds counts too: say so, or a text of exactly
    // its room would seem refused for one character it does not have.
    const bool endAdded = !box.end.empty() && Trim(fields_.*box.field).size() < overlong->Length;
    Message("The value of \"" + std::string(box.label) + "\" has " + std::to_string(overlong->Length) +
                " characters" +
                (endAdded ? " with the \"" + std::string(box.end) + "\" added at its end" : std::string()) +
                ", more than the " + std::to_string(overlong->Room - 1) +
                " that the settings file can keep. Nothing was saved.",
            MessageButtons::Ok, box.control);
    return false;
  }
  Message(ValueTooLongSentence(*overlong) + ". Nothing was saved.", MessageButtons::Ok);
  return false;
}

OptionsDialogPresenter::Checked OptionsDialogPresenter::Check(ConnectionSettings& next) {
  focus_.clear();
  if (!fields_.LibraryListEnabled && !fields_.AllOwningLibraries) fields_.LibraryListEnabled = true;
  fields_.HappeningEnabled = true;

  const std::string dsn = Trim(fields_.Dsn);
  std::string prefix = Trim(fields_.TableNamePrefix);
  const std::string readUid = Trim(fields_.ReadUid);
  const std::string readPwd = Trim(fields_.ReadPwd);
  const std::string writeUid = Trim(fields_.WriteUid);
  const std::string writePwd = Trim(fields_.WritePwd);
  const struct {
    const std::string& value;
    const char* message;
    const char* control;
  } required[] = {
      {dsn, "You must supply a Data Set Name.", "txtDSN"},
      {prefix, "You must supply a table name prefix.", "txtTNP"},
      {readUid, "You must supply a read-only signon.", "txtReadUID"},
      {readPwd, "You must supply a read-only password.", "txtReadPWD"},
      {writeUid, "You must supply a Zerudid user ID.", "txtWriteUID"},
      {writePwd, "You must supply a Zerudid user password.", "txtWritePWD"},
  };
  for (const auto& field : required) {
    if (!field.value.empty()) continue;
    Message(field.message, MessageButtons::OkCancel, field.control);
    return Checked::Stay;
  }
  prefix = WithFinalPoint(prefix);
  // The prefix is put into SQL text as it is.
  if (!IsTableNamePrefixIdentifier(prefix)) {
    Message("The table name prefix may hold only letters, digits and \"_\", followed by one \".\".",
            MessageButtons::Ok, "txtTNP");
    return Checked::Stay;
  }

  // Folders and codes as they would be stored.
  next = FieldValues();
  next.OwningLibraryString = "  ";  // made from the list below
  const std::string zerudidPath = next.ZerudidPath;
  // Nothing connects with a value the settings file could keep only cut: it
  // could name another catalogue or account.
  if (!TypedValuesFit(next)) return Checked::Stay;

  bool listsReloaded = false;
  bool problem = false;
  // The catalogue's words when it was busy or did not answer a list's read.
  std::string notNow;
  const bool storedValues = dsn == connection_.Dsn && prefix == WithFinalPoint(connection_.TableNamePrefix) &&
                            readUid == connection_.ReadUid && writeUid == connection_.WriteUid;
  const bool storedChoicesUnread = !listsNotRead_.empty() && storedValues;
  // Lists emptied by typing are read again even when the values typed match
  // the old ones (a new password alone): an empty list could never pass.
  // So are lists the catalogue did not give when they were last read.
  if (dsn != previousDsn_ || prefix != previousPrefix_ || readUid != previousReadUid_ || listsCleared_ ||
      !listsNotRead_.empty()) {
    if (dsn != previousDsn_ || prefix != previousPrefix_ || listsCleared_) {
      // The dialog's own reader: the shell's keeps the stored values.
      ownSession_.ResetReader();
      ownSession_.SignOn(dsn, prefix, readUid, readPwd);
      ownSessionSignedOn_ = true;
    }
    if (!ReloadLibraries(notNow)) {
      problem = true;
    } else if (fields_.LibraryItems.empty()) {
      Message("There don't seem to be any Zerudid owning libraries defined at the ODBC connection you've supplied.",
              MessageButtons::OkCancel);
      return Checked::Stay;
    } else {
      if (!selectedLibraryNames_.empty()) {
        for (std::size_t i = 0; i < fields_.LibraryItems.size(); ++i) {
          if (selectedLibraryNames_.find(Framed(fields_.LibraryItems[i])) != std::string::npos) {
            fields_.LibrarySelected[i] = true;
          }
        }
      }
      // Lists read at last for the stored values show the stored choices,
      // as the opening would have.
      if (storedChoicesUnread) {
        for (std::size_t i = 0; i < dialogLibraries_.size() && dialogLibraries_.size() >= 2; ++i) {
          const std::string id = " " + dialogLibraries_[i].LibraryIdText + " ";
          if (connection_.OwningLibraryString.find(id) != std::string::npos) fields_.LibrarySelected[i] = true;
        }
      }
      if (!ReloadLocations(notNow)) {
        problem = true;
      } else if (fields_.HappeningItems.empty()) {
        Message("There don't seem to be any Zerudid happening locations defined for this operator.",
                MessageButtons::OkCancel);
        return Checked::Stay;
      } else {
        for (std::size_t i = 0; i < fields_.HappeningItems.size(); ++i) {
          if (Framed(fields_.HappeningItems[i]) == selectedHappeningText_ ||
              (storedChoicesUnread && dialogLocations_[i].LocationId == connection_.Happening)) {
            fields_.HappeningIndex = static_cast<int>(i);
            break;
          }
        }
        listsReloaded = true;
        listsCleared_ = false;
        listsBeforeClearing_.reset();
        listsNotRead_.clear();
      }
    }
  } else if (writeUid != previousWriteUid_) {
    if (!ReloadLocations(notNow)) {
      problem = true;
    } else if (fields_.HappeningItems.empty()) {
      Message("There don't seem to be any Zerudid happening locations defined for this operator.",
              MessageButtons::OkCancel);
      return Checked::Stay;
    } else {
      listsReloaded = true;
    }
  }

  // A catalogue busy or silent now refuses nothing typed. Lists that could
  // not be read again for the values they were last read for stay as they
  // were, and what was typed is saved; with no lists, the stored choices
  // stand, for the stored values only. Lists of other values could not
  // stand (their libraries and locations would be another catalogue's), so
  // the dialog keeps what was typed until the catalogue answers.
  const bool listsNotReadNow = problem && !notNow.empty();
  if (listsNotReadNow) {
    const bool listsOfTheseValues = dsn == previousDsn_ && prefix == previousPrefix_ && readUid == previousReadUid_ &&
                                    writeUid == previousWriteUid_;
    if (listsOfTheseValues) ShowListsAsBefore();
    if (!listsOfTheseValues || ((dialogLibraries_.empty() || dialogLocations_.empty()) && !storedValues)) {
      dialogLibraries_.clear();
      dialogLocations_.clear();
      ShowLibraries();
      ShowLocations();
      listsCleared_ = true;
      Message("The owning libraries and cataloguing locations of the values typed could not be read now: " +
                  CatalogueNotNowClause(notNow) +
                  ". Nothing was saved yet; what you typed stays here. Press OK again once the catalogue answers, "
                  "or Cancel.",
              MessageButtons::Ok);
      return Checked::Stay;
    }
    listsNotRead_ = dialogLibraries_.empty() || dialogLocations_.empty() ? notNow : std::string();
    problem = false;
  }

  if (problem) {
    if (prompts_.AskYesNo("There are one or more problems with your definition so far.\n\nDo you want to try again ?",
                          kProgramTitle)) {
      return Checked::Stay;
    }
    // Giving up stores nothing of the dialog: the connection and the run
    // options set here belong to the definition that was not stored.
    return Checked::Abandoned;
  }

  // Owning libraries.
  const bool allLibraries = fields_.AllOwningLibraries;
  const std::size_t itemCount = fields_.LibraryItems.size();
  const std::string owningLibraryString = OwningLibraryStringOfFields();
  // A list the catalogue has not given keeps the stored choice.
  const bool librariesUnread = !listsNotRead_.empty() && itemCount == 0;
  const bool locationsUnread = !listsNotRead_.empty() && dialogLocations_.empty();
  if (!allLibraries && itemCount != 1 && owningLibraryString.size() < 3 && !listsReloaded && !librariesUnread) {
    previousDsn_ = dsn;
    previousPrefix_ = prefix;
    previousReadUid_ = readUid;
    previousWriteUid_ = writeUid;
    selectedLibraryNames_.clear();
    Message("Select one or more owning libraries from the list, or check the 'all owning libraries' box",
            MessageButtons::Ok);
    return Checked::Stay;
  }
  next.OwningLibraryString = librariesUnread ? connection_.OwningLibraryString : owningLibraryString;
  if (const std::optional<OverlongValue> overlong = OverlongConnectionValue(next)) {
    // Only a choice of libraries can be too long here: every typed value
    // was checked before the lists were read.
    Message("The owning libraries selected take " + std::to_string(overlong->Length) +
                " characters in the settings file, more than the " + std::to_string(overlong->Room - 1) +
                " that can be kept. Select fewer, or check the 'all owning libraries' box. Nothing was saved.",
            MessageButtons::Ok);
    return Checked::Stay;
  }

  if (zerudidPath.empty()) {
    Message("You must supply a path to Zerudid.INI.", MessageButtons::OkCancel, "txtZerudidPath");
    return Checked::Stay;
  }

  if (fields_.FileNameOption == 4 && !fields_.IncludeBits[0] && !fields_.IncludeBits[1] && !fields_.IncludeBits[2]) {
    Message("If you want the program to use selected parts of the file name, you must check a box for at least one "
            "element in the file name",
            MessageButtons::Ok);
    return Checked::Stay;
  }
  if (fields_.HappeningItems.empty() && !locationsUnread) {
    Message("The user ID you've given doesn't seem to be defined properly--it has no 'happening' locations "
            "associated with it.",
            MessageButtons::OkCancel);
    return Checked::Stay;
  }

  // The operator's sign-on, as the reader's was by reading the lists; a
  // catalogue that did not give the lists now would not answer it either.
  if (listsNotReadNow) {
    const std::array<std::string, 4> signOn{next.Dsn, next.TableNamePrefix, next.WriteUid, next.WritePwd};
    operatorNote_ = "The owning libraries and cataloguing locations could not be read again now: " +
                    CatalogueNotNowClause(notNow) + ". The lists were kept as they were" +
                    (signOn == operatorSignOn_ ? std::string(".")
                                               : "; the Zerudid sign-on was not checked, and a production run checks "
                                                 "it when it signs on.");
  } else if (!CheckOperatorSignOn(next)) {
    return Checked::Stay;
  }

  // Store.
  previousDsn_ = dsn;
  previousPrefix_ = prefix;
  previousReadUid_ = readUid;
  previousWriteUid_ = writeUid;
  selectedLibraryNames_.clear();
  if (listsReloaded) {
    // Nothing is written before the next OK: say so, not "saved".
    Message("Everything you've supplied so far is fine, but nothing has been saved yet.  You've changed some "
            "important parts of this definition, and some parts of the Options display have been changed to "
            "correspond.\n\nPlease consider all of the options one final time, paying special attention to the "
            "lists of owning libraries and happening locations, then press OK again to save them." +
                (operatorNote_.empty() ? std::string() : "\n\n" + operatorNote_),
            MessageButtons::OkCancel);
    operatorNote_.clear();
    return Checked::Stay;
  }
  const int happeningIndex = fields_.HappeningIndex;
  if (locationsUnread) {
    // The stored cataloguing location stands (the field values give it).
  } else if (happeningIndex < 0 || static_cast<std::size_t>(happeningIndex) >= dialogLocations_.size()) {
    Message("Choose a cataloging location from the list.", MessageButtons::Ok, "cmbHappening");
    return Checked::Stay;
  } else {
    next.Happening = dialogLocations_[static_cast<std::size_t>(happeningIndex)].LocationId;
  }
  // Every value read too long was replaced above, and the save refuses any
  // that still does not fit.
  next.ValueReadTooLong.clear();
  return Checked::Ready;
}

OptionsOutcome OptionsDialogPresenter::Store(const ConnectionSettings& next, bool makeDefault) {
  std::vector<std::string> files{connection_.SettingsFile};
  if (makeDefault) files.emplace_back(kFallbackConnectionFile);
  std::string why;
  std::size_t saved = 0;
  // Only what this dialog changed goes into the settings file: what another
  // window or program saved there meanwhile stays, and so does what the
  // dialog merely showed.
  const bool all = SaveConnectionSettings(next, files, why, saved, &shownAtOpen_);
  if (saved == 0) {
    Message("The connection settings were not saved: " + why, MessageButtons::Ok);
    return OptionsOutcome::Stay;
  }
  // The values changed are the stored values now; the others stay as they
  // were stored, as in the settings file.
  const ConnectionSettings before = connection_;
  TakeChangedValues(connection_, shownAtOpen_, next);
  // The groups now in the settings file may be all that the default file,
  // unreadable, was to give.
  ConnectionSettings reread;
  reread.SettingsFile = connection_.SettingsFile;
  LoadConnectionSettings(reread);
  connection_.DefaultFileNotRead = reread.DefaultFileNotRead;
  shownAtOpen_ = FieldValues();
  const bool newSignOn = before.Dsn != connection_.Dsn || before.TableNamePrefix != connection_.TableNamePrefix ||
                         before.ReadUid != connection_.ReadUid || before.ReadPwd != connection_.ReadPwd;
  storedLibraries_ = dialogLibraries_;
  storedLocations_ = dialogLocations_;
  StoreRunOptions();
  if (newSignOn) {
    session_.ResetReader();
    session_.SignOn(connection_.Dsn, connection_.TableNamePrefix, connection_.ReadUid, connection_.ReadPwd);
  }
  if (!operatorNote_.empty()) {
    Message("The connection settings were saved. " + operatorNote_, MessageButtons::Ok);
    operatorNote_.clear();
  }
  if (!all) {
    // Only the very last step can fail so: the renaming of the default file.
    Message("The connection settings were saved to " + ResolveSettingsPath(connection_.SettingsFile) +
                " but not made the default: " + why,
            MessageButtons::Ok);
  }
  return OptionsOutcome::Saved;
}

void OptionsDialogPresenter::StoreRunOptions() {
  // Only what was changed here: the main window saves what differs from
  // what it read, and a value merely shown (bits of a file-name option not
  // chosen) is no change.
  const DialogRunOptions now = RunOptionsOfFields();
  if (now.ProductionDefault != runOptionsAtOpen_.ProductionDefault) shown_.ProductionDefault = now.ProductionDefault;
  if (now.FileNameOption != runOptionsAtOpen_.FileNameOption) shown_.FileNameOption = now.FileNameOption;
  if (now.FileNameIncludeBits != runOptionsAtOpen_.FileNameIncludeBits) {
    shown_.FileNameIncludeBits = now.FileNameIncludeBits;
  }
  runOptionsAtOpen_ = now;
}

void OptionsDialogPresenter::SetStatementObserver(std::function<void(std::string_view)> observer) {
  statementObserver_ = std::move(observer);
  ownSession_.SetStatementObserver(statementObserver_);
}

void OptionsDialogPresenter::Closed() {
  ownSession_.ResetReader();
  ownSessionSignedOn_ = false;
}

OptionsOutcome OptionsDialogPresenter::Ok() {
  ConnectionSettings next;
  switch (Check(next)) {
    case Checked::Stay:
      return OptionsOutcome::Stay;
    case Checked::Abandoned:
      return OptionsOutcome::Abandoned;
    case Checked::Ready:
      break;
  }
  return Store(next, /*makeDefault=*/false);
}

OptionsOutcome OptionsDialogPresenter::OkMakeDefault() {
  ConnectionSettings next;
  switch (Check(next)) {
    case Checked::Stay:
      return OptionsOutcome::Stay;
    case Checked::Abandoned:
      // Given up for the settings file, the definition is checked again for
      // the default file, which may ask again; neither file is written.
      return Check(next) == Checked::Stay ? OptionsOutcome::Stay : OptionsOutcome::Abandoned;
    case Checked::Ready:
      break;
  }
  return Store(next, /*makeDefault=*/true);
}

}  // namespace tamsel
