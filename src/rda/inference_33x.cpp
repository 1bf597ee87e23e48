/*
 * Gathers evidence about a record's form from its leader, 008, 245 $h, 300, 305, 500, 525, 533 and
 * 007 fields into a FormEvidence, and from it completes or generates 336, 337 and 338 fields.
 * Infer33xFields drives the path: it normalizes the designation, reads the physical description,
 * works out whether the record is online, appends form-of-item hints to the extent, then
 * classifies each 007. Agreeing 007s feed the generators, and a disagreeing one can stop the run
 * before the $h is deleted or any 33X is written. Tidy33xFields runs last over the finished
 * fields.
 */
#include "rda/inference_33x.h"

#include <vector>

#include "platform/string_basics.h"
#include "rda/carrier_words.h"
#include "rda/later_steps.h"
#include "rda/rda_record_access.h"
#include "rda/vocabularies_33x.h"

namespace tamsel::RdaAbbreviations1 {
namespace {

using rda_access::ContainsNoCase;

// Out-of-range positions yield '\0', so short or empty leader and 008 texts never index past their
// end.
char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// "prefix+rest": `before` gets the part before the first "+", the return
// value the trimmed rest; false without a "+".
bool SplitAtPlus(const std::string& text, std::string& before, std::string& rest) {
  const std::size_t plus = text.find('+');
  if (plus == std::string::npos) return false;
  before = text.substr(0, plus);
  // Example: "28 cm + 1 CD" gives before "28 cm " (not trimmed) and rest "1 CD".
  rest = std::string(TrimView(std::string_view(text).substr(plus + 1)));
  return true;
}

void ReadPhysicalDescription(Utf8MarcRecordClass& record, FormEvidence& evidence) {
  if (!record.FldFindFirst("300")) {
    // Without a 300, extent, 300 $b, 300 $c and accompanying all stay empty.
    evidence.only305 = record.FldFindFirst("305");
    return;
  }
  rda_access::FirstSubfieldText(record, "a", evidence.extent);
  const bool hasB = rda_access::FirstSubfieldText(record, "b", evidence.text300b);
  const bool hasC = rda_access::FirstSubfieldText(record, "c", evidence.text300c);
  std::string e;
  // Accompanying text is taken from $e when present; otherwise from the part after "+" in $c; only
  // without a $c from the "+" in $b.
  if (rda_access::FirstSubfieldText(record, "e", e)) {
    evidence.accompanying = e;
  } else if (hasC) {
    // The copy is needed because SplitAtPlus writes into text300c, which would otherwise also be
    // the text it is still reading; without a "+" text300c is left as it was.
    const std::string c = evidence.text300c;
    SplitAtPlus(c, evidence.text300c, evidence.accompanying);
  } else if (hasB) {
    const std::string b = evidence.text300b;
    SplitAtPlus(b, evidence.text300b, evidence.accompanying);
  }
}

// A field of `tag` that holds text, made current; an empty one is not
// written out and so counts as absent.
bool HasFieldWithText(Utf8MarcRecordClass& record, std::string_view tag) {
  for (bool found = record.FldFindFirst(tag); found; found = record.FldFindNext(tag)) {
    // On success the matching field stays current, which lets callers move straight on to its
    // subfields.
    if (!record.FldText().empty()) return true;
  }
  return false;
}

// The record says itself that it is online: an online 007, an online or
// electronic form of item, or an extent of online resources. Records that
// come without holdings (OCLC records) depend on this alone.
bool RecordIsOnline(Utf8MarcRecordClass& record, std::string_view typePair, std::string_view text008,
                    std::string_view extent) {
  const char type = At(typePair, 0);
  // Types e, f, g, k, o and r keep form of item at 008/29, the rest at 008/23; for example,
  // leader/06 'g' reads position 29.
  const char form = At(text008, std::string_view("efgkor").find(type) != std::string_view::npos ? 29 : 23);
  // An empty leader type skips the 008 test entirely.
  if (type != '\0' && (form == 'o' || form == 's')) return true;
  if (carrier_words::NamesOnlineResource(extent)) return true;
  for (bool found = record.FldFindFirst("007"); found; found = record.FldFindNext("007")) {
    if (record.FldText().starts_with("cr")) return true;
  }
  return false;
}

}  // namespace

void AddFormOfItemHints(std::string& extent, std::string_view typePair, std::string_view text008) {
  const auto hint = [&extent](char form) {
    // Form a, b or c appends " microform"; o, q or s appends " electronic resource"; any other
    // letter appends nothing.
    if (form == 'a' || form == 'b' || form == 'c') extent += " microform";
    if (form == 'o' || form == 'q' || form == 's') extent += " electronic resource";
  };
  const char type = At(typePair, 0);
  if (type == 'a' || type == 'c' || type == 'd' || type == 'p') hint(At(text008, 23));
  // A pair found within "ab ai as" also has 008/22 read, so both positions may append: pair "as"
  // with 008/23 'a' and 008/22 'o' gets " microform electronic resource".
  if (typePair.size() == 2 && std::string_view("ab ai as").find(typePair) != std::string_view::npos) {
    hint(At(text008, 22));
  }
}

void Tidy33xFields(Utf8MarcRecordClass& record) {
  // The first field of each tag as written out: empty ones are passed over.
  const std::string media =
      HasFieldWithText(record, "337") ? rda_access::FirstSubfieldNorm(record, "a") : std::string();
  // Each HasFieldWithText call leaves that field current, which is why the subfield searches that
  // follow act on the 336 or 338 just found.
  if (media == "MICROFORM" && HasFieldWithText(record, "336") && record.SfdFindFirst("a") &&
      record.SfdNorm() == "OTHER") {
    record.SetSfdText("text");
    if (record.SfdFindFirst("b")) record.SetSfdText("txt");
  }
  if (media == "UNMEDIATED" && HasFieldWithText(record, "338") && record.SfdFindFirst("a") &&
      record.SfdNorm() == "OTHER" && record.SfdFindFirst("b") && record.SfdText() != "nz") {
    record.SetSfdText("nz");
  }
}

bool Infer33xFields(Utf8MarcRecordClass& record, bool& useBothAandB, bool onlineLocation, bool microformLocation,
                    bool& changed, std::string_view /*text*/) {
  FormEvidence evidence;
  evidence.onlineLocation = onlineLocation;
  evidence.microformLocation = microformLocation;
  std::string agreeing007;
  int gmdField = -1;
  int gmdSubfield = -1;
  const std::string& format = record.MarcRecordFormat();
  if (format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos) {
    evidence.typePair = record.GetLeaderValue(6, 2);
    std::string text008 = record.FldFindFirst("008") ? record.FldText() : std::string();
    // Padding to 40 characters lets the form-of-item positions 22, 23 and 29 be read even from a
    // short 008.
    text008.resize(std::max<std::size_t>(text008.size(), 40), ' ');

    if (record.FldFindFirst("245") && record.SfdFindFirst("h")) {
      const std::string input = record.SfdNorm();
      evidence.firstStageGmd = NormalizeGmd(input);
      evidence.gmd = SecondStageGmd(evidence.firstStageGmd, record.Get008Value(6, 1));
      // The $h position is kept only when normalization changed or emptied it: "DVD" becomes
      // "VIDEORECORDING" and is marked for deletion, while an $h already reading "VIDEORECORDING"
      // stays.
      if (evidence.gmd.empty() || input != evidence.gmd) {
        gmdField = record.FldPointer();
        gmdSubfield = record.SfdPointer();
      }
    }
    ReadPhysicalDescription(record, evidence);
    // A caller's online location wins; only without it does the record's own evidence decide.
    if (!evidence.onlineLocation) {
      evidence.onlineLocation = RecordIsOnline(record, evidence.typePair, text008, evidence.extent);
    }
    // Hints are appended after the online check, so RecordIsOnline sees the 300 $a alone.
    AddFormOfItemHints(evidence.extent, evidence.typePair, text008);
    std::vector<int> fields;
    rda_access::FieldsWithTag(record, "500", fields);
    for (const int field : fields) {
      record.SetFldPointer(field);
      const std::string note = record.FldText();
      // Only notes under 300 characters that contain "accompanied by" join the accompanying text,
      // each prefixed by a space.
      if (ContainsNoCase(note, "accompanied by") && note.size() < 300) evidence.accompanying += " " + note;
    }
    // The whole 525 text is appended directly to the extent, without a separator.
    if (record.FldFindFirst("525") && record.SfdFindFirst("a")) evidence.extent += record.FldText();
    if (record.FldFindFirst("533") && record.SfdFindFirst("a")) evidence.extent += " microform";

    bool disagreeing = false;
    rda_access::FieldsWithTag(record, "007", fields);
    for (const int field : fields) {
      record.SetFldPointer(field);
      const std::string text007 = record.FldText();
      // An empty 007 is not written out; a category that no test accepts
      // (a globe, notated music) disagrees.
      if (text007.empty()) continue;
      switch (Classify007(record, text007, evidence)) {
        case Field007Kind::Agreeing:
          if (!agreeing007.empty()) agreeing007 += "//";
          // For example, two agreeing 007s "cr" and "sd" give "007:cr//007:sd".
          agreeing007 += "007:" + text007;
          break;
        case Field007Kind::Accompanying: break;
        case Field007Kind::Disagreeing: disagreeing = true; break;
      }
    }
    // A 007 that fits nothing: no 33X field is made, and the $h that would
    // have been replaced by them stays.
    if (disagreeing && !(evidence.gmd == "ELECTRONIC RESOURCE" && IsSoundFile(record))) return false;
    if (gmdField >= 0) {
      record.SetFldPointer(gmdField);
      record.SetSfdPointer(gmdSubfield);
      // The remembered position is re-checked for code "h" because the 007 tests moved the
      // record's cursors; DeleteTitleGmd also removes the same designation from paired 880s.
      if (record.SfdCode() == "h") DeleteTitleGmd(record);
    }
  }

  // An existing 336 with text is completed against the content-type vocabulary; only a missing or
  // empty one is generated from the designation and the agreeing 007s.
  if (HasFieldWithText(record, "336")) {
    Complete33xFields(useBothAandB, "336", record, ContentTypes());
  } else {
    Generate336(record, evidence.gmd, useBothAandB, agreeing007, changed);
  }
  if (HasFieldWithText(record, "337")) {
    Complete33xFields(useBothAandB, "337", record, MediaTypes());
  } else {
    Generate337(record, evidence.gmd, useBothAandB, agreeing007, changed);
  }
  if (HasFieldWithText(record, "338")) {
    Complete33xFields(useBothAandB, "338", record, CarrierTypes());
  } else {
    Generate338(record, evidence.gmd, evidence.firstStageGmd, useBothAandB, agreeing007, changed);
  }
  // Tidying runs after all three tags exist, so it sees generated and completed fields alike.
  Tidy33xFields(record);
  return true;
}

}  // namespace tamsel::RdaAbbreviations1
