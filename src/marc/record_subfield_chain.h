#pragma once
// Relinking the doubly linked subfield chain of a field, shared by subfield
// editing and subfield moves.
#include <cstddef>

#include "marc/utf8_marc_record.h"

namespace tamsel::record_subfields {

// Exchanges subfield c with its predecessor in the chain.
inline void SwapWithPredecessor(FieldEntry& f, int c) {
  SubfieldEntry& ce = f.Subfields[static_cast<size_t>(c)];
  const int p = ce.PreviousSubfield;
  SubfieldEntry& pe = f.Subfields[static_cast<size_t>(p)];
  const int before = pe.PreviousSubfield;
  const int after = ce.NextSubfield;
  if (before != -1) {
    f.Subfields[static_cast<size_t>(before)].NextSubfield = c;
  } else {
    f.FirstSubfield = c;
  }
  ce.PreviousSubfield = before;
  ce.NextSubfield = p;
  pe.PreviousSubfield = c;
  pe.NextSubfield = after;
  if (after != -1) {
    f.Subfields[static_cast<size_t>(after)].PreviousSubfield = p;
  } else {
    f.LastSubfield = p;
  }
}

}  // namespace tamsel::record_subfields
