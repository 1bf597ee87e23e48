#pragma once
// The standard changes that bring AACR2 access points to their RDA form, as
// libraries applied them to headings in bibliographic records:
// - Bible: "O.T." / "N.T." become "Old Testament" / "New Testament"; a book
//   (or group of books) then follows "Bible." directly; a heading of the
//   apocryphal books is left alone (RDA names them under no "Bible" form);
// - "Koran" as a uniform title becomes "Qurʼan" (with the modifier letter
//   apostrophe U+02BC of the authorized form);
// - dates of personal names ($d): "b. 1920" 1920-, "d. 1990" -1990, "fl."
//   active, "ca." approximately, "cent." century (the words in lower case;
//   "b.", "d." and "fl." are read before "ca." with or without a blank); a
//   $d ending in a mark other than a full stop or comma is left alone;
// - "Dept." becomes "Department" in corporate and meeting names;
// - "arr." becomes "arranged" in $o;
// - "violoncello(s)" becomes "cello(s)" in the medium of performance ($m)
//   of preferred titles (130, 240, 243, name/title and title headings of
//   6XX, 7XX and 8XX); on request also in 655 and in 650.
// Only access fields are looked at (1XX, 240, 243, 600-699, 700-758, 800,
// 810, 811, 830), subject headings only of a thesaurus that takes LC/NACO
// forms; 880 fields, descriptive fields and subfields with a numeric code
// are left as they are, and so is a $d whose birth or death date is no
// date form the rules know. Case and the field's punctuation are
// kept, and a heading already in RDA form is not changed, so a second pass
// over a changed record changes nothing.
//
// Bad input: a record whose structure cannot be walked is left as it is,
// with the reason. In a MARC-8 record only subfields read wholly in the
// Latin sets (Basic Latin below 80, extended Latin from 80 up) are looked
// at: one with octets that an escape in it or earlier in the field put in
// another set is left as it is, since its octets need not be ASCII letters.
// Where a set holds is read as the field translation reads it
// (Marc8FieldPieces: a subfield delimiter ends it), and the escapes of a
// subfield read in Latin are passed over as that translation passes over
// them, so a subfield is changed exactly when the UTF-8 record written from
// it would be; the escapes that end it stay, naming the next one's sets.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct AccessPointRules {
  bool Violoncello655 = false;
  bool Violoncello650 = false;
};

// One changed field: the tag, and the field's data (indicators and
// subfields, without the terminator) before and after.
struct AccessFieldChange {
  std::string Tag;
  std::string Before;
  std::string After;
};

bool IsAccessFieldTag(std::string_view tag);

// Changes the data of one field (indicators then subfields); `marc8` when
// the record's text is MARC-8 rather than UTF-8. True when it changed.
bool ChangeAccessField(std::string_view tag, std::string& data, const AccessPointRules& rules, bool marc8);

struct AccessPointOutcome {
  std::vector<AccessFieldChange> Changes;
  std::string Record;     // the changed record text; "" when nothing changed
  std::string LeftAlone;  // why the record could not be looked at, or ""
  std::string ControlNumber;  // the record's 001, for the log
};

// The changes to every access field of an ISO 2709 record text.
AccessPointOutcome ChangeAccessFields(std::string_view record, const AccessPointRules& rules);

// A field's data as the log shows it: indicators, then "$" and the code
// before each subfield. A control character is shown as an escape (\x0A;
// C1 controls and the Unicode line and paragraph separators as \u0085,
// \u2028), so that no text can start a log line of its own.
std::string FieldDataForLog(std::string_view data);
// Any other text for the log (a 001, a set-up value), escaped the same way.
std::string VisibleForLog(std::string_view text);

}  // namespace tamsel
