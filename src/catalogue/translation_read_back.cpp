#include "catalogue/translation_read_back.h"

#include <vector>

#include "charsets/field_translator.h"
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
  if (!SameLeader(record, translation)) return Changes("the leader");
  FieldTextTranslator translator;
  translator.characterSetIn = loaded.InputSet();
  translator.useDoubleWidthDiacritics = loaded.UseDoubleWidthDiacritics();
  std::string indicators;
  std::string text;
  for (std::size_t i = 0; i < before.size() || i < after.size(); ++i) {
    if (i >= before.size() || i >= after.size()) {
      return Changes(std::to_string(after.size()) + " fields where it holds " + std::to_string(before.size()));
    }
    const RawField& b = before[i];
    const RawField& a = after[i];
    if (b.tag != a.tag) {
      return Changes("field " + std::to_string(i + 1) + ": " + std::string(a.tag) + " where it holds " +
                     std::string(b.tag));
    }
    const std::string tag(b.tag);
    bool changed = false;
    bool error = false;
    if (record_tags::IsControlTag(tag)) {
      text.assign(b.text);
      indicators.clear();
      if (!IsFixedLength(tag)) translator.TranslateMarc2Utf8OneField(loaded.MarcRecordFormat(), tag, indicators, text, changed, error);
      if (text != a.text) return Changes(tag + ": its text");
      continue;
    }
    indicators.assign(b.text.substr(0, 2));
    text.assign(b.text.substr(std::min<std::size_t>(2, b.text.size())));
    translator.TranslateMarc2Utf8OneField(loaded.MarcRecordFormat(), tag, indicators, text, changed, error);
    if (a.text.substr(0, std::min<std::size_t>(2, a.text.size())) != indicators) return Changes(tag + ": its indicators");
    if (a.text.substr(std::min<std::size_t>(2, a.text.size())) != text) return Changes(tag + ": its subfields");
  }
  return {};
}

}  // namespace tamsel
