/*
 * Maps a record format letter and a tag to the lower-case subfield codes that count in a heading's
 * normalized form. Bibliographic formats and the authority format "A" have their own tag tables,
 * and every other format counts all letters. Each result is a view of a string literal, so it
 * stays valid after the call.
 */
#include "normalize/heading_subfields.h"

namespace tamsel {
namespace {

// Every lower-case letter; used as the fallback list.
constexpr std::string_view kAll = "abcdefghijklmnopqrstuvwxyz";

bool OneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view t : tags) {
    if (t == tag) return true;
  }
  return false;
}

bool IsBibliographic(std::string_view format) {
  return format.size() == 1 &&
         std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos;
}

// Bibliographic lists; subject tags (6XX) get "vxyz" after their codes.
std::string_view Bibliographic(std::string_view tag) {
  // Only 6XX tags get the subdivision codes: "600" gives "abcdfgklmnoprsqtvxyz", "100" gives
  // "abcdfgklmnoprsqt".
  const bool subject = !tag.empty() && tag[0] == '6';
  if (OneOf(tag, {"100", "400", "500", "600", "700", "800"}))
    return subject ? "abcdfgklmnoprsqtvxyz" : "abcdfgklmnoprsqt";
  if (OneOf(tag, {"110", "410", "510", "610", "710", "810"}))
    return subject ? "abcdfgklmnoprstvxyz" : "abcdfgklmnoprst";
  if (OneOf(tag, {"111", "411", "511", "611", "711", "811"}))
    return subject ? "abcdefgklnpsqtvxyz" : "abcdefgklnpsqt";
  if (OneOf(tag, {"130", "440", "490", "530", "630", "730", "830"}))
    return subject ? "adfgklmnoprstvxyz" : "adfgklmnoprst";
  // None of these title tags starts with '6', so no subject suffix applies.
  if (OneOf(tag, {"210", "211", "245", "246", "740"})) return "abnp";
  if (tag == "650") return "abcdvxyz";
  if (tag == "651") return "avxyz";
  if (tag == "655") return "abvxyz";
  // An unlisted 6XX tag such as "690" gets the alphabet followed by "vxyz". Those letters are
  // already present, so a search finds the same codes.
  return subject ? "abcdefghijklmnopqrstuvwxyzvxyz" : kAll;
}

std::string_view Authority(std::string_view tag) {
  if (OneOf(tag, {"100", "400", "500", "700"})) return "abcdfgklmnoprsqtvxyz";
  if (OneOf(tag, {"110", "410", "510", "710"})) return "abcdfgklmnoprstvxyz";
  if (OneOf(tag, {"111", "411", "511", "711"})) return "abcdefgklnpsqtvxyz";
  if (OneOf(tag, {"130", "430", "530", "730"})) return "adfgklmnoprstvxyz";
  if (OneOf(tag, {"150", "450", "550", "750"})) return "abcdvxyz";
  if (OneOf(tag, {"151", "451", "551", "751"})) return "avxyz";
  if (OneOf(tag, {"155", "455", "555", "755"})) return "abvxyz";
  // Tags such as "180" or "485" count only the subdivision codes; "183" falls through to every
  // letter.
  if (tag.size() == 3 && (tag[0] == '1' || tag[0] == '4' || tag[0] == '5' || tag[0] == '7') &&
      OneOf(tag.substr(1), {"80", "81", "82", "85"}))
    return "vxyz";
  return kAll;
}

}  // namespace

// The empty format and any letter other than the bibliographic ones and "A" count every letter.
std::string_view ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag) {
  if (IsBibliographic(sFormat)) return Bibliographic(sTag);
  if (sFormat == "A") return Authority(sTag);
  return kAll;
}

}  // namespace tamsel
