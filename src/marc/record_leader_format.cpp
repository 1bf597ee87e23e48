// Leader and 008 positions, the record format letter, and the serial,
// national-authority and RDA questions.
#include "marc/fixed_field_tables.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

// Record-type codes of leader/06 in two groups; ChangeLeaderValue allows a change of type only
// within the group of the current type.
constexpr std::string_view kBibliographicTypes = "acdefgijkmoprt";
constexpr std::string_view kHoldingsTypes = "uvxy";

bool Contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

// Gives an empty string when the leader is empty or the span leaves positions 0 to 23, e.g. (23,2)
// since 25 > 24. A leader shorter than 24 can yield a shorter result.
std::string Utf8MarcRecordClass::GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength) const {
  if (Leader_.empty() || MarcLeaderPosition < 0 || MarcLeaderPosition > 23 || MarcLeaderLength < 0 ||
      MarcLeaderPosition + MarcLeaderLength > 24) {
    return {};
  }
  const auto p = static_cast<std::size_t>(MarcLeaderPosition);
  if (p >= Leader_.size()) return {};
  return Leader_.substr(p, static_cast<std::size_t>(MarcLeaderLength));
}

void Utf8MarcRecordClass::ChangeLeaderValue(int iStartingPosition, std::string_view sNewLeaderValue) {
  const int n = static_cast<int>(sNewLeaderValue.size());
  const int p = iStartingPosition;
  // The value must fit wholly inside the 24 positions, and the held leader must already be full
  // length.
  if (n <= 0 || p < 0 || p + n > 24 || p > 23 || Leader_.size() < 24) return;
  // A blank current type accepts any new type. Otherwise "a" may become "c" but not "u", and a
  // current type outside both groups refuses any change here.
  if (p == 6 && Leader_[6] != ' ') {
    // The record type moves only within its group.
    const char now = Leader_[6];
    const char next = sNewLeaderValue[0];
    if (Contains(kBibliographicTypes, now)) {
      if (!Contains(kBibliographicTypes, next)) return;
    } else if (Contains(kHoldingsTypes, now)) {
      if (!Contains(kHoldingsTypes, next)) return;
    } else {
      return;
    }
  }
  // The old coding is kept so a change at position 9 can be seen after the replace.
  const char coding = Leader_[9];
  Leader_.replace(static_cast<std::size_t>(p), static_cast<std::size_t>(n), sNewLeaderValue);
  // Only "a" (UTF-8) survives at leader/09: any other new value is blanked and output falls back
  // to the default eight-bit set, so writing "b" leaves ' '.
  if (p == 9 && Leader_[9] != coding) {
    if (Leader_[9] == 'a') {
      SetCharacterSetOut("U");
    } else {
      Leader_[9] = ' ';
      SetCharacterSetOut(DefaultEightBitCharacterSet_);
    }
  }
  // Type or bibliographic level changed, so the format letter is worked out again from the held
  // leader.
  if (p == 6 || p == 7) MarcRecordFormat_ = SetFormatCode("");
}

// Positions run 0 to 39. An 008 with no first subfield reads as blanks of the asked length; a
// start past the text gives an empty string.
std::string Utf8MarcRecordClass::Get008Value(int Marc008Position, int Marc008Length) const {
  if (Fld008Pointer_ < 0 || Fld008Pointer_ >= FldCount_ || Marc008Position < 0 || Marc008Length <= 0 ||
      Marc008Position + Marc008Length > 40) {
    return {};
  }
  const FieldEntry& field = Fields_[static_cast<std::size_t>(Fld008Pointer_)];
  if (field.FirstSubfield < 0 || field.FirstSubfield > field.HighestSubfield) {
    return std::string(static_cast<std::size_t>(Marc008Length), ' ');
  }
  const std::string& text = field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text;
  const auto p = static_cast<std::size_t>(Marc008Position);
  if (p >= text.size()) return {};
  return text.substr(p, static_cast<std::size_t>(Marc008Length));
}

// A start past the text's end appends, and a value running past the end replaces only what is
// left, so the 008 can grow: at length 38, "abc" at 36 makes it 39.
void Utf8MarcRecordClass::Change008Value(int iStartingPosition, std::string_view sNew008Value) {
  const int n = static_cast<int>(sNew008Value.size());
  const int p = iStartingPosition;
  if (Fld008Pointer_ < 0 || Fld008Pointer_ >= FldCount_ || n <= 0 || p < 0 || p + n > 40 || p > 39) return;
  FieldEntry& field = Fields_[static_cast<std::size_t>(Fld008Pointer_)];
  if (field.FirstSubfield < 0 || field.FirstSubfield > field.HighestSubfield) return;
  SubfieldEntry& entry = field.Subfields[static_cast<std::size_t>(field.FirstSubfield)];
  // The stored forms stay those of the text as it was stored.
  EnsureStoredForms(entry);
  std::string& text = entry.Text;
  const auto at = static_cast<std::size_t>(p);
  if (at >= text.size()) {
    text.append(sNew008Value);
  } else {
    text.replace(at, std::min(static_cast<std::size_t>(n), text.size() - at), sNew008Value);
  }
  field.Changed = true;
}

// An empty argument reads the held leader/06; one under 24 characters is taken as the type code
// itself at its first character; a full leader gives its position 6. Only type "a" asks the serial
// question.
std::string Utf8MarcRecordClass::SetFormatCode(std::string_view sMarcLeader) const {
  char type = '\0';
  if (sMarcLeader.empty()) {
    if (Leader_.size() > 6) type = Leader_[6];
  } else if (sMarcLeader.size() < 24) {
    type = sMarcLeader[0];
  } else {
    type = sMarcLeader[6];
  }
  return fixed_fields::FormatLetterOfType(type, type == 'a' && SerialBibliographicRecord(sMarcLeader));
}

// Empty uses the held leader/06-07; exactly two characters are the pair itself, e.g. "as"; three
// to six characters are never a serial.
bool Utf8MarcRecordClass::SerialBibliographicRecord(std::string_view sLeader) const {
  std::string_view pair;
  if (sLeader.empty()) {
    if (Leader_.empty()) return false;
    pair = std::string_view(Leader_).substr(std::min<std::size_t>(6, Leader_.size()), 2);
  } else if (sLeader.size() == 2) {
    pair = sLeader;
  } else if (sLeader.size() < 7) {
    return false;
  } else {
    pair = sLeader.substr(6, 2);
  }
  // A pair cut short to one character is not a serial.
  return fixed_fields::IsSerialPair(pair);
}

void Utf8MarcRecordClass::SetNationalAuthorityInstitutions(std::string_view vNewValue) {
  NationalAuthorityInstitutions_ = NormString(vNewValue, true, "V");
}

// Only format "A" qualifies, and the cursor is restored on return. An 010 wins at once; otherwise
// each 035 $a is tested against the blank-separated institution codes, then against the number
// prefixes.
bool Utf8MarcRecordClass::NationalAuthorityRecord(std::string& sReturnedAuthorityStandardNumber) {
  sReturnedAuthorityStandardNumber.clear();
  if (MarcRecordFormat_ != "A") return false;
  const CursorKeeper keeper(*this);
  bool result = false;
  if (FldFindFirst("010")) {
    sReturnedAuthorityStandardNumber = "010: " + FldText();
    result = true;
  } else {
    FldMoveTop();
    while (!result && FldFindNext("035")) {
      if (!SfdFindFirst("a")) continue;
      const std::string norm = SfdNorm();
      std::string_view codes = NationalAuthorityInstitutions_;
      while (!codes.empty() && !result) {
        const std::size_t blank = codes.find(' ');
        const std::string_view code = codes.substr(0, blank);
        codes = blank == std::string_view::npos ? std::string_view() : codes.substr(blank + 1);
        if (!code.empty() && norm.find(code) != std::string::npos) result = true;
      }
      // A number prefix (sh, n, no, nb, nr, ns) needs both of its characters.
      if (!result && norm.size() >= 2 &&
          std::string_view("*SH *N *NO *NB *NR *NS*").find(std::string_view(norm).substr(0, 2)) !=
              std::string_view::npos) {
        result = true;
      }
      if (result) sReturnedAuthorityStandardNumber = "035: " + SfdText();
    }
    // An 040 $a DNLM marks the record national although no number is returned.
    if (!result && FldFindFirst("040") && FldText().find("\x1f" "aDNLM") != std::string::npos) result = true;
  }
  return result;
}

// An authority record counts only when its 008/10 is "z"; then any $e of the first 040 normalizing
// to "RDA" makes it an RDA record.
bool Utf8MarcRecordClass::RdaRecord() {
  const CursorKeeper keeper(*this, CursorKeeper::kField | CursorKeeper::kSubfield);
  bool result = false;
  if (!IsAuthority_ || Get008Value(10, 1) == "z") {
    if (FldFindFirst("040")) {
      while (SfdFindNext("e")) {
        if (SfdNorm() == "RDA") {
          result = true;
          break;
        }
      }
    }
  }
  return result;
}

}  // namespace tamsel
