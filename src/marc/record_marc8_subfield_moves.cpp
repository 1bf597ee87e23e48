// Subfields of a record held in MARC-8 keep their characters when they
// change places. A subfield starts in the default sets, except one that
// directly follows an escape at the end of the subfield before it: it starts
// in the sets that escape named (Marc8FieldPieces). Moved, it would lose
// them and lend them to its new successor, and its Cyrillic would be read as
// Latin. So, before subfields change places, each is written to read alone.
#include "chardata/marc8_escape.h"
#include "charsets/character_set.h"
#include "charsets/marc8_field_pieces.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

void Utf8MarcRecordClass::KeepMarc8SetsOfSubfields(FieldEntry& f) {
  if (!IsMarc8Family(CharacterSetOut_)) return;
  bool escape = false;
  std::size_t live = 0;
  for (int i = f.FirstSubfield; i >= 0 && i <= f.HighestSubfield; i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
    const SubfieldEntry& s = f.Subfields[static_cast<size_t>(i)];
    if (s.Deleted) continue;
    // A code that is not one octet would not be read back as a code.
    if (s.Code.size() != 1) return;
    ++live;
    if (!escape && s.Text.find(kMarc8Escape) != std::string::npos) escape = true;
  }
  if (!escape) return;
  std::string field;
  for (int i = f.FirstSubfield; i >= 0 && i <= f.HighestSubfield; i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
    const SubfieldEntry& s = f.Subfields[static_cast<size_t>(i)];
    if (s.Deleted) continue;
    field += kDelimiter;
    field += s.Code;
    field += s.Text;
  }
  const std::string alone = Marc8SubfieldsReadAlone(field);
  if (alone == field) return;
  // The texts between the delimiters, one for each live subfield.
  std::vector<std::string_view> texts;
  texts.reserve(live);
  for (std::size_t at = 0; at < alone.size();) {
    if (alone[at] != kDelimiter || at + 1 >= alone.size()) return;
    const std::size_t next = alone.find(kDelimiter, at + 2);
    const std::size_t end = next == std::string::npos ? alone.size() : next;
    texts.push_back(std::string_view(alone).substr(at + 2, end - at - 2));
    at = end;
  }
  if (texts.size() != live) return;
  std::size_t n = 0;
  for (int i = f.FirstSubfield; i >= 0 && i <= f.HighestSubfield; i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
    SubfieldEntry& s = f.Subfields[static_cast<size_t>(i)];
    if (s.Deleted) continue;
    const std::string_view text = texts[n++];
    if (s.Text == text) continue;
    s.Text.assign(text);
    StoreFormsContext(f, s, s.Code, s.Code == "a");
  }
}

}  // namespace tamsel
