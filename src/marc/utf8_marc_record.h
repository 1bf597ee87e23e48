#pragma once
// One MARC 21 record in memory: the leader, fields in a defined order, the
// subfields of each field, a cursor over both, the field and subfield order
// rules, and the character-aware text helpers that depend on the record's
// character set.
//
// Storage: fields and subfields live in arrays that only grow while a record
// is held; an entry keeps its index for the record's life, deleting only sets
// a flag, and order is a separate chain of next/previous indices (-1 at the
// ends). Indices are what callers see through FldPointer and SfdPointer.
//
// Data members carry the names of the record model with a trailing
// underscore; properties are Name() / SetName(value).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "marc/iso2709_writer.h"
#include "marc/record_entries.h"
#include "marc/record_services.h"
#include "marc/record_walk.h"

#include "chardata/utf8_char.h"
#include "charsets/byte_translation.h"
#include "charsets/character_set.h"
#include "charsets/field_translator.h"
#include "charsets/named_characters.h"

namespace tamsel {

class Utf8MarcRecordClass;

// The subfield codes FldTextWithOnlyCertainSubfields takes when it is given
// no list of codes to include.
inline constexpr std::string_view kEverySubfieldCode = "0123456789abcdefghijklmnopqrstuvwxyz";

// One range of a field-order table; ranges are numbered from 1 in the order
// appended, and the number is part of the order key.
struct FieldOrderRange {
  std::string BeginTag;
  std::string EndTag;
  int SortMethod = 0;
};

struct SubfieldOrderElement {
  std::string Codes;
  int Kind = 0;  // 0 ordered, 1 any order, 2 lead first
};

struct SubfieldOrderRule {
  std::string Tag;
  std::vector<SubfieldOrderElement> Elements;  // HighestElement = size() - 1
  std::string RepeatedCodes;
  int HighestElement() const { return static_cast<int>(Elements.size()) - 1; }
};

// A rule as the placement test reads it: a copy of the rule and, for each
// code octet, its element and its 1-based place there (0 when absent),
// without and with the title flag.
struct CompiledSfdOrderRule {
  SubfieldOrderRule rule;
  std::array<int, 256> element{};
  std::array<int, 256> titleElement{};
  std::array<int, 256> position{};
  std::array<int, 256> titlePosition{};
  std::array<bool, 256> repeated{};
};

// Rules of one format group; entry n (1-based) is Rules[n - 1].
struct SubfieldOrderTable {
  std::vector<SubfieldOrderRule> Rules;
  // Tag -> first 1-based entry below the last one, rebuilt when stale.
  std::unordered_map<std::string, int> index;
  // The same for the tags "000" to "999", by number (0: no entry), so that a
  // field step finds its rule without hashing.
  std::vector<int> indexByNumber;
  // Entry n - 1 compiled when first selected; emptied with the index.
  std::vector<std::shared_ptr<const CompiledSfdOrderRule>> compiled;
  bool indexStale = true;
  int Count() const { return static_cast<int>(Rules.size()); }
};

// The field and subfield order rules a record holds, and the subfield rule
// selected for the current field.
struct RecordOrderRules {
  bool Changed = true;  // the tables must be prepared again before use
  std::vector<FieldOrderRange> FieldOrderTableA;
  std::vector<FieldOrderRange> FieldOrderTableBib;
  std::vector<FieldOrderRange> FieldOrderTableH;
  std::vector<FieldOrderRange> FieldOrderTableOther;
  bool Pair880A = false;
  bool Pair880Bib = false;
  bool Pair880H = false;
  bool Pair880LcBib = false;
  SubfieldOrderTable SubfieldOrderTableA;
  SubfieldOrderTable SubfieldOrderTableBib;
  SubfieldOrderTable SubfieldOrderTableH;
  SubfieldOrderTable SubfieldOrderTableOther;
  // The rule selected for the current field; a snapshot that outlives
  // changes of the table it came from.
  std::shared_ptr<const CompiledSfdOrderRule> currentSfdOrderRule;
  // Which table entry the current rule was taken from, to skip needless selections.
  const SubfieldOrderTable* currentRuleTable = nullptr;
  int currentRuleEntry = 0;
  // The tag that selected the rule, when it is no tag of three digits.
  std::string currentRuleTag;
  bool currentRuleByName = false;
  unsigned long sfdOrderGeneration = 0;
  unsigned long currentRuleGeneration = ~0UL;
};

class Utf8MarcRecordClass {
 public:
  // Without services, options from "MarcRecordClass.INI" of the
  // configuration folder.
  Utf8MarcRecordClass();
  explicit Utf8MarcRecordClass(RecordServices services, const RecordOptionsSource& options = {});

  // Tests reach into the model through this.
  friend struct RecordTestAccess;

  // ---------------------------------------------------------------- model
  int FldCount() const { return FldCount_; }
  const std::string& Nuc() const { return Nuc_; }
  void SetNuc(std::string_view value);
  const std::string& NucSubfield5List() const { return NucSubfield5List_; }
  void DisplayWithStack() {}
  long CountWithStack() const { return 0; }
  // The record's character object, created with it and kept for its life.
  Utf8CharClass& CharacterObject() { return CharacterObject_; }
  void SetAustralianSubdivisionPractice(bool value) { AustralianSubdivisionPractice_ = value; }
  bool AustralianSubdivisionPractice() const { return AustralianSubdivisionPractice_; }
  // Local practice read by the cataloguing helpers: the institution whose
  // thesis notes have forms of their own, and the table-name prefix of the
  // catalogue whose call-number placeholders follow local rules.
  const std::string& LocalThesisInstitution() const { return LocalThesisInstitution_; }
  void SetLocalThesisInstitution(std::string_view value) { LocalThesisInstitution_ = value; }
  const std::string& LocalCataloguePrefix() const { return LocalCataloguePrefix_; }
  void SetLocalCataloguePrefix(std::string_view value) { LocalCataloguePrefix_ = value; }

  // Structural characters, the same in every character set.
  static constexpr char kDelimiter = '\x1F';
  static constexpr char kEndOfField = '\x1E';
  static constexpr char kEndOfRecord = '\x1D';
  static constexpr char kEscape = '\x1B';
  static constexpr char kFill = '|';
  std::string MarcDelimiter() const { return std::string(1, kDelimiter); }
  std::string MarcFill() const { return std::string(1, kFill); }
  std::string MarcEscape() const { return std::string(1, kEscape); }
  std::string MarcEndOfRecord() const { return std::string(1, kEndOfRecord); }
  std::string MarcEndOfField() const { return std::string(1, kEndOfField); }

  // Character sets of the record.
  // The sets as letters ("U", "M", "O", "V", "L"); inside the code, the sets
  // as the enum: InputSet() and OutputSet().
  std::string CharacterSetIn() const { return LetterTextOf(InputSet()); }
  void SetCharacterSetIn(std::string_view value);
  std::string CharacterSetOut() const { return LetterTextOf(CharacterSetOut_); }
  void SetCharacterSetOut(std::string_view value);
  // The set the record came in (while a held record is translated, the set
  // it is translated from), else the requested input set.
  CharacterSet InputSet() const { return CharacterSetOfRecord_.value_or(CharacterSetIn_); }
  CharacterSet OutputSet() const { return CharacterSetOut_; }
  bool Utf8Output() const { return Utf8Output_; }
  bool UseLcBidiPattern() const { return UseLcBidiPattern_; }
  bool DisableUtf8Decomposition() const { return DisableUtf8Decomposition_; }
  void SetDisableUtf8Decomposition(bool value) { DisableUtf8Decomposition_ = value; }
  bool UseDoubleWidthDiacritics() const { return UseDoubleWidthDiacritics_; }
  void SetUseDoubleWidthDiacritics(bool value);  // record_character_sets.cpp
  const std::string& DefaultEightBitCharacterSet() const { return DefaultEightBitCharacterSet_; }
  void SetDefaultEightBitCharacterSet(std::string_view value) { DefaultEightBitCharacterSet_ = value; }

  // The higher layers' functions this record calls (record_services.h).
  const RecordServices& Services() const { return Services_; }
  void SetServices(RecordServices services) { Services_ = std::move(services); }

  // ------------------------------------------------ shared string helpers
  std::string SafeStuff(std::string_view sOriginalText, long lStartingPositionInOctets,
                        int iLengthToRemoveInOctets, std::string_view sReplacementText) const;
  long Rat(std::string_view sSourceString, std::string_view sStringToFind) const;
  long RatExtended(std::string_view sSourceString, std::string_view sStringToFind,
                   int ComparisonType) const;
  std::string ReplaceCharacters(std::string_view text, std::string_view sCharacterToRemove,
                                std::string_view sReplacementCharacter,
                                bool bReplaceMultipleSpacesWithSingle) const;
  std::string RemoveRepeatedCharacters(std::string_view sOriginalString,
                                       std::string_view sSingleCharToRemoveIfMultiple) const;
  bool IsTrue(std::string_view sInput) const;
  std::string SafeMid(std::string_view sSourceString, long lStart, long lLengthInCharacters,
                      bool bStartIsGivenInUtf8CharactersNotOctets) const;
  std::string SafeRight(std::string_view sSourceString, long lLengthInCharacters) const;
  long SafeLen(std::string_view sString) const;
  long LengthInCharacters(std::string_view sString) const;
  std::string LeftPad(std::string_view text, int iFinishedLengthInOctets,
                      std::string_view sPaddingCharacter) const;
  std::string LeftPadNumber(long number, int iFinishedLengthInOctets,
                            std::string_view sPaddingCharacter) const;
  long CLCL(std::string_view sString1, std::string_view sString2) const;
  std::string RemoveLeadingCharacter(std::string_view sOriginalString,
                                     std::string_view sCharacterToRemove) const;
  std::string RemoveTrailingCharacter(std::string_view sOriginalString,
                                      std::string_view sCharacterToRemove) const;
  bool RemoveTextFromFront(std::string_view sTextToRemove, std::string& sTextFromWhichToRemove,
                           bool bRemoveAdditionalNulls) const;

  // ------------------------------------------ delimiter and subfield text
  std::string AddSpacesAroundDelimiters(std::string_view sInputMarcString) const;
  std::string RemoveSpacesAroundDelimiters(std::string_view sText) const;
  std::string RemoveSpaces(std::string_view sText) const;
  std::string RemoveDelimiters(std::string_view sMarcText, std::string_view sDelimiterReplacement,
                               std::string_view sAlternateDelimiter = {}) const;
  long ExtractSubfield(std::string_view sOriginalField, std::string_view sSubfieldCodeWithoutDelimiter,
                       std::string& sReturnedSubfieldText, long lStartingPosition = 1) const;

  // ------------------------------------------- read-only walk (record_walk.h)
  // The live fields in record order, without the cursor; for code that only
  // reads, so it can take the record as const.
  RecordFieldRange LiveFields() const { return RecordFieldRange(*this, Fields_, FldCount_, FldFirst_); }
  // Every field in record order, the deleted ones among them.
  RecordFieldRange FieldsInOrder() const { return RecordFieldRange(*this, Fields_, FldCount_, FldFirst_, true); }
  // The current field, deleted or not; none when no field is current.
  std::optional<RecordField> CurrentFieldView() const {
    const FieldEntry* f = CurrentField();
    return f == nullptr ? std::nullopt : std::optional<RecordField>(RecordField(*this, *f, FldPointer_));
  }

  // Puts the cursor back when it goes out of scope, an exception included,
  // for code that must move the cursor of a record it does not mean to move.
  // kField: SetFldPointer(the field current at creation), which also puts
  // the subfield cursor on that field's first subfield; kSubfield:
  // SetSfdPointer(the subfield current at creation), after the field; the
  // search kinds also keep the tags or codes searched for and the found flag.
  // Code that only reads needs no keeper: it takes the walk above.
  class CursorKeeper {
   public:
    enum Keep : unsigned { kField = 1, kSubfield = 2, kFieldSearch = 4, kSubfieldSearch = 8 };
    explicit CursorKeeper(Utf8MarcRecordClass& record, unsigned keep = kField);
    ~CursorKeeper();
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;
    // An edit laid the field at `from` out anew at `to`: when that is the
    // kept field, the cursor goes back to it where it now stands.
    void FieldMoved(int from, int to);

   private:
    Utf8MarcRecordClass& record_;
    unsigned keep_;
    int field_;
    int subfield_;
    bool fieldFound_;
    bool subfieldFound_;
    std::string searchedTags_;
    std::string searchedCodes_;
  };

  // ------------------------------------------------------- field cursor
  int FldPointer() const { return FldPointer_; }
  void SetFldPointer(int vNewValue);
  bool FldWasFound() const { return FldWasFound_; }
  bool FldMoveFirst(bool bSkipDeletedFields = true);
  bool FldMoveNext(bool bSkipDeletedFields = true);
  bool FldMovePrev(bool bSkipDeletedFields = true);
  bool FldMoveLast(bool bSkipDeletedFields = true);
  bool FldMoveTop();
  bool FldMoveBottom();
  bool FldFindFirst(std::string_view sTagToFind, std::string_view sNormalizedFieldText = {});
  bool FldFindNext(std::string_view sTagToFind = {}, std::string_view sNormalizedFieldText = {});
  bool FldFindPrev(std::string_view sTagToFind = {}, std::string_view sNormalizedFieldText = {});
  bool FldFindLast(std::string_view sTagToFind, std::string_view sNormalizedFieldText = {});
  bool FldTestFirst(std::string_view sTag);
  bool FldTestNext(std::string_view sTag);
  bool FldTestPrev(std::string_view sTag);
  bool FldTestLast(std::string_view sTag);
  std::string FldNextTag() const;
  std::string FldPrevTag() const;
  bool TagCompare(std::string_view sTagWantedOrListOfTags, std::string_view sComparisonTag,
                  int iTagWantedLength = 0) const;

  // ---------------------------------------------------- subfield cursor
  // A subfield's stored comparison forms, made on first ask.
  const std::string& StoredNorm(const SubfieldEntry& entry) const;
  const std::string& StoredNaco(const SubfieldEntry& entry) const;

  int SfdPointer() const { return SfdPointer_; }
  void SetSfdPointer(int vNewValue);
  bool SfdWasFound() const { return SfdWasFound_; }
  std::string SfdCode() const;
  std::string SfdText() const;
  std::string SfdNorm() const;
  std::string SfdNormNaco() const;
  bool SfdDeleted() const;
  bool SfdMoveFirst(bool bIgnoreDeletedSubfields = true);
  bool SfdMoveLast(bool bSkipDeletedSubfields = true);
  bool SfdMoveNext(bool bSkipDeletedSubfields = true);
  bool SfdMovePrev(bool bSkipDeletedSubfields = true);
  bool SfdMoveTop();
  bool SfdMoveBottom();
  bool SfdFindFirst(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText = {});
  bool SfdFindNext(std::string_view sSubfieldCode = {}, std::string_view sNormalizedSubfieldText = {});
  bool Sfdfindprev(std::string_view sSubfieldCode = {}, std::string_view sNormalizedSubfieldText = {});
  bool SfdFindLast(std::string_view sSubfieldCode, std::string_view sNormalizedSubfieldText = {});
  bool SfdTestFirst(std::string_view sSubfieldCode);
  bool SfdTestNext(std::string_view sSubfieldCode);
  bool SfdTestPrev(std::string_view sSubfieldCode);

  // ------------------------------------------------------ field editing
  void FldAdd(std::string_view sNewTag, std::string_view sNewIndicators,
              std::string_view sNewFieldText, bool bForceToFirstPosition = false);
  void FldAddGeneric(std::string_view sNewTag, std::string_view sNewIndicators,
                     std::string_view sNewFieldText, int iForceTagLength = 3);
  std::string FldText() const;
  void SetFldText(std::string_view vNewValue);
  std::string FldTag() const;
  void SetFldTag(std::string_view vNewValue);
  std::string FldTagTrue() const;
  std::string FldInd() const;
  void SetFldInd(std::string_view vNewValue);
  std::string FldInd1() const;
  void SetFldInd1(std::string_view vNewValue);
  std::string FldInd2() const;
  void SetFldInd2(std::string_view vNewValue);
  void FldChange(std::string_view sTag, std::string_view sIndicators, std::string_view sField);
  void FldReset(std::string_view sTag, std::string_view sIndicators, std::string_view sField);
  void FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField) const;
  void FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField) const;
  void FldDelete();
  bool FldDeleted() const;
  void FldUndelete();
  bool FldIsControl() const;
  bool FldChanged() const;
  void SetFldChanged(bool vNewValue);
  void FldChangedClearAll();
  bool FldBoolean1() const;
  void SetFldBoolean1(bool vNewValue);
  bool FldBoolean2() const;
  void SetFldBoolean2(bool vNewValue);
  std::string FldNorm() const;
  std::string FldNormNaco() const;
  std::string FldTextWithOnlyCertainSubfields(std::string_view sSubfieldsToInclude,
                                              std::string_view sSubfieldsToExclude) const;
  int Fld008Length() const { return Fld008Length_; }
  bool IsAuthority() const { return IsAuthority_; }

  // --------------------------------------------------- subfield editing
  void SfdAdd(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void SfdInsertBefore(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void SfdInsertAfter(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void SfdChange(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void SetSfdCode(std::string_view vNewValue);
  void SetSfdText(std::string_view vNewValue);
  std::string SfdMake(std::string_view sSubfieldCode, std::string_view sSubfieldText) const;
  std::string SfdDelim(std::string_view sSubfieldCode) const;
  bool SfdBoolean1() const;
  void SetSfdBoolean1(bool vNewValue);
  bool Sfdboolean2() const;
  void SetSfdboolean2(bool vNewValue);

  // ------------------------------------------ field insertion and moving
  void FldInsertAfter(std::string_view sNewTag, std::string_view sNewInd, std::string_view sNewFieldText);
  void FldInsertBefore(std::string_view sNewTag, std::string_view sNewInd, std::string_view sNewFieldText);
  void FldShiftUp();
  void FldShiftDown();

  // ---------------------------------------- subfield deletion and moving
  void SfdShiftLeft();
  void SfdShiftRight();
  // With bConsider245HPunctuation, deleting the $h of a 245, or of the 880
  // that holds the 245 in another script, repairs the punctuation around it.
  void SfdDelete(bool bConsider245HPunctuation = false);
  void SfdUndelete();

  // --------------------------------------------------- field order rules
  void ClearFldOrder(std::string_view sMarcFormat);
  void SetFldOrder(std::string_view sMarcFormat, std::string_view sBeginTag, std::string_view sEndTag,
                   int iSortMethod);
  void SetDefaultFldOrderAuth();
  void SetDefaultFldOrderBib();
  void SetDefaultFldOrderHold();
  std::string SummarizeFieldOrderInstructions(std::string_view sType) const;
  bool TestFieldOrder() const { return TestFieldOrder_; }
  void SetTestFieldOrder(bool vNewValue) { TestFieldOrder_ = vNewValue; }
  bool MakeNoChange() const { return MakeNoChange_; }
  void SetMakeNoChange(bool vNewValue) { MakeNoChange_ = vNewValue; }
  bool FldsOutOfOrder() const { return FldsOutOfOrder_; }
  bool FldOrderChanged() const { return FldOrderChanged_; }
  const std::string& SortingIndicatorFor653Field() const { return SortingIndicatorFor653Field_; }
  void SetSortingIndicatorFor653Field(std::string_view vNewValue);
  bool MarcRecordModified() const { return MarcRecordModified_; }

  // ------------------------------------------------ subfield order rules
  void ClearSfdOrder(std::string_view sMarcFormat);
  void SetSfdOrder(std::string_view sMarcFormat, std::string_view sTag, std::string_view sInstruction);
  bool TestSubfieldOrder() const { return TestSubfieldOrder_; }
  void SetTestSubfieldOrder(bool vNewValue) { TestSubfieldOrder_ = vNewValue; }
  bool IgnoreSfdOrder() const { return IgnoreSfdOrder_; }
  void SetIgnoreSfdOrder(bool vNewValue) { IgnoreSfdOrder_ = vNewValue; }
  bool SubfieldsOutOfOrder() const { return SubfieldsOutOfOrder_; }
  bool SfdOrderChanged() const { return SfdOrderChanged_; }
  const std::string& FldsWithSfdsOutOfOrder() const { return FldsWithSfdsOutOfOrder_; }
  int SfdMax() const { return OrderRules_.SubfieldOrderTableBib.Count(); }

  // ------------------------------------------------ order settings files
  const std::string& FldOrderFolder() const { return FldOrderFolder_; }
  void SetFldOrderFolder(std::string_view vNewValue);

  // ------------------------------------------------------ record options
  bool RemoveDuplicateOclcNumbers() const { return RemoveDuplicateOclcNumbers_; }
  void SetRemoveDuplicateOclcNumbers(bool value);
  bool RemoveOclcAlphabeticPrefix() const { return RemoveOclcAlphabeticPrefix_; }
  void SetRemoveOclcAlphabeticPrefix(bool value);
  bool OclcNumbersHaveLeadingZeroes() const { return OclcNumbersHaveLeadingZeroes_; }
  void SetOclcNumbersHaveLeadingZeroes(bool value);
  bool RdaReCast502Fields() const { return RdaReCast502Fields_; }
  void SetRdaReCast502Fields(bool value);
  bool RemoveDuplicative035Fields() const { return RemoveDuplicative035Fields_; }
  void SetRemoveDuplicative035Fields(bool value) { RemoveDuplicative035Fields_ = value; }
  bool ForceInvalidIndicatorValues() const { return ForceInvalidIndicatorValues_; }
  void SetForceInvalidIndicatorValues(bool value) { ForceInvalidIndicatorValues_ = value; }
  bool ReferringToZerudidIsOK() const { return ReferringToZerudidIsOK_; }
  void SetReferringToZerudidIsOK(bool value) { ReferringToZerudidIsOK_ = value; }
  bool PreserveLeadingNumericSubfields() const { return PreserveLeadingNumericSubfields_; }
  void SetPreserveLeadingNumericSubfields(bool value) { PreserveLeadingNumericSubfields_ = value; }
  bool DebugOn() const { return DebugOn_; }
  void SetDebugOn(bool value) { DebugOn_ = value; }
  const std::string& DebugFilePath() const { return DebugFilePath_; }
  void SetDebugFilePath(std::string_view value);
  const std::string& IniFilePath() const { return IniFilePath_; }
  void SetIniFilePath(std::string_view value);
  // Tags the empty-subfield test examines, by record format; "*" (every
  // data field) when none are stored, and writing "*" stores none.
  std::string FieldsToTestForEmptySubfieldsBib() const { return TagListOrAll(FieldsToTestForEmptySubfieldsBib_); }
  void SetFieldsToTestForEmptySubfieldsBib(std::string_view v) { StoreTagList(FieldsToTestForEmptySubfieldsBib_, v); }
  std::string FieldsToTestForEmptySubfieldsHold() const { return TagListOrAll(FieldsToTestForEmptySubfieldsHold_); }
  void SetFieldsToTestForEmptySubfieldsHold(std::string_view v) { StoreTagList(FieldsToTestForEmptySubfieldsHold_, v); }
  std::string FieldsToTestForEmptySubfieldsAuth() const { return TagListOrAll(FieldsToTestForEmptySubfieldsAuth_); }
  void SetFieldsToTestForEmptySubfieldsAuth(std::string_view v) { StoreTagList(FieldsToTestForEmptySubfieldsAuth_, v); }
  const std::string& RtfColorTableExtension() const { return RtfColorTableExtension_; }
  void SetRtfColorTableExtension(std::string_view v) { RtfColorTableExtension_ = v; }
  bool FixedFieldsContainOnlyNacoValues() const { return FixedFieldsContainOnlyNacoValues_; }
  void SetFixedFieldsContainOnlyNacoValues(bool v);
  // The last write of the options file failed (the property kept its value).
  bool OptionsWriteFailed() const { return OptionsWriteFailed_; }
  // The current values of the options file's options, e.g. to give a record
  // created later the same ones (RecordOptionsSource::Given).
  RecordOptions Options() const;

  // ---------------------------------------------------- case conversion
  std::string SafeUCase(std::string_view sSourceString) const;
  std::string SafeLCase(std::string_view sSourceString) const;
  std::string UCaseFirstWord(std::string_view sString, bool bUppercaseAtHyphens = false) const;
  std::string LCaseFirstWord(std::string_view sString) const;
  std::string SafeTitleCase(std::string_view sSourceString, std::string_view sWordsNotToBeUppercased) const;
  std::string SafeSentenceCase(std::string_view sSourceString) const;

  // ----------------------------------------------------- character tests
  bool CharIsNumeric(std::string_view sInChar, int& iReturnValue) const;
  bool CharIsAlpha(std::string_view sInChar) const;
  bool CharIsUpper(std::string_view sInChar) const;
  bool CharIsLower(std::string_view sInChar) const;
  bool StringIsNumeric(std::string_view sInString, std::string_view sAdditionalAllowedCharacters = {}) const;
  std::string CharCategory(std::string_view sChar) const;
  std::string LastNondiacriticCharacter(std::string_view sMarcString) const;

  // ------------------------------------------- comparison forms (stored
  // with every subfield). The normalization layer fills these in.
  std::string NormString(std::string_view sCharacterString, bool bTrim = true,
                         std::string_view sScheme = "V") const;
  std::string NormStringNaco(std::string_view sCharacterString, bool bTrim, std::string_view sScheme,
                             std::string_view sRecordFormat, std::string_view sTag,
                             std::string_view sSfdCode) const;
  std::string NormalizeWholeField(std::string_view scheme, std::string_view recordFormat,
                                  std::string_view tag, std::string_view indicators,
                                  std::string_view fieldText, std::string& subfieldsUsed) const;
  std::string RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                        std::string& sIndicators, std::string_view sField,
                                        bool bUppercaseFirstWord) const;
  const std::string& NormalizationScheme() const { return NormalizationScheme_; }
  void SetNormalizationScheme(std::string_view value);

  // -------------------------------------------------------------------
  // ISO 2709 input and output, leader and fixed fields, the file reader's
  // side and new records.
  // -------------------------------------------------------------------
  const std::string& MarcRecordFormat() const { return MarcRecordFormat_; }
  std::string GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength) const;
  void Change008Value(int iStartingPosition, std::string_view sNew008Value);
  const std::string& NationalAuthorityInstitutions() const { return NationalAuthorityInstitutions_; }
  void SetNationalAuthorityInstitutions(std::string_view vNewValue);

  // ISO 2709 input: structural check, leader repair, fields from the directory.
  void SetMarcRecordIn(std::string_view sMarcRecord);
  const std::string& MarcRecordIn() const { return MarcRecordInText_; }
  bool IsMarc(std::string_view sSuspect);
  const std::string& IsMarcErrorText() const { return IsMarcErrorText_; }
  const std::string& Leader() const { return Leader_; }
  void SetLeader(std::string_view vNewValue);
  const std::string& Directory() const { return Directory_; }
  std::string FldDirectory() const;
  const std::string& CharacterEncodingScheme() const { return CharacterEncodingScheme_; }
  // Directory entries of the last load that did not become fields, one line
  // each; "" when every entry was loaded.
  const std::string& FieldsNotLoaded() const { return FieldsNotLoaded_; }
  // The tags of the fields of the last load whose data the record could not
  // hold (a tag that is not three digits, a second 008 written over the
  // first, an entry whose start is not a place in the data), one per field
  // in directory order. Written back in place of the text read, the record
  // would lose them; fields left out on purpose (a duplicative 035) or that
  // held no data are not among them.
  const std::vector<std::string>& FieldsNotHeld() const { return FieldsNotHeld_; }
  // Where the last load met a data field that it holds otherwise than read:
  // one whose data begins with text rather than with two indicators and a
  // subfield delimiter (it is held with blank indicators and the text as a
  // $a). The offset, in the text given to SetMarcRecordIn, of the first such
  // field's octet that stands where the delimiter belongs (its first octet
  // when it has fewer than two); npos when every data field began so.
  std::size_t FieldOctetNotHeldAsRead() const { return FieldOctetNotHeldAsRead_; }

  // ISO 2709 output: a record that passes the structural check, or "" (for a
  // record without fields, one with nothing left to write, one that the fixed
  // widths of the directory cannot hold or whose field data holds a
  // terminator; MarcRecordOutError then says why).
  std::string MarcRecordOut();
  const std::string& MarcRecordOutError() const { return MarcRecordOutError_; }

  // Leader, 008 and record format.
  void ChangeLeaderValue(int iStartingPosition, std::string_view sNewLeaderValue);
  std::string Get008Value(int Marc008Position, int Marc008Length) const;
  std::string SetFormatCode(std::string_view sMarcLeader) const;
  bool SerialBibliographicRecord(std::string_view sLeader) const;
  bool NationalAuthorityRecord(std::string& sReturnedAuthorityStandardNumber);
  bool RdaRecord();

  // Fixed fields 006, 007 and 008 of the current field; default 008s.
  std::string GetFixedField(int iMarcStartingPosition, int iLength) const;
  void ChangeFixedField(int iMarcStartingPosition, int iLength, std::string_view sNewValue);
  std::string Default008(std::string_view sSingleCharacterMarcFormatCode,
                         std::string_view sSuppliedDateOfCreation) const;

  // New records.
  void NewRecord(std::string_view sRecordType, std::string_view sBibliographicLevel);

  // -------------------------------------------------------------------
  // Record character sets (record_character_sets.cpp): the set guess, the
  // translations of a held record, the decomposition of UTF-8 input, the
  // double-width diacritics and the named characters in the output set.
  // -------------------------------------------------------------------
  std::string CharacterizeCharacterSet(std::string_view sMarcRecord = {});
  bool MarcRecordTranslated() const { return MarcRecordTranslated_; }
  bool CharactersDecomposed() const { return CharactersDecomposed_; }
  void TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                  std::string& sIndicators, std::string& sField, bool& bChanged, bool& bError);
  void TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag, std::string& sText,
                                  bool& bChanged, bool& bError);
  std::string DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged);
  std::string AdjustDoubleHalfDiacritics(std::string_view sIn);
  void TranslateMarc2Utf8LatinText(std::string& text, bool& changed);
  void SetUpTranslation(int& Translation);
  void Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged);
  // The record's translator with its pending-mark list, shared with the
  // record's text conversions for display.
  FieldTextTranslator& CharacterSetTranslator() { return CharsetTranslator_; }
  // Named characters in the form of the output set.
#define TAMSEL_RECORD_NAMED_GETTER(stem, cp, marc8, v)                        \
  std::string Marc##stem() const {                                           \
    return Utf8Output_ ? NamedCharacterUtf8(NamedCharacter::k##stem)         \
                       : NamedCharacterMarc8(NamedCharacter::k##stem, CharacterSetOut_); \
  }
  TAMSEL_NAMED_CHARACTERS(TAMSEL_RECORD_NAMED_GETTER)
#undef TAMSEL_RECORD_NAMED_GETTER
  std::string MarcTverdiiZnak() const { return MarcTvyerdiZnak(); }
  std::string MarcNonSortBegin() const { return "\x88"; }
  std::string MarcNonSortEnd() const { return "\x89"; }
  std::string MarcRightToLeftMarker() const { return Utf8Output_ ? Utf8RightToLeftMarker() : std::string(); }
  std::string MarcLeftToRightMarker() const { return Utf8Output_ ? Utf8LeftToRightMarker() : std::string(); }
  std::string MarcLeftToRightEmbedding() const { return Utf8Output_ ? Utf8LeftToRightEmbedding() : std::string(); }
  std::string MarcRightToLeftEmbedding() const { return Utf8Output_ ? Utf8RightToLeftEmbedding() : std::string(); }
  std::string MarcPopDirectionalFormatting() const {
    return Utf8Output_ ? Utf8PopDirectionalFormatting() : std::string();
  }
  std::string MarcLeftToRightOverride() const { return Utf8Output_ ? Utf8LeftToRightOverride() : std::string(); }
  std::string MarcRightToLeftOverride() const { return Utf8Output_ ? Utf8RightToLeftOverride() : std::string(); }
  std::string MarcSpacingUnderscore() const { return Utf8Output_ ? Utf8SpacingUnderscore() : Marc8SpacingUnderscore(); }
  std::string MarcDoubleWidthLigature() const { return Utf8Output_ ? Utf8DoubleWidthLigature() : std::string(); }
  std::string MarcDoubleWidthTilde() const { return Utf8Output_ ? Utf8DoubleWidthTilde() : std::string(); }

 private:
  void TranslateRecordCharacterSet(CharacterSet from, CharacterSet to);
  void TranslateRecordMarc8ToUtf8();
  void TranslateRecordUtf8ToMarc8();
  void TranslateRecordWithTable();
  void TranslateRecordLatin1ToUtf8();
  void TranslateRecordLatin1ToMarc8();
  void TranslateRecordUtf8ToLatin1();
  void DecomposeUnicodeCharactersInRecord();
  void AdjustDoubleHalfDiacriticsInRecord();
  FieldTextTranslator CharsetTranslator_;  // pending marks of both directions
  ByteTranslation ByteTranslation_;
  bool RegistryRead_ = false;
  bool RegistryBypass_ = false;

 public:

 private:
  void LoadFieldsFromDirectory();
  void MarkIfReordered();
  std::string FieldsNotLoaded_;
  std::vector<std::string> FieldsNotHeld_;
  std::size_t FieldOctetNotHeldAsRead_ = std::string::npos;
  std::string MarcRecordOutError_;
  iso2709::RecordWriter writer_;  // keeps its buffers from record to record

 public:

 private:
  // --------------------------------------------------- private members
  // Model helpers.
  FieldEntry* CurrentField();
  const FieldEntry* CurrentField() const;
  SubfieldEntry* CurrentSubfield();
  const SubfieldEntry* CurrentSubfield() const;
  static void LetEventsRun();
  void ResetFieldsForNewRecord();  // empties fields and cursor; keeps rules and options

  // String helpers.
  static std::string TagListOrAll(const std::string& stored) { return stored.empty() ? "*" : stored; }
  static void StoreTagList(std::string& stored, std::string_view v) {
    if (v == "*") stored.clear(); else stored = v;
  }
  void KeepOnlyCharactersIn(std::string& text, std::string_view allowed) const;

  // Character services of the record (one character at a time).
  std::string CharUpperOf(std::string_view ch) const;
  std::string CharLowerOf(std::string_view ch) const;
  std::string CharCategoryOf(std::string_view ch) const;
  int CharDigitValueOf(std::string_view ch) const;
  std::string CharNormOf(std::string_view ch, std::string_view scheme) const;
  int FindFirstOctetOfCharacter(std::string_view text, long position) const;
  std::string Utf8CaseOutsideCodes(std::string_view text, bool upper) const;
  std::string EightBitCaseOutsideCodes(std::string_view text, bool upper) const;
  void CaseFirstLetter(std::string& text, bool upper) const;
  std::string CaseFirstWord(std::string_view sString, bool upper, bool bUppercaseAtHyphens) const;

  template <class Keeps, class Visit, class Finish>
  void TranslateEveryField(bool toUtf8, Keeps&& keeps, Visit&& visit, Finish&& finish);
  // Makes field `index` current as a step of the field cursor does.
  void FocusField(int index);
  void DeleteEvery066();

  // Field cursor.
  int NextFieldIndex() const;
  int PreviousFieldIndex() const;
  bool FieldMatchesFind(int index);
  bool FldStep(bool forward, bool skipDeleted, int firstIndex);

  // Subfield cursor.
  int NextSubfieldIndex() const;
  int PreviousSubfieldIndex() const;
  bool SubfieldMatchesFind(const SubfieldEntry& s, bool textCondition) const;
  void SkipDeletedSubfields(bool forward);
  bool EndSubfieldMove();
  bool SetSfdFindText(std::string_view text, bool clearWhenEmpty);
  bool SetSfdFindCodes(std::string_view codes);
  bool SfdTestWithoutMoving(bool (Utf8MarcRecordClass::*find)(std::string_view, std::string_view),
                            std::string_view codes);

  // Field editing.
  void SetFldIndicator(std::size_t position, std::string_view value);
  void ReplaceCurrentField(std::string_view tag, std::string_view indicators, std::string_view text);
  void LinkNewField(int n, const std::string& orderPart, const std::string& linkagePart, bool pair880,
                    bool isUnlinked880, bool forceToFirst);
  void LinkBefore(int n, int f);
  void LinkAfter(int n, int f);
  void UnlinkField(int n);
  int NewFieldEntry();
  void ExtendOrderKeyBound(int upTo);
  void InsertFieldBeside(std::string_view tag, std::string_view indicators, std::string_view text, bool after);

  // Subfield editing.
  void SfdShift(bool right);
  void LoadSubfieldsFromText(int fieldIndex, std::string_view text);
  void InsertSubfield(std::string_view code, std::string_view text, bool before);
  void ReportFieldWithSfdsOutOfOrder(const FieldEntry& f);
  // Before subfields of `f` change places in a record held in MARC-8: each
  // is written to read alone, so that it keeps its characters where it goes.
  void KeepMarc8SetsOfSubfields(FieldEntry& f);
  // Takes what the forms of `entry` depend on (code `code` for the NACO
  // form; a $a of a data field loses its nonfiling characters first).
  void StoreFormsContext(const FieldEntry& field, SubfieldEntry& entry, std::string_view code, bool filing);
  void ComputeStoredForms(const SubfieldEntry& entry);
  void EnsureStoredForms(const SubfieldEntry& entry) const;
  bool NormalizeOclcControlNumber(std::string_view text, std::string& normalized);

  // Field order rules.
  std::string FieldOrderKey(std::string_view tag, std::string_view indicators, std::string_view fieldText);
  std::string FieldOrderKeyPart(int number, int method, std::string_view tag, std::string_view indicators,
                                std::string_view fieldText);
  static int SortMethodFromKeyword(std::string_view keyword);
  void PrepareFldOrderTable(std::string_view format);
  void SetDefaultFldOrderOther();
  static void EnsureGenericFldOrder(std::vector<FieldOrderRange>& table);
  static std::string SummarizeFieldOrderRanges(const std::vector<FieldOrderRange>& table);
  std::vector<FieldOrderRange>& FieldOrderTableFor(std::string_view format);
  bool& Pair880FlagFor(std::string_view format);

  // Subfield order rules.
  void SetDefaultSfdOrders();
  void SetDefaultSfdOrderAuth();
  void SetDefaultSfdOrderBib();
  void SetDefaultSfdOrderHold();
  void SetDefaultSfdOrderOther();
  void PrepareSfdOrderTable(std::string_view format);
  void CompleteSfdOrderTable(SubfieldOrderTable& table);
  void SelectSfdOrderRule(std::string_view tag);
  // The way through SelectSfdOrderRule that consults the table itself.
  [[gnu::noinline]] void SelectSfdOrderRuleFromTable(SubfieldOrderTable& table, std::string_view tag, int number);
  bool FldFindFirstByTag();
  int SfdPlacement(int fieldIndex, int sfdIndex);
  int SfdPlacementWithTitleFlag(const FieldEntry& f, int sfdIndex, bool titleFlag) const;
  void PlaceNewSubfield(int fieldIndex, int N, std::string_view code, bool before);
  SubfieldOrderTable& SubfieldOrderTableFor(std::string_view format);
  const SubfieldOrderRule& CurrentSfdOrderRule() const;

  // Order settings files.
  void SetFldOrderFromFile(std::string_view format, const std::string& path);
  void SetSfdOrderFromFile(std::string_view format, const std::string& path);

  // Record options.
  void LoadOptions();
  void UseOptions(const RecordOptions& options);
  // The folder name ending in a separator: a backslash for a name written
  // only with backslashes, else "/" (nothing when it ends in either).
  static std::string WithFolderSeparator(std::string_view folder);
  void SaveOption(const char* key, bool value);

  // Translation of a held record from one character set to another; the
  // character-set layer fills this in.
  void TranslateHeldRecord(CharacterSet from, CharacterSet to);
  // Runs the 502 recasting of the record's services over it, if any.
  void RecastAll502Fields();
  // What writing the record does to the held record: the 502 recast and,
  // when fields are written, "00" at leader/22-23.
  void ApplyWriteEffects();
  void SetLeaderEntryMapEnd();

  // ------------------------------------------------------- record state
  // Record text and identity.
  std::string Leader_;
  std::string Directory_;
  std::string RecordData_;
  std::string MarcRecordInText_;  // raw text last given to MarcRecordIn
  std::string MarcRecordFormat_ = "B";
  std::string CharacterEncodingScheme_;
  std::string IsMarcErrorText_;
  bool IsAuthority_ = false;
  bool RecordIsNew_ = false;
  std::string DefaultLeader_;
  std::map<std::string, std::string> Default008Templates_;  // by format letter

  // Fields and cursor.
  std::vector<FieldEntry> Fields_;
  // Forms made when each subfield is stored rather than on first ask (the
  // tests compare both ways).
  bool eagerStoredForms_ = false;
  // Subfield arrays of earlier records, kept with their buffers for the next one.
  std::vector<std::vector<SubfieldEntry>> spareSubfields_;
  int FldCount_ = 0;
  int FldFirst_ = -1;
  int FldLast_ = -1;
  int Fld008Pointer_ = -1;
  // No field below orderKeyBoundCount_ has an order key above orderKeyBound_.
  std::string orderKeyBound_;
  int orderKeyBoundCount_ = 0;
  int Fld008Length_ = 0;
  int FldPointer_ = -1;
  int SfdPointer_ = -1;
  bool FldWasFound_ = false;
  bool SfdWasFound_ = false;
  bool FldAtTop_ = false;
  bool FldAtBottom_ = false;
  bool SfdAtTop_ = false;
  bool SfdAtBottom_ = false;
  std::string FldFindTags_;
  std::string FldFindText_;
  std::string SfdFindCodes_;
  std::string SfdFindText_;

  // Change and order state.
  bool MarcRecordModified_ = false;
  bool FldsOutOfOrder_ = false;
  bool SubfieldsOutOfOrder_ = false;
  std::string FldsWithSfdsOutOfOrder_;
  bool FldOrderChanged_ = false;
  bool SfdOrderChanged_ = false;
  bool LoadingSubfields_ = false;
  bool TestFieldOrder_ = true;
  bool TestSubfieldOrder_ = true;
  bool MakeNoChange_ = false;
  bool IgnoreSfdOrder_ = false;
  bool SfdShiftCorrecting_ = false;
  std::string FldOrderFolder_;
  int TraceFileCounter_ = 0;
  RecordOrderRules OrderRules_;

  // Character sets and normalization.
  CharacterSet CharacterSetIn_ = CharacterSet::kUtf8;
  std::optional<CharacterSet> CharacterSetOfRecord_;
  CharacterSet CharacterSetOut_ = CharacterSet::kUtf8;
  bool Utf8Output_ = true;
  bool UseLcBidiPattern_ = false;
  std::string DefaultEightBitCharacterSet_ = "V";
  std::string NormalizationScheme_ = "V";
  bool MarcRecordTranslated_ = false;
  bool CharactersDecomposed_ = false;
  bool DisableUtf8Decomposition_ = false;
  bool UseDoubleWidthDiacritics_ = false;

  // Options and plain properties.
  bool RemoveDuplicateOclcNumbers_ = false;
  bool RemoveOclcAlphabeticPrefix_ = false;
  bool OclcNumbersHaveLeadingZeroes_ = false;
  bool RdaReCast502Fields_ = false;
  bool RemoveDuplicative035Fields_ = true;
  bool ForceInvalidIndicatorValues_ = true;
  bool ReferringToZerudidIsOK_ = false;
  bool PreserveLeadingNumericSubfields_ = false;
  bool DebugOn_ = false;
  bool OptionsWriteFailed_ = false;
  std::string IniFilePath_;
  bool OptionsFromFile_ = true;  // false while the creator's given values hold
  std::string DebugFilePath_;
  std::string Nuc_;
  std::string NucSubfield5List_;
  std::string SortingIndicatorFor653Field_ = "9";
  std::string NationalAuthorityInstitutions_;
  bool AustralianSubdivisionPractice_ = false;
  std::string LocalThesisInstitution_ = "Orlavin Univ";
  std::string LocalCataloguePrefix_ = "QRXDB";
  std::string FieldsToTestForEmptySubfieldsBib_;
  std::string FieldsToTestForEmptySubfieldsHold_;
  std::string FieldsToTestForEmptySubfieldsAuth_;
  std::string RtfColorTableExtension_;
  bool FixedFieldsContainOnlyNacoValues_ = false;

  Utf8CharClass CharacterObject_;

  // Character constants of the record's own text helpers, built once by the
  // constructor. (The display's, encodings' and normalization's constants
  // live in their layers.)
  std::string Subfield6Marker_;
  std::string CurrencySymbols_;
  std::string MathSymbols_;
  std::string Marc8UpperSpecialLetters_;
  std::string Marc8LowerSpecialLetters_;
  std::string LowerCaseLetters_;
  std::string UpperCaseLetters_;
  std::string VariantSubscripts_;

  RecordServices Services_;
};

}  // namespace tamsel
