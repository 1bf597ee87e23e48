#pragma once
// RdaAssistantBibClass: applies the RDA changes that are switched on to one
// bibliographic record lent by the caller. One instance serves many records:
// set the switches once, set the two location hints before each record, call
// BibliographicAddFields, then read the results.
//
// Each change runs under its switch and, for most, only for records whose
// 040 $b (language of cataloguing) and 040 $e (description conventions) are
// in the change's lists. A list is blank-separated codes; an empty list
// restricts nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"

namespace tamsel {

class RdaAssistantBibClass {
 public:
  RdaAssistantBibClass();

  // The parser of the first 502 (degree, institution, date, other text);
  // its result is the thesis-note result code (1 when split). The
  // cataloguing helpers' ParseThesisNote unless another one is set.
  using ThesisNoteParser = std::function<int(Utf8MarcRecordClass& record, std::string_view wholeField,
                                             std::string_view dateFrom008, std::string& degree,
                                             std::string& institution, std::string& date,
                                             std::string& miscellaneous, bool uppercaseDegree)>;

  // The record step. With `bMarcRecordObjectAlreadyContainsRecord` false,
  // `sRecord` is loaded into `LocalMarc` first. When the record's text
  // changed, `sRecord` receives the new text.
  void BibliographicAddFields(std::string& sRecord, Utf8MarcRecordClass& LocalMarc,
                              bool bMarcRecordObjectAlreadyContainsRecord);

  // ---------------------------------------------------------- results
  bool MarcRecordChanged() const { return MarcRecordChanged_; }
  bool Bib245WasExpanded() const { return Bib245WasExpanded_; }
  bool Bib255WasExpanded() const { return Bib255WasExpanded_; }
  bool Bib260WasExpanded() const { return Bib260WasExpanded_; }
  bool Bib300WasExpanded() const { return Bib300WasExpanded_; }
  bool Bib5xxWasExpanded() const { return Bib5xxWasExpanded_; }
  bool Bib3xxWasAdded() const { return Bib3xxWasAdded_; }
  bool Bib245HWasRemoved() const { return Bib245HWasRemoved_; }
  bool Bib502WasRecast() const { return Bib502WasRecast_; }
  int Bib502WasRecastReturn() const { return Bib502WasRecastReturn_; }
  bool BibMusicMediumTranslated() const { return BibMusicMediumTranslated_; }
  bool SubfieldHProblem() const { return SubfieldHProblem_; }
  const std::string& Bibliographic001Field() const { return Bibliographic001Field_; }
  // Every change the steps made to a linked field is made to its 880s where
  // the same words stand there (cathelpers/linked_field_changes.h): the
  // record's 880s that could not take one, by field index, in record order.
  const std::vector<int>& Bib880sNotChanged() const { return Bib880sNotChanged_; }

  // The error list of the last call. The index selects an entry by its
  // position from 0; the getters read the selected entry, "" when none is
  // selected or the selection lies beyond the present count.
  int BibliographicAddFieldsErrorCount() const;
  int BibliographicAddFieldsErrorIndex() const;
  void SetBibliographicAddFieldsErrorIndex(int value);
  std::string BibliographicAddFieldsErrorTag() const;
  std::string BibliographicAddFieldsErrorSubfieldCode() const;
  std::string BibliographicAddFieldsErrorMessage() const;

  // --------------------------------------------------------- switches
#define TAMSEL_RDA_SWITCH(Name)                     \
  bool Name() const { return Name##_; }             \
  void Set##Name(bool value) { Name##_ = value; }
  TAMSEL_RDA_SWITCH(BibExpandAbbreviation245)
  TAMSEL_RDA_SWITCH(BibExpandAbbreviation255)
  TAMSEL_RDA_SWITCH(BibExpandAbbreviation260)
  TAMSEL_RDA_SWITCH(BibExpandAbbreviation300)
  TAMSEL_RDA_SWITCH(BibExpandAbbreviation5xx)
  TAMSEL_RDA_SWITCH(BibAdd33xFields)
  TAMSEL_RDA_SWITCH(BibAdd33xFieldsUseBothAandB)
  TAMSEL_RDA_SWITCH(BibMicroformLocation)
  TAMSEL_RDA_SWITCH(BibOnlineLocation)
  TAMSEL_RDA_SWITCH(BibRemove245SubfieldH)
  TAMSEL_RDA_SWITCH(BibRecast502Fields)
  TAMSEL_RDA_SWITCH(BibRecastOnline300a)
  TAMSEL_RDA_SWITCH(BibDeleteHElsewhere)
  TAMSEL_RDA_SWITCH(BibRemove240SubfieldH)
  TAMSEL_RDA_SWITCH(BibRemoveX00SubfieldH)
  TAMSEL_RDA_SWITCH(BibRemoveX10SubfieldH)
  TAMSEL_RDA_SWITCH(BibRemoveX11SubfieldH)
  TAMSEL_RDA_SWITCH(BibRemoveX30SubfieldH)
  TAMSEL_RDA_SWITCH(BibTranslateMusicMedium)
  TAMSEL_RDA_SWITCH(BibRecastOnline300aUseNumeralBoolean)
  TAMSEL_RDA_SWITCH(BibReplaceBracketedNumbers)
  TAMSEL_RDA_SWITCH(BibCombineUnnumberedSequences)
  TAMSEL_RDA_SWITCH(NulOnlyConsolidationOf856z)
  TAMSEL_RDA_SWITCH(BibExpandAbbreviationSubfieldE)
#undef TAMSEL_RDA_SWITCH

  // 0 when the numeral is used, 1 when not; setting 0 uses it.
  int BibRecastOnline300aUseNumeralInteger() const { return BibRecastOnline300aUseNumeralBoolean_ ? 0 : 1; }
  void SetBibRecastOnline300aUseNumeralInteger(int value) { BibRecastOnline300aUseNumeralBoolean_ = value == 0; }

  // ------------------------------------------------------ 040 lists
  // The setter keeps the value; the getter gives it without blanks at the ends.
#define TAMSEL_RDA_LIST(Name)                                          \
  std::string Name() const { return std::string(TrimmedList(Name##_)); } \
  void Set##Name(std::string_view value) { Name##_.assign(value); }
  TAMSEL_RDA_LIST(BibRecastOnline300a040b)
  TAMSEL_RDA_LIST(BibRecastOnline300a040e)
  TAMSEL_RDA_LIST(BibDeleteHElsewhere040b)
  TAMSEL_RDA_LIST(BibDeleteHElsewhere040e)
  TAMSEL_RDA_LIST(BibRecast502Fields040b)
  TAMSEL_RDA_LIST(BibRecast502Fields040e)
  TAMSEL_RDA_LIST(BibRemove245SubfieldH040b)
  TAMSEL_RDA_LIST(BibRemove245SubfieldH040e)
  TAMSEL_RDA_LIST(BibAdd33xFields040b)
  TAMSEL_RDA_LIST(BibAdd33xFields040e)
  TAMSEL_RDA_LIST(BibExpandAbbreviation5xx040b)
  TAMSEL_RDA_LIST(BibExpandAbbreviation5xx040e)
  TAMSEL_RDA_LIST(BibExpandAbbreviation300040b)
  TAMSEL_RDA_LIST(BibExpandAbbreviation300040e)
  TAMSEL_RDA_LIST(BibExpandAbbreviation260040b)
  TAMSEL_RDA_LIST(BibExpandAbbreviation260040e)
  TAMSEL_RDA_LIST(BibExpandAbbreviation255040b)
  TAMSEL_RDA_LIST(BibExpandAbbreviation255040e)
  TAMSEL_RDA_LIST(BibExpandAbbreviation245040b)
  TAMSEL_RDA_LIST(BibExpandAbbreviation245040e)
#undef TAMSEL_RDA_LIST

  // ------------------------------------------- configuration and lists
  // The folder of "RdaSubfieldH.txt", the relator table and the record's
  // order files; trimmed, with "\" appended unless it ends in "\" or "/".
  const std::string& ConfigurationFileFolder() const { return ConfigurationFileFolder_; }
  void SetConfigurationFileFolder(std::string_view value);

  // The removable general material designations, "/"-framed and in
  // catalogue-normalized form; read once per instance.
  const std::string& ListOfHValues(Utf8MarcRecordClass& record);

  // The access note that the 856 step appends to the links of the
  // institution's own server, and the address prefix of those links.
  const std::string& AccessRestrictionNote() const { return AccessRestrictionNote_; }
  void SetAccessRestrictionNote(std::string_view value) { AccessRestrictionNote_.assign(value); }
  const std::string& OwnServerUrlPrefix() const { return OwnServerUrlPrefix_; }
  void SetOwnServerUrlPrefix(std::string_view value) { OwnServerUrlPrefix_.assign(value); }

  // The institution's name as the reworded 856 notes write it.
  const std::string& InstitutionPossessive() const { return InstitutionPossessive_; }
  void SetInstitutionPossessive(std::string_view value) { InstitutionPossessive_.assign(value); }

  // Replaces the thesis-note parser; an empty one turns the 502 recast off.
  void SetThesisNoteParser(ThesisNoteParser parser) { ThesisNoteParser_ = std::move(parser); }

  static constexpr std::string_view kDefaultAccessRestrictionNote =
      "(ACCESS RESTRICTED to the Orlavin University community.  Each user is responsible for using Orlavin "
      "University's electronic resources for individual, noncommercial use, without systematically DOWNLOADING, "
      "distributing, or RETAINING substantial portions of information.)";
  static constexpr std::string_view kBuiltInHValues =
      "/ACTIVITY CARD/ART ORIGINAL/ART REPRODUCTION/BRAILLE/CARTOGRAPHIC MATERIAL/CHART/COMPUTER FILE/"
      "DIORAMA/ELECTRONIC RESOURCE/FILMSTRIP/FLASH CARD/GAME/GLOBE/GRAPHIC/KIT/MANUSCRIPT/MAP/MICROFORM/MICROFICHE/"
      "IMAGES ANIMEES/MICROSCOPE SLIDE/MODEL/MOTION PICTURE/MULTIMEDIA/MUSIC/OBJECT/PICTURE/REALIA/SLIDE/"
      "SOUND RECORDING/"
      "TECHNICAL DRAWING/TEXT/TOY/TRANSPARENCY/VIDEORECORDING/";

 private:
  static std::string_view TrimmedList(const std::string& list);
  bool IsChangeEnabledFor040(bool change, std::string_view list040b, std::string_view list040e) const;
  bool AnyChangeSwitchedOn() const;
  void ResetResults();
  void Read040(Utf8MarcRecordClass& record);
  void WalkFields(Utf8MarcRecordClass& record);
  // The switch and 040 lists of the abbreviation expansion that treats a
  // tag; no lists for a tag that none treats.
  struct ExpansionSwitch {
    bool on = false;
    const std::string* list040b = nullptr;
    const std::string* list040e = nullptr;
  };
  ExpansionSwitch ExpansionFor(const std::string& tag) const;
  bool ExpandEachSubfield(Utf8MarcRecordClass& record,
                          const std::function<bool(const std::string&, const std::string&)>& expand);
  void Expand245(Utf8MarcRecordClass& record);
  void Expand260(Utf8MarcRecordClass& record);
  void ExpandWholeField(Utf8MarcRecordClass& record, std::string_view tag);
  // `titleGmdReplaced` false keeps the 245 $h, which no 33X field replaced.
  void RemoveGeneralMaterialDesignations(Utf8MarcRecordClass& record, bool titleGmdReplaced);
  void Recast502(Utf8MarcRecordClass& record);

  // Results.
  bool MarcRecordChanged_ = false;
  bool Bib245WasExpanded_ = false;
  bool Bib255WasExpanded_ = false;
  bool Bib260WasExpanded_ = false;
  bool Bib300WasExpanded_ = false;
  bool Bib5xxWasExpanded_ = false;
  bool Bib3xxWasAdded_ = false;
  bool Bib245HWasRemoved_ = false;
  bool Bib502WasRecast_ = false;
  int Bib502WasRecastReturn_ = 0;
  bool BibMusicMediumTranslated_ = false;
  bool SubfieldHProblem_ = false;
  std::string Bibliographic001Field_;
  std::vector<int> Bib880sNotChanged_;

  // Switches.
  bool BibExpandAbbreviation245_ = false;
  bool BibExpandAbbreviation255_ = false;
  bool BibExpandAbbreviation260_ = false;
  bool BibExpandAbbreviation300_ = false;
  bool BibExpandAbbreviation5xx_ = false;
  bool BibAdd33xFields_ = false;
  bool BibAdd33xFieldsUseBothAandB_ = false;
  bool BibMicroformLocation_ = false;
  bool BibOnlineLocation_ = false;
  bool BibRemove245SubfieldH_ = false;
  bool BibRecast502Fields_ = false;
  bool BibRecastOnline300a_ = false;
  bool BibDeleteHElsewhere_ = false;
  bool BibRemove240SubfieldH_ = false;
  bool BibRemoveX00SubfieldH_ = false;
  bool BibRemoveX10SubfieldH_ = false;
  bool BibRemoveX11SubfieldH_ = false;
  bool BibRemoveX30SubfieldH_ = false;
  bool BibTranslateMusicMedium_ = true;
  bool BibRecastOnline300aUseNumeralBoolean_ = true;
  bool BibReplaceBracketedNumbers_ = false;
  bool BibCombineUnnumberedSequences_ = false;
  bool NulOnlyConsolidationOf856z_ = false;
  bool BibExpandAbbreviationSubfieldE_ = false;

  // 040 lists.
  std::string BibRecastOnline300a040b_ = "eng";
  std::string BibRecastOnline300a040e_;
  std::string BibDeleteHElsewhere040b_ = "eng";
  std::string BibDeleteHElsewhere040e_;
  std::string BibRecast502Fields040b_ = "eng";
  std::string BibRecast502Fields040e_;
  std::string BibRemove245SubfieldH040b_;
  std::string BibRemove245SubfieldH040e_;
  std::string BibAdd33xFields040b_ = "eng";
  std::string BibAdd33xFields040e_;
  std::string BibExpandAbbreviation5xx040b_ = "eng";
  std::string BibExpandAbbreviation5xx040e_ = "rda";
  std::string BibExpandAbbreviation300040b_ = "eng";
  std::string BibExpandAbbreviation300040e_;
  std::string BibExpandAbbreviation260040b_ = "eng";
  std::string BibExpandAbbreviation260040e_;
  std::string BibExpandAbbreviation255040b_ = "eng";
  std::string BibExpandAbbreviation255040e_;
  std::string BibExpandAbbreviation245040b_ = "eng";
  std::string BibExpandAbbreviation245040e_;

  std::string ConfigurationFileFolder_;
  std::string ListOfHValues_;
  bool ListOfHValuesBuilt_ = false;
  std::string AccessRestrictionNote_{kDefaultAccessRestrictionNote};
  std::string OwnServerUrlPrefix_;
  std::string InstitutionPossessive_ = "Orlavin University's";
  ThesisNoteParser ThesisNoteParser_;

  // Per-call working values, kept to reuse their storage.
  std::string Record040b_;
  std::string Record040e_;
  std::string startingText_;
  std::string finalText_;
  std::string scriptL_;
  std::string text_;
  std::vector<int> fieldWalk_;
  std::vector<int> subfieldWalk_;
  bool seen856_ = false;
};

}  // namespace tamsel
