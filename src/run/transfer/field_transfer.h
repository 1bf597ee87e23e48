#pragma once
// The field transfer of one match: information carried from the source
// record (the record of the match that is not the base) into the base
// record, as the chosen direction's options and the run options say.
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_state.h"

namespace tamsel {

class Utf8MarcRecordClass;
class ResultWriter;
class MatchVernacular;

// Carries information from `sourceRecord` into `baseRecord`.
//
// Reads state.TransferOptions (the chosen direction's options),
// state.CatalogueIsBase, state.CurrentLibraryId and the run options
// CancelledOclcRetention, IncludeOclcPrefix and IncludeLeadingZeroes.
// `primaryOclcNumber` and `collected019Fields` are what the OCLC-number
// search left (019 field texts joined by line feeds).
//
// `transferFlag` is set False at entry and True when the base record was
// changed in a way that must be saved. `formatIndex` becomes the base
// record's format number; a base record whose format has no number
// (holdings, authority) is left unchanged, with the index unchanged.
// Counters go to state.Counters; the "880 fields resequenced" and
// "unmatched 880" results go to `results`. The base record's links are
// numbered once, at the end (see NumberLinks), so that a second transfer of
// the same record changes nothing. `copiedFields`, when given, receives every
// source field added to the base record as a field line (tag, indicators,
// text as the source has it). `vernacular`, when given, is the model of the
// two records' vernacular text made before any step of the match (the
// remove list's among them); without it one is made of the records as they
// come. Every step acts on a field with its 880s through it, and it writes
// the base record's 880s and links at the end; the summary names the
// source's 880s that found no place.
void TransferFields(RunState& state, ResultWriter& results, Utf8MarcRecordClass& sourceRecord,
                    Utf8MarcRecordClass& baseRecord, std::string_view primaryOclcNumber,
                    std::string_view collected019Fields, bool& transferFlag, int& formatIndex,
                    std::vector<std::string>* copiedFields = nullptr, MatchVernacular* vernacular = nullptr);

}  // namespace tamsel
