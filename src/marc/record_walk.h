#pragma once
// A read-only walk over a record's live fields and subfields, in record
// order, that neither needs nor moves the record's cursor, so code that only
// reads can take the record as `const Utf8MarcRecordClass&`:
//
//   for (const RecordField& field : record.LiveFields()) {
//     if (field.Tag() != "650") continue;
//     for (const RecordSubfield& sf : field.Subfields()) {
//       if (sf.Code() == "a") Use(sf.Text(), sf.Norm());  // stored forms
//     }
//   }
//
// Deleted fields and subfields are left out. A view is valid until the
// record changes (an edit may reallocate the arrays it points into).
// RecordField::Index() and RecordSubfield::Index() are the values
// SetFldPointer and SetSfdPointer take, for code that goes on to edit.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "marc/record_entries.h"

namespace tamsel {

class Utf8MarcRecordClass;

// One live subfield.
class RecordSubfield {
 public:
  RecordSubfield(const Utf8MarcRecordClass& record, const SubfieldEntry& entry, int index)
      : record_(&record), entry_(&entry), index_(index) {}
  int Index() const { return index_; }
  const std::string& Code() const { return entry_->Code; }
  const std::string& Text() const { return entry_->Text; }
  // The comparison forms stored with the subfield (SfdNorm, SfdNormNaco).
  const std::string& Norm() const;
  const std::string& NormNaco() const;
  bool Boolean1() const { return entry_->SfdBoolean1; }
  bool Boolean2() const { return entry_->SfdBoolean2; }
  const SubfieldEntry& Entry() const { return *entry_; }

 private:
  const Utf8MarcRecordClass* record_;
  const SubfieldEntry* entry_;
  int index_;
};

// Steps along a chain of entries (next index, -1 at the end), leaving out
// deleted ones unless asked to keep them. A broken chain cannot make the walk go on for ever: it takes
// at most as many steps as there are entries.
template <class Entry, class View, int Entry::*Next>
class LiveChainIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = View;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = View;

  LiveChainIterator() = default;
  LiveChainIterator(const Utf8MarcRecordClass& record, const std::vector<Entry>& entries, int bound, int first,
                    bool withDeleted = false)
      : record_(&record), entries_(&entries), bound_(bound), index_(first), stepsLeft_(bound),
        withDeleted_(withDeleted) {
    if (!Valid()) index_ = -1;
    SkipDeleted();
  }
  View operator*() const { return View(*record_, (*entries_)[static_cast<std::size_t>(index_)], index_); }
  LiveChainIterator& operator++() {
    Step();
    SkipDeleted();
    return *this;
  }
  LiveChainIterator operator++(int) {
    LiveChainIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LiveChainIterator& other) const { return index_ == other.index_; }
  bool operator!=(const LiveChainIterator& other) const { return index_ != other.index_; }

 private:
  bool Valid() const {
    return index_ >= 0 && index_ < bound_ && static_cast<std::size_t>(index_) < entries_->size() && stepsLeft_ > 0;
  }
  void Step() {
    index_ = (*entries_)[static_cast<std::size_t>(index_)].*Next;
    --stepsLeft_;
    if (!Valid()) index_ = -1;
  }
  void SkipDeleted() {
    while (!withDeleted_ && index_ != -1 && (*entries_)[static_cast<std::size_t>(index_)].Deleted) Step();
  }
  const Utf8MarcRecordClass* record_ = nullptr;
  const std::vector<Entry>* entries_ = nullptr;
  int bound_ = 0;
  int index_ = -1;
  int stepsLeft_ = 0;
  bool withDeleted_ = false;
};

// The live subfields of one field, in order.
class RecordSubfieldRange {
 public:
  using Iterator = LiveChainIterator<SubfieldEntry, RecordSubfield, &SubfieldEntry::NextSubfield>;
  RecordSubfieldRange(const Utf8MarcRecordClass& record, const FieldEntry& field) : record_(&record), field_(&field) {}
  Iterator begin() const {
    return Iterator(*record_, field_->Subfields, field_->HighestSubfield + 1, field_->FirstSubfield);
  }
  Iterator end() const { return Iterator(); }
  bool empty() const { return begin() == end(); }

 private:
  const Utf8MarcRecordClass* record_;
  const FieldEntry* field_;
};

// One live field.
class RecordField {
 public:
  RecordField(const Utf8MarcRecordClass& record, const FieldEntry& entry, int index)
      : record_(&record), entry_(&entry), index_(index) {}
  int Index() const { return index_; }
  const std::string& Tag() const { return entry_->Tag; }
  // "" for a control field.
  const std::string& Indicators() const { return entry_->Indicators; }
  bool IsControl() const { return entry_->IsControl; }
  bool Changed() const { return entry_->Changed; }
  bool Boolean1() const { return entry_->FldBoolean1; }
  bool Boolean2() const { return entry_->FldBoolean2; }
  RecordSubfieldRange Subfields() const { return RecordSubfieldRange(*record_, *entry_); }
  // The field text as FldText gives it for the field.
  std::string Text() const;
  // The same text, appended to `out` (a reused buffer keeps its room).
  void AppendText(std::string& out) const;
  const FieldEntry& Entry() const { return *entry_; }

 private:
  const Utf8MarcRecordClass* record_;
  const FieldEntry* entry_;
  int index_;
};

// The live fields of a record, in record order (the deleted ones too where
// asked: they keep their places in that order).
class RecordFieldRange {
 public:
  using Iterator = LiveChainIterator<FieldEntry, RecordField, &FieldEntry::NextField>;
  RecordFieldRange(const Utf8MarcRecordClass& record, const std::vector<FieldEntry>& fields, int count, int first,
                   bool withDeleted = false)
      : record_(&record), fields_(&fields), count_(count), first_(first), withDeleted_(withDeleted) {}
  Iterator begin() const { return Iterator(*record_, *fields_, count_, first_, withDeleted_); }
  Iterator end() const { return Iterator(); }
  bool empty() const { return begin() == end(); }

 private:
  const Utf8MarcRecordClass* record_;
  const std::vector<FieldEntry>* fields_;
  int count_;
  int first_;
  bool withDeleted_;
};

}  // namespace tamsel
