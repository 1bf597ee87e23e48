#pragma once
// The RDA content, media and carrier type vocabularies (term to code) and
// the completion of existing 336, 337 and 338 fields from them.
#include <string>
#include <string_view>
#include <unordered_map>

#include "marc/utf8_marc_record.h"

namespace tamsel::RdaAbbreviations1 {

using VocabularyLookup = std::unordered_map<std::string, std::string>;

// Keys are the terms as a 33X $a reads in lower-cased catalogue-normalized
// form (a hyphen becomes a blank); the carrier type "other" is keyed
// "other/" and its media term.
const VocabularyLookup& ContentTypes();
const VocabularyLookup& MediaTypes();
const VocabularyLookup& CarrierTypes();

// A vocabulary term in the form a normalized $a has, the form the lookups
// are keyed by: hyphens as blanks.
std::string KeyOf(std::string_view term);

// The media term of the record's 337 fields, by which the carrier "other"
// is keyed: the lower-cased normalized $a of the last 337 that has one; ""
// when none has.
std::string MediaTermOf337(Utf8MarcRecordClass& record);

// Adds term -> code unless the term is there already.
void AddVocabularyPair(VocabularyLookup& lookup, std::string_view term, std::string_view code);

// Gives each field of `tag` whose first $a is a vocabulary term the term's
// code in $b and the vocabulary's source in $2 where they are missing.
// Nothing is done unless `useBothAandB`.
void Complete33xFields(bool useBothAandB, std::string_view tag, Utf8MarcRecordClass& record,
                       const VocabularyLookup& lookup);

}  // namespace tamsel::RdaAbbreviations1
