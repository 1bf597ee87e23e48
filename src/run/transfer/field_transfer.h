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
class BaseVernacular;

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
// text as the source has it). `beforeRemoveList`, when given, holds the base
// record's 880s as they stood before the direction's remove list: those it
// took come back to the fields that stay, as GiveBackTakenVernacular says.
void TransferFields(RunState& state, ResultWriter& results, Utf8MarcRecordClass& sourceRecord,
                    Utf8MarcRecordClass& baseRecord, std::string_view primaryOclcNumber,
                    std::string_view collected019Fields, bool& transferFlag, int& formatIndex,
                    std::vector<std::string>* copiedFields = nullptr,
                    const BaseVernacular* beforeRemoveList = nullptr);

}  // namespace tamsel
