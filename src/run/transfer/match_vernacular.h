#pragma once
// The vernacular text of the two records of a match, held as one model for
// every step: each regular field with its 880s (by script), and the 880s of
// no field (occurrence 00, no $6, or a link that answers no field), built
// once, before any step, links read as link_pairs.h reads them.
//
// While the model is held, the base record's 880 fields stand aside
// (deleted, in their places), so that no step can take one from its field
// or leave one behind: a step removes a field, and its 880s go with it; the
// transfer adds or replaces a field, and the model gives it the other
// record's 880s for it; the 880 transfer gives a field that stays the other
// record's 880s in the scripts it lacks. Write puts the 880s back once, at
// the end: those that stay in their own places, new ones among the 880
// fields (AddFieldInPlace), each regular field's $6 and each 880's naming
// one link. The occurrence numbers are then given once (link_numbering.h).
//
// The rules the model keeps:
// - a field that goes takes its 880s along; a field of the base record
//   that a step took away and that comes back from the other record (a
//   field of its tag that reads the same, as a partner reads) keeps its
//   880s in the scripts the field that came lacks;
// - a field that a step of the transfer took away or replaced and that
//   does not come back has its 880s named (VernacularWritten::Gone), unless
//   the written record says what they say; a remove list's fields go
//   unsaid, as the list asks;
// - the base record's tab's remove list with 880 on it takes the base's
//   880s only to put the other record's in their place: a taken 880 comes
//   back unless the other record brings its field 880s in all its scripts;
// - a field keeps its own 880s (those the list did not take); the other
//   record's 880 with a script they lack joins its link, one whose scripts
//   they hold is the base's to say;
// - an 880 of no field comes as one of no field, unless the record holds an
//   880 that says the same; the base's own stay as they are;
// - each vernacular text is written once: an 880 of no field that says
//   what a linked 880 says goes (the linked one holds it), and a field holds
//   no two 880s that say the same;
// - an 880 of the other record that finds no place is named, unless the
//   written record holds an 880 that says the same;
// - a field whose 880s stay or come back keeps its link number; the link
//   takes the tag form its own 880s that the list did not take give it
//   ("880 $6998-21" for a "500 $6880-21."), else the field's tag, its
//   taken 880s that stay beside the other record's included (alone they
//   keep their own form), so that a second run, whose list takes
//   what the first wrote and brings the other record's, writes the same;
//   new links take the lowest free number (link_numbering.h);
// - of the base's fields of a tag that read alike, the other record's
//   field takes as its partner the one that reads as it word for word,
//   and of those (two notes of only their link read alike word for word
//   whatever they say) the one whose own 880s (those the list took
//   included) say what its own say, then the first: a field the list
//   emptied comes back after the others of its tag, not in its place.
// Two 880s say the same when their content (VernacularContent) is the
// same, as read or in the form the RDA changes give the OCLC record's (its
// 880s of no field as the change of a field of their tag would make them),
// whatever their links: linked, unlinked, linked to no field, malformed.
// A partner is a field of the same tag whose NACO form is the same (a 440
// may have an 830 without a $6 as its partner and the reverse); the OCLC
// record's fields count also in the form the RDA changes give them, since
// the catalogue record was written with them. Scripts are told as
// charsets/text_scripts.h tells them; an 880 is in every script it is
// written in (scripts_880.h), one without any in a script of its own.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "marc/record_walk.h"
#include "run/transfer/scripts_880.h"

namespace tamsel {

class Utf8MarcRecordClass;
struct RunState;
struct TransferWork;

// One 880 as the model holds it.
struct HeldVernacular880 {
  int Index = -1;  // its field in its record; -1 when the record holds it no more
  std::string Indicators;
  std::string Text;       // with its $6
  std::string Subfield6;  // its first $6; "" without one
  std::string Content;    // what it says (VernacularContent)
  std::string RdaContent;  // what it says once the RDA changes are made, where they change it
  Scripts880 Scripts;
  bool Taken = false;  // the base's own, taken by its tab's remove list
};

HeldVernacular880 ReadHeld880(const RecordField& field);

// The two 880s say the same, as read or once the RDA changes are made.
bool SayTheSame(const HeldVernacular880& a, const HeldVernacular880& b);

// What an 880 says: the code and NACO form of each subfield but its first
// $6 and its designations ($h, which the RDA changes take away). Two 880s
// that say the same are one vernacular text, whatever their links.
std::string VernacularContent(const RecordField& field);

// What the run knows of the OCLC record of a match beyond its text, each
// field by its place among the fields of that text (the record after its
// clean-up, as the match loads it).
struct OclcRecordForms {
  // A field as the RDA changes leave it, where they changed it: its text,
  // and its NACO form (a regular field) or what it says (an 880).
  struct RdaForm {
    std::string Text;
    std::string Form;
  };
  std::map<int, RdaForm> Rda;
  // What an 880 of no field says as the RDA changes would make it, had it
  // been linked to the field of its tag they changed, where that is other
  // than what it says: the 880 that field's 880 would be.
  std::map<int, std::string> RdaContentOfNoField;

  // The 880s the OCLC tab's remove list took as the record was read, of the
  // fields it left.
  struct TakenFromField {
    std::string Subfield6;   // the field's $6 as read, which went with them
    int Subfield6Place = 0;  // its place among the field's subfields
    std::vector<HeldVernacular880> Vernacular;
  };
  std::map<int, TakenFromField> TakenFromFields;
  std::vector<HeldVernacular880> TakenOfNoField;
  // The fields the list took with their 880s: such a field that comes back
  // from the other record keeps its 880s in the scripts the other lacks.
  struct TakenField {
    std::string Tag;
    std::string Line;  // links aside
    std::string Form;  // its NACO form
    std::string Subfield6;
    std::vector<HeldVernacular880> Vernacular;
  };
  std::vector<TakenField> TakenFields;
  // The fields the list emptied, taking their 880s: their roman form held
  // nothing but their link ("500 $6880-02", a note written only in the
  // vernacular). Such a field comes back as it was, with an 880.
  struct EmptiedField {
    std::string Tag;
    std::string Indicators;
    std::string Subfield6;
    std::vector<HeldVernacular880> Vernacular;
  };
  std::vector<EmptiedField> EmptiedFields;
  // The lowest occurrence number above 0 and the highest of the record as
  // read, before the list (0 when none): a link the list took, with or
  // without 880s, still counts where the record's numbering began.
  int LowestNumberAsRead = 0;
  int HighestNumberAsRead = 0;

  bool Empty() const {
    return Rda.empty() && RdaContentOfNoField.empty() && TakenFromFields.empty() && TakenOfNoField.empty() &&
           TakenFields.empty() && EmptiedFields.empty();
  }
};

// The OCLC record's vernacular text as read, for what its tab's remove list
// takes: made before the list, told when the list is done, and read once
// the clean-up is done (the $5 rules may take more fields, which take their
// 880s along).
class OclcVernacularAsRead {
 public:
  explicit OclcVernacularAsRead(Utf8MarcRecordClass& record);
  void RemoveListApplied(const Utf8MarcRecordClass& record);
  void NoteTaken(const Utf8MarcRecordClass& record, OclcRecordForms& forms) const;

 private:
  struct Field {
    int Index = -1;
    std::string Tag;
    std::string Indicators;
    std::string Line;
    std::string Form;
    std::string Subfield6;
    int Subfield6Place = 0;
    std::vector<HeldVernacular880> Vernacular;
  };
  std::vector<Field> fields_;
  std::vector<HeldVernacular880> ofNoField_;
  std::vector<int> liveAfterList_;
  int lowestNumber_ = 0;
  int highestNumber_ = 0;
};

// The record's live fields, each its index and text, before a step changes
// it in place; after it, NoteRdaForms keeps the forms the step gave them.
// None for a record without links, unless its list took some
// (`linksTaken`).
std::vector<std::pair<int, std::string>> FieldTexts(const Utf8MarcRecordClass& record, bool linksTaken = false);
void NoteRdaForms(Utf8MarcRecordClass& record, const std::vector<std::pair<int, std::string>>& before,
                  OclcRecordForms& forms);

// What Write leaves for the reports.
struct VernacularWritten {
  bool Changed = false;  // an 880 or a $6 of the base record is other than as read
  // The other record's 880s that found no place, as "880 " and their text
  // with "|" codes, in record order.
  std::vector<std::string> Unplaced;
  // The base record's 880s whose field a step of the transfer took away or
  // replaced, their text said nowhere else in the record, so written.
  std::vector<std::string> Gone;
};

// Names in the summary the base record's 880s at `indexes` (in record
// order) that could not take a change made to their field.
void NameUnchanged880s(RunState& state, Utf8MarcRecordClass& record, const std::vector<int>& indexes);

class MatchVernacular {
 public:
  // Reads both records and sets the base record's 880s aside. `oclc`, when
  // given, is what the run knows of the OCLC record, which is the base when
  // `oclcIsBase`, else the source; both records are as loaded, so that a
  // field's index is its place.
  MatchVernacular(Utf8MarcRecordClass& base, Utf8MarcRecordClass& source, const OclcRecordForms* oclc = nullptr,
                  bool oclcIsBase = false);
  // A model not written puts the base record's 880s back as they were.
  ~MatchVernacular();
  MatchVernacular(const MatchVernacular&) = delete;
  MatchVernacular& operator=(const MatchVernacular&) = delete;

  // The base record's tab's remove list holds 880.
  void TakeBase880s();

  // The steps of the transfer begin: a field of the base record that goes
  // from here on went by a step of its own, not by the remove list, and its
  // 880s are named where their text goes with it.
  void TransferBegins();

  // The highest occurrence number of the base record as read, its 880s and
  // what its tab's remove list took included: new links take the numbers
  // above it.
  int HighestNumber() const { return highestNumber_; }
  // The lowest occurrence number above 0 of the base record as read (0 when
  // none), the links its tab's remove list took included: a record whose
  // links begin above 01 is numbered anew.
  int LowestNumber() const { return lowestNumber_; }

  // The field just added to the base record (current there) from the
  // source field of the same tag, indicators and text: it takes that
  // field's 880s on a new link (work.Running880Number + 1, which its $6
  // gets), or loses its $6 when that field has none. Counts Added880Fields
  // for each. True when it took any.
  bool FieldAdded(TransferWork& work, std::string_view tag, std::string_view indicators, std::string_view text);

  // The base record's current field was given the text of the source
  // record's field at `sourceField`: its own 880s go, and it takes that
  // field's, as FieldAdded.
  bool FieldReplaced(TransferWork& work, int sourceField);

  // The 880 transfer (linked_880.h): the base record's partners take the
  // source record's 880s in the scripts they lack, and the source's 880s of
  // no field are to come as such. The unmatched text of the transfer; true
  // in `broughtOver` when an 880 is to come to a partner.
  std::string Transfer880s(TransferWork& work, bool& broughtOver);

  // Puts the base record's 880s back with the new ones, and each link's $6
  // (new links numbered on from work.Running880Number). Counts the 880s of
  // no field brought over, and Own880Records when the 880 transfer brought
  // any. Once; the model is done with afterwards.
  VernacularWritten Write(TransferWork& work);

  struct LinkedField {
    int Field = -1;
    std::string Tag;
    std::string Subfield6;  // its $6 as read; "" without one
    bool Linked = false;    // that $6 names a link (a hyphen and a number)
    int RestoreSubfield6At = -1;  // the $6 went with the 880s the OCLC list took: its place
    std::vector<HeldVernacular880> Vernacular;
  };

 private:
  enum class Fate { kPlaced, kWithItsField, kOpen };
  struct Incoming {
    HeldVernacular880 From;
    int SourceField = -1;  // the source field it came with; -1 for the base's own
  };
  struct BaseField {
    int Field = -1;
    bool Own = false;         // a field of the base record as read
    LinkedField Read;         // as read (the base's own)
    std::string Form;         // its NACO form as read, when it had 880s
    std::string Line;         // and its line, links aside
    int SourceField = -1;     // the source field it was added or replaced from
    bool OwnDropped = false;  // its own 880s went with its text
    bool CameBack = false;    // a field of the base that went came back as this one
    bool WentBack = false;    // this field went and came back as another
    std::vector<Incoming> In;
    int NewNumber = 0;         // a link the model gave it
    std::string NewSubfield6;  // and its $6
  };

  void ReadSource();
  void ReadBase();
  void NoteNumber(std::string_view subfield6);
  void NoteOclcRdaContents(std::vector<LinkedField>& fields, std::vector<HeldVernacular880>& ofNoField) const;
  BaseField& BaseFieldAt(int index);
  const LinkedField* SourceLinked(int sourceField) const;
  int SourceFieldOf(std::string_view tag, std::string_view indicators, std::string_view text);
  bool Attach(TransferWork& work, BaseField& field, int sourceField);
  const std::string& SourceForm(int sourceField);
  const std::string& BaseFormNow(int baseField);
  const OclcRecordForms::RdaForm* OclcRda(int index) const;
  bool Partners(int baseField, int sourceField);
  int FindPartner(std::string_view tag, int sourceField, bool unlinkedOnly, const std::vector<int>& taken);
  std::vector<HeldVernacular880> IncomingForms(const LinkedField& source, int partner);
  bool HasLink(const BaseField& field) const;
  void GiveLink(TransferWork& work, BaseField& field, const std::string& subfield6);
  void CameBackAs();

  Utf8MarcRecordClass& base_;
  Utf8MarcRecordClass& source_;
  const OclcRecordForms* oclc_ = nullptr;
  bool oclcIsBase_ = false;
  bool written_ = false;
  int highestNumber_ = 0;
  int lowestNumber_ = 0;
  std::vector<int> liveAtTransfer_;  // the base's fields when the transfer began
  bool transferBegan_ = false;
  int loadedFields_ = 0;  // the base record's field entries as loaded
  std::vector<LinkedField> sourceFields_;
  std::map<int, std::size_t> sourceFieldAt_;
  std::vector<HeldVernacular880> sourceOfNoField_;
  std::map<int, Fate> fates_;  // the source's 880s the 880 transfer decided
  std::map<int, std::string> sourceForms_;
  std::vector<BaseField> baseFields_;
  std::map<int, std::size_t> baseFieldAt_;
  std::vector<HeldVernacular880> baseOfNoField_;
  std::vector<int> aside_;
  std::map<int, std::string> baseForms_;  // made during one 880 transfer
  std::vector<int> usedSource_;
  bool sourceOfNoFieldWanted_ = false;
  bool broughtOver_ = false;
};

}  // namespace tamsel
