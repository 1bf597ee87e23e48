/*
 * Decides whether a record read from a file is stored as it came or as its UTF-8 translation, and
 * says why when it is not translated. A record whose leader says UTF-8 is returned as it came. For
 * any other record, each way the translation would leave out or make up something is joined into
 * one clause with " and ", and a flag notes whether any of them stops a run from rewriting the
 * record. The translation is stored only when no reason is found, the read-back comparison
 * included.
 */
#include "catalogue/loaded_record_form.h"

#include "catalogue/translation_read_back.h"

#include "chardata/utf8_sequence.h"
#include "charsets/character_set.h"
#include "marc/iso2709_place.h"
#include "marc/marc8_record_reading.h"
#include "marc/utf8_marc_record.h"
#include "platform/hex_digits.h"

namespace tamsel {
namespace {

void AppendReason(std::string& why, std::string_view reason) {
  if (!why.empty()) why.append(" and ");
  why.append(reason);
}

std::string OctetAt(std::string_view record, std::size_t at) {
  return iso2709::PlacedOctet(record, at) + " at offset " + std::to_string(at) + " of the catalogue record";
}

}  // namespace

LoadedRecordForm FormOfLoadedRecord(std::string_view record, const Utf8MarcRecordClass& loaded,
                                    std::string_view translation) {
  LoadedRecordForm form;
  form.stored = record;
  // Leader position 9 holds 'a' for a record that says it is UTF-8, so it keeps its own text, no
  // reason and no translation; the record has passed the structural check, so position 9 exists.
  if (record[9] == 'a') return form;
  std::string why;
  // Reasons a run too has to leave the record as it is.
  bool runLeaves = false;
  // An empty translation means the record object wrote no output; its own error names why, or a
  // stock phrase does when it gives none.
  if (translation.empty()) {
    const std::string& error = loaded.MarcRecordOutError();
    AppendReason(why, "be no record (" + (error.empty() ? std::string("no field could be read") : error) + ")");
    runLeaves = true;
  }
  const std::vector<std::string>& notHeld = loaded.FieldsNotHeld();
  if (!notHeld.empty()) {
    std::string reason = notHeld.size() == 1 ? "leave out a field it cannot hold (tag " : "leave out fields it cannot hold (tags ";
    for (std::size_t i = 0; i < notHeld.size(); ++i) {
      if (i > 0) reason.append(", ");
      AppendQuotedShowingOctets(reason, notHeld[i]);
    }
    AppendReason(why, reason + ")");
    runLeaves = true;
  } else if (!loaded.FieldsNotLoaded().empty()) {
    // Fields cut where their data holds a terminator, stray text kept as a
    // field of its own, data the directory does not reach: written anew, the
    // record would say what the record object made of it.
    AppendReason(why, "give it the directory that the record object reads into it, not its own");
  }
  if (IsMarc8Family(loaded.InputSet())) {
    if (const std::size_t at = FirstUnreadOctetOfMarc8Record(record, loaded.InputSet()); at != std::string_view::npos) {
      AppendReason(why, "make markers of octets that no MARC-8 set reads (" + OctetAt(record, at) + ")");
      runLeaves = true;
    }
  }
  if (const std::size_t at = loaded.FieldOctetNotHeldAsRead(); at < record.size()) {
    AppendReason(why, "give indicators and a subfield delimiter to a field whose data begins with neither (" +
                          OctetAt(record, at) + ")");
    runLeaves = true;
  }
  // The UTF-8 check and the read-back run only when no earlier reason was found, so a clause never
  // joins them to another reason.
  if (why.empty() && !translation.empty()) {
    if (const std::size_t at = FirstIllFormedUtf8(translation); at != std::string_view::npos) {
      AppendReason(why, "carry over octets that are not UTF-8 (" + iso2709::PlacedOctet(translation, at) +
                            " of the translation)");
      runLeaves = true;
    }
  }
  // A read-back difference leaves runLeaves false, so a run that changes such a record writes it
  // in UTF-8 as the record object reads it.
  if (why.empty() && !translation.empty()) why = TranslationReadBackDifference(record, translation, loaded);
  if (why.empty()) {
    // stored is a view, so the caller must keep translation alive for as long as the form is used.
    form.stored = translation;
    form.translated = true;
  } else {
    form.whyAsItCame = std::move(why);
    form.runLeavesIt = runLeaves;
  }
  return form;
}

}  // namespace tamsel
