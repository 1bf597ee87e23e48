#pragma once
// The pieces of the 33X inference: the general material designation of 245
// $h, the agreement of 007 fields with the record, and the generation of
// 336, 337 and 338 fields from the evidence.
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel::RdaAbbreviations1 {

// ---------------------------------------------- general material designation

// First stage: variant and foreign designations brought to a standard one
// ("DVD" to "VIDEORECORDING"); "" for printed text; others unchanged.
std::string NormalizeGmd(std::string_view text);

// Second stage, from the first-stage value; `position008_06` is 008/06.
std::string SecondStageGmd(std::string_view firstStage, std::string_view position008_06);

// -------------------------------------------------------------- 007 fields

// What the 33X inference has gathered about the record's form.
struct FormEvidence {
  std::string typePair;       // leader/06-07
  std::string gmd;            // after both stages
  std::string firstStageGmd;
  std::string extent;         // 300 $a and the words appended for 008, 525 and 533
  std::string text300b;
  std::string text300c;
  std::string accompanying;   // 300 $e or the text after "+", and 500 notes
  bool only305 = false;       // no 300 but a 305
  bool onlineLocation = false;  // holdings online, or the record says it is online
  bool microformLocation = false;
};

enum class Field007Kind { Agreeing, Accompanying, Disagreeing };

bool Is007ConsistentWithRecord(std::string_view text007, std::string_view typePair, std::string_view gmd,
                               bool only305, bool onlineHint, bool microformHint);
bool Is007DescribedByText(Utf8MarcRecordClass& record, std::string_view text007, std::string_view mainText,
                          std::string_view secondaryText, bool onlineValue = false);
int ClassifyAccompanying007(std::string_view text007, std::string_view typePair, std::string_view accompanying);
Field007Kind Classify007(Utf8MarcRecordClass& record, std::string_view text007, const FormEvidence& evidence);

// ---------------------------------------------------------- generation

// `agreeing007` holds "007:" and each agreeing 007's text, joined by "//".
void Generate336(Utf8MarcRecordClass& record, std::string_view gmd, bool useBothAandB,
                 std::string_view agreeing007, bool& changed);
void Generate337(Utf8MarcRecordClass& record, std::string_view gmd, bool useBothAandB,
                 std::string_view agreeing007, bool& changed);
void Generate338(Utf8MarcRecordClass& record, std::string_view gmd, std::string_view firstStageGmd,
                 bool useBothAandB, std::string_view agreeing007, bool& changed);

bool IsTactile(Utf8MarcRecordClass& record, std::string_view gmd);
bool IsCartographic3dForm(std::string_view agreeing007);
int MovingImageKind(Utf8MarcRecordClass& record, std::string_view agreeing007, std::string_view gmd);
int SoundContentKind(Utf8MarcRecordClass& record);
bool IsComputerProgram(Utf8MarcRecordClass& record);
bool IsSoundFile(Utf8MarcRecordClass& record);

// " microform" or " electronic resource" for the form of item of 008/23
// (and 008/22 of serials).
void AddFormOfItemHints(std::string& extent, std::string_view typePair, std::string_view text008);

// Corrects two combinations of 33X terms.
void Tidy33xFields(Utf8MarcRecordClass& record);

}  // namespace tamsel::RdaAbbreviations1
