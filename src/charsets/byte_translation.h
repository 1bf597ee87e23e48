#pragma once
// Translation among MARC-8 ("M") and its single-byte variants "O" and "V"
// through a table of octet replacements built for one direction at a time,
// and the script designators of 066 $c and 880 $6.
#include <array>
#include <string>
#include <string_view>

#include "charsets/character_set.h"

namespace tamsel {

class ByteTranslation {
 public:
  // Direction numbers of SetUpTranslation.
  enum Direction { kM2O = 0, kM2V = 1, kO2M = 2, kO2V = 3, kV2M = 4, kV2O = 5 };

  // The record's output set: script l of "O2M" takes its form from it.
  CharacterSet characterSetOut = CharacterSet::kMarc8;

  // SetUpTranslation: builds the table for the direction (0-5) unless it is
  // already the current one; any other value does nothing.
  void SetUpTranslation(int& Translation);
  // Windows-1252 to MARC-8: a fresh empty table under the name "L2M".
  void SetUpLatin1ToMarc8();
  const std::string& TranslationDirection() const { return direction_; }

  // Whether octet 1-255 has an entry, and its replacement.
  bool EntryFlag(unsigned char octet) const { return flags_[octet]; }
  const std::string& EntryReplacement(unsigned char octet) const { return replacements_[octet]; }

  // TranslateTextWithTable: applies the current direction to one text;
  // changed is set when something changed, never cleared. The sets hold
  // where the field translation reads them: octets read in a set named by
  // escape, in G0 or G1, are no Latin ones and stay as they are.
  void TranslateTextWithTable(std::string& text, bool& changed) const;
  // Translate880FieldWithTable: the same for an 880 field that holds escape
  // sequences; runs in non-Latin sets stay as they are.
  void Translate880FieldWithTable(std::string& text, bool& changed) const;
  // Translate880FieldTranslateThePiece: one piece without escapes.
  void Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged) const;

 private:
  void Clear();
  void Mark(unsigned char octet, std::string replacement);
  void ApplyOctets(std::string_view text, std::string& out, bool& changed) const;
  void TranslatePieces(std::string_view text, bool toV, std::string& out, bool& any) const;

  std::string direction_;
  std::array<bool, 256> flags_{};
  std::array<std::string, 256> replacements_{};
};

// ScriptDesignatorList: the designators of the blank-separated short set
// codes, each behind the separator ("(2", "(N", "(3", "(S", "$1"; two-
// character tokens stand for themselves).
std::string ScriptDesignatorList(std::string_view codes, std::string_view separator);

// ReplaceEveryOccurrence: replaces every occurrence, searching again from
// the front each time; sets changed when it replaced one.
void ReplaceEveryOccurrence(std::string& text, std::string_view find, std::string_view replacement, bool& changed);

}  // namespace tamsel
