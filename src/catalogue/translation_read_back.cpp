#include "catalogue/translation_read_back.h"

#include <algorithm>
#include <vector>

#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
#include "charsets/marc8_to_unicode.h"
#include "marc/iso2709_directory.h"
#include "marc/iso2709_place.h"
#include "marc/iso2709_structure.h"
#include "marc/record_tag_kinds.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {
namespace {

struct RawField {
  std::string_view tag;
  std::string_view text;  // its data, one terminator at its end aside
};

// The fields as the directory places them, in its order; false when the
// directory does not read to its end as it stands. The 066, which names the
// sets of a MARC-8 record, has no place in its translation.
bool FieldsOf(std::string_view record, bool leaveOut066, std::vector<RawField>& fields) {
  iso2709::DirectoryWalk walk(record);
  for (iso2709::DirectoryField field; walk.Next(field);) {
    std::string_view text = field.Data;
    if (!text.empty() && text.back() == iso2709::kEndOfField) text.remove_suffix(1);
    if (leaveOut066 && field.Tag == "066") continue;
    fields.push_back({field.Tag, text});
  }
  return walk.Sound();
}

// The first octet of the record's data that no directory entry reaches (the
// record terminator aside); npos when there is none.
std::size_t FirstOctetOfNoField(std::string_view record) {
  iso2709::DirectoryWalk walk(record);
  const std::size_t base = walk.Base();
  if (base == 0 || base >= record.size()) return std::string_view::npos;
  std::vector<bool> reached(record.size() - base, false);
  for (iso2709::DirectoryField field; walk.Next(field);) {
    for (std::size_t i = 0; i < field.Data.size(); ++i) reached[field.Offset - base + i] = true;
  }
  const std::size_t end = record.back() == iso2709::kEndOfRecord ? reached.size() - 1 : reached.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (!reached[i]) return base + i;
  }
  return std::string_view::npos;
}

bool IsFixedLength(std::string_view tag) { return tag.size() == 3 && tag[0] == '0' && tag[1] == '0' && tag[2] >= '5' && tag[2] <= '8'; }

// The leader but for its lengths and its character coding.
bool SameLeader(std::string_view a, std::string_view b) {
  if (a.size() < iso2709::kLeaderLength || b.size() < iso2709::kLeaderLength) return false;
  for (std::size_t i = 0; i < iso2709::kLeaderLength; ++i) {
    if (i < 5 || i == 9 || (i >= 12 && i < 17)) continue;
    if (a[i] != b[i]) return false;
  }
  return true;
}

std::string Changes(std::string_view what) { return "change what its fields hold (" + std::string(what) + ")"; }

// MARC-8 field text as the characters it keys, in the order keyed: each
// character as the one character it is alone (a mark before the letter it
// was keyed before), whatever set and escape named it; delimiters, subfield
// codes, blanks and octets no set reads as they are. Empty subfields are
// left out: whether they stay is the comparison of the fields' own.
std::string KeyedCharacters(std::string_view text, bool variantV) {
  std::string keyed;
  keyed.reserve(text.size() * 2);
  std::size_t codeEnd = std::string::npos;  // where the last subfield's code ends, while nothing follows it
  for (Marc8FieldPieces pieces(text);; pieces.Next()) {
    const std::string_view piece = pieces.Piece();
    const Marc8Designation g0 = ParseMarc8Designation(pieces.G0());
    const Marc8Designation g1 = ParseMarc8Designation(pieces.G1());
    for (std::size_t i = 0; i < piece.size();) {
      const auto octet = static_cast<unsigned char>(piece[i]);
      if (octet == 0x1F) {
        if (codeEnd == keyed.size()) keyed.resize(keyed.size() - 2);
        keyed.append(piece.substr(i, 2));
        codeEnd = keyed.size();
        i += 2;
        continue;
      }
      const Marc8Designation& set = octet < 0x80 ? g0 : g1;
      const std::size_t width = set.set == Marc8Set::kEastAsian ? 3 : 1;
      bool changed = false;
      if (octet <= 0x20 || octet == 0x7F || i + width > piece.size() ||
          !AppendMarc8Character(set, variantV, piece.substr(i, width), keyed, changed)) {
        keyed.push_back(static_cast<char>(octet));
        ++i;
        continue;
      }
      i += width;
    }
    if (pieces.Last()) break;
  }
  if (codeEnd == keyed.size() && codeEnd >= 2) keyed.resize(keyed.size() - 2);
  return keyed;
}

}  // namespace

std::string TranslationReadBackDifference(std::string_view record, std::string_view translation,
                                          const Utf8MarcRecordClass& loaded) {
  if (const std::size_t at = FirstOctetOfNoField(record); at != std::string_view::npos) {
    return "leave out data that no directory entry reaches (" + iso2709::PlacedOctet(record, at) + " at offset " +
           std::to_string(at) + " of the catalogue record)";
  }
  std::vector<RawField> before;
  std::vector<RawField> after;
  if (!FieldsOf(record, true, before) || !FieldsOf(translation, false, after)) {
    return Changes("its directory");
  }
  // Every change is named, each field once with all that changes in it.
  std::string changes;
  const auto add = [&changes](const std::string& change) {
    // Two fields of a tag that change alike are said once.
    if (("; " + changes + "; ").find("; " + change + "; ") != std::string::npos) return;
    changes.append(changes.empty() ? "" : "; ").append(change);
  };
  if (!SameLeader(record, translation)) add("the leader");
  FieldTextTranslator translator;
  translator.characterSetIn = loaded.InputSet();
  translator.useDoubleWidthDiacritics = loaded.UseDoubleWidthDiacritics();
  // The translation read back into MARC-8: what the translation itself
  // changes (a mark keyed before no letter lands on the one before it)
  // reads back otherwise than it was keyed.
  const bool variantV = loaded.InputSet() == CharacterSet::kMarc8VariantV;
  FieldTextTranslator back;
  back.characterSetOut = CharacterSet::kMarc8;
  back.useDoubleWidthDiacritics = loaded.UseDoubleWidthDiacritics();
  std::string indicators;
  std::string text;
  std::string readBack;
  std::string setCodes;
  const auto keyedAsBefore = [&](std::string_view tag, std::string_view keyed) {
    readBack = text;
    bool changed = false;
    bool error = false;
    back.TranslateUtf82MarcOneField(setCodes, tag, readBack, changed, error);
    return !error && KeyedCharacters(readBack, false) == KeyedCharacters(keyed, variantV);
  };
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < common; ++i) {
    const RawField& b = before[i];
    const RawField& a = after[i];
    if (b.tag != a.tag) {
      // The fields after it no longer answer each other.
      add("field " + std::to_string(i + 1) + ": " + std::string(a.tag) + " where it holds " + std::string(b.tag));
      return Changes(changes);
    }
    const std::string tag(b.tag);
    bool changed = false;
    bool error = false;
    if (record_tags::IsControlTag(tag)) {
      text.assign(b.text);
      indicators.clear();
      if (IsFixedLength(tag)) {
        if (text != a.text) add(tag + ": its text");
        continue;
      }
      translator.TranslateMarc2Utf8OneField(loaded.MarcRecordFormat(), tag, indicators, text, changed, error);
      if (text != a.text || !keyedAsBefore(tag, b.text)) add(tag + ": its text");
      continue;
    }
    indicators.assign(b.text.substr(0, 2));
    text.assign(b.text.substr(std::min<std::size_t>(2, b.text.size())));
    translator.TranslateMarc2Utf8OneField(loaded.MarcRecordFormat(), tag, indicators, text, changed, error);
    // The indicators as the translation gives them (a nonfiling count of
    // octets becomes one of characters).
    const bool sameIndicators = a.text.substr(0, std::min<std::size_t>(2, a.text.size())) == indicators;
    const bool sameSubfields = a.text.substr(std::min<std::size_t>(2, a.text.size())) == text &&
                               keyedAsBefore(tag, b.text.substr(std::min<std::size_t>(2, b.text.size())));
    if (!sameIndicators && !sameSubfields) {
      add(tag + ": its indicators and subfields");
    } else if (!sameIndicators) {
      add(tag + ": its indicators");
    } else if (!sameSubfields) {
      add(tag + ": its subfields");
    }
  }
  if (before.size() != after.size()) {
    add(std::to_string(after.size()) + " fields where it holds " + std::to_string(before.size()));
  }
  return changes.empty() ? std::string() : Changes(changes);
}

}  // namespace tamsel
