#pragma once
// The base record's 880s as they stood before the remove list, so that a
// field that stays in the record keeps its vernacular text: the remove list
// may take a field's 880s (880 on the list) or the field itself, for the
// transfer to bring the other record's in their place, but where the other
// record has none for the field (its counterpart reads otherwise, or it has
// no such field), or none in a script the base record's held, the base
// record's own come back.
#include <string>
#include <vector>

#include "run/transfer/scripts_880.h"

namespace tamsel {

class Utf8MarcRecordClass;
struct TransferWork;

class BaseVernacular {
 public:
  BaseVernacular() = default;
  // The record's live 880s, each with the regular field it answers (as
  // record_links.h reads links). The record's cursor stays where it was.
  explicit BaseVernacular(Utf8MarcRecordClass& record);

  struct Entry {
    int Index = -1;  // the 880's own index in the record
    std::string Indicators;
    std::string Text;       // with its $6
    std::string Subfield6;  // "" without one
    std::string Content;    // the code and NACO form of each subfield but the $6
    Scripts880 Scripts;
    // The regular field the 880 answers: -1 for none (occurrence 00, no
    // $6, or a tag that no field of its number carries).
    int FieldIndex = -1;
    std::string FieldSubfield6;  // the field's own $6
  };
  const std::vector<Entry>& Entries() const { return entries_; }

  // The regular fields the 880s answer, in record order.
  struct Field {
    int Index;
    std::string Tag;
    std::string Naco;
  };
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  std::vector<Entry> entries_;
  std::vector<Field> fields_;
};

// After the transfer: every 880 of `before` that the base record no longer
// holds and whose text no 880 of the record says comes back, unless its
// field is gone (the remove list or the transfer took it, and no field that
// reads the same, as a partner does in the 880 transfer, came back) or the
// field's 880s from the transfer hold its script (the other record's stand
// in its place). It joins the link its
// field has, or a new one (`work.Running880Number` + 1); an 880 of no
// regular field comes back as one (occurrence 00). True when any came back.
bool GiveBackTakenVernacular(TransferWork& work, const BaseVernacular& before);

}  // namespace tamsel
