/*
 * Builds normalized forms of whole heading fields. NormalizeWholeField asks
 * ListSubfieldsForNormalization which codes count, walks the subfields from the first $a with
 * ForEachSubfield, and strips the nonfiling part of $a with RemoveNonfilingCharacters. It then
 * gives each piece its NormString or NormStringNaco form, and copies the untouched subfields into
 * the caller's string as it goes. Under the NACO schemes each piece keeps its delimiter and code,
 * and $a may be split at its first inner comma; otherwise the pieces become blank-separated words.
 * GenerateNacoFormFromRaw walks raw authority text without the code list, and each $a restarts its
 * form.
 */
#include "normalize/heading_forms.h"

#include "normalize/form_builder.h"
#include "normalize/heading_subfields.h"
#include "normalize/norm_string.h"

namespace tamsel {
namespace {

// Subfield delimiter octet; the octet after it is the subfield code.
constexpr char kDelimiter = '\x1F';

using norm_detail::TrimView;

// True only for a one-letter format among B, D, F, M, P and S; "" or "BB" gives false.
bool IsBibliographic(std::string_view format) {
  return format.size() == 1 &&
         std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos;
}

bool OneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view t : tags) {
    if (t == tag) return true;
  }
  return false;
}

// Under "Q" only personal-name headings keep the first comma of $a.
bool SplitAllowed(std::string_view scheme, std::string_view format, std::string_view tag) {
  // Every scheme other than "Q", including "P", may split $a in every tag.
  if (scheme != "Q") return true;
  // For authority records only the 100, 400 and 500 personal-name tags may split.
  if (format == "A") return OneOf(tag, {"100", "400", "500"});
  if (IsBibliographic(format)) return OneOf(tag, {"100", "400", "500", "600", "700", "800"});
  return true;
}

// Position of the first comma when it is not the text's last character.
std::size_t InnerComma(std::string_view text) {
  // "SMITH, JOHN" gives 5, while "SMITH," gives npos because its comma is the last octet, so a
  // trailing comma never splits a name.
  const auto comma = text.find(',');
  return comma != std::string_view::npos && comma + 1 < text.size() ? comma
                                                                    : std::string_view::npos;
}

// Surname, ", " and the rest, each in its catalogue form.
void AppendSplitName(std::string_view text, std::size_t comma, char characterSet,
                     std::string& out) {
  // Each half is trimmed by NormString on its own, so the joined form has exactly the one blank of
  // ", " between them.
  out += NormString(text.substr(0, comma), true, characterSet, 'P');
  out += ", ";
  out += NormString(text.substr(comma + 1), true, characterSet, 'P');
}

// Walks the subfields of a field text from `rest` on; the code of the first
// one is given. A delimiter right at the start gives the next code at once.
template <typename Visit>
void ForEachSubfield(std::string_view rest, char code, Visit visit) {
  // Example with code 'a': "Smith\x1Fd1900" visits ('a', "Smith"), takes 'd' from the octet after
  // the delimiter, then visits ('d', "1900") and stops at npos.
  while (!rest.empty()) {
    // A delimiter at the front only changes the code, so "\x1Fa\x1Fd1900" never visits an empty
    // $a.
    if (rest[0] == kDelimiter) {
      // A lone delimiter at the very end has no code and ends the walk.
      if (rest.size() < 2) return;
      code = rest[1];
      rest.remove_prefix(2);
      continue;
    }
    const auto next = rest.find(kDelimiter);
    visit(code, rest.substr(0, next));
    if (next == std::string_view::npos || next + 1 >= rest.size()) return;
    code = rest[next + 1];
    rest.remove_prefix(next + 2);
  }
}

}  // namespace

std::string NormalizeWholeField(std::string_view sNormalizationScheme, std::string_view sMarcFormat,
                                std::string_view sTag, std::string_view sIndicators,
                                std::string_view sInputText,
                                std::string& sReturnedSubfieldsOfInterestButNotNormalized,
                                char characterSet, const FirstWordUppercaser& uppercaser) {
  // Both "P" and "Q" produce the NACO layout with delimiters and codes; only splitting differs
  // between them.
  const bool naco = sNormalizationScheme == "P" || sNormalizationScheme == "Q";
  const bool split = naco && SplitAllowed(sNormalizationScheme, sMarcFormat, sTag);
  // Scheme letter passed to NormString and NormStringNaco: 'P' for the NACO schemes, 'V' for the
  // catalogue form.
  const char objectScheme = naco ? 'P' : 'V';
  const std::string_view counted = ListSubfieldsForNormalization(sMarcFormat, sTag);
  std::string& raw = sReturnedSubfieldsOfInterestButNotNormalized;
  // Cleared first so the caller's string holds only this field's subfields.
  raw.clear();
  // RemoveNonfilingCharacters is given this local copy, so sIndicators itself stays unchanged.
  std::string indicators(sIndicators);

  // Everything before the first "$a" is skipped. Without any "$a" the whole text is read, its
  // first piece taken as $a.
  std::string_view rest = sInputText;
  const auto pair = sInputText.find("\x1F" "a");
  if (pair != std::string_view::npos) rest = TrimView(sInputText.substr(pair + 2));

  std::string out;
  ForEachSubfield(rest, 'a', [&](char code, std::string_view piece) {
    // Subfields whose code is not in the counted list are left out of both the form and the raw
    // copy.
    if (code == '\0' || counted.find(code) == std::string_view::npos) return;
    const std::string_view text = TrimView(piece);
    // The raw copy gets delimiter, code and the trimmed text, but for $a it gets the text with its
    // nonfiling part removed.
    raw.push_back(kDelimiter);
    raw.push_back(code);
    if (code != 'a') {
      raw.append(text);
      if (naco) {
        // In authority records, $w and the numeric subfields stay in the raw copy but are left out
        // of the NACO form.
        if (sMarcFormat == "A" && std::string_view("w0123456789").find(code) != std::string_view::npos)
          return;
        out.push_back(kDelimiter);
        out.push_back(code);
        out += NormStringNaco(text, true, sNormalizationScheme, sMarcFormat, sTag,
                              std::string_view(&code, 1), characterSet, objectScheme);
      } else {
        // The catalogue form drops delimiter and code and just separates words by a blank.
        out.push_back(' ');
        out += NormString(text, true, characterSet, objectScheme);
      }
      return;
    }
    const std::string filing = RemoveNonfilingCharacters(sMarcFormat, sTag, indicators, text, true,
                                                         characterSet, uppercaser);
    raw.append(filing);
    if (naco) {
      out.push_back(kDelimiter);
      out.push_back('a');
      // When splitting is not allowed, for example "Q" with tag 110, the whole $a is normalized as
      // one text.
      const auto comma = split ? InnerComma(filing) : std::string_view::npos;
      if (comma != std::string_view::npos) {
        AppendSplitName(filing, comma, characterSet, out);
      } else {
        out += NormString(filing, true, characterSet, objectScheme);
      }
    } else {
      out.push_back(' ');
      out += NormString(filing, true, characterSet, objectScheme);
    }
  });

  std::string result;
  result.reserve(out.size());
  // Pieces are joined with blanks that may meet blanks inside the pieces, so runs are collapsed
  // once here. Trimming then removes the leading blank the catalogue form always starts with: "
  // SMITH JOHN 1900" becomes "SMITH JOHN 1900".
  norm_detail::AppendCollapsed(result, out);
  norm_detail::TrimInPlace(result);
  return result;
}

std::string GenerateNacoFormFromRaw(std::string_view sTag, std::string_view sField,
                                    char characterSet) {
  std::string form;
  // An empty field gives "". A field that is only a delimiter also gives "". Otherwise the first
  // code is 'a' unless the field opens with a delimiter.
  if (sField.empty()) return form;
  std::string_view rest = sField;
  char code = 'a';
  if (rest[0] == kDelimiter) {
    if (rest.size() < 2) return form;
    code = rest[1];
    rest.remove_prefix(2);
  }
  // Unlike the whole-field form, an empty subfield here still counts.
  while (true) {
    const auto next = rest.find(kDelimiter);
    const std::string_view text = rest.substr(0, next);
    if (code == 'a') {
      const std::string_view name = TrimView(text);
      // assign discards all earlier output, so for "\x1FaA\x1FbB\x1FaC" only the form built from
      // the last $a on is returned.
      form.assign(1, kDelimiter);
      form.push_back('a');
      // $a is always split at an inner comma here, whatever the tag.
      const auto comma = InnerComma(name);
      if (comma != std::string_view::npos) {
        AppendSplitName(name, comma, characterSet, form);
      } else {
        form += NormString(name, true, characterSet, 'P');
      }
    } else if (std::string_view("0123456789w").find(code) == std::string_view::npos) {
      form.push_back(kDelimiter);
      form.push_back(code);
      // The text goes in untrimmed with trim set, and the scheme and format are fixed at "P" and
      // "A".
      form += NormStringNaco(text, true, "P", "A", sTag, std::string_view(&code, 1), characterSet);
    }
    // Stops when no delimiter is left or the delimiter is the last octet.
    if (next == std::string_view::npos || next + 1 >= rest.size()) break;
    code = rest[next + 1];
    rest.remove_prefix(next + 2);
  }
  return form;
}

}  // namespace tamsel
