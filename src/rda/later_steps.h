#pragma once
// The record-wide RDA steps that the assistant runs after its field walk:
// 33X fields, music medium terms, general material designations, the extent
// of online resources, 856 access notes and relator terms.
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel::RdaAbbreviations1 {

// Adds missing 336, 337 and 338 fields inferred from the record and the two
// location hints and completes existing ones; `changed` is set true when a
// field was added. False when a 007 that fits nothing stopped the inference:
// the record then has nothing that replaces its general material designation.
bool Infer33xFields(Utf8MarcRecordClass& record, bool& useBothAandB, bool onlineLocation, bool microformLocation,
                    bool& changed, std::string_view text);

// Builds the RDA content, media and carrier vocabularies once per process.
void Build33xVocabularies();

// Music medium-of-performance terms; true when the record changed.
bool TranslateMediumOfPerformance(Utf8MarcRecordClass& record);

// The $h of the first 245 removed when it is a listed general material
// designation: 1 removed, -1 one left in place, 0 none examined. Once the
// 245 holds no $h, each 880 paired with it (one per script) loses its listed
// designations too (1), whether or not the 245 had one to lose.
int StripTitleGmd(std::string_view listOfTerms, Utf8MarcRecordClass& record, bool& unused);

// The same for the access fields that `tagPattern` selects ("240", "X00",
// "X10", "X11", "X30"), every paired 880 field included.
int RemoveAccessFieldSubfieldH(std::string_view tagPattern, std::string_view listOfTerms,
                               Utf8MarcRecordClass& record, bool& unused);

// Deletes the current subfield, the $h of the current 245, and with it the
// same designation from each 880 paired with the 245 (its $6 names 245 and
// the same occurrence), when nothing but punctuation follows it there.
void DeleteTitleGmd(Utf8MarcRecordClass& record);

// The 300 extent of an online resource written as an online-resource extent.
void RecastOnlineExtent(Utf8MarcRecordClass& record, bool& useNumeral);

// Gathers the notes of each linked 856 into its first $z, carries access
// statements of 856 fields without a link into the linked ones, and appends
// the restriction note to links that start with `serverPrefix` (an empty
// prefix matches no link). `institutionPossessive` names the institution in
// the reworded notes.
void Consolidate856z(Utf8MarcRecordClass& record, std::string_view serverPrefix, std::string_view restrictionNote,
                     std::string_view institutionPossessive = "Orlavin University's");

// Abbreviated relator terms of access fields replaced, from the relator
// table in `folder`.
void ExpandRelatorTerms(Utf8MarcRecordClass& record, std::string_view folder);

// Reads "RdaSubfieldEAbbreviations.txt" from `folder` ("" for the current
// folder) once per process.
void LoadRelatorTable(std::string_view folder, Utf8MarcRecordClass& record);

}  // namespace tamsel::RdaAbbreviations1
