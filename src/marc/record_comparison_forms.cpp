// The record's comparison forms: the normalization layer's forms of text in
// the record's output character set, under the record's scheme.
#include <algorithm>

#include "chardata/octets.h"
#include "chardata/unicode_tables.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "normalize/char_norm.h"
#include "normalize/heading_forms.h"
#include "normalize/nonfiling.h"
#include "normalize/norm_string.h"
#include "normalize/normalization_scheme.h"

namespace tamsel {
namespace {

// The record's own first-word upper-casing, for the nonfiling removal.
std::string UppercaseFirstWordOf(const void* record, std::string_view text) {
  return static_cast<const Utf8MarcRecordClass*>(record)->UCaseFirstWord(text, false);
}

}  // namespace

std::string Utf8MarcRecordClass::CharNormOf(std::string_view ch, std::string_view scheme) const {
  if (!Utf8Output_) return tamsel::NormString(ch, false, LetterOf(CharacterSetOut_));
  if (ch.empty()) return {};
  const std::string_view first = Utf8CharAt(ch, 0);
  const std::uint32_t key = Utf8OctetKey(first);
  return std::string(CharNormOfKey(key, unicode_tables::FindCategory(key), first,
                                   scheme == "P", NormalizationScheme_ == "P"));
}

std::string Utf8MarcRecordClass::NormString(std::string_view text, bool bTrim, std::string_view /*scheme*/) const {
  return tamsel::NormString(text, bTrim, LetterOf(CharacterSetOut_),
                            NormalizationScheme_ == "P" ? 'P' : 'V');
}

std::string Utf8MarcRecordClass::NormStringNaco(std::string_view text, bool bTrim, std::string_view scheme,
                                                std::string_view recordFormat, std::string_view tag,
                                                std::string_view code) const {
  return tamsel::NormStringNaco(text, bTrim, scheme, recordFormat, tag, code,
                                LetterOf(CharacterSetOut_),
                                NormalizationScheme_ == "P" ? 'P' : 'V');
}

std::string Utf8MarcRecordClass::NormalizeWholeField(std::string_view scheme, std::string_view recordFormat,
                                                     std::string_view tag, std::string_view indicators,
                                                     std::string_view fieldText, std::string& subfieldsUsed) const {
  return tamsel::NormalizeWholeField(scheme, recordFormat, tag, indicators, fieldText, subfieldsUsed,
                                     LetterOf(CharacterSetOut_),
                                     FirstWordUppercaser{&UppercaseFirstWordOf, this});
}

std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                                           std::string& sIndicators, std::string_view sField,
                                                           bool bUppercaseFirstWord) const {
  return tamsel::RemoveNonfilingCharacters(sRecordType, sTag, sIndicators, sField, bUppercaseFirstWord,
                                           LetterOf(CharacterSetOut_),
                                           FirstWordUppercaser{&UppercaseFirstWordOf, this});
}

const std::string& Utf8MarcRecordClass::StoredNorm(const SubfieldEntry& entry) const {
  EnsureStoredForms(entry);
  return entry.NormText;
}

const std::string& Utf8MarcRecordClass::StoredNaco(const SubfieldEntry& entry) const {
  EnsureStoredForms(entry);
  return entry.NacoText;
}

// The forms are a cache of the record's own entries: making them changes
// nothing that a reader of the record sees, so a reading member may ask.
void Utf8MarcRecordClass::EnsureStoredForms(const SubfieldEntry& entry) const {
  if (!entry.FormsReady) const_cast<Utf8MarcRecordClass*>(this)->ComputeStoredForms(entry);
}

// The forms as the record would have made them when the subfield was stored:
// under the output set, format and leader of then. Only the first-word
// upper-casing reads the record itself, so it sees the output form of then.
void Utf8MarcRecordClass::ComputeStoredForms(const SubfieldEntry& entry) {
  const StoredFormsContext& c = entry.Forms;
  const std::string_view tag(c.Tag, 3);
  const char set = c.CharacterSet;
  if (c.FilingForms) {
    std::string indicators(c.Indicators, static_cast<std::size_t>(c.IndicatorCount));
    const bool utf8Output = Utf8Output_;
    Utf8Output_ = c.Utf8Output;
    std::string filing;
    try {
      filing = tamsel::RemoveNonfilingCharacters(c.Authority ? "A" : "B", tag, indicators, entry.Text, true, set,
                                                 FirstWordUppercaser{&UppercaseFirstWordOf, this});
    } catch (...) {
      Utf8Output_ = utf8Output;
      throw;
    }
    Utf8Output_ = utf8Output;
    entry.NormText = tamsel::NormString(filing, true, set, 'V');
    const std::size_t comma = filing.find(',');
    if (comma == std::string::npos || comma + 1 == filing.size()) {
      entry.NacoText = tamsel::NormString(filing, true, set, 'P');
    } else {
      const std::string_view whole = filing;
      entry.NacoText = tamsel::NormString(whole.substr(0, comma), true, set, 'P');
      entry.NacoText += ", ";
      entry.NacoText += tamsel::NormString(whole.substr(comma + 1), true, set, 'P');
    }
  } else {
    entry.NormText = tamsel::NormString(entry.Text, true, set, 'V');
    entry.NacoText = tamsel::NormStringNaco(entry.Text, true, "P", std::string_view(&c.Format, 1), tag,
                                            std::string_view(&c.Code, 1), set, 'P');
  }
  entry.FormsReady = true;
}

// A rejected letter is not kept: the record and its character object keep
// their scheme.
void Utf8MarcRecordClass::SetNormalizationScheme(std::string_view value) {
  // The record sets "V" and "P" itself twice for every subfield it stores.
  const char letter = value == "V" || value == "P" ? value[0] : ValidNormalizationScheme(value);
  NormalizationScheme_.assign(1, letter);
  CharacterObject_.SetNormalizationScheme(std::string_view(&letter, 1));
}

bool Utf8MarcRecordClass::NormalizeOclcControlNumber(std::string_view text, std::string& normalized) {
  std::string head(text.substr(0, 7));
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const bool oclc = head == "(OCOLC)" || text.substr(0, 3) == "ocm" || text.substr(0, 3) == "ocl" ||
                    text.substr(0, 3) == "ocn" ||
                    (text.size() >= 3 && text.substr(0, 2) == "oc" && text[2] >= '1' && text[2] <= '9');
  if (!oclc) return false;
  normalized = UtliMiscNonUtf8::NormalizeOclcNumber(text, OclcNumbersHaveLeadingZeroes_,
                                                    !RemoveOclcAlphabeticPrefix_, true);
  return true;
}

}  // namespace tamsel
