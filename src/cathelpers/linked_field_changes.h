#pragma once
// A change a step makes to a linked field, made to the field's 880s: taken
// before the step (the linked fields and their 880s as they stand, links
// read as record_links.h reads them), followed after it on the same record
// object, whose field indexes stay.
//
// A change is read subfield by subfield (the subfields paired by their
// codes, in order): a text changed is a stretch of whole words changed
// ("[S.l.]" to "[Place of publication not identified]", "c1999" to
// "©1999"), made in the 880's subfield of the same code and rank where the
// same words stand there; a subfield that went goes from the 880 where it
// says the same, or, a $h, where it is a designation in brackets, in any
// script ("[ėlektronnyĭ resurs]", "[電子資源]"), with the 245's punctuation
// repaired as the field's was. Punctuation alone is the 880's own. An 880
// that says the change already (the step made it there too) is left as it
// is; one that cannot take a change, its words being others ("[Б.м.]"), is
// named. A field that went takes its 880s along.
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"

namespace tamsel {

class LinkedFieldChanges {
 public:
  explicit LinkedFieldChanges(const Utf8MarcRecordClass& record);

  // Makes the changes; the indexes of the 880s that could not take them, in
  // record order. The record's cursor stays where it was.
  std::vector<int> Follow(Utf8MarcRecordClass& record) const;

 private:
  struct Subfield {
    std::string Code;
    std::string Text;
    int Index = -1;
  };
  struct Field {
    int Index = -1;
    std::string Tag;
    std::vector<Subfield> Subfields;
    std::vector<int> Vernacular;  // its 880s
  };
  static std::vector<Subfield> SubfieldsOf(const RecordField& field);
  std::vector<Field> fields_;
};

}  // namespace tamsel
