// The text of a field as the read-only walk and FldText give it.
#include "marc/record_walk.h"

#include "marc/record_tag_kinds.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

// Both comparison forms are read through the record that owns the entry, not from the entry
// itself.
const std::string& RecordSubfield::Norm() const { return record_->StoredNorm(*entry_); }

const std::string& RecordSubfield::NormNaco() const { return record_->StoredNaco(*entry_); }

std::string RecordField::Text() const {
  std::string out;
  AppendText(out);
  return out;
}

void RecordField::AppendText(std::string& out) const {
  const FieldEntry& f = *entry_;
  // A control field, told by a tag that starts with "00", gives the text of its first subfield
  // alone, with no delimiter or code. It gives nothing when that index is out of range.
  if (record_tags::IsControlTag(f.Tag)) {
    if (f.FirstSubfield < 0 || f.FirstSubfield > f.HighestSubfield) return;
    out += f.Subfields[static_cast<std::size_t>(f.FirstSubfield)].Text;
    return;
  }
  // Other fields give each live subfield as delimiter, code and text: codes "a" and "b" with texts
  // "X" and "Y" give delimiter, "aX", delimiter, "bY".
  for (const RecordSubfield& s : Subfields()) {
    out.push_back(Utf8MarcRecordClass::kDelimiter);
    out += s.Code();
    out += s.Text();
  }
}

}  // namespace tamsel
