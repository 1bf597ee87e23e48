/*
 * Turns the text of 245 $h into a standard general material designation in two table-driven
 * stages, and judges each 007 field against the rest of the record. Classify007 first asks
 * Is007ConsistentWithRecord whether the 007's category letter fits the leader type, the
 * designation or the location hints. Failing that, it asks Is007DescribedByText whether the extent
 * or the accompanying-material text names such a carrier, and ClassifyAccompanying007 settles the
 * case where both texts do. The tables are matched whole and in order, so the first equal row
 * decides.
 */
#include <array>

#include "rda/carrier_words.h"
#include "rda/inference_33x.h"
#include "rda/rda_record_access.h"

namespace tamsel::RdaAbbreviations1 {
namespace {

using rda_access::Contains;
using rda_access::ContainsNoCase;

// One table row: an exact designation text and what it becomes; an empty result drops the
// designation, as for printed text.
struct GmdRow {
  std::string_view input;
  std::string_view result;
};

// Compared against the whole $h text with case-sensitive equality, never by substring; an input
// found in no row passes through unchanged.
constexpr GmdRow kFirstStage[] = {
    {"BILDMATERIAL", "GRAPHIC"}, {"FLASH CARD", "GRAPHIC"}, {"PICTURE", "GRAPHIC"}, {"POSTER", "GRAPHIC"},
    {"TRANSPARENCY", "GRAPHIC"},
    {"BILDTONTRAGER", "VIDEORECORDING"}, {"BLU RAY DISC", "VIDEORECORDING"},
    {"BLU RAY VIDEO DISC", "VIDEORECORDING"}, {"DVD", "VIDEORECORDING"}, {"DVD VIDEORECORDING", "VIDEORECORDING"},
    {"ENREGISTREMENT VIDEO", "VIDEORECORDING"}, {"IMAGES ANIMEES", "VIDEORECORDING"},
    {"VIDEO RECORDING", "VIDEORECORDING"}, {"VIDEODISC", "VIDEORECORDING"}, {"VIDEOGRABACION", "VIDEORECORDING"},
    {"VIDEOPOSNETEK", "VIDEORECORDING"}, {"VIDEORECORDING DVD", "VIDEORECORDING"},
    {"COMPACT DISC", "SOUND RECORDING"}, {"CD", "SOUND RECORDING"}, {"ENREGISTREMENT SONORE", "SOUND RECORDING"},
    {"PHONODISC", "SOUND RECORDING"}, {"PHONORECORD", "SOUND RECORDING"}, {"PERFORMED MUSIC", "SOUND RECORDING"},
    {"SOUND RECORDING CD", "SOUND RECORDING"}, {"TONTRAGER", "SOUND RECORDING"},
    {"ELECTRONIC RESOURCE VIDEO", "ELECTRONIC RESOURCE"}, {"EKELTRONISCHE RESSOURCE", "ELECTRONIC RESOURCE"},
    {"ELEKTRONISCHE DATEN", "ELECTRONIC RESOURCE"}, {"ELEKTRONISCHE MIDDELEN", "ELECTRONIC RESOURCE"},
    {"EKELTRONISK RESSURS", "ELECTRONIC RESOURCE"}, {"ELECTRONIC REPRODUCTION", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC JOURNAL", "ELECTRONIC RESOURCE"}, {"ELEKTRONISK RESSURS", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC BOOK", "ELECTRONIC RESOURCE"}, {"ELECTRONIC RECORD", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC REFERNCE", "ELECTRONIC RESOURCE"}, {"ELECTRONIC RESORURCE", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC RESOUCE", "ELECTRONIC RESOURCE"}, {"RESSOURCE ELECTRONIQUE", "ELECTRONIC RESOURCE"},
    {"RECURSO ELECTRONICO", "ELECTRONIC RESOURCE"},
    {"MICROFICHE", "MICROFORM"}, {"MIKROFORM", "MICROFORM"},
    {"TEXTE IMPRIME", ""}, {"TEXTO IMPRESO", ""}, {"TEXT LARGE PRINT", ""},
};

// Applied to the first-stage result, so it catches spellings the first table leaves alone: "BLURAY
// VIDEO DISC" passes the first stage unchanged and becomes "VIDEORECORDING" here.
constexpr GmdRow kSecondStage[] = {
    {"BLURAY VIDEO DISC", "VIDEORECORDING"},     {"ELECTRONIC REFERENCE", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC RESORUCE", "ELECTRONIC RESOURCE"}, {"ELEKTRONISCHE RESSOURCE", "ELECTRONIC RESOURCE"},
    {"PHONOTAPE", "SOUND RECORDING"},            {"PHONOTAPE CASSETTE", "SOUND RECORDING"},
    {"SLIDE SET", "SLIDE"},                      {"SLIDES", "SLIDE"},
};

// The category is the 007's first character; an empty 007 yields '\0', which every switch below
// sends to its default of false.
char Category(std::string_view text007) { return text007.empty() ? '\0' : text007[0]; }

}  // namespace

std::string NormalizeGmd(std::string_view text) {
  for (const GmdRow& row : kFirstStage) {
    if (text == row.input) return std::string(row.result);
  }
  return std::string(text);
}

std::string SecondStageGmd(std::string_view firstStage, std::string_view position008_06) {
  for (const GmdRow& row : kSecondStage) {
    if (firstStage == row.input) return std::string(row.result);
  }
  // "MUSIQUE" is dropped only when 008/06 is exactly "c"; with any other 008/06 it passes on
  // unchanged.
  if (firstStage == "MUSIQUE" && position008_06 == "c") return {};
  return std::string(firstStage);
}

bool Is007ConsistentWithRecord(std::string_view text007, std::string_view typePair, std::string_view gmd,
                               bool only305, bool onlineHint, bool microformHint) {
  // Only leader/06 is tested; an empty pair gives '\0', which matches no type letter below.
  const char type = typePair.empty() ? '\0' : typePair[0];
  switch (Category(text007)) {
    case 'a': return type == 'e' || type == 'f';
    // Either hint is enough for a computer 007: an online location, or a designation that contains
    // "ELECTRONIC RESOURCE" after normalization.
    case 'c': return onlineHint || Contains(gmd, "ELECTRONIC RESOURCE");
    case 'g': return ContainsNoCase(gmd, "filmstrip");
    case 'h': return ContainsNoCase(gmd, "microf") || microformHint;
    // A graphic's own 007 describes it whatever its designation says.
    case 'k': return type == 'k' || ContainsNoCase(gmd, "picture") || ContainsNoCase(gmd, "graphic");
    // only305 is true when the record has no 300 but does have a 305, so a sound 007 is then
    // accepted for any leader type.
    case 's': return only305 || type == 'i' || type == 'j';
    case 't': return type == 'a';
    case 'v': return type == 'g' || Contains(gmd, "VIDEO");
    default: return false;
  }
}

bool Is007DescribedByText(Utf8MarcRecordClass& record, std::string_view text007, std::string_view mainText,
                          std::string_view secondaryText, bool onlineValue) {
  // Words are found inside longer words too ("print" in "printed"), save in
  // those that name something else ("albumen" holds no album;
  // carrier_words.h).
  const auto mainHas = [&](std::initializer_list<std::string_view> words) {
    return carrier_words::ContainsAnyWithin(mainText, words, true);
  };
  const auto framedHasCd = [&] {
    // The normalized text is framed with spaces so that "CD" counts only as a whole word: "1 CD"
    // matches, while "CDS" or "ABCD" do not.
    const std::string framed = " " + record.NormString(mainText, true, "V") + " ";
    return Contains(framed, " CD ");
  };
  switch (Category(text007)) {
    case 'a': return mainHas({"map", "atlas"}) || carrier_words::ContainsWithin(secondaryText, "map", true);
    case 'c':
      // A carrier word in the main text, or "digital" or "PDF" in the secondary text, settles it.
      // Otherwise the caller's online value decides. Classify007 passes false for the extent and
      // the online location for the accompanying text.
      if (mainHas({"computer dis", "disc", "disk", "computer las"}) || framedHasCd() || mainHas({"dvd"}) ||
          carrier_words::ContainsWithin(secondaryText, "digital", true) ||
          carrier_words::ContainsWithin(secondaryText, "PDF", false)) {
        return true;
      }
      return onlineValue;
    case 'g': return mainHas({"slide", "filmstrip", "fr.", "frame", "transparency"});
    case 'h': return mainHas({"microf"});
    case 'k':
      return mainHas({"poster", "picture", "graphic", "chart", "drawing", "program", "decal", "post card", "postcard",
                      "print", "sheet", "photograph", "album"});
    case 'm': return mainHas({"dvd", "film"});
    // Sound and video categories both accept "dvd", "cassette", "disc", "disk" and a whole-word
    // CD, so one extent such as "1 disc" can describe either kind of 007.
    case 's': return mainHas({"sound", "audio", "dvd", "cassette", "disc", "disk"}) || framedHasCd();
    case 'v': return mainHas({"video", "dvd"}) || framedHasCd() || mainHas({"cassette", "disc", "disk"});
    default: return false;
  }
}

int ClassifyAccompanying007(std::string_view text007, std::string_view typePair, std::string_view accompanying) {
  const bool music = !typePair.empty() && typePair[0] == 'j';
  // Yields 2 only for a video 007 in a record whose leader/06 is 'j' and whose accompanying text
  // mentions video; every other input gives 0.
  return Category(text007) == 'v' && music && ContainsNoCase(accompanying, "video") ? 2 : 0;
}

// Example: a music record (leader/06 'j', designation "SOUND RECORDING") with a video 007, extent
// "1 audio disc" and accompanying "1 videodisc". The consistency test fails, because the type is
// not 'g' and the designation lacks "VIDEO". The extent describes it through "disc", and so does
// the accompanying text through "video". ClassifyAccompanying007 then returns 2, so the result is
// Accompanying.
Field007Kind Classify007(Utf8MarcRecordClass& record, std::string_view text007, const FormEvidence& evidence) {
  if (Is007ConsistentWithRecord(text007, evidence.typePair, evidence.gmd, evidence.only305, evidence.onlineLocation,
                                evidence.microformLocation)) {
    return Field007Kind::Agreeing;
  }
  // Uses the extent and 300 $b with onlineValue false, so an online location alone never makes a
  // computer 007 describe the resource itself.
  const bool describesResource =
      Is007DescribedByText(record, text007, evidence.extent, evidence.text300b, false);
  if (Is007DescribedByText(record, text007, evidence.accompanying, "", evidence.onlineLocation)) {
    // A 007 that only the accompanying text explains belongs to the accompanying material.
    if (!describesResource) return Field007Kind::Accompanying;
    return ClassifyAccompanying007(text007, evidence.typePair, evidence.accompanying) == 2 ? Field007Kind::Accompanying
                                                                                          : Field007Kind::Agreeing;
  }
  // Neither text explains the 007: it agrees only if the extent does, otherwise it disagrees.
  return describesResource ? Field007Kind::Agreeing : Field007Kind::Disagreeing;
}

}  // namespace tamsel::RdaAbbreviations1
