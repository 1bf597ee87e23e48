/*
 * Keeps a settings flag string at exactly 50 letters, padding missing positions with "T", and
 * reads or clears positions counted from 1.
 */
#include "run/settings/flag_string.h"

#include "run/settings/truth_text.h"

namespace tamsel {

FlagString::FlagString(std::string_view stored) : letters_(stored.substr(0, kFlagStringLength)) {
  letters_.resize(kFlagStringLength, 'T');
}

bool FlagString::IsSet(std::size_t position1) const {
  return IsTruthText(std::string_view(letters_).substr(position1 - 1, 1));
}

void FlagString::Put(std::size_t position1, bool value) {
  if (!value) letters_[position1 - 1] = 'F';
}

}  // namespace tamsel
